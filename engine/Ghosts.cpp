// PLACEHOLDER: the ghosts belong to the ghost unit, which replaces this file.
#include "Server.h"

// PLACEHOLDER: places no ghost.
void TServer::PlaceGhost(int32_t /*col*/, int32_t /*row*/, int32_t /*kind*/, int32_t /*releaseDelay*/) {}
