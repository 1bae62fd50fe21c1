#pragma once
// The built-in level set as the build tool makes it.
#include <string>

#include "LevelGrid.h"

// The game finds it by this bare name; the package keeps it in its Levels folder.
inline const std::string BuiltInLevelEntry = "Zorbin2.zb2";
constexpr int32_t BuiltInLastLevel = LevelCount - 1;

// "level01.txt" for index 0.
std::string LevelTextFileName(int32_t index);

// Reads and checks the 50 level texts of the folder; raises naming every rule a level breaks.
TLevelSet LoadBuiltInLevels(const std::string& levelsDir);
