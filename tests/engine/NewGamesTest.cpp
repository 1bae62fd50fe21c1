// New games and saved games: the record of a new game, the scrambled ".gub" file, loading it
// with its checks and messages, and starting games on the engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "FakeHost.h"
#include "Globals.h"
#include "LevelSet.h"
#include "IsolatedSettings.h"
#include "MessageBox.h"
#include "NewGames.h"
#include "NoWait.h"
#include "Package.h"
#include "Random.h"
#include "ScreenSprite.h"
#include "SettingsStore.h"

namespace {

// An engine on a fake host, with its own settings store and a temporary folder. The store is
// declared first, so it exists before the server is made and outlives it.
struct TRig {
    TIsolatedSettings store;
    TFakeHost host;
    std::unique_ptr<TServer> server;
    std::string savedDir = ProgramDir;
    QTemporaryDir dir;

    TRig() {
        // A fixed seed makes the random numbers, and with them a failure, repeat from run to run.
        RandSeed(3);
        ProgramDir = ZORBIN2_BUILD_DIR "/";
        server = std::make_unique<TServer>(host);
    }
    ~TRig() {
        // Members are destroyed in reverse order, so without this the temporary folder would go
        // before the server, and the server would be closed down with ProgramDir already changed
        // back.
        server.reset();
        ProgramDir = savedDir;
    }
    TFlagObject& S() { return *server->Settings; }
    // The name is held in the file system's encoding; FileBytes and WriteBytes decode it again
    // before they open the file.
    std::string Path(const char* name) { return QFile::encodeName(dir.filePath(name)).toStdString(); }
};

// The two players get different values in each field, so a mix-up between them shows. Magic and
// Key are not set here; a case that writes or scrambles the record itself has to fill in Magic
// first.
TGameSetup SampleGame() {
    TGameSetup g;
    g.Lives = {4, 2};
    g.Scores = {12345, 678};
    g.Colors = {3, 6};
    g.Levels = {7, 9};
    g.CurrentPlayer = 1;
    g.TypeInPlay = g.TypeChosen = gtTwo;
    g.SetLevelFile("/somewhere/levels.zb2");
    return g;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    // An ASSERT cannot be used in a function that returns a value. After a failed open the result
    // is an empty vector.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    // A failure here ends this helper, not the case that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace

TEST(SavedGames, TheFileHasAPlainHeaderAScrambledBodyAndReadsBack) {
    TRig e;
    e.S().CopySetup(SampleGame());
    // SampleGame's levels are 7 and 9. Reading back 11 and 12 proves that SaveGame takes them from
    // the settings and not from the record copied in above.
    e.S().Levels = {11, 12};  // the players' levels go into the record only when saving
    const std::string a = e.Path("a.gub"), b = e.Path("b.gub");
    e.S().SavedGameName = a;
    SaveGame(*e.server);
    e.S().SavedGameName = b;
    SaveGame(*e.server);
    const auto fa = FileBytes(a), fb = FileBytes(b);
    ASSERT_EQ(fa.size(), 296u);
    EXPECT_EQ(std::vector<uint8_t>(fa.begin(), fa.begin() + 6), (std::vector<uint8_t>{'G', 'U', 'B', 1, 0, 0}));
    // Both files hold the same record, so a difference between them can only come from the key and
    // what is scrambled with it.
    EXPECT_NE(fa, fb);  // a new key each time
    // Byte 6 holds the key in plain form, which lets the reader undo the scrambling without
    // further knowledge.
    const uint8_t key = fa[6];
    // Byte 26 is player 1's level, XORed with the key. With key 0x5A, for example, 11 would be
    // stored as 0x51, and a second XOR gives 11 back.
    EXPECT_EQ(fa[26] ^ key, 11);
    EXPECT_EQ(fa[287], SampleGame().Spare287);  // 287 stays plain
    TGameSetup expected = SampleGame();
    expected.Levels = {11, 12};
    for (const std::string& file : {a, b}) {
        TGameSetup r = ReadSavedGameFile(file);
        EXPECT_EQ(r.Lives, expected.Lives);
        EXPECT_EQ(r.Scores, expected.Scores);
        EXPECT_EQ(r.Levels, expected.Levels);
        EXPECT_EQ(r.GetLevelFile(), expected.GetLevelFile());
        EXPECT_EQ(r.CurrentPlayer, 1);
        EXPECT_EQ(r.TypeChosen, gtTwo);
    }

    // Key 0 leaves the whole file plain.
    TGameSetup plain = SampleGame();
    plain.Magic = {'G', 'U', 'B'};
    plain.Key = 0;
    TGameSetup::TBytes bytes = plain.Bytes();
    // ScrambleSavedGame works in place and takes the key from the bytes themselves. XOR with 0
    // changes nothing, so the result must equal the input.
    ScrambleSavedGame(bytes);
    EXPECT_EQ(bytes, plain.Bytes());
}

TEST(SavedGames, BadFilesAreRejectedWholeWithTheirMessage) {
    TRig e;
    TGameSetup good = SampleGame();
    good.Magic = {'G', 'U', 'B'};
    good.Key = 0x5A;
    TGameSetup::TBytes scrambled = good.Bytes();
    ScrambleSavedGame(scrambled);
    auto with = [&](size_t at, uint8_t plainValue) {
        std::vector<uint8_t> v(scrambled.begin(), scrambled.end());
        v[at] = static_cast<uint8_t>(plainValue ^ (at >= 8 && at != 287 ? good.Key : 0));
        return v;
    };
    std::vector<uint8_t> negativeScore(scrambled.begin(), scrambled.end());
    negativeScore[19] ^= 0x80;
    // Games nobody can play: they would run for ever with no Gubman and frozen ghosts.
    auto game = [&](uint8_t chosen, uint8_t inPlay, uint8_t current, std::array<int32_t, 2> lives) {
        TGameSetup g = good;
        g.TypeChosen = chosen;
        g.TypeInPlay = inPlay;
        g.CurrentPlayer = current;
        g.Lives = lives;
        TGameSetup::TBytes b = g.Bytes();
        ScrambleSavedGame(b);
        return std::vector<uint8_t>(b.begin(), b.end());
    };
    // A wrong magic is no saved game; with the right magic, a file that cannot be played is
    // one that cannot be loaded.
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool NoSavedGame = false;
    } bad[] = {
        {"lower-case magic", with(0, 'g'), true},
        {"magic GUb", with(2, 'b'), true},
        {"empty", {}, true},
        {"short", std::vector<uint8_t>(scrambled.begin(), scrambled.begin() + 200)},
        {"colour 8", with(24, 8)},
        {"level 50", with(27, 50)},
        {"current player 2", with(28, 2)},
        {"game type 4", with(30, 4)},
        {"negative score", negativeScore},
        {"one player out", game(gtOne, gtOne, 0, {-1, 5})},
        {"turns whose current player is out", game(gtTwo, gtTwo, 1, {4, -1})},
        {"turns whose other player is out", game(gtTwo, gtTwo, 0, {4, -1})},
        {"both players out together", game(gtTwoCoop, gtTwoCoop, 0, {-1, -2})},
        {"both players out competing", game(gtTwoComp, gtTwoComp, 0, {-1, -1})},
        {"a one-player game taking turns", game(gtOne, gtTwo, 0, {3, -1})},
        {"players together taking turns", game(gtTwoCoop, gtTwo, 0, {3, 3})},
    };
    const std::string path = e.Path("game.gub");
    for (const auto& c : bad) {
        WriteBytes(path, c.Bytes);
        try {
            ReadSavedGameFile(path);
            ADD_FAILURE() << c.Name;
        } catch (const ENotASavedGame& x) {
            EXPECT_TRUE(c.NoSavedGame) << c.Name;
            EXPECT_STREQ(x.what(), "game.gub is not a valid Zorbin 2 saved game.") << c.Name;
        } catch (const ESavedGameError&) {
            EXPECT_FALSE(c.NoSavedGame) << c.Name;
        }
    }
    // What the game itself saves stays playable: one player left of a game of turns.
    for (const auto& ok : {game(gtTwo, gtOne, 1, {-1, 2}), game(gtTwoComp, gtTwoComp, 0, {-1, 2}),
                           game(gtOne, gtOne, 0, {0, 0})}) {
        WriteBytes(path, ok);
        EXPECT_NO_THROW(ReadSavedGameFile(path));
    }
    // Bytes after the record are not part of it.
    std::vector<uint8_t> longer(scrambled.begin(), scrambled.end());
    longer.push_back(9);
    WriteBytes(path, longer);
    EXPECT_EQ(ReadSavedGameFile(path).Scores, good.Scores);
    EXPECT_THROW(ReadSavedGameFile(e.Path("missing.gub")), ESavedGameError);
}

// The bad magic alone is "not a valid" saved game; every other failure is one to load the
// file, named in full. Nothing starts, and the running game stays as it was.
TEST(SavedGames, LoadingShowsTheRightMessageAndLeavesARunningGameAlone) {
    TRig e;
    TGameSetup game = SampleGame();
    game.Magic = {'G', 'U', 'B'};
    game.Key = 0;
    const TGameSetup::TBytes plain = game.Bytes();
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> v(plain.begin(), plain.end());
        v[at] = value;
        return v;
    };
    TGameSetup out = game;
    out.Lives = {3, -1};  // player 2 is in turn, but out of the game
    const TGameSetup::TBytes outBytes = out.Bytes();
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;  // empty: no such file
        bool NoSavedGame;
    } rows[] = {
        {"bad magic", {'g', 'u', 'b'}, true},
        {"missing", {}, false},
        {"nobody can play it", std::vector<uint8_t>(outBytes.begin(), outBytes.end()), false},
        {"shorter than a game", std::vector<uint8_t>(plain.begin(), plain.begin() + 100), false},
        {"colour 8", with(24, 8), false},
        {"game type 4", with(30, 4), false},
    };
    e.S().SavedGameName = "/running.gub";
    const TGameSetup running = e.S().Setup;
    int n = 0;
    for (const auto& row : rows) {
        const std::string path = e.Path(("game" + std::to_string(n++) + ".gub").c_str());
        if (!row.Bytes.empty()) WriteBytes(path, row.Bytes);
        e.host.Messages.clear();
        LoadSavedGame(*e.server, path);
        const std::string expected = row.NoSavedGame ? ExtractFileName(path) + " is not a valid Zorbin 2 saved game."
                                                     : "Unable to load the game file \r\n" + path;
        EXPECT_EQ(e.host.Messages, std::vector<std::string>{expected}) << row.Name;
        EXPECT_TRUE(e.host.Posted.empty()) << row.Name;  // nothing started
        EXPECT_EQ(e.S().SavedGameName, "/running.gub") << row.Name;
        EXPECT_EQ(e.S().Setup.Bytes(), running.Bytes()) << row.Name;
    }
}

// A name that is no regular file (a FIFO, a device, a folder) is one that cannot be read, and is
// found to be so at once: as a saved game, as the level file a saved game names, and as the
// data package. Nothing waits for a FIFO's writer.
TEST(SavedGames, NamesThatAreNoRegularFilesAreRefusedAtOnce) {
    std::vector<TMessageBoxCall> boxes;
    // Level file errors go to this recorder, while saved game errors go to the host's Messages.
    // Both are watched to prove that nothing is said about the level file.
    SetMessageBoxRecorder([&](const TMessageBoxCall& c) {
        boxes.push_back(c);
        return mrOK;
    });
    for (const char* kind : {"FIFO", "device", "folder"}) {
        SCOPED_TRACE(kind);
        // A fresh rig for each kind, so the messages and posted calls counted below start at none.
        TRig e;
        const std::string fifo = e.Path("levels.zb2");
        // The FIFO has no writer, so an ordinary blocking open for reading would hang. It is made
        // in all three rounds because WaitedOnFifo needs one to watch.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ASSERT_TRUE(QDir().mkdir(e.dir.filePath("folder.gub")));
        // The first letter picks the name. /dev/zero is the device because it never ends: reading
        // it to its end would not return.
        const std::string name = kind[0] == 'F' ? fifo : kind[0] == 'd' ? std::string("/dev/zero") : e.Path("folder.gub");
        EXPECT_FALSE(WaitedOnFifo(fifo, [&] { LoadSavedGame(*e.server, name); }));
        EXPECT_EQ(e.host.Messages, std::vector<std::string>{"Unable to load the game file \r\n" + name});
        EXPECT_TRUE(e.host.Posted.empty());

        // As the level file of a saved game it cannot be read: the built-in set is played,
        // without a word.
        e.host.Messages.clear();
        // Spoils the first level, so the comparison with the built-in set below can only succeed
        // if loading really replaced the set.
        e.server->LevelSet->Levels[0].Cells.fill(ckBlock);
        TGameSetup game = SampleGame();
        game.Magic = {'G', 'U', 'B'};
        game.SetLevelFile(name);
        WriteSavedGameFile(e.Path("turns.gub"), game);
        EXPECT_FALSE(WaitedOnFifo(fifo, [&] { LoadSavedGame(*e.server, e.Path("turns.gub")); }));
        EXPECT_TRUE(e.host.Messages.empty());
        EXPECT_TRUE(boxes.empty());
        // The game starts in spite of the unreadable level file.
        EXPECT_EQ(e.host.Posted.size(), 1u);
        TLevelFileContents builtIn;
        ASSERT_TRUE(ParseLevelFile(ReadBuiltInLevelSet(), builtIn));
        EXPECT_TRUE(*e.server->LevelSet == builtIn.Set);

        EXPECT_FALSE(WaitedOnFifo(fifo, [&] {
            TPackageBase package;
            EXPECT_THROW(package.ReadEntry(name, BuiltInLevelSetEntry), EFOpenError);
        }));
    }
    // The recorder refers to the local list of boxes, so it must be removed before that list goes.
    SetMessageBoxRecorder(nullptr);
}

TEST(NewGames, TheRecordOfANewGameAndItsStartingLives) {
    // Without custom lives the built-in set's 20 count and CustomLives is ignored, as the first
    // case shows with its 5. A missing second player gets -1. In a game of turns both have lives,
    // but only player 1 starts active.
    const struct {
        const char* Name;
        int32_t Type;
        bool Custom;
        int32_t CustomLives;
        std::array<int32_t, 2> Lives;
        std::array<bool, 2> Active;
    } cases[] = {
        {"one player, the level set's lives", gtOne, false, 5, {20, -1}, {true, false}},
        {"turns, custom 0 lives", gtTwo, true, 0, {0, 0}, {true, false}},
        {"cooperative", gtTwoCoop, true, 7, {7, 7}, {true, true}},
        {"competitive", gtTwoComp, false, 7, {20, 20}, {true, true}},
    };
    for (const auto& c : cases) {
        TRig e;
        // An old file name that starting a new game has to clear; otherwise it would still stand
        // for the earlier game.
        e.S().SavedGameName = "/old.gub";
        TNewGameChoices ch;
        ch.Colors = {4, 2};
        ch.UseCustomLives = c.Custom;
        ch.CustomLives = c.CustomLives;
        ch.GameType = c.Type;
        // NewGameSetup builds the record and stores the choices in the settings. The lives are
        // looked at only after StartGame.
        TGameSetup r = NewGameSetup(*e.server, ch);
        EXPECT_EQ(r.TypeInPlay, c.Type) << c.Name;
        EXPECT_EQ(r.TypeChosen, c.Type) << c.Name;
        EXPECT_EQ(r.Colors, (std::array<uint8_t, 2>{4, 2})) << c.Name;
        EXPECT_EQ(r.GetLevelFile(), "") << c.Name;
        {
            TRegIniFile ini("Software\\Zorbin 2");
            EXPECT_EQ(ini.ReadInteger("", "Color 1", -1), 4) << c.Name;
            EXPECT_EQ(ini.ReadInteger("", "Color 2", -1), 2) << c.Name;
            // The default is the opposite of what is expected, so an entry that was not written
            // fails here; the -1 above serves the same end.
            EXPECT_EQ(ini.ReadBool("", "Use Custom Lives", !c.Custom), c.Custom) << c.Name;
        }
        EXPECT_TRUE(StartGame(*e.server, r, true)) << c.Name;
        EXPECT_EQ(e.S().SavedGameName, "") << c.Name;
        EXPECT_EQ(e.S().Setup.Lives, c.Lives) << c.Name;
        EXPECT_EQ(e.S().Active, c.Active) << c.Name;
        // StartGame only posts the game. It would run when the host's posted calls are run, which
        // does not happen here.
        EXPECT_EQ(e.host.Posted.size(), 1u) << c.Name;
    }
}

// A bad custom level file at New Game used to be reported and then played as the all-wall set,
// straight to "THE END" with 0 lives.
TEST(NewGames, ABadLevelFileIsReportedAndStartsNoGame) {
    TRig e;
    std::vector<std::string> boxes;
    SetMessageBoxRecorder([&](const TMessageBoxCall& c) {
        boxes.push_back(c.Text);
        return mrOK;
    });
    WriteBytes(e.Path("bad.zb2"), {'Z', 'B', '3'});
    TNewGameChoices ch;
    ch.LevelFile = e.Path("bad.zb2");

    // Before any set was loaded, and while a game on the built-in set runs.
    EXPECT_FALSE(StartGame(*e.server, NewGameSetup(*e.server, ch), true));
    EXPECT_TRUE(e.host.Posted.empty());
    // The set still equals a freshly made one, so the refused file left nothing half loaded.
    EXPECT_EQ(*e.server->LevelSet, TLevelSet{});

    TGameSetup saved = SampleGame();
    saved.Magic = {'G', 'U', 'B'};
    saved.SetLevelFile(e.Path("bad.zb2"));
    WriteSavedGameFile(e.Path("bad-levels.gub"), saved);
    ASSERT_TRUE(StartGame(*e.server, NewGameSetup(*e.server, TNewGameChoices{}), true));
    const TLevelSet builtIn = *e.server->LevelSet;
    bool tried = false;
    // Runs whenever the game polls the host, so it tries the bad files in the middle of a game. It
    // waits for the first box and acts once; tried is set before the calls, so a poll during them
    // returns at once.
    e.host.OnPump = [&] {
        if (tried || !e.server->CurrentBox()) return;
        tried = true;
        const TGameSetup running = e.S().Setup;
        e.S().SavedGameName = "/running.gub";
        EXPECT_FALSE(StartGame(*e.server, NewGameSetup(*e.server, ch), true));
        LoadSavedGame(*e.server, e.Path("bad-levels.gub"));
        EXPECT_EQ(e.server->Command, scNone);  // the running game goes on
        EXPECT_EQ(e.S().SavedGameName, "/running.gub");
        EXPECT_EQ(e.S().Setup.Bytes(), running.Bytes());
        EXPECT_EQ(*e.server->LevelSet, builtIn);
        // Ends the running game, so that RunPosted returns.
        e.server->SetCommand(scTerminate);
    };
    e.host.RunPosted();
    // Without this, a callback that never got as far as the checks would go unnoticed.
    EXPECT_TRUE(tried);
    SetMessageBoxRecorder(nullptr);
    // One box for each attempt: the two new games and the saved game that names the bad level
    // file.
    EXPECT_EQ(boxes, std::vector<std::string>(3, "bad.zb2 is not a valid Zorbin 2 level file."));
    EXPECT_TRUE(e.host.Messages.empty());
}

TEST(NewGames, AGameStartsFromItsRecordAndAnOpenedGameReplacesARunningOne) {
    TRig e;
    TGameSetup saved = SampleGame();
    saved.SetLevelFile("");
    saved.Levels = {3, 5};
    saved.Magic = {'G', 'U', 'B'};
    const std::string path = e.Path("turns.gub");
    WriteSavedGameFile(path, saved);

    TNewGameChoices ch;
    StartGame(*e.server, NewGameSetup(*e.server, ch), true);
    int phase = 0;
    std::vector<std::string> captions;
    // Two steps: in phase 0 the new game shows its intro and the saved game is opened from inside
    // the poll; in phase 1 the next box must belong to the opened game.
    e.host.OnPump = [&] {
        if (phase == 0 && e.S().GameState == gsLevelIntro && e.server->CurrentBox()) {
            captions.push_back(e.host.CurrentCaption);
            LoadSavedGame(*e.server, path);  // as the menu's Open would, inside a poll
            phase = 1;
        } else if (phase == 1 && e.server->CurrentBox()) {
            captions.push_back(e.host.CurrentCaption);
            // Levels are stored from 0, so player 2's 5 is shown as 6.
            EXPECT_EQ(e.server->CurrentBox()->Title, "Level 6");  // player 2's saved level
            EXPECT_EQ(e.S().PlayerSlots->GetPlayer(0)->Score, 12345);
            EXPECT_EQ(e.S().PlayerSlots->GetPlayer(1)->Lives, 2);
            // CurrentPlayer is 1 and the game is one of turns, so only the second player is
            // active.
            EXPECT_EQ(e.S().Active, (std::array<bool, 2>{false, true}));
            e.server->SetCommand(scTerminate);
            phase = 2;
        }
    };
    e.host.RunPosted();
    EXPECT_EQ(phase, 2);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], "Zorbin 2 - Untitled");
    EXPECT_EQ(captions[1], "Zorbin 2 - turns.gub");
    EXPECT_TRUE(e.host.Messages.empty());
}

TEST(NewGames, SavingIsOnlyPossibleWhileAGameIsPlayed) {
    TRig e;
    EXPECT_FALSE(CanSaveGame(*e.server));
    // Running and the game state are set by hand, as no game loop runs here. Running alone is not
    // enough: during the intro saving is still refused.
    e.server->Running = true;
    e.S().GameState = gsLevelIntro;
    EXPECT_FALSE(CanSaveGame(*e.server));
    e.S().GameState = gsPlaying;
    EXPECT_TRUE(CanSaveGame(*e.server));
    e.server->Running = false;
    // A file that cannot be written raises and leaves nothing behind.
    e.S().SavedGameName = e.Path("no/such/folder/x.gub");
    EXPECT_THROW(SaveGame(*e.server), ESavedGameError);
}
