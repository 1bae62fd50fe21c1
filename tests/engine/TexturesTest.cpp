// The maze textures with the real package at both depths: what eating leaves on the floor, and
// pictures of every texture in play and of the pause banner, written under previews/ in the build
// folder for looking at.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ContactSheet.h"
#include "DIBSectionSE.h"
#include "FakeHost.h"
#include "FlagObject.h"
#include "IsolatedSettings.h"
#include "OnePlayerGame.h"
#include "LevelSet.h"
#include "LevelSetup.h"
#include "MazeDrawing.h"
#include "Random.h"
#include "RealPackage.h"
#include "RenderQueue.h"
#include "ScoreBar.h"
#include "Server.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"

namespace {

// The fake host with the real pictures (its own stand-ins give way to them) and a play surface
// of the depth in use.
struct TDepthHost : TFakeHost {
    // Stays empty at 24 bits, where the base class's own surface serves.
    std::unique_ptr<TDIBSectionSE> Surface8;
    // ColorDepth is read here, so it must be set before the host is made. The pictures are loaded
    // first so that the surface gets the palette that belongs to them.
    TDepthHost() {
        TRealPackage::Load(ColorDepth);
        if (ColorDepth == 8) Surface8 = std::make_unique<TDIBSectionSE>(600, 480, 8, SpritePalette.get(), 24, 24);
    }
    TDIBSectionSE* PlaySurface() override { return Surface8 ? Surface8.get() : &Surface; }
};

// The bytes of a square of a 600 x 456 work image, rows top first.
std::vector<uint8_t> Square(const TSpriteImage& img, int32_t x, int32_t y, int32_t size) {
    const size_t bpp = static_cast<size_t>(img.BitsPerPixel / 8);
    std::vector<uint8_t> out;
    for (int32_t r = y; r < y + size; ++r) {
        // Image rows are stored bottom first and without padding. In an image 456 high, row 30
        // from the top is stored row 425.
        const size_t row = static_cast<size_t>(img.Height - 1 - r) * static_cast<size_t>(img.Width);
        const auto first = img.Pixels.begin() + static_cast<ptrdiff_t>((row + static_cast<size_t>(x)) * bpp);
        out.insert(out.end(), first, first + static_cast<ptrdiff_t>(static_cast<size_t>(size) * bpp));
    }
    return out;
}

// The inverse of TextureOrder: which preset position has to be chosen to get a given texture. With
// the real table the throw is reached only for a number that isn't in it.
int32_t OrderPosition(int32_t texture) {
    for (int32_t i = 0; i < TextureCount; ++i)
        if (TextureOrder[static_cast<size_t>(i)] == texture) return i;
    throw std::logic_error("no such texture");
}

}  // namespace

TEST(TexturesInPlay, AnEatenDotLeavesExactlyTheLevelsFloorAtBothDepths) {
    // The Gubman runs about the first level in every texture; wherever it has eaten, the
    // background must be the maze's own floor again, pixel for pixel.
    TIsolatedSettings isolated;
    TRealPackage package;
    for (int32_t depth : {24, 8}) {
        // Must come before the host, whose constructor picks pictures and surface by it.
        ColorDepth = depth;
        for (int32_t texture = 0; texture < TextureCount; ++texture) {
            SCOPED_TRACE(std::to_string(depth) + "-bit " + TextureNames[static_cast<size_t>(texture)]);
            TDepthHost host;
            // A fixed seed keeps the run the same from one time to the next.
            RandSeed(7);
            TServer server(host);
            server.LoadLevelFile("");
            TFlagObject& s = *server.Settings;
            s.SetSchemeType(2);
            s.SetPresetScheme(OrderPosition(texture));
            ReadyOnePlayerGame(server, 3);
            // Each dot the Gubman eats is looked at in the frame after, once its erasure has run.
            std::vector<std::pair<int32_t, int32_t>> dots;
            std::vector<std::array<int32_t, 3>> pending;  // half-cell x, y, frame eaten
            int32_t start = -1, eaten = 0;
            bool done = false;
            // Called from inside GameLoop, so the checks run between the frames of a real game.
            // Pumps outside play, or after the run has ended, are ignored.
            host.OnPump = [&] {
                if (done || s.GameState != gsPlaying) return;
                TBallManager* d = server.BallManagers->GetManager(0);
                // The first pump in play sets frame 0 of the run and notes every dot on the level.
                // From then on, a noted dot that the manager no longer finds has been eaten.
                if (start < 0) {
                    start = server.Frames;
                    for (int32_t i = 0; d && i < d->Count(); ++i) dots.emplace_back(d->Item(i).X, d->Item(i).Y);
                }
                ASSERT_EQ(server.LevelTexture[0], texture);
                for (auto it = dots.begin(); it != dots.end();)
                    if (!d->Find(it->first, it->second)) {
                        pending.push_back({it->first, it->second, server.Frames});
                        it = dots.erase(it);
                    } else {
                        ++it;
                    }
                for (auto it = pending.begin(); it != pending.end();)
                    if ((*it)[2] < server.Frames) {
                        // A half-cell is 12 pixels, the work image has a margin of 24, and 6 more
                        // centre a 12-pixel square in the 24-pixel cell. Half-cell 4 gives 78 to
                        // 89, the middle of cell 2, which spans 72 to 95.
                        const int32_t x = 12 * (*it)[0] + 30, y = 12 * (*it)[1] + 30;
                        EXPECT_EQ(Square(SpriteImages[imgBackground], x, y, 12), Square(SpriteImages[imgMaze], x, y, 12))
                            << "the dot at half-cell " << (*it)[0] << "," << (*it)[1];
                        ++eaten;
                        it = pending.erase(it);
                    } else {
                        ++it;
                    }
                const int32_t f = server.Frames - start;
                static constexpr int32_t keys[4] = {39, 40, 37, 38};  // right, down, left, up
                // A new direction every 12 frames: right at 0, down at 12, left at 24, up at 36,
                // and round again. This keeps the Gubman moving without knowing the maze.
                if (f % 12 == 0) server.FormKeyDown(keys[(f / 12) % 4]);
                if (f >= 160) {
                    // Stops further checks and keys while the loop is still winding down after the
                    // terminate command.
                    done = true;
                    server.SetCommand(scTerminate);
                }
            };
            server.GameLoop();
            // Without this, a run in which nothing was eaten would pass without comparing a single
            // square.
            EXPECT_GT(eaten, 3);
        }
    }
}

namespace {

// A frame of play drawn as the engine draws it: the maze and its dots in the background, a row
// of dots eaten, actors, and the score bar over it.
struct TPlayPicture {
    // The queues are filled by the drawing functions and emptied onto Surface by Run, so one
    // picture can be built up in stages.
    TRenderList Draw, Update, Restore;
    TEntityList Sound;
    TFlagObject Settings;
    TEnabledCardinal FPS{60, true};
    TDIBSectionSE Surface;

    TPlayPicture() : Surface(600, 480, ColorDepth, SpritePalette.get(), 24, 24) {
        // Two players with scores and lives give the score bar something to show on both sides.
        Settings.Setup.TypeChosen = Settings.Setup.TypeInPlay = gtTwoCoop;
        Settings.PlayerCount = 2;
        Settings.PlayerSlots->SetPlayer(0, std::make_unique<TPlayer>(0, 1234560, 3, 0));
        Settings.PlayerSlots->SetPlayer(1, std::make_unique<TPlayer>(1, 98760, 2, 1));
    }
    ~TPlayPicture() {
        Draw.FreeAll();
        Update.FreeAll();
        Restore.FreeAll();
    }
    void Run() {
        // Items run in the order they were queued, so what is queued later covers what came
        // before. Restore items are not run, since a still picture has no next frame to clean up
        // for.
        for (TLinkedListItem* p = Draw.First; p; p = p->Next)
            ExecuteRenderItem(*static_cast<TRenderItem*>(p), Surface, {});
        Draw.FreeAll();
        Update.FreeAll();
    }
    // The deep copy gives the picture its own pixels, so it stays valid when this object and its
    // surface are gone. The part taken is the play area, 23 by 17 cells.
    QImage Picture() const { return SurfaceImage(Surface, 24, 24, 552, 408).copy(); }
};

// Open cells of a level, from its middle outwards, for placing actors.
std::vector<std::pair<int32_t, int32_t>> OpenCells(const TLevelGrid& level) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    // The cells come out row by row from the top, without the outermost ring, so an index part of
    // the way through the list gives a place that far down the maze.
    for (int32_t r = 1; r < LevelRows - 1; ++r)
        for (int32_t c = 1; c < LevelCols - 1; ++c)
            if (level.At(c, r) != ckBlock) cells.emplace_back(c, r);
    return cells;
}

QImage PlayShot(const TLevelSet& set, int32_t levelIndex, int32_t texture, bool paused) {
    const TLevelGrid& level = set.Level(levelIndex);
    DrawMaze(level, texture);
    // Dots and the trail are painted into the background copy, so the maze image keeps its bare
    // floor.
    BlitImage(SpriteImages[imgBackground], 0, 0, SpriteImages[imgMaze]);
    TPlayPicture pic;
    TBallManager dots;
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r) {
            const uint8_t k = level.At(c, r);
            // Dot positions count half-cells, so a dot in the middle of a cell has even
            // coordinates.
            if (k == ckBall || k == ckPowerBall) dots.Add(2 * c, 2 * r, k == ckPowerBall);
        }
    // the dots half-way between dot cells, as the level set-up adds them
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r) {
            auto dot = [&](int32_t cc, int32_t rr) {
                // Only the upper bounds are tested, because the callers only ever go one cell
                // right or down.
                return cc < LevelCols && rr < LevelRows && (level.At(cc, rr) == ckBall || level.At(cc, rr) == ckPowerBall);
            };
            if (!dot(c, r)) continue;
            // Dots in cells (3, 5) and (4, 5) get one between them at half-cell (7, 10). Looking
            // only right and down adds each such dot once.
            if (dot(c + 1, r)) dots.Add(2 * c + 1, 2 * r, false);
            if (dot(c, r + 1)) dots.Add(2 * c, 2 * r + 1, false);
        }
    QueueDots(dots, texture, pic.Draw);
    // These dots have to be executed before the trail is queued over them.
    pic.Run();
    // A trail eaten along the first row of dots, as the Gubman erases it.
    const auto cells = OpenCells(level);
    const std::pair<int32_t, int32_t> gub = cells.at(cells.size() / 2);
    int32_t trailY = -1;
    // The trail takes the row of the first dot found below half-cell row 2. If there is none,
    // trailY stays -1 and both the trail and player 1 are left out.
    for (int32_t i = 0; i < dots.Count() && trailY < 0; ++i)
        if (dots.Item(i).Y > 2) trailY = dots.Item(i).Y;
    int32_t trailEnd = 0;
    for (int32_t i = 0; i < dots.Count(); ++i) {
        const TBall& b = dots.Item(i);
        if (b.Y != trailY || b.X > 24) continue;
        // An eaten dot is the texture's floor tile drawn in the dot's place. The row is eaten up
        // to half-cell 24, and trailEnd remembers the last dot reached.
        pic.Draw.Add(new TRenderItem(roDrawBall, {MazeTextureImage(texture) + FloorTile, b.X, b.Y}));
        trailEnd = std::max(trailEnd, b.X);
    }
    // The offset of -24 pushes the margin of the work image off the play area. It comes after the
    // trail so that the eaten dots are already gone from the background.
    pic.Draw.Add(new TRenderItem(roDrawImage, {imgBackground, -24, -24}));
    pic.Run();
    auto put = [&](int32_t image, int32_t x, int32_t y, bool keyed = true) {
        pic.Draw.Add(new TRenderItem(keyed ? roDrawImageKeyed : roDrawImage, {image, x, y}));
    };
    // Half a cell beyond the last eaten dot, so the next dots lie ahead of the mouth.
    if (trailY >= 0) put(24 * 0 + 3 * 1 + 1, 12 * trailEnd + 12, 12 * trailY);  // player 1, eating rightwards
    const size_t n = cells.size();
    put(24 * 1 + 12 + 3 * 3 + 2, 24 * gub.first, 24 * gub.second);  // player 2, powered
    const int32_t actors[] = {192, 195 + 1, 198 + 2, 201, 204 + 1, 210, 213 + 1, 216 + 3, 239 + 2};
    for (size_t i = 0; i < std::size(actors); ++i) {
        // Spreads the nine actors over the open cells. The factor runs from 3/68 to 59/68 of n, so
        // the index stays below n; with 136 cells it goes 6, 20, 34 and on to 118.
        const auto [c, r] = cells.at((i * 7 + 3) * n / (std::size(actors) * 7 + 5));
        // Shifts of 0, 4 and 8 pixels show some of the actors part of the way between two cells.
        put(actors[i], 24 * c + static_cast<int32_t>(i % 3) * 4, 24 * r);
    }
    put(247 + 4, 24 * cells.at(n / 5).first, 24 * cells.at(n / 5).second, false);
    // Queued after the actors so that the bar covers them, and the banner after the bar.
    TScoreBar bar(&pic.Draw, &pic.Update, &pic.Restore, &pic.Sound, 10, 4, true, &pic.Settings, &pic.FPS);
    bar.Update();
    if (paused) QueuePauseBanner(pic.Draw, pic.Update, pic.Restore);
    pic.Run();
    return pic.Picture();
}

QImage Zoomed(const QImage& shot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t factor) {
    // The fast transformation repeats pixels without blending them, so the close-up shows the
    // texture's real pixels as sharp blocks.
    return shot.copy(x, y, w, h).scaled(w * factor, h * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

TEST(TexturesPreview, EveryTextureInPlayAndThePauseBannerAtBothDepths) {
    TIsolatedSettings isolated;
    const std::string dir = std::string(ZORBIN2_BUILD_DIR) + "/previews/";
    std::filesystem::create_directories(dir);
    // One list per texture, filled over both depths, so that each sheet sets the 24-bit and 8-bit
    // pictures of a texture side by side.
    std::vector<std::vector<TShot>> textures(TextureCount);
    std::vector<TShot> pause;
    constexpr int32_t Studs = 8, DragonScales = 1;
    TRealPackage package;
    for (int32_t depth : {24, 8}) {
        TRealPackage::Load(depth);
        TLevelSet set;
        int32_t lastLevel = 0, lives = 0;
        ASSERT_TRUE(LoadLevelFile("", set, lastLevel, lives));
        const std::string bits = std::to_string(depth) + "-bit";
        for (int32_t t = 0; t < TextureCount; ++t) {
            // The texture number also picks the level, so each texture is seen on a different maze
            // and the set needs at least TextureCount levels.
            const QImage shot = PlayShot(set, t, t, false);
            textures[static_cast<size_t>(t)].push_back({bits + " " + TextureNames[static_cast<size_t>(t)], shot});
            // Half the width and half the height, doubled, comes to 552 x 408 again, the same size
            // as the full picture.
            textures[static_cast<size_t>(t)].push_back({bits + " close-up, 2x", Zoomed(shot, 0, 0, 276, 204, 2)});
        }
        for (int32_t t : {Studs, DragonScales}) {
            const QImage shot = PlayShot(set, 0, t, true);
            pause.push_back({bits + " paused on " + TextureNames[static_cast<size_t>(t)], shot});
            pause.push_back({bits + " banner, 2x", Zoomed(shot, 146, 144, 259, 120, 2)});
        }
    }
    for (int32_t t = 0; t < TextureCount; ++t) {
        std::string name = TextureNames[static_cast<size_t>(t)];
        // The name becomes part of a file name, so its spaces are replaced.
        for (char& c : name)
            if (c == ' ') c = '-';
        EXPECT_TRUE(SaveContactSheet(textures[static_cast<size_t>(t)], dir + "texture-" + std::to_string(t) + "-" + name + ".png", 2));
    }
    EXPECT_TRUE(SaveContactSheet(pause, dir + "pause-banner.png", 2));
}
