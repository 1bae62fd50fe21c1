/*
 * Runs the game as nested loops: GameLoop holds RunGames, which repeats RunOneGame, which repeats
 * RunLevelLoop, which repeats RunFrame. A frame lets the handler for Settings->GameState do its
 * work, draws the queued items, plays the queued sounds, then waits and polls. Input handlers
 * store a command, and the next PollWaiting throws it as an exception that unwinds to the loop it
 * concerns. Sprites, boxes and the score bar share the draw, update, restore and sound lists owned
 * here, so they must be gone before those lists are. The Go flag ends the game and the sfLevelLoop
 * bit ends the level.
 */
#include "Server.h"

#include <algorithm>

#include "DIBSectionSE.h"
#include "EndScroller.h"
#include "FileAccess.h"
#include "FloatingScores.h"
#include "Gubman.h"
#include "Host.h"
#include "Joysticks.h"
#include "MazeDrawing.h"
#include "Random.h"
#include "RenderQueue.h"
#include "ScoreBar.h"
#include "ScreenSprite.h"
#include "SpriteImages.h"
#include "Sprites.h"

namespace {

const std::string GameTitle = "Zorbin 2";

}  // namespace

// --- TPlayer, TPlayerArrayWrapper ------------------------------------------------------

TPlayer::TPlayer(int32_t colour, int32_t score, int32_t lives, int32_t index) : Score(score), Colour(colour), Lives(lives) {
    ID = index;
}

// Larger scores are stored as MaxScore. There is no lower bound.
void TPlayer::SetScore(int32_t score) { Score = std::min(score, MaxScore); }

// The slot keeps ownership: the pointer is null for an empty slot and dangles once SetPlayer
// replaces the player.
TPlayer* TPlayerArrayWrapper::GetPlayer(int32_t slot) const {
    CheckIndex(slot, 2);
    return Slots[static_cast<size_t>(slot)].get();
}

// Frees the player that was in the slot; a null pointer empties it.
void TPlayerArrayWrapper::SetPlayer(int32_t slot, std::unique_ptr<TPlayer> player) {
    CheckIndex(slot, 2);
    Slots[static_cast<size_t>(slot)] = std::move(player);
}

// --- shared routines ---------------------------------------------------------------------

int32_t HalfCellCoord(int32_t cell, bool between) { return CheckedInt32(int64_t{2} * cell + (between ? 1 : 0)); }

// Both outputs are set on every path. A grid without an open cell gives 0, 0, which is a valid
// index but not an open cell.
void RandomOpenCell(const TLevelDataWrapper& grid, int32_t player, int32_t& column, int32_t& row) {
    // While a level is in play the grid has open cells and the draws end at once; the bound and
    // the scan only keep a grid without any from hanging the game.
    constexpr int MaxDraws = 4096;
    for (int i = 0; i < MaxDraws; ++i) {
        const int32_t c = Random(MazeColumns);
        const int32_t r = Random(MazeRows);
        if (grid.GetCell(player, c, r) >= gcOpen) {
            column = c;
            row = r;
            return;
        }
    }
    // Takes the first open cell, column by column, so the result is no longer random.
    for (int32_t c = 0; c < MazeColumns; ++c)
        for (int32_t r = 0; r < MazeRows; ++r)
            if (grid.GetCell(player, c, r) >= gcOpen) {
                column = c;
                row = r;
                return;
            }
    column = 0;
    row = 0;
}

// --- creation and destruction ----------------------------------------------------------

TServer::TServer(THost& host) : Host(host) {
    Settings = std::make_unique<TFlagObject>();
    Joysticks = std::make_unique<TJoystickList>();
    FPS = TEnabledCardinal(0, true);
    ReadSettings();
    LevelSet = std::make_unique<TLevelSet>();
    Grid = std::make_unique<TLevelDataWrapper>();
    PathData = std::make_unique<TPathDataWrapper>();
    BallManagers = std::make_unique<TBallManagerWrapper>();
    DrawList = std::make_unique<TRenderList>();
    UpdateList = std::make_unique<TRenderList>();
    RestoreList = std::make_unique<TRenderList>();
    SoundList = std::make_unique<TSoundList>();
    Bonuses = std::make_unique<TEnhancedSpriteList>();
    Ghosts = std::make_unique<TEnhancedSpriteList>();
    // TGubList is handed plain pointers, so Settings and SoundList must exist by now.
    Players = std::make_unique<TGubList>(Settings.get(), SoundList.get());
    Spawners = std::make_unique<TEnhancedSpriteList>();
    Transporters = std::make_unique<TSpriteList>();
    Arrows = std::make_unique<TEnhancedSpriteList>();
    FloatingScores = std::make_unique<TFontSpriteList>();
    DeadPlayers = std::make_unique<TSpriteList>();
    Settings->PlayerSlots->SetPlayer(0, nullptr);
    Settings->PlayerSlots->SetPlayer(1, nullptr);
}

// The order matters. The box, the scroller and the score bar hold plain pointers to the lists and
// the settings, so they go first, and Settings goes last because writing the settings still needs
// it.
TServer::~TServer() {
    // The lists still hold the sprites and items of the last level; they are freed with them.
    Box.reset();
    Scroller.reset();
    ScoreBar.reset();
    // All the lists are emptied before the first one is destroyed, so no item is freed after a
    // list it might refer to.
    for (TLinkedList* list : std::initializer_list<TLinkedList*>{
             DeadPlayers.get(), FloatingScores.get(), Arrows.get(), Transporters.get(), Spawners.get(), Players.get(),
             Ghosts.get(), Bonuses.get(), SoundList.get(), RestoreList.get(), UpdateList.get(), DrawList.get()})
        list->FreeAll();
    DeadPlayers.reset();
    FloatingScores.reset();
    Arrows.reset();
    Transporters.reset();
    Spawners.reset();
    Players.reset();
    Ghosts.reset();
    Bonuses.reset();
    SoundList.reset();
    RestoreList.reset();
    UpdateList.reset();
    DrawList.reset();
    BallManagers.reset();
    PathData.reset();
    Grid.reset();
    try {
        WriteSettingsOnDestroy();
    } catch (const std::exception& e) {
        // A destructor cannot pass the failure on; the user still learns of it.
        Host.ShowMessage(e.what(), miError, mbOK);
    }
    Joysticks.reset();
    Settings.reset();
}

// --- polls and commands ----------------------------------------------------------------

void TServer::UpdateCaption() {
    std::string caption = GameTitle;
    if (Flags & sfPaused) caption += " (PAUSED)";
    if (Running) caption += " - " + (Settings->SavedGameName.empty() ? "Untitled" : PathText(ExtractFileName(Settings->SavedGameName)));
    // This runs on each poll, so the caption is set just when its text has changed.
    if (Host.Caption() != caption) Host.SetCaption(caption);
}

// Must be called from within GameLoop, whose loops catch what it throws: eNewLevel ends up in
// RunOneGame, eNewGame in RunGames, and eExitMain and eTerminate in GameLoop itself. Callers must
// be ready to be unwound at this point.
void TServer::PollWaiting(uint32_t maxWaitMs) {
    UpdateCaption();
    Host.ProcessMessages(maxWaitMs);
    const int32_t command = Command;
    // Cleared before the throw, or the same command would be thrown again at the next poll.
    Command = scNone;
    switch (command) {
        case scNewLevel: throw eNewLevel();
        case scNewGame: throw eNewGame();
        case scExitMain: throw eExitMain();
        case scTerminate: throw eTerminate();
        default: break;
    }
}

void TServer::Poll() { PollWaiting(0); }

// Unlike Poll this leaves Command alone, so a command set meanwhile waits for the next PollWaiting
// and is not thrown here.
void TServer::PumpMessages() {
    UpdateCaption();
    Host.ProcessMessages(0);
}

// Takes effect at the next PollWaiting. There is room for one command, so a later one replaces an
// earlier one.
void TServer::SetCommand(int32_t command) { Command = command; }

void TServer::WaitForFrameTime(uint32_t t0) {
    // The elapsed time is the unsigned difference (it survives the wrap of the tick count) and
    // is compared wide against the delay, so that -1 means a single poll.
    auto elapsed = [&] { return int64_t{static_cast<uint32_t>(Host.TickCount() - t0)}; };
    do {
        // With a delay of 20 and 5 ms spent, 16 ms are left, and the loop ends once 21 have
        // passed. Messages may end a wait early, hence the loop; a late frame still polls once, so
        // commands get through.
        const int64_t remaining = int64_t{Settings->FrameDelay} + 1 - elapsed();
        PollWaiting(remaining > 0 ? static_cast<uint32_t>(remaining) : 0);
    } while (elapsed() <= Settings->FrameDelay);
}

// --- starting games --------------------------------------------------------------------

void TServer::RequestGameLoop(TGameFailureHandler onFailure) {
    // The newest request's handler replaces the one before, also when a game is already running.
    FailureHandler = std::move(onFailure);
    if (Running || StartPending) {
        // A running game is not started a second time: the command unwinds it to RunGames, which
        // begins a new one.
        SetCommand(scNewGame);
        return;
    }
    StartPending = true;
    Host.Post([this] { RunPostedGameLoop(); });
}

void TServer::RunPostedGameLoop() {
    StartPending = false;
    // The loop must not be entered twice, so a posted start that finds a game running does
    // nothing.
    if (Running) return;
    try {
        GameLoop();
        FailureHandler = {};
    } catch (const std::exception& e) {
        // The handler is taken out and the member cleared before the call, so a handler that
        // requests a new game can set its own without having it wiped afterwards.
        TGameFailureHandler handler = std::move(FailureHandler);
        FailureHandler = {};
        if (handler)
            handler(e);
        else
            Host.ShowMessage(e.what(), miError, mbOK);
    }
}

// --- the game loop -----------------------------------------------------------------------

void TServer::GameLoop() {
    Running = true;
    Go = true;
    std::exception_ptr failure;
    try {
        try {
            // The inner try repaints the title picture on a return to the main screen; it lies
            // inside the eTerminate try, so a terminate skips that repaint. Other exceptions are
            // kept until the state has been put right.
            try {
                RunGames();
            } catch (const eExitMain&) {
                RepaintIdle();
            }
        } catch (const eTerminate&) {
        }
    } catch (...) {
        failure = std::current_exception();
    }
    Running = false;
    try {
        // Running is already false here, so this refreshes the caption without the game's name. If
        // it fails too, the first failure is the one passed on.
        PumpMessages();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

// A new-game command lands here with Go still true, so the next game starts at once. A game that
// ended by itself has cleared Go, and the title picture comes back.
void TServer::RunGames() {
    while (Go) {
        try {
            RunOneGame();
        } catch (const eNewGame&) {
        }
    }
    RepaintIdle();
}

// Plays levels until Go is cleared. The score bar is dropped here and not between levels, so one
// bar serves the whole game.
void TServer::RunOneGame() {
    for (int32_t p = 0; p < 2; ++p) {
        BallManagers->SetManager(p, nullptr);
        PickLevelTexture(p);
    }
    Settings->Freeze = 0;
    ScoreBar.reset();
    SetupPlayers();
    while (Go) {
        try {
            RunLevelLoop();
        } catch (const eNewLevel&) {
        }
        // A level ended normally or by the new-level command: the next one starts with fresh dots.
        const int32_t cur = CurrentPlayer();
        // The current player is read after the level loop because a death or a cleared last level
        // can hand over to the other player within it. The sum is made in 64 bits so that it
        // cannot overflow before the check.
        Settings->SetLevel(cur, CheckedInt32(int64_t{Settings->GetLevel(cur)} + 1));
        BallManagers->SetManager(cur, nullptr);
    }
}

void TServer::RunLevelLoop() {
    try {
        // The texture depends on the level number, which has gone up since the last level loop.
        PickLevelTexture(CurrentPlayer());
        Flags |= sfLevelLoop;
        Settings->GameState = gsLevelIntro;
        Host.SetFrameRateTimer(true);
        NewLevelBox(1);
        while (Flags & sfLevelLoop) RunFrame();
    } catch (...) {
        // Commands arrive as exceptions, so the clean-up has to run on this way out as well.
        EndLevelLoop();
        throw;
    }
    EndLevelLoop();
}

// Runs however the level ended. A command can cut in while a box or the scroller is still up, so
// both are dropped here.
void TServer::EndLevelLoop() {
    Host.SetFrameRateTimer(false);
    LastDrawing.Forget();
    Flags &= static_cast<uint8_t>(~sfLevelActive);
    Box.reset();
    Scroller.reset();
}

// The order of the lists makes the picture: last frame's restore items come first and take the old
// sprites away, then the state's drawing, then the window updates. The draw list is emptied at the
// start and not at the end of a frame, because a pause may need to draw it again.
void TServer::RunFrame() {
    const uint32_t t0 = Host.TickCount();
    DrawList->FreeAll();
    DrawList->TakeAll(*RestoreList);
    SoundList->FreeAll();

    switch (Settings->GameState) {
        case gsLevelIntro: DoLevelIntro(); break;
        case gsPlaying: DoPlaying(); break;
        case gsGameOver: DoGameEnd(false); break;
        case gsTheEnd: DoGameEnd(true); break;
        default: break;
    }

    DrawList->TakeAll(*UpdateList);
    // Asked for only now: a poll during the state's work may have replaced the surface.
    if (TDIBSectionSE* surface = Host.PlaySurface(); surface && !LastDrawing.Repeats(*DrawList, surface)) DrawFrame(*surface);
    // Sounds are run even if the drawing was skipped as a repeat of the last frame.
    TWaveMix* mixer = Host.Mixer();
    for (TLinkedListItem* p = SoundList->First; p; p = p->Next)
        ExecuteSoundItem(static_cast<const TSoundItem*>(p), *Settings, mixer);
    // Counted in unsigned arithmetic because signed overflow is undefined; after 2147483647 the
    // count goes on from the negative end.
    Frames = static_cast<int32_t>(static_cast<uint32_t>(Frames) + 1u);
    HoldWhilePaused();
    WaitForFrameTime(t0);
}

void TServer::DrawFrame(TDIBSectionSE& surface) {
    // Forgotten first and remembered after the last item: if an item throws, the half-drawn
    // picture is not taken for a finished one and the next frame is drawn.
    LastDrawing.Forget();
    const TUpdateScreen toWindow = [this](int32_t x, int32_t y, int32_t w, int32_t h) { Host.UpdateScreen(x, y, w, h); };
    for (TLinkedListItem* p = DrawList->First; p; p = p->Next)
        ExecuteRenderItem(static_cast<const TRenderItem&>(*p), surface, toWindow);
    LastDrawing.Remember(*DrawList, &surface);
}

// A full repaint asked for meanwhile (the window came back, or has a new surface) is the next
// frame's in the boxes, where it lifts the pause; in play the pause stays, so the held frame
// is drawn again at once on the play area drawn anew.
void TServer::HoldWhilePaused() {
    while (Flags & sfPaused) {
        // The poll can throw, so a new game, a new level or an exit also works out of a pause.
        PollWaiting(PauseWaitMs);
        if (!(Flags & sfPaused) || !Settings->Repaint) continue;
        switch (Settings->GameState) {
            case gsLevelIntro:
            case gsGameOver:
            case gsTheEnd: return;
            case gsPlaying: RepaintHeldFrame(); break;
            default: break;
        }
    }
}

// The held frame's drawing stays on the draw list until the next frame: the sprites, the score
// bar and the pause banner as they stand, run again over the maze and the dots.
void TServer::RepaintHeldFrame() {
    TDIBSectionSE* surface = Host.PlaySurface();
    // Repaint stays set, so the pause loop tries again after its next poll.
    if (!surface) return;
    TRenderList held;
    // The held items are put aside so that RepaintPlaying can queue the maze and the dots on an
    // empty list. They are added behind it again, or the maze would cover the sprites.
    held.TakeAll(*DrawList);
    RepaintPlaying();
    DrawList->TakeAll(held);
    DrawFrame(*surface);
}

// --- the four game states --------------------------------------------------------------

void TServer::DoLevelIntro() {
    if (Settings->Repaint) {
        Settings->Repaint = false;
        DrawMaze(CurrentLevel());
        MazeDrawnForBox = true;
        if (!ScoreBar) NewScoreBar();
        // From ssShown on, and without a box, the full maze and the level set-up are needed. An
        // earlier box is still over the old picture, and its own Repaint brings in the maze just
        // under it.
        if (!Box || Box->State >= ssShown) {
            CopyImage(imgBackground, 0, 0, imgMaze);
            LevelSetup();
            QueueFullUpdate(*UpdateList);
        }
        if (Box) Box->Repaint();
        Flags &= static_cast<uint8_t>(~sfPaused);
    }
    // A framed box keeps its frame at 0 for as long as it is shown; the maze it reveals is the
    // same picture every frame, so it is drawn once for each box.
    if (Box && Box->Frame == 0 && !MazeDrawnForBox) {
        DrawMaze(CurrentLevel());
        MazeDrawnForBox = true;
    }
    // Tested before the step from ssOpen to ssShown, so the two fall in different frames. Frame n
    // sets ssShown and its Update draws the box and notes the tick; frame n + 1 does the set-up
    // behind the finished box. The time the set-up takes thus counts towards the hold.
    if (Box && Box->State == ssShown) {
        if (!ScoreBar) NewScoreBar();
        LevelSetup();
        QueueFullUpdate(*UpdateList);
        Box->State = ssHolding;
    }
    if (Box && Box->State == ssOpen) Box->State = ssShown;
    if (Box) Box->Update();
    if (ScoreBar) ScoreBar->Update();
    // Tested after Update, so the box is freed in the frame that finishes it and play begins with
    // the next one.
    if (Box && Box->State == ssDone) {
        Settings->GameState = gsPlaying;
        Flags |= sfLevelActive;
        Box.reset();
    }
}

void TServer::RepaintPlaying() {
    Settings->Repaint = false;
    DrawMaze(CurrentLevel());
    CopyImage(imgBackground, 0, 0, imgMaze);
    // Placed at -24, -24 so that the point (24, 24) of the background falls on the corner of the
    // play area.
    DrawList->Add(new TRenderItem(roDrawImage, {imgBackground, -24, -24}));
    DrawDots();
    QueueFullUpdate(*DrawList);
}

void TServer::DoPlaying() {
    if (Settings->Repaint) RepaintPlaying();
    const TBallManager* dots = BallManagers->GetManager(CurrentPlayer());
    // No dot manager counts as no dots left. The level is cleared in the frame after the last dot
    // went.
    if (dots && dots->Count() != 0) {
        Arrows->UpdateAll();
        Spawners->UpdateAll();
        Transporters->UpdateAll();
        Bonuses->UpdateAll();
        Ghosts->UpdateAll();
        Players->UpdateAll();
        DeadPlayers->UpdateAll();
        FloatingScores->UpdateAll();
        if (ScoreBar) ScoreBar->Update();
        for (int32_t p = 0; p < 2; ++p) {
            const int32_t j = Settings->GetJoystick(p);
            if (j != 0 && j != 1) continue;
            // Read after the players have moved, so a new direction counts from the next frame. A
            // value outside the four directions is ignored by SetWantedDirection and leaves the
            // last one standing.
            if (TZorbinJoystick* stick = Joysticks->FindJoystick(j)) SetWantedDirection(stick->GetDirection(), p);
        }
        // Comes after all updates because it may delete a player or replace the box and the game
        // state.
        SettleDeaths();
    } else {
        LevelCleared();
    }
    // Queued last so that it lies over the sprites.
    if (Flags & sfPaused) DrawPauseBanner();
}

// Both endings share the box; theEnd puts the scroller between its opening and its closing.
void TServer::DoGameEnd(bool theEnd) {
    if (Settings->Repaint) {
        Settings->Repaint = false;
        CopyImage(imgMaze, 24, 24, imgTitle);
        // Before these states the box has revealed just part of the title picture, and
        // Box->Repaint handles that part. From here on the whole background must hold it.
        if (!Box || Box->State >= (theEnd ? ssShown : ssClosing)) {
            CopyImage(imgBackground, 24, 24, imgTitle);
            DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, 0, 0, PlayAreaWidth, PlayAreaHeight}));
        }
        if (theEnd && Box && Box->State == ssShown && Scroller)
            Scroller->Repaint();
        else if (Box)
            Box->Repaint();
        QueueFullUpdate(*DrawList);
        Flags &= static_cast<uint8_t>(~sfPaused);
    }
    if (!Box) return;
    if (Box->Frame == 0 && Box->Divider == 0) {
        HighScoreEntry();
        // The box opens by copying from the maze image, so the title picture has to be there
        // before the first step, or the box would reveal the maze.
        CopyImage(imgMaze, 24, 24, imgTitle);
    }
    if (!theEnd) {
        // One change per frame: ssShown lasts for one Update, which notes the tick that the hold
        // is measured from.
        if (Box->State == ssOpen)
            Box->State = ssShown;
        else if (Box->State == ssShown)
            Box->State = ssHolding;
        Box->Update();
    } else {
        if (Box->State == ssOpen) {
            Box->State = ssShown;
            Scroller = std::make_unique<TScrollSprite>(DrawList.get(), UpdateList.get(), RestoreList.get(),
                                                       SoundList.get(), true, Settings.get());
        } else if (Box->State == ssShown && (!Scroller || !Scroller->Alive)) {
            // The box is not updated while the scroller runs, so ShownTick is still 0 and the hold
            // ends at its first update once the tick count is above 1000. ShowText goes off, so
            // the title does not return while the box closes.
            Box->State = ssHolding;
            Box->ShowText = false;
            Scroller.reset();
        }
        if (Box->State == ssShown) {
            if (Scroller) Scroller->Update();
        } else {
            Box->Update();
        }
    }
    if (Box->State == ssDone) {
        // Clearing sfLevelLoop ends the level loop, and clearing Go ends the game loops around it.
        Flags &= static_cast<uint8_t>(~(sfLevelLoop | sfLevelActive));
        Go = false;
        Box.reset();
    }
}

void TServer::SettleDeaths() {
    TLinkedListItem* p = DeadPlayers->First;
    while (p) {
        // Taken before the removal, which frees the item that holds the link.
        TLinkedListItem* next = p->Next;
        auto* dead = static_cast<TDeadGub*>(p);
        if (!dead->Alive) {
            SettleDeath(*dead);
            DeadPlayers->RemoveAndFree(dead);
        }
        p = next;
    }
}

// With gtTwoComp the others play on: the player is reset, or removed when out. In the other types
// a death leads to a new level box, and the turn passes in gtTwo.
void TServer::SettleDeath(TDeadGub& dead) {
    TGameSetup& setup = Settings->Setup;
    Settings->Freeze = 0;
    TGubman* gubman = dead.Gubman;
    const TPlayer* player = gubman ? gubman->Player : nullptr;
    // Lives of 0 still means one more try; the player is out at -1.
    const bool out = player && player->Lives < 0;
    if (setup.TypeInPlay == gtTwoComp) {
        if (!gubman) return;
        if (!out) {
            gubman->Reset();
            return;
        }
        // Unlinked before the delete so that the list keeps no dead item, and the pointer in dead
        // is cleared because dead itself lives a little longer.
        Players->Unlink(gubman);
        delete gubman;
        dead.Gubman = nullptr;
        if (Players->Count == 0) {
            NewEndBox("GAME OVER");
            Settings->GameState = gsGameOver;
        }
        return;
    }
    int32_t style = 0;
    if (setup.TypeInPlay == gtTwo) {
        // Switches 0 to 1 and 1 to 0. It must come before NewLevelBox, which takes its title from
        // the current player's level.
        setup.CurrentPlayer = static_cast<uint8_t>((setup.CurrentPlayer + 1) % 2);
        Settings->Active = {!Settings->Active[0], !Settings->Active[1]};
        style = 1;
    }
    NewLevelBox(style);
    Settings->GameState = gsLevelIntro;
    if (out) {
        if (setup.TypeInPlay == gtTwo) {
            // The turn has already passed, so the other player simply goes on alone.
            setup.TypeInPlay = gtOne;
        } else {
            // Replaces the level box made just above, and the game state with it.
            NewEndBox("GAME OVER");
            Settings->GameState = gsGameOver;
        }
    }
}

void TServer::LevelCleared() {
    TGameSetup& setup = Settings->Setup;
    Flags &= static_cast<uint8_t>(~sfLevelActive);
    Settings->Freeze = 0;
    const auto level = static_cast<uint32_t>(Settings->GetLevel(CurrentPlayer()));
    // Levels count from 0: with LastLevel = 9, levels 0 to 8 lead to a next one and 9 is the end.
    // The comparison is unsigned, so a negative level counts as past the end.
    if (level < static_cast<uint32_t>(Settings->LastLevel)) {
        Flags &= static_cast<uint8_t>(~(sfLevelLoop | sfLevelActive));
    } else if (setup.TypeInPlay == gtTwo) {
        // The player who finished the last level drops out and the other goes on alone. The level
        // loop keeps running, so no level number goes up.
        setup.CurrentPlayer = static_cast<uint8_t>((setup.CurrentPlayer + 1) % 2);
        Settings->Active = {!Settings->Active[0], !Settings->Active[1]};
        setup.TypeInPlay = gtOne;
        NewLevelBox(1);
        Settings->GameState = gsLevelIntro;
    } else {
        NewEndBox("THE END");
        Settings->GameState = gsTheEnd;
    }
}

// --- helpers of the states -------------------------------------------------------------

int32_t TServer::CurrentPlayer() const { return Settings->Setup.CurrentPlayer; }

const TLevelGrid& TServer::CurrentLevel() const { return LevelSet->Level(Settings->GetLevel(CurrentPlayer())); }

void TServer::NewLevelBox(int32_t style) {
    // Shown counting from 1, so level 0 reads "Level 1". The sum is made in 64 bits so that the
    // largest level does not overflow.
    const std::string title = "Level " + std::to_string(int64_t{Settings->GetLevel(CurrentPlayer())} + 1);
    std::string subtitle;
    Settings->LevelSubtitle(subtitle);
    Box.reset();
    Box = std::make_unique<TScreenSprite>(DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(), true,
                                          Settings.get(), title, subtitle, style, true);
    // Makes DoLevelIntro draw the maze anew, as the level or the player may have changed.
    MazeDrawnForBox = false;
}

// Leaves the game state to the caller, which must set gsGameOver or gsTheEnd so that DoGameEnd
// runs the box.
void TServer::NewEndBox(const std::string& title) {
    Box.reset();
    Box = std::make_unique<TScreenSprite>(DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(), true,
                                          Settings.get(), title, std::string(), 1, true);
}

void TServer::NewScoreBar() {
    ScoreBar = std::make_unique<TScoreBar>(DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(),
                                           Settings->ScoreBarX, Settings->ScoreBarY, true, Settings.get(), &FPS);
}

void TServer::QueueFullUpdate(TRenderList& list) { list.Add(new TRenderItem(roUpdateScreen, {0, 0, PlayAreaWidth, PlayAreaHeight})); }

void TServer::CopyImage(int32_t dst, int32_t x, int32_t y, int32_t src) {
    BlitImage(SpriteImages[static_cast<size_t>(dst)], x, y, SpriteImages[static_cast<size_t>(src)]);
}

// --- the level set-up and the maze ----------------------------------------------------

void TServer::LevelSetup() {
    TLevelState state{*LevelSet, *Grid, *PathData, *BallManagers, Starts};
    ::LevelSetup(state, *Settings, *this);
}

// Kept per player, so in a game with turns both keep their own texture when the turn passes.
void TServer::PickLevelTexture(int32_t player) {
    LevelTexture[static_cast<size_t>(player)] =
        PickTexture(Settings->SchemeType, Settings->PresetScheme, Settings->GetLevel(player));
}

void TServer::DrawMaze(const TLevelGrid& level) { ::DrawMaze(level, LevelTexture[static_cast<size_t>(CurrentPlayer())]); }

// The draw and restore lists are emptied along with the sprites, or the next frame would still
// show the old level's drawing. UpdateList is left alone, so window updates already queued still
// go out.
void TServer::ClearSpriteLists() {
    FloatingScores->FreeAll();
    Arrows->FreeAll();
    Transporters->FreeAll();
    Spawners->FreeAll();
    Players->FreeAll();
    Ghosts->FreeAll();
    Bonuses->FreeAll();
    DeadPlayers->FreeAll();
    DrawList->FreeAll();
    RestoreList->FreeAll();
}

// Without a dot manager the background is still queued, so the play area is not left undrawn.
void TServer::DrawDots() {
    const int32_t cur = CurrentPlayer();
    if (const TBallManager* dots = BallManagers->GetManager(cur))
        QueueDots(*dots, LevelTexture[static_cast<size_t>(cur)], *DrawList);
    else
        DrawList->Add(new TRenderItem(roDrawImage, {imgBackground, -24, -24}));
}

void TServer::ResetGhosts() { Ghosts->ResetAll(); }

// --- the rest of the engine's interface ------------------------------------------------

void TServer::RepaintIdle() {
    // The title picture goes straight to the surface, past the draw list, so the remembered
    // drawing no longer matches what is on it.
    LastDrawing.Forget();
    if (TDIBSectionSE* surface = Host.PlaySurface()) surface->DrawSprite(0, 0, SpriteImages[imgTitle]);
    Host.PaintNow();
}

void TServer::SetupPlayers() {
    TPlayerArrayWrapper& slots = *Settings->PlayerSlots;
    slots.SetPlayer(0, nullptr);
    slots.SetPlayer(1, nullptr);
    const TGameSetup& setup = Settings->Setup;
    // Goes by the type chosen, not the type in play, which drops to gtOne when one of two players
    // is out.
    Settings->PlayerCount = setup.TypeChosen != gtOne ? 2 : 1;
    for (int32_t j = 0; j < Settings->PlayerCount; ++j) {
        const auto i = static_cast<size_t>(j);
        slots.SetPlayer(j, std::make_unique<TPlayer>(setup.Colors[i], setup.Scores[i], setup.Lives[i], j));
    }
}

void TServer::SetWantedDirection(int32_t direction, int32_t player) {
    if (direction < mdUp || direction > mdLeft) return;
    // No player with this ID, as after it was removed, gives null, and the key or stick has no
    // effect.
    auto* gubman = dynamic_cast<TGubman*>(Players->FindByID(player));
    if (!gubman) return;
    gubman->WantedDirection = direction;
    gubman->Moving = true;
}

void TServer::MoveScoreBar(int32_t direction) {
    if (ScoreBar) ScoreBar->Move(direction);
}

void TServer::FormKeyDown(int32_t key) {
    const TKeyMapWrapper& keys = Settings->KeyMap;
    // In a pause a key with a name lifts the pause and does nothing else, so the key that resumes
    // the game does not also steer. The screenshot key gets through and leaves the pause on.
    if (key != keys.GetKey(kaScreenShot) && (Flags & sfPaused)) {
        if (!KeyName(key).empty()) Flags &= static_cast<uint8_t>(~sfPaused);
        return;
    }
    if (key == 0) return;  // 0 is "no key": an action without a key is bound to nothing
    int32_t action = 0;
    while (action < KeyActionCount && keys.GetKey(action) != key) ++action;
    switch (action) {
        case kaPlayer1Up:
        case kaPlayer1Right:
        case kaPlayer1Down:
        // The difference is used as the direction, so the four actions must keep the order of the
        // direction values: up, right, down, left.
        case kaPlayer1Left: SetWantedDirection(action - kaPlayer1Up, 0); break;
        case kaPlayer2Up:
        case kaPlayer2Right:
        case kaPlayer2Down:
        case kaPlayer2Left: SetWantedDirection(action - kaPlayer2Up, 1); break;
        case kaPause:
            // Only a game can be paused; on the title screen the flag would only show in the caption.
            if (Running) Flags |= sfPaused;
            break;
        case kaScreenShot: Host.TakeScreenShot(); break;
        case kaScoreBarUp:
        case kaScoreBarRight:
        case kaScoreBarDown:
        case kaScoreBarLeft: MoveScoreBar(action - kaScoreBarUp); break;
        default: break;
    }
}
