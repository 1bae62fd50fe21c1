#pragma once
// PLACEHOLDER: the top-20 high-score table and the end-of-game entry belong to the high-score
// unit, which replaces this file. Only what the settings object and the frame loop call is
// declared here.
#include <cstdint>

class THighScoresWrapper {
public:
    void Reset();  // PLACEHOLDER: every entry to the empty entry
};
