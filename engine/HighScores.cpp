#include "HighScores.h"

#include "Server.h"

// PLACEHOLDER: the table is built by the high-score unit.
void THighScoresWrapper::Reset() {}

// PLACEHOLDER: the end-of-game entry (initials dialog through THost::RunInitialsDialog, insert,
// save) is built by the high-score unit.
void TServer::HighScoreEntry() {}
