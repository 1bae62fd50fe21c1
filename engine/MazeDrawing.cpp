// PLACEHOLDER: the maze textures and the maze drawing belong to the maze-drawing unit, which
// replaces this file.
#include "Server.h"

void TServer::PickLevelTexture(int32_t /*player*/) {}

void TServer::DrawMaze(const TLevelGrid& /*level*/) {}
