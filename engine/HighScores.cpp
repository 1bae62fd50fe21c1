#include "HighScores.h"

#include "Server.h"

// PLACEHOLDER: the table is built by the high-score unit.
void THighScoresWrapper::Reset() {}

// PLACEHOLDER: the end-of-game entry (initials dialog through THost::RunInitialsDialog, insert,
// save) is built by the high-score unit.
void TServer::HighScoreEntry() {}

// PLACEHOLDER: the table is read from the value "JoyConfig" by the high-score unit; until then
// it starts empty.
void TServer::ReadHighScores(const TRegistry& /*reg*/) { Settings->HighScores->Reset(); }

// PLACEHOLDER: the table is written as the value "JoyConfig" by the high-score unit.
void TServer::WriteHighScores(TRegistry* /*reg*/) {}
