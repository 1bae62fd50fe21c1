// The high-score table: ranking and insertion, the scrambled stored value, and the end-of-game
// entry through the host's initials dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeHost.h"
#include "HighScores.h"
#include "IsolatedSettings.h"
#include "Random.h"
#include "Server.h"
#include "SettingsStore.h"

namespace {

// Starts from the default entry, so whatever the arguments do not set stays at its default and two
// entries built from the same arguments compare equal. The GetEntry checks rely on that.
THighScoreEntry Entry(const std::string& initials, int32_t score, uint8_t level = 1) {
    THighScoreEntry e = DefaultHighScoreEntry();
    e.SetInitials(initials);
    e.Score = score;
    e.Level = level;
    return e;
}

// Reads from the top down. n must stay within the twenty entries, since the index is not checked
// here.
std::vector<std::string> InitialsOf(const THighScoresWrapper& t, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(t.Entries[static_cast<size_t>(i)].GetInitials());
    return out;
}

// Uses EXPECT because a fatal ASSERT returns without a value and so compiles only in a void
// function. The key is opened with false here and with true in Store, which may be the first to
// write it.
std::vector<uint8_t> StoredValue() {
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKey("\\Software\\Zorbin 2", false));
    return reg.ReadBinary("JoyConfig");
}

// Has to run before the TServer under test is made, because a server takes its table from this
// value at creation. A failed ASSERT leaves only this function, not the calling test.
void Store(const std::vector<uint8_t>& bytes) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Zorbin 2", true));
    reg.WriteBinaryData("JoyConfig", bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

TEST(HighScoreTable, RanksQualifiesAndInsertsAboveEqualScores) {
    THighScoresWrapper t;
    EXPECT_EQ(t.Entries[0], DefaultHighScoreEntry());
    EXPECT_EQ(t.Entries[0].GetInitials(), "---");
    EXPECT_FALSE(t.Qualifies(0));  // not even into an empty table
    EXPECT_TRUE(t.Qualifies(1));
    // Score 0 ties with the empty entries and ties rank above, hence rank 0, although Qualifies(0)
    // is false. A rank below 20 therefore does not by itself mean that a score may enter.
    EXPECT_EQ(t.RankOf(0), 0);

    t.Insert(Entry("AAA", 500));
    t.Insert(Entry("BBB", 900));
    t.Insert(Entry("CCC", 500));  // equal to AAA: goes above it
    EXPECT_EQ(InitialsOf(t, 4), (std::vector<std::string>{"BBB", "CCC", "AAA", "---"}));

    // Scores rise from 1000 to 1019, so each new entry goes to the top and pushes the older ones
    // down. After twenty of them BBB, CCC and AAA are gone and 1000 is last.
    for (int i = 0; i < 20; ++i) t.Insert(Entry("F" + std::to_string(i % 10), 1000 + i));
    EXPECT_EQ(t.Entries[0].Score, 1019);
    EXPECT_EQ(t.Entries[19].Score, 1000);  // the full table keeps twenty; the old ones drop out
    EXPECT_FALSE(t.Qualifies(999));
    // 1000 equals the lowest entry and would go above it, so it still qualifies. 999 ranks 20, one
    // past the last index.
    EXPECT_TRUE(t.Qualifies(1000));
    EXPECT_EQ(t.RankOf(999), 20);
    t.Insert(Entry("ZZZ", 10));  // ranks nowhere: nothing changes
    EXPECT_EQ(t.Entries[19].Score, 1000);

    // An index outside 0 to 19 must leave the output as it was, so it is filled beforehand with an
    // entry that is not in the table.
    THighScoreEntry out = Entry("OUT", 7);
    t.GetEntry(20, out);
    t.GetEntry(-1, out);
    EXPECT_EQ(out, Entry("OUT", 7));
    t.GetEntry(0, out);
    EXPECT_EQ(out.Score, 1019);
}

TEST(HighScoreTable, StoredValueIsScrambledPerEntryAndReadsBackSwappingTies) {
    TIsolatedSettings store;
    TFakeHost host;
    TServer server(host);
    THighScoresWrapper& t = *server.Settings->HighScores;
    t.Insert(Entry("TIE", 300, 3));
    t.Insert(Entry("EQU", 300, 4));  // above TIE
    t.Insert(Entry("TOP", 1234567, 9));
    // Fixes the random sequence, so the comparison of the two saves below comes out the same on
    // every run.
    RandSeed(7);
    server.SaveHighScores();
    const std::vector<uint8_t> first = StoredValue();
    // Twenty entries of 16 bytes each.
    ASSERT_EQ(first.size(), 320u);
    // Entry 0: key byte, then initials and score XORed with it; level and padding plain.
    const uint8_t k = first[0];
    EXPECT_EQ(first[1] ^ k, 3);
    EXPECT_EQ(first[2] ^ k, 'T');
    // The score is stored low byte first: 1234567 is 0x12D687, so bytes 8 to 11 hold 87 D6 12 00
    // once the key is taken off.
    EXPECT_EQ((first[8] ^ k) | (first[9] ^ k) << 8 | (first[10] ^ k) << 16 | (first[11] ^ k) << 24, 1234567);
    EXPECT_EQ(first[12], 9);
    server.SaveHighScores();
    EXPECT_NE(StoredValue(), first);  // new keys, same table

    TServer again(host);  // reads the value at its creation
    const THighScoresWrapper& r = *again.Settings->HighScores;
    // The value was stored as TOP, EQU, TIE. Inserting those from the top down gives this order,
    // since TIE arrives after EQU with the same 300 points and goes above it.
    EXPECT_EQ(InitialsOf(r, 4), (std::vector<std::string>{"TOP", "TIE", "EQU", "---"}));  // ties swapped
    EXPECT_EQ(r.Entries[0].Level, 9);
    EXPECT_EQ(r.Entries[0].Score, 1234567);
}

TEST(HighScoreTable, ABadOrShortStoredValueGivesEmptyEntries) {
    TIsolatedSettings store;
    TFakeHost host;
    THighScoreEntry e = Entry("ABC", 4711, 2);
    std::vector<uint8_t> one(16 + 5, 0xEE);  // one whole entry (key 0, plain) and a stub
    e.WriteTo(one.data());
    const struct {
        const char* Name;
        std::vector<uint8_t> Value;
        int32_t TopScore;
    } cases[] = {
        {"longer than the table", std::vector<uint8_t>(321, 1), 0},
        {"empty", {}, 0},
        {"one entry and a part of the next", one, 4711},
    };
    for (const auto& c : cases) {
        // Each case needs its own server, made after the store. The 21-byte value still yields its
        // first entry with score 4711, while the 5 bytes left over must not turn into a second
        // one.
        Store(c.Value);
        TServer server(host);
        const THighScoresWrapper& t = *server.Settings->HighScores;
        EXPECT_EQ(t.Entries[0].Score, c.TopScore) << c.Name;
        for (size_t i = 1; i < 20; ++i) EXPECT_EQ(t.Entries[i], DefaultHighScoreEntry()) << c.Name << " " << i;
    }
    {
        // The right name with the wrong type: text where the table is kept as binary. The block
        // closes this registry object before the server is created.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Zorbin 2", true));
        reg.WriteString("JoyConfig", "text");
    }
    TServer server(host);
    EXPECT_EQ(server.Settings->HighScores->Entries[0], DefaultHighScoreEntry());
}

// Random bytes in the settings file must not show as "2,118,649,670 Level 239": every stored
// entry is one a game could have made, or it becomes the default entry.
TEST(HighScoreTable, StoredEntriesAGameCannotMakeBecomeDefaultEntries) {
    TIsolatedSettings store;
    TFakeHost host;
    // Writes the length byte and the letters straight into Initials, so a case can hold what
    // SetInitials was not asked for. A length of 255 stands for the real one. The field has room
    // for three letters after the length byte, so longer initials would be copied past its end.
    auto raw = [](const std::string& initials, int32_t score, uint8_t level, uint8_t length = 255) {
        THighScoreEntry e = Entry(initials, score, level);
        e.Initials = {static_cast<uint8_t>(length == 255 ? initials.size() : length), 0, 0, 0};
        std::copy(initials.begin(), initials.end(), e.Initials.begin() + 1);
        return e;
    };
    const struct {
        const char* Name;
        THighScoreEntry Stored;
        bool Kept;
    } cases[] = {
        {"the highest score and the last level", raw("Z9!", TPlayer::MaxScore, 50), true},
        {"Latin-1 capitals and a blank", raw("\xC9 ", 70, 1), true},
        {"score past the cap", raw("AAA", TPlayer::MaxScore + 1, 3), false},
        {"score 2,118,649,670", raw("AAA", 2118649670, 3), false},
        {"negative score", raw("AAA", -5, 3), false},
        {"level 0", raw("AAA", 100, 0), false},
        {"level 239", raw("AAA", 100, 239), false},
        {"length byte 4", raw("AAA", 100, 3, 4), false},
        {"small letters", raw("abc", 100, 3), false},
        {"a control character", raw("A\x07", 100, 3), false},
        {"a soft hyphen", raw("A\xAD", 100, 3), false},
    };
    for (const auto& c : cases) {
        THighScoresWrapper::TStoredBytes bytes{};
        for (int32_t i = 0; i < THighScoresWrapper::Count; ++i)
            (i == 0 ? c.Stored : DefaultHighScoreEntry()).WriteTo(bytes.data() + i * THighScoreEntry::Size);
        Store(std::vector<uint8_t>(bytes.begin(), bytes.end()));  // key 0: stored plain
        TServer server(host);
        const THighScoresWrapper& t = *server.Settings->HighScores;
        const THighScoreEntry expected = c.Kept ? c.Stored : DefaultHighScoreEntry();
        // Only entry 0 carries the case and the other nineteen are defaults. A kept entry is
        // therefore found once, while a refused one leaves twenty defaults, which also shows that
        // its neighbours were not disturbed.
        EXPECT_EQ(std::count(t.Entries.begin(), t.Entries.end(), expected), c.Kept ? 1 : 20) << c.Name;
    }
}

TEST(HighScoreTable, EndOfGameEntryAsksQualifiedPlayersAndGivesLevelsByGameType) {
    const struct {
        const char* Name;
        uint8_t Type;
        int32_t Score1, Score2;
        bool Ok;
        std::vector<std::string> Expected;  // initials from the top
        std::vector<int> Levels;
        int Runs;
    } cases[] = {
        {"turns: own levels", gtTwo, 500, 700, true, {"BBB", "AAA"}, {5, 3}, 1},
        {"cooperative: player 1's level", gtTwoCoop, 500, 700, true, {"BBB", "AAA"}, {3, 3}, 1},
        {"only player 2", gtTwoComp, 0, 700, true, {"BBB", "---"}, {3, 0}, 1},
        {"cancelled", gtTwo, 500, 700, false, {"---", "---"}, {0, 0}, 1},
        {"nobody", gtTwo, 0, 0, true, {"---", "---"}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        // A new store for each case, or a value saved by one case would be loaded by the next
        // server and would upset the ValueExists check at the end.
        TIsolatedSettings store;
        std::array<bool, 2> asked{};
        // Notes which players were asked, lets the base class supply the initials, then answers
        // with the case's own Ok. The array is reached through a pointer because a local class
        // cannot use the local variables of the function around it.
        struct THost2 : TFakeHost {
            bool Ok = true;
            std::array<bool, 2>* Asked = nullptr;
            bool RunInitialsDialog(const std::array<bool, 2>& q, std::array<std::string, 2>& initials) override {
                *Asked = q;
                TFakeHost::RunInitialsDialog(q, initials);
                return Ok;
            }
        } h;
        h.Ok = c.Ok;
        h.Asked = &asked;
        TServer server(h);
        TFlagObject& s = *server.Settings;
        s.Setup.TypeChosen = c.Type;
        s.PlayerCount = 2;
        // Levels count from 0 and the table shows one more. With turns, player 1 gets 3 and player
        // 2 gets 5; in the other two types player 2 also gets 3, from player 1's level, even when
        // player 1 has no score to enter.
        s.Levels = {2, 4};
        s.PlayerSlots->SetPlayer(0, std::make_unique<TPlayer>(0, c.Score1, 0, 0));
        s.PlayerSlots->SetPlayer(1, std::make_unique<TPlayer>(1, c.Score2, 0, 1));
        server.HighScoreEntry();
        EXPECT_EQ(h.InitialsRuns, c.Runs) << c.Name;
        // Without a dialog nothing was written to asked, so there is nothing to compare.
        if (c.Runs) {
            EXPECT_EQ(asked, (std::array<bool, 2>{c.Score1 > 0, c.Score2 > 0})) << c.Name;
        }
        EXPECT_EQ(InitialsOf(*s.HighScores, 2), c.Expected) << c.Name;
        EXPECT_EQ(s.HighScores->Entries[0].Level, c.Levels[0]) << c.Name;
        EXPECT_EQ(s.HighScores->Entries[1].Level, c.Levels[1]) << c.Name;
        // Saved at once when something was entered.
        TRegistry reg;
        reg.OpenKey("\\Software\\Zorbin 2", false);
        EXPECT_EQ(reg.ValueExists("JoyConfig"), c.Ok && c.Runs > 0) << c.Name;
    }
}
