#include "NewGames.h"

#include <algorithm>

#include "FileAccess.h"
#include "Helpers.h"
#include "Host.h"
#include "Random.h"
#include "SettingsStore.h"

namespace {

const std::string SettingsKey = "Software\\Zorbin 2";

// Whether the game the record holds has someone to play it; without, the level runs for ever
// with no Gubman. The game changes the type in play only from turns to one player, when a
// player is out: any other pair, or turns with a player out, hands the turn to a player who is
// not in the game. Then the player who starts (or, together in one maze, one of the players)
// must have lives.
bool IsPlayable(const TGameSetup& r) {
    if (r.TypeInPlay != r.TypeChosen && !(r.TypeChosen == gtTwo && r.TypeInPlay == gtOne)) return false;
    if (r.TypeInPlay == gtTwo) return r.Lives[0] >= 0 && r.Lives[1] >= 0;
    switch (r.TypeChosen) {
        case gtOne: return r.Lives[0] >= 0;
        case gtTwo: return r.Lives.at(r.CurrentPlayer) >= 0;
        default: return r.Lives[0] >= 0 || r.Lives[1] >= 0;
    }
}

}  // namespace

void ScrambleSavedGame(TGameSetup::TBytes& bytes) {
    const uint8_t key = bytes[6];
    XorBuffer(bytes.data() + 8, 287 - 8, key);
    XorBuffer(bytes.data() + 288, TGameSetup::Size - 288, key);
}

void ScrambleSavedGame(TGameSetup& record) {
    TGameSetup::TBytes bytes = record.Bytes();
    ScrambleSavedGame(bytes);
    record.ReadFrom(bytes);
}

TGameSetup SavedGameRecord(const TFlagObject& settings) {
    TGameSetup r = settings.Setup;
    r.Magic = {'G', 'U', 'B'};
    r.VersionMajor = 1;
    r.VersionMinor = 0;
    r.Reserved5 = 0;
    r.Key = static_cast<uint8_t>(Random(256));
    r.Reserved288 = 0;
    r.Reserved292 = 0;
    for (int32_t p = 0; p < 2; ++p) {
        const int32_t level = settings.GetLevel(p);
        if (level < 0 || level > 255) throw ERangeError("Level index out of range");
        r.Levels[static_cast<size_t>(p)] = static_cast<uint8_t>(level);
    }
    return r;
}

void WriteSavedGameFile(const std::string& fileName, const TGameSetup& record) {
    TGameSetup::TBytes bytes = record.Bytes();
    ScrambleSavedGame(bytes);
    try {
        WriteWholeFile(fileName, bytes.data(), bytes.size());
    } catch (const EFileError& e) {
        throw ESavedGameError(e.what());
    }
}

TGameSetup ReadSavedGameFile(const std::string& fileName) {
    std::vector<uint8_t> data;
    try {
        // Only the record is read; whatever follows it is not part of the game.
        data = ReadFileStart(fileName, TGameSetup::Size);
    } catch (const EFileError& e) {
        throw ESavedGameError(e.what());
    }
    return ParseSavedGame(data, fileName);
}

TGameSetup ParseSavedGame(const std::vector<uint8_t>& data, const std::string& fileName) {
    const std::string name = PathText(ExtractFileName(fileName));
    if (data.size() < 3 || !std::equal(data.begin(), data.begin() + 3, "GUB"))
        throw ENotASavedGame(name + " is not a valid Zorbin 2 saved game.");
    // With the right magic the file is a saved game, but one that may not be playable: a short
    // record would be partly undefined, and values out of range or no player able to play
    // would stop or strand the game.
    const ESavedGameError unplayable(name + " holds no game that can be played.");
    if (data.size() < static_cast<size_t>(TGameSetup::Size)) throw unplayable;
    TGameSetup::TBytes bytes{};
    std::copy_n(data.begin(), TGameSetup::Size, bytes.begin());
    ScrambleSavedGame(bytes);
    TGameSetup record = TGameSetup::FromBytes(bytes);
    try {
        record.CheckRanges();
    } catch (const EGameSetupError&) {
        throw unplayable;
    }
    for (int32_t score : record.Scores)
        if (score < 0 || score > TPlayer::MaxScore) throw unplayable;
    if (!IsPlayable(record)) throw unplayable;
    return record;
}

TGameSetup NewGameSetup(TServer& server, const TNewGameChoices& choices) {
    TFlagObject& s = *server.Settings;
    TGameSetup r;
    for (int32_t p = 0; p < 2; ++p) {
        s.SetColor(p, choices.Colors[static_cast<size_t>(p)]);
        r.Colors[static_cast<size_t>(p)] = static_cast<uint8_t>(s.GetColor(p));
    }
    s.UseCustomLives = choices.UseCustomLives;
    s.SetCustomLives(choices.CustomLives);
    server.SaveSettings();
    {
        TRegIniFile ini(SettingsKey);
        for (int32_t p = 0; p < 2; ++p) ini.WriteInteger("", "Color " + std::to_string(p + 1), s.GetColor(p));
    }
    // A mark of a player who takes part; StartGame gives the real starting lives.
    r.Scores = {0, 0};
    r.Lives = {DefaultLives, DefaultLives};
    r.Levels = {0, 0};
    r.SetLevelFile(choices.LevelFile);
    const int32_t type = choices.GameType >= gtOne && choices.GameType <= gtTwoComp ? choices.GameType : gtOne;
    if (type == gtOne) r.Lives[1] = -1;
    r.TypeInPlay = r.TypeChosen = static_cast<uint8_t>(type);
    r.CurrentPlayer = 0;
    return r;
}

bool StartGame(TServer& server, TGameSetup record, bool isNew, TServer::TGameFailureHandler onFailure) {
    TFlagObject& s = *server.Settings;
    if (!server.LoadLevelFile(record.GetLevelFile())) return false;
    if (isNew)
        for (int32_t& lives : record.Lives)
            if (lives >= 1) lives = s.UseCustomLives ? s.CustomLives : s.FileLives;
    s.CopySetup(record);
    for (size_t i = 0; i < 2; ++i) s.Active[i] = record.Lives[i] >= 0;
    switch (record.TypeChosen) {
        case gtOne: s.Active[1] = false; break;
        case gtTwo:
            for (size_t i = 0; i < 2; ++i) s.Active[i] = i == record.CurrentPlayer;
            break;
        default: break;
    }
    if (isNew) s.SavedGameName.clear();
    server.Flags = 0;
    server.RequestGameLoop(std::move(onFailure));
    return true;
}

void LoadSavedGame(TServer& server, const std::string& fileName) {
    THost& host = server.Host;
    auto unableToLoad = [&host, fileName](const std::exception&) {
        host.ShowMessage("Unable to load the game file \r\n" + PathText(fileName), miError, mbOK);
    };
    try {
        const TGameSetup record = ReadSavedGameFile(fileName);
        if (StartGame(server, record, false, unableToLoad)) server.Settings->SavedGameName = fileName;
    } catch (const ENotASavedGame& e) {
        host.ShowMessage(e.what(), miError, mbOK);
    } catch (const std::exception& e) {
        unableToLoad(e);
    }
}

bool CanSaveGame(const TServer& server) { return server.Running && server.Settings->GameState == gsPlaying; }

void SaveGame(TServer& server) { WriteSavedGameFile(server.Settings->SavedGameName, SavedGameRecord(*server.Settings)); }
