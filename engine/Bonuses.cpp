// PLACEHOLDER: the bonus items belong to the bonus unit, which replaces this file.
#include "Server.h"

// PLACEHOLDER: places no bonus item.
void TServer::PlaceBonus() {}
