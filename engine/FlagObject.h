#pragma once
// The settings object: the game's settings with their range-checked setters, the key map, the
// game-setup record and the state the engine shares with every sprite.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Errors.h"
#include "Globals.h"
#include "SoundBank.h"

class THighScoresWrapper;
class TPlayerArrayWrapper;

// The state of the frame loop, kept in TFlagObject::GameState and written only by the loop.
enum TGameState : int32_t {
    gsLevelIntro = 0,  // the level box is shown; the level is built while it is open
    gsPlaying = 1,
    gsGameOver = 2,
    gsTheEnd = 3,
};

enum TGameType : int32_t {
    gtOne = 0,      // one player
    gtTwo = 1,      // two players taking turns, each on their own level
    gtTwoCoop = 2,  // two players together in one maze
    gtTwoComp = 3,  // two players competing in one maze
};

enum TKeyAction : int32_t {
    kaPlayer1Up = 0,
    kaPlayer1Right,
    kaPlayer1Down,
    kaPlayer1Left,
    kaPlayer2Up,
    kaPlayer2Right,
    kaPlayer2Down,
    kaPlayer2Left,
    kaPause,
    kaScreenShot,
    kaScoreBarUp,
    kaScoreBarRight,
    kaScoreBarDown,
    kaScoreBarLeft,
};
constexpr int32_t KeyActionCount = 14;

inline const std::array<std::string, KeyActionCount> KeyActionNames = {
    "Player 1 Up", "Player 1 Right", "Player 1 Down", "Player 1 Left",
    "Player 2 Up", "Player 2 Right", "Player 2 Down", "Player 2 Left",
    "Pause",       "ScreenShot",     "ScoreBar Up",   "ScoreBar Right",
    "ScoreBar Down", "ScoreBar Left"};

// Arrows; W, D, S, A; Space; F4; Page Up, End, Page Down, Home.
constexpr std::array<int32_t, KeyActionCount> DefaultKeyMap = {38, 39, 40, 37, 87, 68, 83, 65,
                                                               32, 115, 33, 35, 34, 36};

// Milliseconds per frame by speed; -1 is a single poll per frame without waiting.
constexpr std::array<int32_t, 11> FrameDelays = {-1, 10, 13, 17, 30, 45, 60, 70, 95, 125, 200};
constexpr std::array<int32_t, 2> DefaultColors = {0, 1};
// Every sprite's frame divisor by smoothness (Low, High).
constexpr std::array<int32_t, 2> DividerBySmoothness = {1, 2};

// The virtual-key code of each key action. An action's key always has a name or is 0 (none),
// and no code other than 0 is held by two actions.
class TKeyMapWrapper {
public:
    std::array<int32_t, KeyActionCount> Keys = DefaultKeyMap;

    int32_t GetKey(int32_t action) const;
    // A key without a name changes nothing; otherwise the key is taken from any action that
    // holds it and given to this one. Key 0 (named " ") takes the action's key away.
    void SetKey(int32_t action, int32_t key);
    void Clear();
};

class EGameSetupError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// The 296-byte game-setup record: it starts a game and is the whole content of a saved-game
// file. Read and written field by field, little-endian; bytes the game does not use (the
// spares and the characters after the level file's length) are kept so that a record read
// and written again is the same bytes.
struct TGameSetup {
    static constexpr int32_t Size = 296;
    using TBytes = std::array<uint8_t, Size>;

    std::array<uint8_t, 3> Magic{};       // 0: "GUB"
    uint8_t VersionMajor = 0;             // 3
    uint8_t VersionMinor = 0;             // 4
    uint8_t Reserved5 = 0;                // 5
    uint8_t Key = 0;                      // 6: the scrambling key of a saved game
    uint8_t Spare7 = 0;                   // 7
    std::array<int32_t, 2> Lives{};       // 8: below 0 = out of the game
    std::array<int32_t, 2> Scores{};      // 16
    std::array<uint8_t, 2> Colors{};      // 24: 0..7
    std::array<uint8_t, 2> Levels{};      // 26: 0-based level indices
    uint8_t CurrentPlayer = 0;            // 28: 0 or 1
    uint8_t TypeInPlay = 0;               // 29: TGameType
    uint8_t TypeChosen = 0;               // 30: TGameType; decides the number of players
    std::array<uint8_t, 256> LevelFile{}; // 31: length byte and up to 255 characters
    uint8_t Spare287 = 0;                 // 287
    int32_t Reserved288 = 0;              // 288
    int32_t Reserved292 = 0;              // 292

    void ReadFrom(const TBytes& bytes);
    void WriteTo(TBytes& bytes) const;
    TBytes Bytes() const;
    static TGameSetup FromBytes(const TBytes& bytes);

    // The level-set file; empty = the built-in set. A longer name is cut to 255 characters.
    std::string GetLevelFile() const;
    void SetLevelFile(const std::string& name);

    // Raises EGameSetupError unless colours, levels, current player and game types are in range.
    void CheckRanges() const;

    bool operator==(const TGameSetup&) const = default;
};

// The settings object. Setters take signed values as read from the settings store or a dialog
// and store only values inside their range; anything else leaves the field as it was.
class TFlagObject {
public:
    TFlagObject();
    ~TFlagObject();
    TFlagObject(const TFlagObject&) = delete;
    TFlagObject& operator=(const TFlagObject&) = delete;

    int32_t SubDivs = 0;      // animation smoothness: 0 Low, 1 High
    int32_t FrameDelay = 30;  // FrameDelays[TickVal]
    int32_t TickVal = 4;      // speed 0..10, 0 fastest
    int32_t Brainpower = 1;   // ghost intelligence 0 Easy, 1 Medium, 2 Hard
    int32_t ScoreBarX = 0;
    int32_t ScoreBarY = 0;
    TKeyMapWrapper KeyMap;
    std::array<int32_t, 2> PlayerColors{0, 0};
    std::array<int32_t, 2> Joystick{0, 0};  // -1 (or less) keyboard, 0 joystick 1, 1 joystick 2
    std::array<TJoyCalibration, 2> JoyCaps{};
    int32_t GameState = gsLevelIntro;
    int32_t PlayerCount = 0;
    int32_t Freeze = 0;  // 1 while a death animation holds the other sprites
    std::array<std::string, SoundEventCount> WaveFiles{};  // empty = the default sound
    int32_t SchemeType = 0;    // texture scheme: 0 random, 1 ordered, 2 preset
    int32_t PresetScheme = 0;  // position 0..9 in the texture order
    std::unique_ptr<THighScoresWrapper> HighScores;
    bool Repaint = false;  // the play area is to be drawn anew at the next frame
    std::array<bool, SoundEventCount> SoundEnabled{};
    bool Sounds = false;
    int32_t LastLevel = 0;
    std::string SavedGameName;  // empty = untitled
    TGameSetup Setup;
    std::array<int32_t, 2> Levels{0, 0};
    std::unique_ptr<TPlayerArrayWrapper> PlayerSlots;
    bool ShowWaveErrors = false;
    int32_t FileLives = 0;
    int32_t CustomLives = 0;
    bool UseCustomLives = false;
    std::array<bool, 2> Active{false, false};

    void SetSubDivs(int32_t v);
    void SetTickVal(int32_t v);
    void SetBrainpower(int32_t v);
    int32_t GetColor(int32_t player) const;
    void SetColor(int32_t player, int32_t colour);
    int32_t GetJoystick(int32_t player) const;
    void SetJoystick(int32_t player, int32_t v);
    std::string GetWaveFile(int32_t index) const;
    void SetWaveFile(int32_t index, const std::string& name);
    bool GetSoundEnabled(int32_t index) const;
    void SetSoundEnabled(int32_t index, bool enabled);
    void SetSchemeType(int32_t v);
    void SetPresetScheme(int32_t v);
    // Values 0 .. 2^31 - 1; negative ones are ignored.
    void SetLastLevel(int32_t v);
    void SetFileLives(int32_t v);
    void SetCustomLives(int32_t v);
    int32_t FrameDivisor() const;

    // Takes a record over as the game in play (its ranges are checked first).
    void CopySetup(const TGameSetup& setup);
    // Player 0 or 1 (else the range error); a negative level is ignored.
    int32_t GetLevel(int32_t player) const;
    void SetLevel(int32_t player, int32_t level);

    // The subtitle of a level box: "Player n" in games of one maze per player, else both.
    void LevelSubtitle(std::string& text) const;
};
