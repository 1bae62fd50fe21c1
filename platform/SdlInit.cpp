#include "SdlInit.h"

#include <SDL.h>

namespace {
void SetProcessHints() {
    // Qt owns the process's signals; joysticks keep reporting while another window has the focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}
}  // namespace

bool SdlInitSubSystem(uint32_t flags) {
    SetProcessHints();
    return SDL_InitSubSystem(flags) == 0;
}

void SdlQuitSubSystem(uint32_t flags) { SDL_QuitSubSystem(flags); }

std::string SdlLastError() {
    const char* e = SDL_GetError();
    return e ? std::string(e) : std::string();
}
