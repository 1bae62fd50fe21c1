#pragma once
// Loading the level set a game is played on: a level file, or the built-in set of the package.
#include <cstdint>
#include <string>
#include <vector>

#include "LevelGrid.h"

// The package entry of the built-in set.
inline const std::string BuiltInLevelSetEntry = "Zorbin2.zb2";

// Makes set, lastLevel and fileLives those of the named level file; an empty name means the
// built-in set. A file that cannot be read is looked for under its bare name in the program's
// folder, then the built-in set is taken, all without a message. A file that is not a whole,
// valid level file (wrong magic, fewer than 19,566 bytes, last level outside 0..49, negative
// lives) is reported as "<name> is not a valid Zorbin 2 level file." and changes nothing.
// Returns whether the set was replaced.
bool LoadLevelFile(const std::string& fileName, TLevelSet& set, int32_t& lastLevel, int32_t& fileLives);

// The contents of the built-in set's entry, empty when the entry is missing.
std::vector<uint8_t> ReadBuiltInLevelSet();
