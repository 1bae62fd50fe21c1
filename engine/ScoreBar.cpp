#include "ScoreBar.h"

#include "Server.h"

// PLACEHOLDER: queues no banner.
void TServer::DrawPauseBanner() {}
