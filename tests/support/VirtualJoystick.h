#pragma once
// SDL's virtual joysticks standing in for real ones: attach, move, detach. Made before the
// joystick interface is first used in a test and destroyed after; a machine with a real stick
// attached cannot run such tests (Skip() tells).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "Joystick.h"
#include "SdlInit.h"

class TVirtualJoysticks {
public:
    TVirtualJoysticks() { Started = SdlInitSubSystem(SDL_INIT_JOYSTICK); }
    ~TVirtualJoysticks() {
        JoyShutdown();
        for (SDL_Joystick* j : Handles) SDL_JoystickClose(j);
        if (!Started) return;
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
        SdlQuitSubSystem(SDL_INIT_JOYSTICK);
    }
    TVirtualJoysticks(const TVirtualJoysticks&) = delete;
    TVirtualJoysticks& operator=(const TVirtualJoysticks&) = delete;

    bool Skip() const { return !Started || SDL_NumJoysticks() > static_cast<int>(Handles.size()); }
    // A stick with two axes and four buttons; its number.
    int Attach() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        if (index >= 0) Handles.push_back(SDL_JoystickOpen(index));
        return index;
    }
    // Positions in the interface's units, 0..65535.
    void Move(int index, uint32_t x, uint32_t y) {
        SDL_Joystick* j = Handles.at(static_cast<size_t>(index));
        SDL_JoystickSetVirtualAxis(j, 0, static_cast<Sint16>(static_cast<int32_t>(x) - 32768));
        SDL_JoystickSetVirtualAxis(j, 1, static_cast<Sint16>(static_cast<int32_t>(y) - 32768));
    }
    // Detaches the last stick attached.
    void DetachLast() {
        if (Handles.empty()) return;
        SDL_JoystickClose(Handles.back());
        Handles.pop_back();
        SDL_JoystickDetachVirtual(static_cast<int>(Handles.size()));
    }

private:
    bool Started = false;
    std::vector<SDL_Joystick*> Handles;
};
