#pragma once
// A script that drives a game the main window plays, run at every turn of the event loop. The
// game's clock stands still but for the script: a turn that waits for the game (returns false)
// lets one frame's time pass, so exactly one frame is played before the next turn, and a turn
// that acts (returns true) finds the game as the last frame left it. Whatever a turn looks at
// holds still while it looks, however slowly the machine runs the test.
#include <QTimer>

#include <cstdint>
#include <functional>

#include "FlagObject.h"
#include "TickCount.h"

class TSteppedGame {
public:
    // The fastest speed plays its frames without waiting for the clock: the game is set to the
    // next speed, whose frames wait for it.
    TSteppedGame(TFlagObject& settings, std::function<bool()> turn) : Settings(settings), Turn(std::move(turn)) {
        Settings.SetTickVal(1);
        Now = GetTickCount();
        SetTickCountSource([this] { return Now; });
        Timer.setInterval(0);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (!Turn()) Now += static_cast<uint32_t>(Settings.FrameDelay + 1);
        });
        Timer.start();
    }
    ~TSteppedGame() {
        Timer.stop();
        SetTickCountSource({});
    }
    TSteppedGame(const TSteppedGame&) = delete;
    TSteppedGame& operator=(const TSteppedGame&) = delete;

    void Stop() { Timer.stop(); }

private:
    TFlagObject& Settings;
    std::function<bool()> Turn;
    uint32_t Now = 0;
    QTimer Timer;
};
