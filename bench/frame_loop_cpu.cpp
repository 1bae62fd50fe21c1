// Runs the frame loop for ten seconds at the default speed on a real clock and a real Qt event
// loop, and reports how much of one core it used. Run it under /usr/bin/time too:
//   QT_QPA_PLATFORM=offscreen /usr/bin/time -v build/bench/frame_loop_cpu [seconds] [speed]
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "DIBSectionSE.h"
#include "Host.h"
#include "LevelSetup.h"
#include "MessagePump.h"
#include "Server.h"
#include "SpriteImages.h"
#include "TickCount.h"

namespace {

// The images the frame loop itself copies, at full size; every other image empty (the sprites
// are not what is measured here).
void PrepareImages() {
    for (TSpriteImage& img : SpriteImages) img.BitsPerPixel = 24;
    for (int i : {362, 363, 364}) {
        TSpriteImage& img = SpriteImages[static_cast<size_t>(i)];
        img.Width = i == 362 ? 552 : 600;
        img.Height = i == 362 ? 408 : 456;
        img.Pixels.assign(static_cast<size_t>(img.Width) * static_cast<size_t>(img.Height) * 3, 0);
    }
}

class TBenchHost : public THost {
public:
    TServer* Server = nullptr;
    TDIBSectionSE Surface{600, 480, 24, nullptr, 24, 24};
    QTimer FrameRate;
    std::string Title = "Zorbin 2";
    long Pumps = 0;

    TBenchHost() {
        FrameRate.setInterval(1000);
        QObject::connect(&FrameRate, &QTimer::timeout, [this] {
            Server->FPS.Value = Server->Frames;
            Server->Frames = 0;
        });
    }
    void ProcessMessages(uint32_t maxWaitMs) override {
        ++Pumps;
        // Keep the level in play: the placeholder set-up gives no dots.
        const int32_t cur = Server->Settings->Setup.CurrentPlayer;
        if (TBallManager* dots = Server->BallManagers->GetManager(cur); dots && dots->Count() == 0) dots->Add(2, 2, false);
        ::ProcessMessages(maxWaitMs);
    }
    uint32_t TickCount() override { return GetTickCount(); }
    std::string Caption() const override { return Title; }
    void SetCaption(const std::string& caption) override { Title = caption; }
    TDIBSectionSE* PlaySurface() override { return &Surface; }
    void UpdateScreen(int32_t, int32_t, int32_t, int32_t) override {}
    void PaintNow() override {}
    void SetFrameRateTimer(bool enabled) override {
        if (enabled)
            FrameRate.start();
        else
            FrameRate.stop();
    }
    void Post(std::function<void()> call) override { QTimer::singleShot(0, std::move(call)); }
    bool RunInitialsDialog(const std::array<bool, 2>&, std::array<std::string, 2>&) override { return false; }
    TMsgResult ShowMessage(const std::string& text, TMsgIcon, TMsgButtons) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return mrOK;
    }
    void TakeScreenShot() override {}
};

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The engine reads and writes its settings; keep the user's own out of the measurement.
    QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()).constData(), 1);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int speed = argc > 2 ? std::atoi(argv[2]) : 4;

    PrepareImages();
    TBenchHost host;
    TServer server(host);
    host.Server = &server;
    server.Settings->SetTickVal(speed);
    TGameSetup setup;
    setup.Lives = {3, -1};
    server.Settings->CopySetup(setup);
    server.Settings->Active = {true, false};

    long frames = 0;
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, [&] { server.SetCommand(scTerminate); });
    QObject::connect(&host.FrameRate, &QTimer::timeout, [&] { frames += server.FPS.Value; });

    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    stop.start(seconds * 1000);
    // The loop runs from the top of the event loop, as a posted start does in the game.
    QTimer::singleShot(0, [&] {
        server.GameLoop();
        app.quit();
    });
    app.exec();
    frames += server.Frames;
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0, cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    std::printf("speed %d (frame delay %d ms): %.2f s, %ld frames (%.1f per second), %ld pumps\n", speed,
                server.Settings->FrameDelay, wall, frames, frames / wall, host.Pumps);
    std::printf("CPU %.3f s = %.2f%% of one core\n", cpu, 100.0 * cpu / wall);
    return 0;
}
