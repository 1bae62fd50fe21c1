#pragma once
// The engine reaches the window it plays in and the user only through this interface: the main
// window implements it, the tests fake it. Its calls are made on the one thread of the program.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "MessageBox.h"

class TDIBSectionSE;
class TWaveMix;

class THost {
public:
    virtual ~THost() = default;

    // Handles every pending event. With maxWaitMs above 0 and nothing pending, it first waits,
    // blocked and without spinning, until an event arrives or maxWaitMs have passed. Control
    // exceptions never come out of it: events only store commands and flags.
    virtual void ProcessMessages(uint32_t maxWaitMs) = 0;
    // Milliseconds as an unsigned 32-bit count that wraps.
    virtual uint32_t TickCount() = 0;

    // The window's caption as UTF-8 text.
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // The play surface as it is now (nil before the window's first showing). An event may
    // replace it, so it is asked for again after every poll and never kept.
    virtual TDIBSectionSE* PlaySurface() = 0;
    // Copies the play-surface rectangle at (x + 24, y + 24), w by h, to (x, y) of the window.
    virtual void UpdateScreen(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    // Paints the whole play area at once from the play surface.
    virtual void PaintNow() = 0;
    // The one-second frame-rate timer; each time it fires, the window sets TServer::FPS.Value to
    // TServer::Frames and Frames to 0.
    virtual void SetFrameRateTimer(bool enabled) = 0;
    // Runs the call from the top of the event loop, outside every event handler. Calls still
    // waiting when the window closes are dropped.
    virtual void Post(std::function<void()> call) = 0;

    // The modal initials dialog for the players whose score qualified; gives each qualified
    // player's initials and returns true on OK.
    virtual bool RunInitialsDialog(const std::array<bool, 2>& qualified, std::array<std::string, 2>& initials) = 0;
    virtual TMsgResult ShowMessage(const std::string& text, TMsgIcon icon, TMsgButtons buttons) = 0;
    // Saves the play area to the next free screenshot file, silently.
    virtual void TakeScreenShot() = 0;
    // The wave mixer, nil when it could not be created.
    virtual TWaveMix* Mixer() { return nullptr; }
    // The sound-error notice, shown modally. False when it was not shown (it does not exist
    // yet, or it is already open); otherwise true, with dontShowAgain the state of its box.
    virtual bool ShowSoundErrorNotice(bool& dontShowAgain) {
        dontShowAgain = false;
        return false;
    }
};
