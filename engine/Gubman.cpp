#include "Gubman.h"

#include "Server.h"

TGubman::TGubman(TPlayer* player)
    : TSprite(nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, mdRight, false, 0, nullptr, true, nullptr),
      Player(player) {
    if (player) ID = player->ID;
}

// PLACEHOLDER: the level set-up's Gubman; the Gubman unit creates the real one on the start cell
// with the engine's lists. Until then it only carries its player, so keys find it.
void TServer::PlaceGubman(int32_t /*col*/, int32_t /*row*/, bool alive, TPlayer* player) {
    auto* gubman = new TGubman(player);
    gubman->Alive = alive;
    Players->Add(gubman);
}
