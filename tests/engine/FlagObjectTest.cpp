/*
 * Exercises the settings object with its bounded setters, the key map, the 296-byte game-setup
 * record and the player slots. Refused input is the recurring theme: out-of-range settings are
 * dropped silently, while spoilt setup records and some bad indices raise, and either way the
 * state held before must survive. The tests build their own objects and share no mutable state;
 * SampleSetup hands the record tests a fresh valid record, and one of them spells out its byte
 * layout.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <set>

#include "FlagObject.h"
#include "Server.h"

namespace {

// Each step applies a value through a setter and reads the field back: values outside the
// range, negative ones included, leave the field as it was.
struct TSetterCase {
    const char* Name;
    std::function<void(TFlagObject&, int32_t)> Set;
    std::function<int32_t(const TFlagObject&)> Get;
    // The steps run in order on one object, so an expected value depends on the steps before it:
    // for TickVal, 11 leaves the start value 4, 10 is stored, and INT32_MAX then leaves 10.
    std::vector<std::pair<int32_t, int32_t>> Steps;  // value given, value read afterwards
};

TEST(FlagObject, SettersKeepTheOldValueOutsideTheirRange) {
    // An opening step with a refused value reveals the start value, as with Brainpower, where 3
    // leaves 1. For a player index that does not exist the setter does nothing and the getter
    // answers a fixed value: 0 for a colour, -1 for a joystick. Joystick numbers have just an
    // upper limit of 1, so INT32_MIN is stored.
    const std::vector<TSetterCase> cases = {
        {"SubDivs", [](TFlagObject& f, int32_t v) { f.SetSubDivs(v); }, [](const TFlagObject& f) { return f.SubDivs; },
         {{1, 1}, {2, 1}, {-1, 1}, {0, 0}, {INT32_MIN, 0}}},
        {"TickVal", [](TFlagObject& f, int32_t v) { f.SetTickVal(v); }, [](const TFlagObject& f) { return f.TickVal; },
         {{11, 4}, {-1, 4}, {0, 0}, {10, 10}, {INT32_MAX, 10}}},
        {"Brainpower", [](TFlagObject& f, int32_t v) { f.SetBrainpower(v); },
         [](const TFlagObject& f) { return f.Brainpower; }, {{3, 1}, {-1, 1}, {2, 2}, {0, 0}}},
        {"Color 0", [](TFlagObject& f, int32_t v) { f.SetColor(0, v); }, [](const TFlagObject& f) { return f.GetColor(0); },
         {{7, 7}, {8, 7}, {-1, 7}, {3, 3}}},
        {"Color 1", [](TFlagObject& f, int32_t v) { f.SetColor(1, v); }, [](const TFlagObject& f) { return f.GetColor(1); },
         {{8, 0}, {5, 5}}},
        {"Color of player 2", [](TFlagObject& f, int32_t v) { f.SetColor(2, v); },
         [](const TFlagObject& f) { return f.GetColor(2); }, {{3, 0}}},
        {"Joystick 0", [](TFlagObject& f, int32_t v) { f.SetJoystick(0, v); },
         [](const TFlagObject& f) { return f.GetJoystick(0); }, {{-5, -5}, {2, -5}, {1, 1}, {-1, -1}, {INT32_MIN, INT32_MIN}}},
        {"Joystick of player -1", [](TFlagObject& f, int32_t v) { f.SetJoystick(-1, v); },
         [](const TFlagObject& f) { return f.GetJoystick(-1); }, {{0, -1}}},
        {"SchemeType", [](TFlagObject& f, int32_t v) { f.SetSchemeType(v); },
         [](const TFlagObject& f) { return f.SchemeType; }, {{3, 0}, {2, 2}, {-1, 2}}},
        {"PresetScheme", [](TFlagObject& f, int32_t v) { f.SetPresetScheme(v); },
         [](const TFlagObject& f) { return f.PresetScheme; }, {{9, 9}, {10, 9}, {-1, 9}, {0, 0}}},
        {"LastLevel", [](TFlagObject& f, int32_t v) { f.SetLastLevel(v); },
         [](const TFlagObject& f) { return f.LastLevel; }, {{49, 49}, {-1, 49}, {INT32_MAX, INT32_MAX}}},
        {"FileLives", [](TFlagObject& f, int32_t v) { f.SetFileLives(v); },
         [](const TFlagObject& f) { return f.FileLives; }, {{3, 3}, {INT32_MIN, 3}, {0, 0}}},
        {"CustomLives", [](TFlagObject& f, int32_t v) { f.SetCustomLives(v); },
         [](const TFlagObject& f) { return f.CustomLives; }, {{20, 20}, {-5, 20}}},
        {"Level 1", [](TFlagObject& f, int32_t v) { f.SetLevel(1, v); }, [](const TFlagObject& f) { return f.GetLevel(1); },
         {{12, 12}, {-1, 12}, {0, 0}}},
    };
    for (const auto& c : cases) {
        TFlagObject f;
        for (const auto& [value, expected] : c.Steps) {
            c.Set(f, value);
            EXPECT_EQ(c.Get(f), expected) << c.Name << " after " << value;
        }
    }
}

TEST(FlagObject, TickValAlwaysSetsTheFrameDelayFromTheSpeedHeld) {
    TFlagObject f;
    // A marker that SetTickVal has to overwrite. The speed 11 is refused and TickVal stays 4, yet
    // FrameDelay goes from 999 back to 30, the delay for speed 4.
    f.FrameDelay = 999;
    f.SetTickVal(11);
    EXPECT_EQ(f.TickVal, 4);
    EXPECT_EQ(f.FrameDelay, 30);
    f.SetTickVal(0);
    EXPECT_EQ(f.FrameDelay, -1);
    for (int32_t t = 0; t <= 10; ++t) {
        f.SetTickVal(t);
        EXPECT_EQ(f.FrameDelay, FrameDelays[static_cast<size_t>(t)]);
    }
}

TEST(FlagObject, IndexedSettingsIgnoreIndicesOutsideTheSoundEvents) {
    TFlagObject f;
    // Index 6 is the last sound event and 7 the first index past it; a write there is dropped, and
    // a read gives an empty name or false.
    f.SetWaveFile(6, "/x/boom.wav");
    f.SetWaveFile(7, "/x/never.wav");
    f.SetWaveFile(-1, "/x/never.wav");
    f.SetSoundEnabled(0, true);
    f.SetSoundEnabled(7, true);
    EXPECT_EQ(f.GetWaveFile(6), "/x/boom.wav");
    EXPECT_EQ(f.GetWaveFile(7), "");
    EXPECT_EQ(f.GetWaveFile(-1), "");
    EXPECT_TRUE(f.GetSoundEnabled(0));
    EXPECT_FALSE(f.GetSoundEnabled(7));
    EXPECT_FALSE(f.GetSoundEnabled(-1));
    // Slot 6 alone holds a name, which shows that the refused writes at 7 and -1 did not land in
    // another slot.
    for (int i = 0; i < SoundEventCount; ++i) EXPECT_EQ(f.GetWaveFile(i).empty(), i != 6);
}

TEST(FlagObject, StartValuesAndFrameDivisor) {
    TFlagObject f;
    EXPECT_EQ(f.FrameDelay, 30);
    EXPECT_EQ(f.Brainpower, 1);
    EXPECT_EQ(f.KeyMap.Keys, DefaultKeyMap);
    EXPECT_EQ(f.GetJoystick(0), 0);
    EXPECT_EQ(f.JoyCaps[1], EmptyJoyCalibration);
    EXPECT_EQ(f.PlayerSlots->GetPlayer(0), nullptr);
    EXPECT_EQ(f.FrameDivisor(), 1);
    f.SetSubDivs(1);
    EXPECT_EQ(f.FrameDivisor(), 2);
    // Levels differ from colours and joysticks here: a player index outside 0 and 1 raises instead
    // of being ignored.
    EXPECT_THROW(f.GetLevel(2), ERangeError);
    EXPECT_THROW(f.SetLevel(-1, 0), ERangeError);
}

TEST(FlagObject, LevelSubtitleFollowsTheGameTypeInPlay) {
    // gtOne and gtTwo name the current player, counted from 1, while gtTwoCoop and gtTwoComp name
    // both, even when CurrentPlayer is 1 as in the last case.
    const struct {
        uint8_t Type, Current;
        const char* Text;
    } cases[] = {{gtOne, 0, "Player 1"}, {gtTwo, 1, "Player 2"}, {gtTwoCoop, 0, "Player 1 and 2"},
                 {gtTwoComp, 1, "Player 1 and 2"}};
    for (const auto& c : cases) {
        TFlagObject f;
        f.Setup.TypeInPlay = c.Type;
        f.Setup.CurrentPlayer = c.Current;
        std::string text = "old";
        f.LevelSubtitle(text);
        EXPECT_EQ(text, c.Text);
    }
}

// --- key map ---

TEST(KeyMap, SetKeyRefusesKeysWithoutNameAndMovesTakenKeys) {
    TKeyMapWrapper m;
    m.SetKey(5, 13);  // Enter has no name
    EXPECT_EQ(m.GetKey(5), 68);
    m.SetKey(1, 38);  // the Up Arrow, held by action 0
    EXPECT_EQ(m.GetKey(0), 0);
    EXPECT_EQ(m.GetKey(1), 38);
    m.SetKey(8, 0);  // key 0 is named " ": takes the action's key away
    EXPECT_EQ(m.GetKey(8), 0);
    m.SetKey(2, 255);  // unnamed code from an unknown key
    EXPECT_EQ(m.GetKey(2), 40);
    EXPECT_EQ(m.GetKey(-1), 0);
    EXPECT_EQ(m.GetKey(14), 0);
    m.Clear();
    for (int32_t a = 0; a < KeyActionCount; ++a) EXPECT_EQ(m.GetKey(a), 0);
}

TEST(KeyMap, BadActionRaisesBeforeTakingTheKeyFromAnother) {
    TKeyMapWrapper m;
    // Key 38 belongs to action 0 at the start. Had SetKey released it before checking the action,
    // the throw would leave action 0 without a key and the comparison with DefaultKeyMap would
    // fail.
    EXPECT_THROW(m.SetKey(14, 38), ERangeError);
    EXPECT_THROW(m.SetKey(-1, 38), ERangeError);
    EXPECT_EQ(m.Keys, DefaultKeyMap);
    m.SetKey(14, 13);  // a key without a name changes nothing, not even a bad action raises
}

TEST(KeyMap, NamedAndUniqueAfterAnySequenceOfSetKey) {
    TKeyMapWrapper m;
    std::mt19937 gen(7);
    // Keys from -3 to 140 mix named, unnamed and negative codes, so refused calls are interleaved
    // with accepted ones.
    std::uniform_int_distribution<int32_t> action(0, KeyActionCount - 1), key(-3, 140);
    for (int i = 0; i < 5000; ++i) {
        m.SetKey(action(gen), key(gen));
        std::set<int32_t> seen;
        for (int32_t k : m.Keys) {
            EXPECT_FALSE(KeyName(k).empty());
            // Key 0 means no key and may be held by several actions at once, so it is left out of
            // the uniqueness check.
            if (k != 0) {
                EXPECT_TRUE(seen.insert(k).second) << "key " << k << " held twice";
            }
        }
    }
}

// --- game-setup record ---

TGameSetup SampleSetup() {
    // 0x01020304 has four different bytes and so shows byte order, -1 and INT32_MIN show that
    // signs survive, and the non-zero spare fields show that they are carried along rather than
    // cleared. Colour 7 and level 49 are the highest values CopySetup accepts.
    TGameSetup s;
    s.Magic = {'G', 'U', 'B'};
    s.VersionMajor = 1;
    s.VersionMinor = 0;
    s.Reserved5 = 0;
    s.Key = 0xA5;
    s.Spare7 = 0x77;
    s.Lives = {0x01020304, -1};
    s.Scores = {999999999, INT32_MIN};
    s.Colors = {7, 2};
    s.Levels = {49, 3};
    s.CurrentPlayer = 1;
    s.TypeInPlay = gtOne;
    s.TypeChosen = gtTwo;
    s.SetLevelFile("/home/p/Levels/Hard One.zb2");
    s.Spare287 = 0xEE;
    s.Reserved288 = 0x11223344;
    s.Reserved292 = -2;
    return s;
}

TEST(GameSetup, WritesEveryFieldAtItsOffsetLittleEndian) {
    const TGameSetup::TBytes b = SampleSetup().Bytes();
    const std::string file = "/home/p/Levels/Hard One.zb2";
    // The pieces join without a gap over bytes 0 to 295. Byte 31 holds the length of the file
    // name, 27 here; its characters fill 32 to 58 and zeros run on to 286, since the name has a
    // fixed room of 255 bytes. 999999999 is 0x3B9AC9FF and appears as FF C9 9A 3B.
    const std::vector<std::pair<int, std::vector<uint8_t>>> expected = {
        {0, {'G', 'U', 'B', 1, 0, 0, 0xA5, 0x77}},
        {8, {0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
        {16, {0xFF, 0xC9, 0x9A, 0x3B, 0x00, 0x00, 0x00, 0x80}},
        {24, {7, 2, 49, 3, 1, gtOne, gtTwo, static_cast<uint8_t>(file.size())}},
        {32, std::vector<uint8_t>(file.begin(), file.end())},
        {32 + static_cast<int>(file.size()), std::vector<uint8_t>(255 - file.size(), 0)},
        {287, {0xEE, 0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [offset, bytes] : expected)
        for (size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(b[static_cast<size_t>(offset) + i], bytes[i]) << "offset " << offset + static_cast<int>(i);
    EXPECT_EQ(TGameSetup::FromBytes(b), SampleSetup());
}

TEST(GameSetup, AnyBytesReadAndWrittenAgainAreTheSameBytes) {
    TGameSetup::TBytes in{};
    // Byte 26, a level, becomes 26 * 7 + 3 = 185, which CopySetup would refuse. FromBytes must
    // still carry it through, so checking ranges is not its job.
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7 + 3);
    EXPECT_EQ(TGameSetup::FromBytes(in).Bytes(), in);
    in.fill(0xFF);
    EXPECT_EQ(TGameSetup::FromBytes(in).Bytes(), in);
}

TEST(GameSetup, LevelFileIsAShortStringCutAt255) {
    TGameSetup s;
    EXPECT_EQ(s.GetLevelFile(), "");
    s.SetLevelFile(std::string(300, 'x'));
    EXPECT_EQ(s.GetLevelFile(), std::string(255, 'x'));
    EXPECT_EQ(s.Bytes()[31], 255);
    s.SetLevelFile("a.zb2");
    EXPECT_EQ(s.GetLevelFile(), "a.zb2");
    EXPECT_EQ(s.Bytes()[37], 0);  // the old characters are gone
}

TEST(GameSetup, CopySetupRefusesOutOfRangeFieldsAndKeepsTheGameInPlay) {
    const std::vector<std::pair<const char*, std::function<void(TGameSetup&)>>> bad = {
        {"colour", [](TGameSetup& s) { s.Colors[1] = 8; }},
        {"level", [](TGameSetup& s) { s.Levels[0] = 50; }},
        {"current player", [](TGameSetup& s) { s.CurrentPlayer = 2; }},
        {"type in play", [](TGameSetup& s) { s.TypeInPlay = 4; }},
        {"type chosen", [](TGameSetup& s) { s.TypeChosen = 255; }},
    };
    for (const auto& [name, spoil] : bad) {
        TFlagObject f;
        f.CopySetup(SampleSetup());
        // Moves the level in play away from the record's 49. A refused copy must leave 7 here, and
        // f.Setup still equals the sample because SetLevel does not write into the record.
        f.SetLevel(0, 7);
        TGameSetup s = SampleSetup();
        spoil(s);
        EXPECT_THROW(f.CopySetup(s), EGameSetupError) << name;
        EXPECT_EQ(f.Setup, SampleSetup()) << name;
        EXPECT_EQ(f.GetLevel(0), 7) << name;
    }
    TFlagObject f;
    f.CopySetup(SampleSetup());
    EXPECT_EQ(f.GetLevel(0), 49);
    EXPECT_EQ(f.GetLevel(1), 3);
}

// --- players ---

TEST(Players, ScoreIsCappedAndSlotsAreZeroAndOne) {
    TPlayer p(3, 10, 2, 1);
    EXPECT_EQ(p.ID, 1);
    p.SetScore(1000000000);
    EXPECT_EQ(p.Score, TPlayer::MaxScore);
    TPlayerArrayWrapper slots;
    // The slots take ownership of the player through the unique_ptr. The empty slot 0 reads as
    // null, while an index outside 0 and 1 raises.
    slots.SetPlayer(1, std::make_unique<TPlayer>(0, 0, 0, 1));
    EXPECT_EQ(slots.GetPlayer(1)->ID, 1);
    EXPECT_EQ(slots.GetPlayer(0), nullptr);
    EXPECT_THROW(slots.GetPlayer(2), ERangeError);
    EXPECT_THROW(slots.SetPlayer(-1, nullptr), ERangeError);
}

}  // namespace
