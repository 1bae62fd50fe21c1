/*
 * Reads joysticks on demand. Both queries go through Open, which starts the subsystem if needed,
 * refreshes SDL's state and checks that the handle kept for a number still belongs to the stick
 * now at that position. Handles stay open between calls until JoyShutdown closes them.
 */
#include "Joystick.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "SdlInit.h"

namespace {

struct TOpenStick {
    SDL_Joystick* Handle = nullptr;
    // Identifies the device itself, whereas a stick's number can shift when another is removed.
    SDL_JoystickID Instance = -1;
};

bool Started = false;
std::array<TOpenStick, JoyMaxDevices> Sticks{};

bool Start() {
    if (Started) return true;
    if (!SdlInitSubSystem(SDL_INIT_JOYSTICK)) return false;
    // Nobody pumps SDL's event queue here: the sticks are read on demand, so their events
    // would only pile up.
    SDL_JoystickEventState(SDL_IGNORE);
    Started = true;
    return true;
}

void Close(TOpenStick& s) {
    if (s.Handle) SDL_JoystickClose(s.Handle);
    s = TOpenStick{};
}

uint32_t AxisPosition(SDL_Joystick* j, int axis) {
    if (axis >= SDL_JoystickNumAxes(j)) return 32768;
    // SDL gives -32768..32767, so -32768 becomes 0 and a centred 0 becomes 32768.
    return static_cast<uint32_t>(int32_t{SDL_JoystickGetAxis(j, axis)} + 32768);
}

// The stick with number id, opened; updates the readings of every open stick and notices sticks
// attached or removed since the last call.
uint32_t Open(uint32_t id, SDL_Joystick*& handle) {
    if (id >= JoyMaxDevices) return JoyErrParms;
    if (!Start()) return JoyErrNoDriver;
    SDL_JoystickUpdate();
    TOpenStick& s = Sticks[id];
    if (static_cast<int>(id) >= SDL_NumJoysticks()) {
        Close(s);
        return JoyErrUnplugged;
    }
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(static_cast<int>(id));
    if (!s.Handle || s.Instance != instance || !SDL_JoystickGetAttached(s.Handle)) {
        Close(s);
        s.Handle = SDL_JoystickOpen(static_cast<int>(id));
        if (!s.Handle) return JoyErrUnplugged;
        s.Instance = SDL_JoystickInstanceID(s.Handle);
        // Fetches the state of the stick just opened, which the update above could not cover.
        SDL_JoystickUpdate();
    }
    handle = s.Handle;
    return JoyErrNoError;
}

}  // namespace

uint32_t joyGetPos(uint32_t id, TJoyInfo& info) {
    SDL_Joystick* j = nullptr;
    // JoyErrNoError is 0, so only a failure returns here.
    if (const uint32_t r = Open(id, j)) return r;
    info.X = AxisPosition(j, 0);
    info.Y = AxisPosition(j, 1);
    info.Z = AxisPosition(j, 2);
    info.Buttons = 0;
    const int buttons = SDL_JoystickNumButtons(j);
    // The mask has 32 bits; further buttons are left out.
    for (int b = 0; b < buttons && b < 32; ++b)
        if (SDL_JoystickGetButton(j, b)) info.Buttons |= 1u << b;
    return JoyErrNoError;
}

uint32_t joyGetDevCaps(uint32_t id, TJoyCaps& caps) {
    SDL_Joystick* j = nullptr;
    if (const uint32_t r = Open(id, j)) return r;
    caps = TJoyCaps{};
    if (const char* name = SDL_JoystickName(j)) caps.ProductName = name;
    caps.NumAxes = static_cast<uint32_t>(std::max(0, SDL_JoystickNumAxes(j)));
    caps.NumButtons = static_cast<uint32_t>(std::max(0, SDL_JoystickNumButtons(j)));
    return JoyErrNoError;
}

void JoyShutdown() {
    if (!Started) return;
    // The handles have to be closed while the subsystem still runs.
    for (TOpenStick& s : Sticks) Close(s);
    SdlQuitSubSystem(SDL_INIT_JOYSTICK);
    Started = false;
}
