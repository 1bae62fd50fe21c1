#include "Gubman.h"

#include "Server.h"

TGubman::TGubman(TPlayer* player) : Player(player) {
    if (player) ID = player->ID;
}
