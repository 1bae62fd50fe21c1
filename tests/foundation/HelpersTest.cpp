/*
 * Checks free helper functions for rectangles, number text, strings, colours and byte buffers,
 * mostly by running tables of inputs against expected results. The tests share no state and can
 * run in any order. Several tables include INT32_MIN or INT32_MAX, where careless arithmetic would
 * overflow, and the table loops print the failing input.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Helpers.h"
#include "Lists.h"

namespace {

TEST(Helpers, ClipBltRectMovesInBeforeCutting) {
    struct Case {
        TBltRect bounds, in, out;
    };
    // A rectangle sticking out at the left or top is shifted in with its size kept, and then cut
    // at the right and bottom. X -10 with width 30 becomes X 0 with width 30, not 20, while 200
    // rows from Y 5 are cut to 95. With bounds of 24 to 576 across, a width of 600 shrinks to 552.
    const Case cases[] = {
        {{0, 0, 100, 100}, {-10, 5, 30, 200}, {0, 5, 30, 95}},     // moved in, then cut below
        {{0, 0, 100, 100}, {10, 10, 20, 20}, {10, 10, 20, 20}},    // inside: unchanged
        {{0, 0, 100, 100}, {90, -50, 30, 60}, {90, 0, 10, 60}},    // cut right, moved down
        {{0, 0, 100, 100}, {150, 150, 10, 10}, {100, 100, 0, 0}},  // beyond: onto the far corner
        {{24, 24, 552, 408}, {0, 0, 600, 480}, {24, 24, 552, 408}},
        {{0, 0, 100, 100}, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX}, {100, 0, 0, 100}},  // no wrap
    };
    for (const auto& c : cases) {
        const TBltRectWrapper bounds(c.bounds.X, c.bounds.Y, c.bounds.Width, c.bounds.Height);
        const TBltRect r = ClipBltRect(bounds, c.in);
        EXPECT_EQ(r, c.out) << "in (" << c.in.X << ", " << c.in.Y << ", " << c.in.Width << ", " << c.in.Height
                            << ") got (" << r.X << ", " << r.Y << ", " << r.Width << ", " << r.Height << ")";
    }
}

TEST(Helpers, RectsIntersectNeedsASharedPixel) {
    // The right and bottom values lie just outside the rectangle, so this one covers pixels 0 to 9
    // and shares pixel (9, 9) with the first case.
    const TRect a{0, 0, 10, 10};
    EXPECT_TRUE(RectsIntersect(a, TRect{9, 9, 20, 20}));
    EXPECT_TRUE(RectsIntersect(a, TRect{2, 2, 3, 3}));
    EXPECT_FALSE(RectsIntersect(a, TRect{10, 0, 20, 10}));  // touching edges
    EXPECT_FALSE(RectsIntersect(a, TRect{0, 10, 10, 20}));
    EXPECT_FALSE(RectsIntersect(a, TRect{5, 5, 5, 8}));     // empty
    EXPECT_FALSE(RectsIntersect(a, TRect{8, 8, 2, 2}));     // inverted
}

TEST(Helpers, PointStrictlyInRectExcludesEveryEdge) {
    // Here the left and top edges are excluded as well: x may run from 11 to 29 and y from 21 to
    // 39.
    const TRect r{10, 20, 30, 40};
    EXPECT_TRUE(PointStrictlyInRect(11, 21, r));
    EXPECT_TRUE(PointStrictlyInRect(29, 39, r));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 25}, {30, 25}, {15, 20}, {15, 40}, {10, 20}, {5, 25}})
        EXPECT_FALSE(PointStrictlyInRect(x, y, r)) << x << "," << y;
}

TEST(Helpers, NumbersAsText) {
    struct Case {
        int32_t n;
        const char* text;
    };
    // The sign must not count as a digit, or -100000 would become "-,100,000". INT32_MIN needs
    // care because its magnitude doesn't fit in an int32_t.
    const Case thousands[] = {
        {0, "0"},          {100, "100"},          {999, "999"},           {1000, "1,000"},
        {-1000, "-1,000"}, {-999, "-999"},        {-100000, "-100,000"},  {1000000, "1,000,000"},
        {123456, "123,456"},
        {INT32_MAX, "2,147,483,647"}, {INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& c : thousands) EXPECT_EQ(IntToStrThousands(c.n), c.text) << c.n;

    EXPECT_EQ(IntToStrPad(7, 2, '0'), "07");
    EXPECT_EQ(IntToStrPad(0, 2, '0'), "00");
    // The width is a minimum here, so a longer number keeps its digits. A width of 0 is the
    // exception below and gives an empty string.
    EXPECT_EQ(IntToStrPad(123, 2, '0'), "123");
    // The minus sign takes up width: two characters of number leave two of padding.
    EXPECT_EQ(IntToStrPad(-1, 4, ' '), "  -1");
    EXPECT_EQ(IntToStrPad(5, 0, '0'), "");
    EXPECT_EQ(IntToStrPad(INT32_MIN, 2, '0'), "-2147483648");
}

TEST(Helpers, TruncateWithEllipsis) {
    const std::string sixty(60, 'x'), fifty(50, 'y');
    const std::string cut = TruncateWithEllipsis(sixty, 50);
    // The dots count towards the limit: 47 characters and 3 dots make 50.
    EXPECT_EQ(cut, std::string(47, 'x') + "...");
    EXPECT_EQ(TruncateWithEllipsis(fifty, 50), fifty);
    EXPECT_EQ(TruncateWithEllipsis("abcdef", 3), "...");
    // Once cutting is needed the three dots come out whole, even if the limit is smaller or
    // negative.
    EXPECT_EQ(TruncateWithEllipsis("abcdef", 1), "...");
    EXPECT_EQ(TruncateWithEllipsis("abcdef", -5), "...");
    EXPECT_EQ(TruncateWithEllipsis("ab", 1), "...");
    EXPECT_EQ(TruncateWithEllipsis("", 0), "");
}

TEST(Helpers, FirstCharacters) {
    // The hex escape stops at z because z is no hex digit. A letter from a to f there would be
    // swallowed into the escape.
    std::string s = "\xe9z";
    EXPECT_EQ(FirstChar(s), 0xE9);  // a byte, not a negative char
    EXPECT_EQ(PopFirstChar(s), 0xE9);
    EXPECT_EQ(s, "z");
    EXPECT_EQ(PopFirstChar(s), 'z');
    // Popping from an empty string gives 0 and changes nothing, so 0 can mark the end.
    EXPECT_EQ(PopFirstChar(s), 0);
    EXPECT_EQ(s, "");
    EXPECT_EQ(FirstChar(""), 0);
}

TEST(Helpers, StringsContainTextFoldsOnlyLettersAToZ) {
    const std::vector<std::string> list = {"", "ABC", "caf\xe9", "/Home/Levels.ZB2"};
    EXPECT_TRUE(StringsContainText("abc", list));
    EXPECT_TRUE(StringsContainText("/home/levels.zb2", list));
    EXPECT_TRUE(StringsContainText("CAF\xe9", list));
    // 0xC9 and 0xE9 differ by 0x20, just as A and a do, so folding by that bit without a range
    // check would wrongly match them.
    EXPECT_FALSE(StringsContainText("CAF\xc9", list));  // no folding beyond a to z
    EXPECT_FALSE(StringsContainText("", list));        // even with an empty item
    // An item has to match in full; ABC is merely the start of this text.
    EXPECT_FALSE(StringsContainText("abcd", list));
}

TEST(Helpers, ColoursAndBytes) {
    const TRGBTriple t = MakeRGBTriple(1, 2, 3);
    uint8_t raw[3];
    // Copying the raw bytes tests the layout in memory, which field access alone wouldn't show.
    std::memcpy(raw, &t, 3);
    EXPECT_EQ(raw[0], 3);  // blue first
    EXPECT_EQ(raw[1], 2);
    EXPECT_EQ(raw[2], 1);
    // The top byte 0xFF is dropped, and the low byte 0x33 comes first in the triple.
    EXPECT_EQ(ColorToRGBTriple(0xFF112233u), (TRGBTriple{0x33, 0x22, 0x11}));

    struct Case {
        int32_t width, bpp, padding;
    };
    // A row of 13 pixels at 24 bits takes 39 bytes and needs 1 more to reach 40; at 8 bits it
    // needs 3 to reach 16. For INT32_MAX pixels the row size exceeds 32 bits, yet the padding must
    // still come out as 3.
    const Case rows[] = {{13, 24, 1}, {13, 8, 3}, {12, 8, 0}, {13, 16, 0}, {1, 24, 1},
                         {4, 24, 0},  {0, 8, 0},  {23, 32, 0}, {INT32_MAX, 24, 3}};
    for (const auto& c : rows) EXPECT_EQ(DIBRowPadding(c.width, c.bpp), c.padding) << c.width << "x" << c.bpp;

    uint8_t buf[4] = {0x00, 0x0F, 0xF0, 0xFF};
    XorBuffer(buf, 0, 0xAA);
    // A negative length must count as nothing to do. Converted to an unsigned size it would run
    // far beyond the four bytes.
    XorBuffer(buf, -1, 0xAA);
    EXPECT_EQ(buf[0], 0x00);
    EXPECT_EQ(buf[3], 0xFF);
    XorBuffer(buf, 3, 0xAA);
    EXPECT_EQ(buf[0], 0xAA);
    EXPECT_EQ(buf[2], 0x5A);
    EXPECT_EQ(buf[3], 0xFF);  // past the length
    // XOR with the same value twice cancels out, so this second pass brings the original bytes
    // back.
    XorBuffer(buf, 3, 0xAA);
    EXPECT_EQ(buf[0], 0x00);
    EXPECT_EQ(buf[2], 0xF0);
}

TEST(Helpers, NoticeLineNamesTheYear) {
    const std::string line = NoticeLine(1999);
    EXPECT_NE(line.find("1999"), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
