#include "HighScores.h"

// PLACEHOLDER: the table is built by the high-score unit.
void THighScoresWrapper::Reset() {}
