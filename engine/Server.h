#pragma once
// The engine object and its frame loop, the players of the game in play, the session commands
// and the control exceptions of the loop.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "FlagObject.h"
#include "LevelGrid.h"
#include "LevelSetup.h"
#include "Lists.h"
#include "MoveDirection.h"
#include "RenderQueue.h"

class THost;
class TJoystickList;
class TRegIniFile;
class TRegistry;
class TRenderList;
class TSoundList;
class TSpriteList;
class TEnhancedSpriteList;
class TGubList;
class TFontSpriteList;
class TDeadGub;
class TScoreBar;
class TScreenSprite;
class TScrollSprite;

// One player of the game in play. ID is the player's index, 0 or 1.
class TPlayer : public TEntity {
public:
    static constexpr int32_t MaxScore = 999999999;

    int32_t Score = 0;
    int32_t Colour = 0;  // 0..7
    int32_t Lives = 0;   // below 0 = out of the game

    TPlayer(int32_t colour, int32_t score, int32_t lives, int32_t index);
    // Stores at most MaxScore.
    void SetScore(int32_t score);
};

// The two player slots of the settings object; it owns the players it holds.
class TPlayerArrayWrapper {
public:
    // Slot 0 or 1, else the range error.
    TPlayer* GetPlayer(int32_t slot) const;
    // Frees the player the slot held before.
    void SetPlayer(int32_t slot, std::unique_ptr<TPlayer> player);

private:
    std::array<std::unique_ptr<TPlayer>, 2> Slots;
};

enum TSessionCommand : int32_t {
    scNone = 0,
    scNewLevel = 1,
    scNewGame = 2,
    scExitMain = 3,
    scTerminate = 4,
};

enum TServerFlag : uint8_t {
    sfLevelActive = 1,
    sfPaused = 2,
    sfLevelLoop = 8,
};

// The control exceptions: thrown only by the frame loop's own polls and caught by the loop.
// They are not EZorbinError, so no handler for the program's failures can swallow one.
class eControl : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};
class eNewLevel : public eControl {};
class eNewGame : public eControl {};
class eExitMain : public eControl {};
class eTerminate : public eControl {};

constexpr int32_t MazeColumns = 23;
constexpr int32_t MazeRows = 17;

// The coordinate of a dot on the half-cell lattice: odd values lie halfway to the next cell.
int32_t HalfCellCoord(int32_t cell, bool between);
// A random cell of the player's grid that is not a wall. Ends on any grid: after a bounded
// number of draws the grid is scanned, and a grid without an open cell gives cell (0, 0).
void RandomOpenCell(const TLevelDataWrapper& grid, int32_t player, int32_t& column, int32_t& row);

// The engine. It is also the level set-up's host: the set-up places the level's actors, clears
// and draws through it, and polls through it.
class TServer : public TLevelSetupHost {
public:
    // What the window does with a failure of a game started through RequestGameLoop.
    using TGameFailureHandler = std::function<void(const std::exception&)>;

    explicit TServer(THost& host);
    ~TServer() override;
    TServer(const TServer&) = delete;
    TServer& operator=(const TServer&) = delete;

    int32_t Frames = 0;           // frames since the frame-rate timer last fired
    TEnabledCardinal FPS{0, true};  // frames in the last second; Enabled: "Display FPS"
    bool Running = false;         // the game loop runs
    std::unique_ptr<TBallManagerWrapper> BallManagers;
    int32_t Command = scNone;     // the pending TSessionCommand
    std::array<int32_t, 2> LevelTexture{0, 0};
    std::unique_ptr<TLevelSet> LevelSet;
    std::unique_ptr<TLevelDataWrapper> Grid;
    std::unique_ptr<TPathDataWrapper> PathData;
    TStartCells Starts;  // start column (X) and row (Y) of player 1 and 2 in the level last built
    std::unique_ptr<TFlagObject> Settings;
    std::unique_ptr<TJoystickList> Joysticks;
    std::unique_ptr<TRenderList> DrawList;     // executed in this frame
    std::unique_ptr<TRenderList> UpdateList;   // copies to the window, after the drawing
    std::unique_ptr<TRenderList> RestoreList;  // executed first in the next frame
    std::unique_ptr<TSoundList> SoundList;
    std::unique_ptr<TEnhancedSpriteList> Spawners;
    std::unique_ptr<TEnhancedSpriteList> Arrows;
    std::unique_ptr<TSpriteList> Transporters;
    std::unique_ptr<TEnhancedSpriteList> Ghosts;
    std::unique_ptr<TGubList> Players;
    std::unique_ptr<TEnhancedSpriteList> Bonuses;
    std::unique_ptr<TFontSpriteList> FloatingScores;
    std::unique_ptr<TSpriteList> DeadPlayers;
    std::unique_ptr<TScoreBar> ScoreBar;
    uint8_t Flags = 0;  // TServerFlag bits

    THost& Host;

    // Runs games until the game ends or a command ends it. Only when Running is false.
    void GameLoop();
    // How a window starts the game now in the settings: the loop's start is posted to the top of
    // the event loop; a start while one is posted or running stores the new-game command.
    void RequestGameLoop(TGameFailureHandler onFailure = {});
    // Caption, the pending events, then the pending command thrown as its control exception.
    void Poll() override;
    // Caption and the pending events only, never a control exception: for polls inside event
    // handlers (the sound device's claim at activation) and after the loop has ended.
    void PumpMessages();
    // Takes effect at the next poll; replaces a command not yet polled.
    void SetCommand(int32_t command);
    void RepaintIdle();
    void SetupPlayers();
    void SetWantedDirection(int32_t direction, int32_t player);
    void MoveScoreBar(int32_t direction);
    // The main window's key preview (virtual-key code).
    void FormKeyDown(int32_t key);
    // The application's focus: losing it releases the sound device and pauses a level in play;
    // regaining it claims the device again.
    void ApplicationDeactivate();
    void ApplicationActivate();
    // Releases the sound device, handles the pending events and claims it again. A device that
    // cannot be claimed is released and, unless the user turned it off, the sound-error
    // notice says so; the user's choice is stored at once.
    void ClaimSoundDevice();
    // The end of a frame: polls until more than the frame delay has passed since t0, at least
    // once, and exactly once at the fastest speed.
    void WaitForFrameTime(uint32_t t0);

    // The loop's current message box and end scroller, nil when there is none.
    TScreenSprite* CurrentBox() const { return Box.get(); }
    TScrollSprite* CurrentScroller() const { return Scroller.get(); }

    // Makes the level set, LastLevel and FileLives those of the level file (empty: the built-in
    // set); a file that is not valid is reported, changes none of them and gives false.
    bool LoadLevelFile(const std::string& fileName);
    // Builds the current player's level (its level index is read from the settings).
    void LevelSetup();
    // Chooses LevelTexture[player] by the texture scheme and the player's level.
    void PickLevelTexture(int32_t player);
    // Draws the level into the maze image in the current player's texture.
    void DrawMaze(const TLevelGrid& level);
    void DrawPauseBanner();
    void HighScoreEntry();
    // The settings and the high-score table in the settings store. The constructor reads them.
    void ReadSettings();
    void WriteSettings(TRegIniFile* ini, TRegistry* reg);
    void SaveSettings();
    void ApplyJoystickCalibration();
    void ReadHighScores(const TRegistry& reg);
    void WriteHighScores(TRegistry* reg);
    // Writes the table to the settings key; a failure is reported as every failed write is.
    void SaveHighScores();

    // The level set-up's host.
    void ClearSpriteLists() override;
    void DrawDots() override;
    void ResetGhosts() override;
    void PlaceSpawner(int32_t col, int32_t row) override;
    void PlaceTransporter(int32_t col, int32_t row) override;
    void PlaceArrow(int32_t col, int32_t row, int32_t direction) override;
    void PlaceGhost(int32_t col, int32_t row, int32_t kind, int32_t releaseDelay) override;
    void PlaceGubman(int32_t col, int32_t row, bool alive, TPlayer* player) override;
    void PlaceBonus() override;

private:
    static constexpr uint32_t PauseWaitMs = 100;

    std::unique_ptr<TScreenSprite> Box;
    bool MazeDrawnForBox = false;  // the level box's maze is in imgMaze
    TRepeatedDrawing LastDrawing;  // the last frame's drawing, while running it again would change nothing
    std::unique_ptr<TScrollSprite> Scroller;
    bool Go = false;
    bool StartPending = false;
    TGameFailureHandler FailureHandler;

    void WriteSettingsOnDestroy();
    // Opens the settings key, made at start-up (or by the TRegIniFile just made); when it
    // cannot be had, the failure is reported as a failed write and the result is false.
    bool OpenSettingsKey(TRegistry& reg);

    void UpdateCaption();
    void PollWaiting(uint32_t maxWaitMs);
    void RunPostedGameLoop();
    void RunGames();
    void RunOneGame();
    void RunLevelLoop();
    void EndLevelLoop();
    void RunFrame();
    void DrawFrame(TDIBSectionSE& surface);
    void HoldWhilePaused();
    void RepaintHeldFrame();
    void DoLevelIntro();
    void RepaintPlaying();
    void DoPlaying();
    void DoGameEnd(bool theEnd);
    void SettleDeaths();
    void SettleDeath(TDeadGub& dead);
    void LevelCleared();

    int32_t CurrentPlayer() const;
    const TLevelGrid& CurrentLevel() const;
    void NewLevelBox(int32_t style);
    void NewEndBox(const std::string& title);
    void NewScoreBar();
    void QueueFullUpdate(TRenderList& list);
    void CopyImage(int32_t dst, int32_t x, int32_t y, int32_t src);
};
