/*
 * Tests the path of a level from its text to the data package: the text is parsed into a grid, the
 * grid is validated, and the whole set is compiled into one level file. The validator tests start
 * from a small valid level and break it in one way at a time. The later tests load the real level
 * texts from the assets folder, so an edit there can make them fail. Rejected text and rejected
 * levels both arrive as ELevelTextError, and the tests look for a part of its message.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Entries.h"
#include "LevelEntries.h"
#include "LevelText.h"
#include "LevelValidator.h"

namespace {

// Walls round the edge, dots inside, the two starts apart.
TLevelGrid GoodLevel() {
    // The loops fill only the inside, so the border relies on a new grid being all walls.
    TLevelGrid g;
    for (int32_t c = 1; c < LevelCols - 1; ++c)
        for (int32_t r = 1; r < LevelRows - 1; ++r) g.Set(c, r, ckBall);
    g.Set(5, 8, ckPlayer1Start);
    g.Set(17, 8, ckPlayer2Start);
    return g;
}

// A part of one message is enough, and further problems are ignored, since one change to a level
// can break several rules.
bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const auto& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const auto& p : problems) s += p + "\n";
    return s;
}

}  // namespace

TEST(LevelValidator, AcceptsGoodLevelsWithPairedTunnels) {
    EXPECT_TRUE(ValidateLevel(GoodLevel()).empty());
    TLevelGrid g = GoodLevel();
    // A tunnel's two mouths share a row or a column: (0, 5) pairs with (22, 5), and (9, 0) with
    // (9, 16).
    g.Set(0, 5, ckHorizontalWarpTube);
    g.Set(22, 5, ckHorizontalWarpTube);
    g.Set(9, 0, ckVerticalWarpTube);
    g.Set(9, 16, ckVerticalWarpTube);
    EXPECT_TRUE(ValidateLevel(g).empty()) << Joined(ValidateLevel(g));
}

TEST(LevelValidator, RefusesEachBrokenRule) {
    struct Case {
        const char* name;
        std::function<void(TLevelGrid&)> breakIt;
        const char* expected;
    };
    // Where a case moves a start, the old cell becomes a dot: Player 2 on the border gives up (17,
    // 8), so the number of starts stays right and the border is at fault.
    const Case cases[] = {
        {"byte beyond the kinds", [](TLevelGrid& g) { g.Set(3, 3, 15); }, "no cell kind"},
        {"open corner", [](TLevelGrid& g) { g.Set(22, 16, ckBlank); }, "corner (22, 16)"},
        {"dot on the side border", [](TLevelGrid& g) { g.Set(0, 5, ckBall); }, "border cell (0, 5)"},
        {"dot on the bottom border", [](TLevelGrid& g) { g.Set(7, 16, ckBall); }, "border cell (7, 16)"},
        {"tunnel without a partner",
         [](TLevelGrid& g) { g.Set(0, 5, ckHorizontalWarpTube); }, "no Horizontal WarpTube opposite"},
        {"tunnel facing the other kind",
         [](TLevelGrid& g) {
             // Both ends are open here, so the message shows that a partner must also be of the
             // same kind.
             g.Set(6, 0, ckVerticalWarpTube);
             g.Set(6, 16, ckHorizontalWarpTube);
         },
         "no Vertical WarpTube opposite"},
        {"sideways tube in the top border",
         [](TLevelGrid& g) {
             // The two tubes match each other, which leaves their direction as the fault.
             g.Set(6, 0, ckHorizontalWarpTube);
             g.Set(6, 16, ckHorizontalWarpTube);
         },
         "neither a wall nor a Vertical WarpTube"},
        {"tube inside", [](TLevelGrid& g) { g.Set(4, 4, ckVerticalWarpTube); }, "inside the maze"},
        {"no player 2 start", [](TLevelGrid& g) { g.Set(17, 8, ckBall); }, "0 cells are Player 2 Start"},
        {"two player 1 starts", [](TLevelGrid& g) { g.Set(9, 9, ckPlayer1Start); }, "2 cells are Player 1 Start"},
        {"player start on the border", [](TLevelGrid& g) { g.Set(0, 8, ckPlayer2Start); g.Set(17, 8, ckBall); },
         "border cell (0, 8)"},
        {"walled-off region",
         [](TLevelGrid& g) {
             // Each half keeps a start, in columns 5 and 17, so it is not enough for a region to
             // hold one: the open cells must all be connected.
             for (int32_t r = 1; r < LevelRows - 1; ++r) g.Set(11, r, ckBlock);
         },
         "cannot be reached"},
        {"walled-off tunnel mouth",
         [](TLevelGrid& g) {
             // The pair is valid, but the wall at (21, 5) closes the only way to (22, 5) from
             // inside. The expected message means that passing through the tunnel does not count
             // as reaching a cell.
             g.Set(0, 5, ckHorizontalWarpTube);
             g.Set(22, 5, ckHorizontalWarpTube);
             g.Set(21, 5, ckBlock);
         },
         "open cell (22, 5) cannot be reached"},
        {"nothing to eat",
         [](TLevelGrid& g) {
             // The two starts remain, so they do not count as dots for this rule.
             for (auto& b : g.Cells)
                 if (b == ckBall) b = ckBlank;
         },
         "no dots to eat"},
    };
    for (const auto& c : cases) {
        TLevelGrid g = GoodLevel();
        c.breakIt(g);
        const auto problems = ValidateLevel(g);
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.name << ":\n" << Joined(problems);
    }
}

TEST(LevelValidator, AllBuiltInLevelsPassAndUseEveryKind) {
    // Loading validates each level and throws on a bad one, so the "pass" half of the test needs
    // no check of its own.
    const TLevelSet set = LoadBuiltInLevels(ZORBIN2_TEST_DIR "/../../assets/levels");
    bool used[CellKindCount] = {};
    for (const auto& level : set.Levels)
        for (uint8_t b : level.Cells) used[b] = true;
    for (int32_t k = 0; k < CellKindCount; ++k) EXPECT_TRUE(used[k]) << CellKindNames[static_cast<size_t>(k)];
}

TEST(LevelText, ReadsTheLegendAndTheMap) {
    std::string text = "; comment\ntitle Tiny\nkey # Block\nkey . Ball\nkey 1 Player 1 Start\nkey 2 Player 2 Start\nmap\n";
    for (int r = 0; r < LevelRows; ++r) {
        std::string row(LevelCols, r == 0 || r == LevelRows - 1 ? '#' : '.');
        row.front() = row.back() = '#';
        // Different columns in one row: a parser that swapped column and row would put Player 1 at
        // (3, 4) instead of (4, 3).
        if (r == 3) row[4] = '1', row[6] = '2';
        text += row + "\r\n";
    }
    const TLevelText t = ParseLevelText(text, "tiny.txt");
    EXPECT_EQ(t.Title, "Tiny");
    EXPECT_EQ(t.Grid.At(4, 3), ckPlayer1Start);
    EXPECT_EQ(t.Grid.At(6, 3), ckPlayer2Start);
    EXPECT_EQ(t.Grid.At(1, 1), ckBall);
    EXPECT_EQ(t.Grid.At(0, 1), ckBlock);
    EXPECT_TRUE(ValidateLevel(t.Grid).empty());
}

TEST(LevelText, RefusesMalformedTextNamingTheLine) {
    const std::string head = "key # Block\nkey . Ball\nmap\n";
    const std::string row(LevelCols, '#');
    std::string rows16;
    for (int r = 0; r < 16; ++r) rows16 += row + "\n";
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"key x Wall\n", "tiny.txt:1: unknown cell kind \"Wall\""},
        {"key # Block\nkey # Ball\n", "tiny.txt:2: character '#' is in the legend twice"},
        {"hello\n", "tiny.txt:1: expected"},
        {head + "#######################x\n", "tiny.txt:4: a map row has 24 characters"},
        {head + "######################?\n", "tiny.txt:4: character '?' is not in the legend"},
        {head + rows16, "the map has 16 rows"},
        {head + rows16 + row + "\n#\n", "tiny.txt:21: text after the 17 rows"},
        {"key # Block\n", "tiny.txt: no map"},
    };
    for (const auto& c : cases) {
        try {
            ParseLevelText(c.text, "tiny.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ELevelTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(LevelEntries, CompilesTheSetWithItsHeader) {
    TMkdataContext ctx;
    ctx.AssetsDir = ZORBIN2_TEST_DIR "/../../assets";
    const auto entries = LevelEntries(ctx);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Path, "Levels\\Zorbin2.zb2");
    const auto& b = entries[0].Data;
    ASSERT_EQ(b.size(), static_cast<size_t>(LevelFileSize));
    TLevelFileContents parsed;
    ASSERT_TRUE(ParseLevelFile(b, parsed));
    EXPECT_EQ(parsed.LastLevel, 49);
    EXPECT_EQ(parsed.Lives, 20);
    const TLevelFileHeader h = ReadLevelFileHeader(b);
    EXPECT_EQ(h.VersionMajor, 1);
    EXPECT_EQ(h.VersionMinor, 1);
    // Column by column: the second byte of level 1 is its cell (0, 1), a wall of the left border.
    const TLevelSet set = LoadBuiltInLevels(ctx.AssetsDir + "/levels");
    EXPECT_EQ(parsed.Set, set);
    // Byte 34: 16 of header, one whole column of 17, then row 1. If the cells were stored row by
    // row, the same byte would be cell (18, 0) in the top border.
    EXPECT_EQ(b[16 + 1 * 17 + 1], set.Level(0).At(1, 1));
}

TEST(LevelEntries, ABadLevelStopsTheBuildNamingIt) {
    namespace fs = std::filesystem;
    const fs::path src = ZORBIN2_TEST_DIR "/../../assets/levels";
    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zorbin2-levels-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int32_t i = 0; i < LevelCount; ++i)
        fs::copy_file(src / LevelTextFileName(i), dir / LevelTextFileName(i), fs::copy_options::overwrite_existing);
    // Level 7 loses its Player 2 Start.
    std::ifstream in(dir / "level07.txt");
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string s = text.str();
    // The search starts at the map because the legend may hold a '2' as well. If there is no map
    // line, the second search finds nothing either and the assertion stops the test.
    const auto map = s.find("\nmap\n");
    const auto at = s.find('2', map);
    ASSERT_NE(at, std::string::npos);
    // One character for another keeps the row's length, so the text still parses and the validator
    // is what refuses it.
    s[at] = '.';
    // The unnamed stream is closed at the end of this statement, so the changed text is on disk
    // before the levels are loaded.
    std::ofstream(dir / "level07.txt") << s;
    try {
        LoadBuiltInLevels(dir.string());
        ADD_FAILURE() << "a bad level was accepted";
    } catch (const ELevelTextError& e) {
        EXPECT_NE(std::string(e.what()).find("level07.txt: 0 cells are Player 2 Start"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}
