#pragma once
// Shared start-up of SDL's subsystems: the audio and joystick layers each take the subsystem they
// use and give it back, and the process-wide hints are set before the first of them starts.
#include <cstdint>
#include <string>

// Starts the given SDL subsystems (SDL_INIT_AUDIO, SDL_INIT_JOYSTICK, ...). SDL counts the
// starts, so each successful call is matched by one SdlQuitSubSystem with the same flags.
// Returns false when SDL cannot start them; SdlLastError then tells why.
bool SdlInitSubSystem(uint32_t flags);
void SdlQuitSubSystem(uint32_t flags);
std::string SdlLastError();
