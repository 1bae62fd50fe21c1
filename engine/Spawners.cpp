// PLACEHOLDER: the ghost spawners, teleporters and warp-tunnel arrows belong to their unit, which
// replaces this file.
#include "Server.h"

// PLACEHOLDER: places nothing.
void TServer::PlaceSpawner(int32_t /*col*/, int32_t /*row*/) {}

// PLACEHOLDER: places nothing.
void TServer::PlaceTransporter(int32_t /*col*/, int32_t /*row*/) {}

// PLACEHOLDER: places nothing.
void TServer::PlaceArrow(int32_t /*col*/, int32_t /*row*/, int32_t /*direction*/) {}
