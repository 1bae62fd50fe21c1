/*
 * Reads and writes the game-setup record at fixed byte offsets and guards the settings with range
 * checks. Most setters silently ignore a bad index or value, so the field keeps its last good
 * content, and their getters answer a bad index with a neutral value; the level accessors check
 * the player index with CheckIndex instead. A record read from bytes is not checked until
 * CopySetup, which validates it, stores it in Setup and copies its levels into Levels. From then
 * on SetLevel changes Levels and leaves Setup as it was.
 */
#include "FlagObject.h"

#include <algorithm>

#include "HighScores.h"
#include "Server.h"

// --- TKeyMapWrapper ----------------------------------------------------------------------

int32_t TKeyMapWrapper::GetKey(int32_t action) const {
    // An action outside the map reads the same as an action without a key.
    if (action < 0 || action >= KeyActionCount) return 0;
    return Keys[static_cast<size_t>(action)];
}

void TKeyMapWrapper::SetKey(int32_t action, int32_t key) {
    // Key 0 gets past this test because its name is a space, not an empty string.
    if (KeyName(key).empty()) return;
    // Checked before anything changes, so a bad action cannot leave another without its key.
    CheckIndex(action, KeyActionCount);
    // The old holder must lose the key before the new one gets it; the other way round, this loop
    // would wipe the new entry too. With the default map, giving 87 to action 0 clears action 4
    // and then replaces the 38 in action 0, which leaves 38 unused.
    for (auto& k : Keys)
        if (k == key) k = 0;
    Keys[static_cast<size_t>(action)] = key;
}

void TKeyMapWrapper::Clear() { Keys.fill(0); }

// --- TGameSetup --------------------------------------------------------------------------

namespace {
int32_t ReadInt32LE(const uint8_t* p) {
    // Bytes are widened to unsigned before the shifts, so a top byte of 128 or more does not
    // overflow a signed int. FE FF FF FF becomes 0xFFFFFFFE, which is -2.
    const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    return static_cast<int32_t>(v);
}

void WriteInt32LE(uint8_t* p, int32_t value) {
    // The unsigned copy makes the shifts independent of the sign; each cast then keeps the low
    // eight bits.
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
}  // namespace

// Accepts any byte values. The offsets must stay in step with WriteTo, or a record would no longer
// survive a round trip.
void TGameSetup::ReadFrom(const TBytes& b) {
    const uint8_t* p = b.data();
    std::copy_n(p, 3, Magic.begin());
    VersionMajor = p[3];
    VersionMinor = p[4];
    Reserved5 = p[5];
    Key = p[6];
    Spare7 = p[7];
    Lives = {ReadInt32LE(p + 8), ReadInt32LE(p + 12)};
    Scores = {ReadInt32LE(p + 16), ReadInt32LE(p + 20)};
    Colors = {p[24], p[25]};
    Levels = {p[26], p[27]};
    CurrentPlayer = p[28];
    TypeInPlay = p[29];
    TypeChosen = p[30];
    // Copies the length byte and the whole character area, 31 to 286, including what lies behind
    // the name's end.
    std::copy_n(p + 31, LevelFile.size(), LevelFile.begin());
    Spare287 = p[287];
    Reserved288 = ReadInt32LE(p + 288);
    Reserved292 = ReadInt32LE(p + 292);
}

// Fills all 296 bytes, so earlier content of the buffer does not matter.
void TGameSetup::WriteTo(TBytes& b) const {
    uint8_t* p = b.data();
    std::copy(Magic.begin(), Magic.end(), p);
    p[3] = VersionMajor;
    p[4] = VersionMinor;
    p[5] = Reserved5;
    p[6] = Key;
    p[7] = Spare7;
    WriteInt32LE(p + 8, Lives[0]);
    WriteInt32LE(p + 12, Lives[1]);
    WriteInt32LE(p + 16, Scores[0]);
    WriteInt32LE(p + 20, Scores[1]);
    p[24] = Colors[0];
    p[25] = Colors[1];
    p[26] = Levels[0];
    p[27] = Levels[1];
    p[28] = CurrentPlayer;
    p[29] = TypeInPlay;
    p[30] = TypeChosen;
    std::copy(LevelFile.begin(), LevelFile.end(), p + 31);
    p[287] = Spare287;
    WriteInt32LE(p + 288, Reserved288);
    WriteInt32LE(p + 292, Reserved292);
}

TGameSetup::TBytes TGameSetup::Bytes() const {
    TBytes b{};
    WriteTo(b);
    return b;
}

TGameSetup TGameSetup::FromBytes(const TBytes& bytes) {
    TGameSetup s;
    s.ReadFrom(bytes);
    return s;
}

std::string TGameSetup::GetLevelFile() const {
    // The length byte is at most 255 and the characters start at index 1, so the read stays inside
    // the 256 bytes. The explicit length also keeps a zero byte within the name.
    return std::string(reinterpret_cast<const char*>(LevelFile.data() + 1), LevelFile[0]);
}

void TGameSetup::SetLevelFile(const std::string& name) {
    const size_t n = std::min<size_t>(name.size(), 255);
    // Clearing first removes the tail of a longer earlier name, which would otherwise be saved and
    // make records with the same name compare unequal.
    LevelFile.fill(0);
    LevelFile[0] = static_cast<uint8_t>(n);
    std::copy_n(name.begin(), n, LevelFile.begin() + 1);
}

// The fields checked here are unsigned, so an upper bound is enough. The first bad value throws;
// lives, scores, magic and version are not looked at.
void TGameSetup::CheckRanges() const {
    auto fail = [](const std::string& what, int value) {
        throw EGameSetupError("The game-setup record holds an invalid " + what + " (" + std::to_string(value) + ").");
    };
    for (uint8_t c : Colors)
        if (c > 7) fail("player colour", c);
    for (uint8_t l : Levels)
        if (l > 49) fail("level", l);
    if (CurrentPlayer > 1) fail("current player", CurrentPlayer);
    if (TypeInPlay > gtTwoComp) fail("game type", TypeInPlay);
    if (TypeChosen > gtTwoComp) fail("game type", TypeChosen);
}

// --- TFlagObject -------------------------------------------------------------------------

TFlagObject::TFlagObject()
    : HighScores(std::make_unique<THighScoresWrapper>()), PlayerSlots(std::make_unique<TPlayerArrayWrapper>()) {
    HighScores->Reset();
}

// Defined here because unique_ptr needs complete types to delete its objects, and the header just
// declares them.
TFlagObject::~TFlagObject() = default;

void TFlagObject::SetSubDivs(int32_t v) {
    if (v >= 0 && v <= 1) SubDivs = v;
}

void TFlagObject::SetTickVal(int32_t v) {
    if (v >= 0 && v <= 10) TickVal = v;
    // Worked out again even when v was refused, so the delay follows TickVal in any case: 4 gives
    // 30 ms, and a following 12 leaves both as they are.
    FrameDelay = FrameDelays[static_cast<size_t>(TickVal)];
}

void TFlagObject::SetBrainpower(int32_t v) {
    if (v >= 0 && v <= 2) Brainpower = v;
}

int32_t TFlagObject::GetColor(int32_t player) const {
    // Colour 0 is also a valid setting, so the result does not reveal a bad player index.
    if (player < 0 || player > 1) return 0;
    return PlayerColors[static_cast<size_t>(player)];
}

void TFlagObject::SetColor(int32_t player, int32_t colour) {
    if (player < 0 || player > 1) return;
    if (colour >= 0 && colour <= 7) PlayerColors[static_cast<size_t>(player)] = colour;
}

int32_t TFlagObject::GetJoystick(int32_t player) const {
    // A bad player index reads as the keyboard.
    if (player < 0 || player > 1) return -1;
    return Joystick[static_cast<size_t>(player)];
}

void TFlagObject::SetJoystick(int32_t player, int32_t v) {
    if (player < 0 || player > 1) return;
    // Any negative value means the keyboard and is kept as it was given.
    if (v <= 1) Joystick[static_cast<size_t>(player)] = v;
}

std::string TFlagObject::GetWaveFile(int32_t index) const {
    if (index < 0 || index >= SoundEventCount) return std::string();
    return WaveFiles[static_cast<size_t>(index)];
}

void TFlagObject::SetWaveFile(int32_t index, const std::string& name) {
    if (index < 0 || index >= SoundEventCount) return;
    WaveFiles[static_cast<size_t>(index)] = name;
}

bool TFlagObject::GetSoundEnabled(int32_t index) const {
    if (index < 0 || index >= SoundEventCount) return false;
    return SoundEnabled[static_cast<size_t>(index)];
}

void TFlagObject::SetSoundEnabled(int32_t index, bool enabled) {
    if (index < 0 || index >= SoundEventCount) return;
    SoundEnabled[static_cast<size_t>(index)] = enabled;
}

void TFlagObject::SetSchemeType(int32_t v) {
    if (v >= 0 && v <= 2) SchemeType = v;
}

void TFlagObject::SetPresetScheme(int32_t v) {
    if (v >= 0 && v <= 9) PresetScheme = v;
}

void TFlagObject::SetLastLevel(int32_t v) {
    if (v >= 0) LastLevel = v;
}

void TFlagObject::SetFileLives(int32_t v) {
    if (v >= 0) FileLives = v;
}

void TFlagObject::SetCustomLives(int32_t v) {
    if (v >= 0) CustomLives = v;
}

int32_t TFlagObject::FrameDivisor() const {
    // SubDivs only ever holds 0 or 1 through its setter; a stray value counts as Low.
    return DividerBySmoothness[SubDivs == 1 ? 1 : 0];
}

void TFlagObject::CopySetup(const TGameSetup& setup) {
    // Throws before anything is assigned, so a refused record leaves the game in play untouched.
    setup.CheckRanges();
    Setup = setup;
    Levels = {setup.Levels[0], setup.Levels[1]};
}

int32_t TFlagObject::GetLevel(int32_t player) const {
    CheckIndex(player, 2);
    return Levels[static_cast<size_t>(player)];
}

void TFlagObject::SetLevel(int32_t player, int32_t level) {
    CheckIndex(player, 2);
    if (level >= 0) Levels[static_cast<size_t>(player)] = level;
}

void TFlagObject::LevelSubtitle(std::string& text) const {
    // Relies on the enum order: the one-player and turn-taking games come first. CurrentPlayer is
    // 0-based, so 1 gives "Player 2".
    if (Setup.TypeInPlay <= gtTwo)
        text = "Player " + std::to_string(int{Setup.CurrentPlayer} + 1);
    else
        text = "Player 1 and 2";
}
