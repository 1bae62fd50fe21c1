#pragma once
// The joystick interface the game reads its sticks through: joysticks by number (0 is the first
// one attached), positions 0..65535 on each axis (0 left and top), capabilities and result
// codes. It sits on SDL's joystick subsystem, which it starts on first use; SDL's virtual
// joysticks appear here like real ones.
#include <cstdint>
#include <string>

// Result codes.
constexpr uint32_t JoyErrNoError = 0;
constexpr uint32_t JoyErrNoDriver = 6;    // the joystick subsystem cannot be started
constexpr uint32_t JoyErrParms = 165;     // a joystick number outside 0..JoyMaxDevices - 1
constexpr uint32_t JoyErrUnplugged = 167; // no joystick with that number is attached

constexpr uint32_t JoyMaxDevices = 16;
constexpr uint32_t JoyPositionMax = 65535;

// A reading: the first three axes and one bit per button (button 1 is bit 0). An axis the
// stick does not have reads as its centre, 32768.
struct TJoyInfo {
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Z = 0;
    uint32_t Buttons = 0;
};

// What the stick can do; positions in the units of TJoyInfo.
struct TJoyCaps {
    std::string ProductName;
    uint32_t XMin = 0, XMax = JoyPositionMax;
    uint32_t YMin = 0, YMax = JoyPositionMax;
    uint32_t ZMin = 0, ZMax = JoyPositionMax;
    uint32_t NumButtons = 0;
    uint32_t NumAxes = 0;
};

// Reads joystick id now. On any result but JoyErrNoError the reading is left as it was.
uint32_t joyGetPos(uint32_t id, TJoyInfo& info);
uint32_t joyGetDevCaps(uint32_t id, TJoyCaps& caps);
// Closes the sticks and gives the subsystem back; the next call starts it again.
void JoyShutdown();
