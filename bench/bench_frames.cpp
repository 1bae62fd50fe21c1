// Times real frames, headless: the real data package, level 29 ("Skylights", with power dots,
// teleporters, tunnels and six ghosts), the Gubman steered along a route through both power
// dots, both teleporters and two tunnels and after every bonus that shows up, the ghosts chasing
// it, the real render and sound queues (the sounds go to the mixer on SDL's dummy driver) and the
// window's paint of each frame's dirty rectangles into an image of the window's format. The clock
// is driven, so a frame takes only its own work. Prints microseconds per frame next to one memcpy of the 600 x 480 x 3 play
// surface measured in the same run. Build without sanitizers (see the README):
//   build-bench/bench/bench_frames [frames] [depth]
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "DIBSectionSE.h"
#include "Ghosts.h"
#include "Globals.h"
#include "Gubman.h"
#include "Host.h"
#include "LevelSetup.h"
#include "NewGames.h"
#include "Random.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SoundBank.h"
#include "SpriteImages.h"
#include "SurfacePainter.h"
#include "TickCount.h"
#include "WaveMix.h"

namespace {

// The thread's own CPU time: what a frame costs, without the time the machine's other work
// takes the core away.
struct Clock {
    using time_point = double;  // microseconds
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
    }
};

class TBenchHost : public THost {
public:
    TDIBSectionSE* Surface = nullptr;
    TWaveMix* Wave = nullptr;
    uint32_t Now = 0;
    // Called at the pump that ends each frame, after the frame's paint.
    std::function<void()> OnFrameEnd;
    std::deque<std::function<void()>> Posted;

    // What the window's paint does with the frame's rectangles, in the window's own format.
    QImage Window{552, 408, QImage::Format_RGB32};
    QRegion Dirty;
    TSurfacePainter Painter;

    void Paint() {
        if (Dirty.isEmpty() || !Surface) return;
        QPainter canvas(&Window);
        Painter.Paint(canvas, Dirty, *Surface, QPoint(24, 24));
        Dirty = QRegion();
    }
    // The window paints inside the pump; the frame loop's wait is the only pump that may wait.
    void ProcessMessages(uint32_t maxWaitMs) override {
        Paint();
        if (maxWaitMs > 0 && OnFrameEnd) OnFrameEnd();
        Now += maxWaitMs;
    }
    uint32_t TickCount() override { return Now; }
    std::string Caption() const override { return Title; }
    void SetCaption(const std::string& caption) override { Title = caption; }
    TDIBSectionSE* PlaySurface() override { return Surface; }
    void UpdateScreen(int32_t x, int32_t y, int32_t w, int32_t h) override { Dirty += QRect(x, y, w, h); }
    void PaintNow() override {
        Dirty += QRect(0, 0, 552, 408);
        Paint();
    }
    void SetFrameRateTimer(bool) override {}
    void Post(std::function<void()> call) override { Posted.push_back(std::move(call)); }
    bool RunInitialsDialog(const std::array<bool, 2>&, std::array<std::string, 2>&) override { return false; }
    TMsgResult ShowMessage(const std::string& text, TMsgIcon, TMsgButtons) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return mrOK;
    }
    void TakeScreenShot() override {}
    TWaveMix* Mixer() override { return Wave; }

private:
    std::string Title = "Zorbin 2";
};

struct TCell {
    int32_t Col, Row;
    bool operator==(const TCell&) const = default;
};

// The route on level 29: the right power dot, the right teleporter (out at the left one), the
// left power dot, the tunnel of column 11 from its top mouth, the left teleporter (out at the
// right one), the top right corner, the tunnel of column 5 from its bottom mouth, the bottom left
// corner.
const std::vector<TCell> Route = {{19, 2}, {20, 14}, {1, 2}, {11, 1}, {11, 15}, {1, 14}, {21, 1}, {5, 15}, {5, 1}, {1, 15}};
const std::vector<TCell> Teleporters = {{1, 14}, {20, 14}};
constexpr int32_t LevelIndex = 28;

constexpr std::array<int32_t, 4> StepCol = {0, 1, 0, -1};  // up, right, down, left
constexpr std::array<int32_t, 4> StepRow = {-1, 0, 1, 0};

// Distances over open cells, tunnels included, to the nearest of some cells, around the cells
// given as blocked.
class TWayMap {
public:
    static constexpr int32_t W = TLevelDataWrapper::Cols, H = TLevelDataWrapper::Rows;

    TWayMap(const TLevelDataWrapper& grid, const std::vector<TCell>& to, const std::vector<TCell>& blocked, TCell from)
        : Grid(&grid) {
        Distance.fill(-1);
        std::array<bool, W * H> closed{};
        for (const TCell& b : blocked) closed[Index(b)] = true;
        closed[Index(from)] = false;
        std::vector<TCell> queue;
        for (const TCell& t : to) {
            if (Distance[Index(t)] == 0) continue;
            Distance[Index(t)] = 0;
            queue.push_back(t);
        }
        for (size_t i = 0; i < queue.size(); ++i) {
            const TCell c = queue[i];
            for (int32_t d = 0; d < 4; ++d) {
                const TCell n = Step(c, d);
                if (!Open(n) || closed[Index(n)] || Distance[Index(n)] >= 0) continue;
                Distance[Index(n)] = Distance[Index(c)] + 1;
                queue.push_back(n);
            }
        }
    }
    int32_t To(TCell c) const { return Distance[Index(c)]; }
    // The direction of the open neighbour nearest to (or, fleeing, farthest from) the cells;
    // mdNone when no neighbour is nearer (or farther) than the cell itself.
    int32_t FirstStep(TCell from, bool flee = false) const {
        int32_t best = mdNone, bestDistance = To(from);
        if (bestDistance < 0 && !flee) return mdNone;
        for (int32_t d = 0; d < 4; ++d) {
            const TCell n = Step(from, d);
            if (!Open(n) || To(n) < 0) continue;
            if (flee ? To(n) > bestDistance : To(n) < bestDistance) {
                best = d;
                bestDistance = To(n);
            }
        }
        return best;
    }

private:
    const TLevelDataWrapper* Grid;
    std::array<int32_t, W * H> Distance;
    static size_t Index(TCell c) {
        TLevelDataWrapper::WrapCell(c.Col, c.Row);
        return static_cast<size_t>((c.Row + 1) * W + (c.Col + 1));
    }
    static TCell Step(TCell c, int32_t d) {
        TCell n{c.Col + StepCol[static_cast<size_t>(d)], c.Row + StepRow[static_cast<size_t>(d)]};
        TLevelDataWrapper::WrapCell(n.Col, n.Row);
        return n;
    }
    bool Open(TCell c) const { return Grid->GetCell(0, c.Col, c.Row) >= gcOpen; }
};

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One memcpy of the play surface's bytes, in microseconds: the median of many, caches warm.
double SurfaceMemcpy() {
    const size_t bytes = size_t{600} * 480 * 3;
    std::vector<uint8_t> from(bytes), to(bytes);
    for (size_t i = 0; i < bytes; ++i) from[i] = static_cast<uint8_t>(i * 7);
    std::vector<double> times;
    volatile uint8_t sink = 0;
    for (int i = 0; i < 400; ++i) {
        from[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        const double t0 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        times.push_back(Clock::now() - t0);
        sink = sink + to[static_cast<size_t>(i) * 997];
    }
    return MedianOf(times);
}

// Steers the Gubman along the route and counts what the game did, from the sounds of each frame.
class TPilot {
public:
    explicit TPilot(TServer& server) : Server(server) {}

    std::array<int, SoundEventCount> Sounds{};
    int Tunnels = 0, BonusFrames = 0, Playing = 0, MaxGhosts = 0;

    void Frame() {
        TServer& e = Server;
        bool teleported = false, died = false;
        for (TLinkedListItem* p = e.SoundList->First; p; p = p->Next)
            if (const auto* s = static_cast<const TSoundItem*>(p); s->Kind == skPlay && s->Index >= 0 && s->Index < SoundEventCount) {
                ++Sounds[static_cast<size_t>(s->Index)];
                teleported = teleported || s->Index == seTeleport;
                died = died || s->Index == seGubDying;
            }
        if (e.Settings->GameState == gsPlaying) ++Playing;
        if (e.Bonuses->Count > 0) ++BonusFrames;
        MaxGhosts = std::max(MaxGhosts, e.Ghosts->Count);
        auto* gub = dynamic_cast<TGubman*>(e.Players->FindByID(0));
        const bool toTeleporter = std::find(Teleporters.begin(), Teleporters.end(), Route[Leg]) != Teleporters.end();
        // A leg's cell is reached once its dot, if any, is eaten: the Gubman eats at the centre.
        const TBallManager* dots = e.BallManagers->GetManager(0);
        const bool arrived = gub && gub->CellX == Route[Leg].Col && gub->CellY == Route[Leg].Row &&
                             !(dots && dots->Find(2 * Route[Leg].Col, 2 * Route[Leg].Row));
        if (arrived || (toTeleporter && teleported) || died || ++LegFrames > 900) {
            Leg = (Leg + 1) % Route.size();
            LegFrames = 0;
        }
        if (!gub || !gub->Alive) return;
        if ((LastCol <= 0 && gub->CellX >= 22) || (LastCol >= 22 && gub->CellX <= 0)) ++Tunnels;
        if ((LastRow <= 0 && gub->CellY >= 16) || (LastRow >= 16 && gub->CellY <= 0)) ++Tunnels;
        LastCol = gub->CellX;
        LastRow = gub->CellY;
        const TCell here{gub->CellX, gub->CellY};
        // The way keeps off the chasing ghosts and the ghost houses and the cells next to them;
        // with a ghost close it flees. Frightened ghosts and bonuses near by are taken.
        std::vector<TCell> hunters, danger, prey;
        auto keepClear = [&danger](TCell c) {
            danger.push_back(c);
            for (int32_t d = 0; d < 4; ++d)
                danger.push_back({c.Col + StepCol[static_cast<size_t>(d)], c.Row + StepRow[static_cast<size_t>(d)]});
        };
        for (TLinkedListItem* p = e.Spawners->First; p; p = p->Next)
            keepClear({static_cast<const TSprite*>(p)->CellX, static_cast<const TSprite*>(p)->CellY});
        for (TLinkedListItem* p = e.Ghosts->First; p; p = p->Next) {
            const auto* ghost = static_cast<const TGhost*>(p);
            if (!ghost->Alive) continue;
            const TCell g{ghost->CellX, ghost->CellY};
            if (ghost->State == ghFrightened) prey.push_back(g);
            if (ghost->State != ghChase) continue;
            hunters.push_back(g);
            keepClear(g);
        }
        int32_t direction = mdNone;
        const TWayMap fromHunters(*e.Grid, hunters, {}, here);
        if (!hunters.empty() && fromHunters.To(here) >= 0 && fromHunters.To(here) <= 2) {
            direction = fromHunters.FirstStep(here, true);
        } else {
            const TWayMap way(*e.Grid, {Route[Leg]}, danger, here);
            direction = way.FirstStep(here);
            auto takeIfNear = [&](const std::vector<TCell>& targets, int32_t steps) {
                if (targets.empty()) return;
                const TWayMap there(*e.Grid, targets, danger, here);
                if (there.To(here) > 0 && there.To(here) < steps) direction = there.FirstStep(here);
            };
            if (const auto* bonus = dynamic_cast<const TSprite*>(e.Bonuses->First)) takeIfNear({{bonus->CellX, bonus->CellY}}, 8);
            takeIfNear(prey, 10);
        }
        if (direction != mdNone) e.SetWantedDirection(direction, 0);
    }

private:
    TServer& Server;
    size_t Leg = 0;
    int LegFrames = 0;
    int32_t LastCol = -99, LastRow = -99;
};

struct TRound {
    double Median = 0, Worst = 0, Memcpy = 0, Playing = 0, Boxes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QGuiApplication app(argc, argv);
    QTemporaryDir settings;  // the user's own settings stay out of it
    setenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()).constData(), 1);
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    const int32_t depth = argc > 2 && std::atoi(argv[2]) == 8 ? 8 : 24;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    // The program's folder is the build folder above bench/.
    InitGlobalsFor(depth, QFile::encodeName(QCoreApplication::applicationDirPath() + "/../zorbin2").toStdString());
    LoadSprites(nullptr);
    TDIBSectionSE surface(600, 480, ColorDepth, SpritePalette.get(), 24, 24);
    RemapSpritesToPalette(surface, &SpriteImages, SpritePalette.get());
    CaptureKeyColor();

    TBenchHost host;
    host.Surface = &surface;
    SetTickCountSource([&host] { return host.Now; });
    TServer server(host);
    std::unique_ptr<TWaveMix> mixer;
    try {
        mixer = TWaveMix::CreateConfigured(GameMixConfig());
        mixer->SetChannels(255);
        host.Wave = mixer.get();
        server.ClaimSoundDevice();
    } catch (const EWaveMixError& e) {
        std::fprintf(stderr, "no sound: %s\n", e.what());
    }
    LoadWaves(mixer.get(), server.Settings->WaveFiles);
    server.Settings->SetTickVal(4);

    std::printf("%d-bit, level %d, %d rounds of %d frames (the same game each time)\n", depth, LevelIndex + 1, rounds,
                frames);
    std::vector<TRound> results;
    for (int round = 0; round < rounds; ++round) {
        RandSeed(26);
        TGameSetup record;
        record.Lives = {9, -1};
        record.Levels = {LevelIndex, 0};
        record.Colors = {0, 1};
        record.TypeInPlay = record.TypeChosen = gtOne;
        StartGame(server, record, false);

        TPilot pilot(server);
        std::vector<double> times, playing, boxes;
        times.reserve(static_cast<size_t>(frames));
        double last = 0;
        host.OnFrameEnd = [&] {
            times.push_back(Clock::now() - last);
            (server.Settings->GameState == gsPlaying ? playing : boxes).push_back(times.back());
            pilot.Frame();
            if (static_cast<int>(times.size()) >= frames) server.SetCommand(scTerminate);
            last = Clock::now();
        };
        const double before = SurfaceMemcpy();
        last = Clock::now();
        while (!host.Posted.empty()) {
            auto call = std::move(host.Posted.front());
            host.Posted.pop_front();
            call();
        }
        TRound r;
        r.Memcpy = std::min(before, SurfaceMemcpy());
        r.Median = MedianOf(times);
        r.Playing = MedianOf(playing);
        r.Boxes = MedianOf(boxes);
        r.Worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        results.push_back(r);
        if (round == 0)
            std::printf("the route: %zu frames (%d playing), %d ghosts at most, %d dot sounds, %d power dots, "
                        "%d ghosts eaten, %d bonuses eaten (%d frames with a bonus), %d teleports, %d tunnel passes, "
                        "%d deaths\n",
                        times.size(), pilot.Playing, pilot.MaxGhosts, pilot.Sounds[seEatBall],
                        pilot.Sounds[seEatPowerBall], pilot.Sounds[seEatGhost], pilot.Sounds[seEatBonus],
                        pilot.BonusFrames, pilot.Sounds[seTeleport], pilot.Tunnels, pilot.Sounds[seGubDying]);
        // A changed level set can leave the route beside the level's features: the figures would
        // then time another game than the one described.
        if (round == 0 && (pilot.Sounds[seEatPowerBall] == 0 || pilot.Sounds[seTeleport] == 0 || pilot.Tunnels == 0 ||
                           pilot.Sounds[seEatBonus] == 0)) {
            std::fprintf(stderr, "bench_frames: the route no longer takes a power dot, a teleporter, a tunnel and a bonus "
                                 "of level %d\n", LevelIndex + 1);
            return 1;
        }
        std::printf("round %d: frame median %.1f us (playing %.1f, under a message box %.1f), worst %.0f us; "
                    "memcpy %.1f us; median %.2f x memcpy\n",
                    round + 1, r.Median, r.Playing, r.Boxes, r.Worst, r.Memcpy, r.Median / r.Memcpy);
    }
    std::vector<double> ratios, worst;
    for (const TRound& r : results) {
        ratios.push_back(r.Median / r.Memcpy);
        worst.push_back(r.Worst / r.Memcpy);
    }
    std::printf("real frame: median %.2f x the surface memcpy (rounds %.2f to %.2f); worst frame %.0f x\n",
                MedianOf(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), MedianOf(worst));
    return 0;
}
