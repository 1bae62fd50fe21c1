#pragma once
// Starting games: a new game from the new-game dialog's choices, a saved game from its file,
// and the saved-game files (".gub"): one game-setup record, scrambled from byte 8 on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Errors.h"
#include "FlagObject.h"
#include "Server.h"

// A saved-game file that cannot be used; its message is shown as it is.
class ESavedGameError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};
// The file does not start with "GUB": "<name> is not a valid Zorbin 2 saved game.".
class ENotASavedGame : public ESavedGameError {
public:
    using ESavedGameError::ESavedGameError;
};

// The file dialogs' filter (description "|" patterns) and default extension for saved games.
inline const std::string SavedGameFilter = "Zorbin 2 Saved Games (*.GUB)|*.gub;*.lnk";
inline const std::string SavedGameExtension = "gub";

// XORs bytes 8..286 and 288..295 with the record's key (byte 6); twice restores the record.
void ScrambleSavedGame(TGameSetup::TBytes& bytes);
void ScrambleSavedGame(TGameSetup& record);

// The record of the game in play as it is saved, not yet scrambled: header "GUB" 1.0, byte 5
// zero, a new key, both reserved words zero and the players' levels.
TGameSetup SavedGameRecord(const TFlagObject& settings);
// Scrambles the record and writes its 296 bytes whole through a temporary file; a failure
// raises ESavedGameError and leaves an existing file as it was.
void WriteSavedGameFile(const std::string& fileName, const TGameSetup& record);
// Reads a saved game whole and unscrambles it. A file that does not start with "GUB" raises
// ENotASavedGame; one that cannot be read, is shorter than a record, holds values out of range
// or a game nobody can play raises ESavedGameError. Nothing of the record is used before all
// of it has been checked.
TGameSetup ReadSavedGameFile(const std::string& fileName);
// The same checks on a saved game's bytes (the record and whatever follows it); fileName names
// the file in the message.
TGameSetup ParseSavedGame(const std::vector<uint8_t>& bytes, const std::string& fileName);

// What the new-game dialog hands over.
struct TNewGameChoices {
    std::array<int32_t, 2> Colors{0, 1};
    bool UseCustomLives = false;
    int32_t CustomLives = DefaultLives;
    std::string LevelFile;  // empty: the built-in set
    int32_t GameType = gtOne;
};

// Takes the choices into the settings, saves the settings and the colours, and gives the
// record of the new game.
TGameSetup NewGameSetup(TServer& server, const TNewGameChoices& choices);

// Loads the record's level set, gives a new game its starting lives, takes the record over and
// starts it: posted to the top of the event loop, or as the new-game command when a game runs.
// A new game is untitled. A failure of the started game goes to onFailure. A level file that is
// not valid has been reported when this returns false: no game starts, and the running game
// and the level set loaded before stay as they were.
bool StartGame(TServer& server, TGameSetup record, bool isNew, TServer::TGameFailureHandler onFailure = {});

// Reads, checks and starts a saved game; every failure is shown in a message box: a file that
// is no saved game by its magic with its own message, every other failure as "Unable to load
// the game file " with a line break and the full name.
void LoadSavedGame(TServer& server, const std::string& fileName);

// Saving is possible while a game is being played.
bool CanSaveGame(const TServer& server);
// Writes the game in play to Settings->SavedGameName (not empty).
void SaveGame(TServer& server);
