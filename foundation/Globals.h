#pragma once
// The program-wide values every part reads, the key names and the constant tables.
#include <array>
#include <cstdint>
#include <string>

extern int32_t ColorDepth;    // 8 or 24 bits per pixel
extern std::string ProgramDir; // the program's folder, ending with "/" (a native path)

// Sets the colour depth and the program's folder; when the data package is missing from that
// folder it shows the start-up message and ends the program (Halt with exit code 1).
void InitGlobals(int32_t depth);
// The same for a given program file (full native path), so that tests choose the folder.
void InitGlobalsFor(int32_t depth, const std::string& programFile);
// The running executable's full native path.
std::string ProgramFileName();

std::string KeyName(int32_t virtualKey);

#pragma pack(push, 1)
struct TJoyCalibration {
    int32_t CentreX = 0;
    int32_t CentreY = 0;
    int32_t RangeLeft = 0;
    int32_t RangeRight = 0;
    int32_t RangeUp = 0;
    int32_t RangeDown = 0;
    int32_t Threshold = 0;
    bool operator==(const TJoyCalibration&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(TJoyCalibration) == 28);

inline const std::array<std::string, 3> GlyphetFileNames = {"Arial8.Glyphet", "Arial16.Glyphet", "Arial24.Glyphet"};
inline const std::array<std::string, 2> FileTypeCommandKeys = {
    "\\SOFTWARE\\Classes\\Zorbin2SavedGame\\shell\\open\\command",
    "\\SOFTWARE\\Classes\\Zorbin2LevelFile\\shell\\open\\command"};
constexpr int32_t DefaultLives = 20;
constexpr TJoyCalibration DefaultJoyCalibration{32767, 32767, 32767, 32767, 32767, 32767, 50};
constexpr TJoyCalibration EmptyJoyCalibration{0, 0, 0, 0, 0, 0, 0};
