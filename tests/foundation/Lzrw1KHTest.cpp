/*
 * Feeds hand-made byte blocks to the decompressor and then whole streams of such blocks to
 * TStreamCompressor. The valid blocks go through Decode, which passes a buffer of the maximum
 * output size and trims it to the length returned. A stream is a four-byte total followed by
 * blocks, each behind its own two-byte length. The stream tests check the joined output, the
 * progress reports and the inputs that must be refused. Both levels raise ECorruptBlock, so damage
 * inside a block surfaces from the stream call as the same error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lzrw1KH.h"
#include "PackageFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes into a buffer of exactly 32767 bytes, so a write past it is caught by the sanitizer.
Bytes Decode(const Bytes& block) {
    Bytes out(Lzrw1KHMaxOutput);
    const uint16_t n = Lzrw1KHDecompress(block.data(), out.data(), static_cast<uint16_t>(block.size()));
    // The return value is the number of bytes written. The unused rest of the buffer is dropped,
    // so comparing the result also checks its length.
    out.resize(n);
    return out;
}

Bytes Repeat(uint8_t b, size_t n) { return Bytes(n, b); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

// An overlapping copy has to go forward byte by byte, since it reads bytes it has just written:
// after x y, a copy of 5 from 2 back gives x y x y x, seven letters in all. The largest case meets
// the output limit exactly: seven runs of 4111 are 28777, and a last one of 3990 makes 32767.
TEST(Lzrw1KHDecompress, HandMadeBlocks) {
    struct Case {
        const char* name;
        Bytes block;
        Bytes expected;
    };
    // Sixteen items share one control word, read from its top bit: a set bit marks a copy or run,
    // a clear bit a literal. Copy 00 1F reads as offset 1 and length F + 3 = 18, which with the
    // literal before it makes 19 bytes. Offset 0 marks a run instead. Its length is a twelve-bit
    // number plus 16, so 000 gives 16 and FFF gives 4095 + 16 = 4111.
    const std::vector<Case> cases = {
        {"stored block gives L - 1 bytes", {0x80, 'a', 'b', 'c'}, Text("abc")},
        {"stored block of one byte gives none", {0x80}, {}},
        {"compressed block with no items", {0x00, 0x00, 0x00}, {}},
        {"literal then copy offset 1 length 18", {0x00, 0x40, 0x00, 0x41, 0x00, 0x1F}, Repeat(0x41, 19)},
        {"run 00 00 00 07 is sixteen bytes", {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x07}, Repeat(0x07, 16)},
        {"run 00 0F FF 07 is 4111 bytes", {0x00, 0x80, 0x00, 0x00, 0x0F, 0xFF, 0x07}, Repeat(0x07, 4111)},
        {"copy of three from 16 back after 16 literals and a second control word",
         Concat({{0x00, 0x00, 0x00}, Text("abcdefghijklmnop"), {0x80, 0x00, 0x01, 0x00}}),
         Text("abcdefghijklmnopabc")},
        {"two control words of sixteen literals each",
         Concat({{0x00, 0x00, 0x00}, Text("abcdefghijklmnop"), {0x00, 0x00}, Text("ABCDEFGHIJKLMNOP")}),
         Text("abcdefghijklmnopABCDEFGHIJKLMNOP")},
        {"a literal control word with fewer than sixteen items left",
         Concat({{0x00, 0x00, 0x00}, Text("abcdefghijklmnop"), {0x00, 0x00}, Text("XYZ")}), Text("abcdefghijklmnopXYZ")},
        {"overlapping copy of length 5 from 2 back", {0x00, 0x20, 0x00, 'x', 'y', 0x00, 0x22}, Text("xyxyxyx")},
        {"overlapping copy of 18 from 8 back",
         Concat({{0x00, 0x00, 0x80}, Text("abcdefgh"), {0x00, 0x8F}}), Text("abcdefghabcdefghabcdefghab")},
        {"any flag other than 80 hex is compressed", {0x7F, 0x00, 0x00, 'q'}, Text("q")},
        {"output of exactly 32767 bytes",
         Concat({{0x00, 0xFF, 0x00},
                 {0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1},
                 {0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0x86, 1}}),
         Repeat(1, 32767)},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.block), c.expected) << c.name;
}

TEST(Lzrw1KHDecompress, CorruptBlocksRaise) {
    // Eight runs of 4111 bytes are 32888, which is 121 more than the output may hold.
    const Bytes eightRuns = Concat({{0x00, 0xFF, 0x00},
                                    {0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1},
                                    {0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1}});
    // These eight runs end exactly at 32767 bytes, so the block is valid up to its ninth item, the
    // literal z, which would be byte 32768.
    const Bytes fullThenLiteral = Concat({{0x00, 0xFF, 0x00},
                                          {0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1},
                                          {0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0x86, 1},
                                          {'z'}});
    struct Case {
        const char* name;
        Bytes block;
    };
    // Several cases miss a limit by one: 1 + 32768 bytes is one over the longest block, and the
    // copy from 2 back comes when just one byte has been written.
    const std::vector<Case> cases = {
        {"empty block", {}},
        {"longer than 32768 bytes", Concat({{0x80}, Repeat(0, 32768)})},
        {"compressed block without room for its control word", {0x00, 0x00}},
        {"second control word cut off", Concat({{0x00, 0x00, 0x00}, Text("abcdefghijklmnop"), {0x00}})},
        {"copy item past the end", {0x00, 0x80, 0x00, 0x00}},
        {"run item past the end", {0x00, 0x80, 0x00, 0x00, 0x00, 0x07}},
        {"copy from before the start", {0x00, 0x80, 0x00, 0x00, 0x10}},
        {"copy reaching one byte too far back", {0x00, 0x40, 0x00, 'a', 0x00, 0x20}},
        {"runs past 32767 bytes", eightRuns},
        {"a literal after 32767 bytes", fullThenLiteral},
    };
    for (const Case& c : cases) {
        // The buffer has full size here as well, so it is the decoder's own checks that must stop
        // these blocks. The longest, 32769 bytes, still fits in a uint16_t, so the cast below
        // passes the true size.
        Bytes out(Lzrw1KHMaxOutput);
        EXPECT_THROW(Lzrw1KHDecompress(c.block.data(), out.data(), static_cast<uint16_t>(c.block.size())), ECorruptBlock)
            << c.name;
    }
}

TEST(StreamCompressor, DecodesBlocksAndReportsProgress) {
    TStreamCompressor c;
    std::vector<int32_t> progress;
    // Called once with 0 before the first block, then after each block with the share of the total
    // written so far: 1, 6 and 8 of 8 bytes.
    c.OnProgress = [&](int32_t percent, TStreamCompressor& sender) {
        EXPECT_EQ(&sender, &c);
        progress.push_back(percent);
    };

    // The blocks give 1, 5 and 2 bytes; the middle one is a literal b and a copy of length 4 from
    // 1 back.
    TMemoryStream source(BlockStream(8, {StoredBlock("a"), {0x00, 0x40, 0x00, 'b', 0x00, 0x11}, StoredBlock("gh")}));
    source.Seek(5);  // read from the start whatever the position
    TMemoryStream dest(Text("old contents"));
    c.Decompress(&source, &dest);
    EXPECT_EQ(dest.Data(), Text("abbbbbgh"));
    EXPECT_EQ(dest.Position(), 0);
    // 1 of 8 is 12.5 %, rounded to the even 12.
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 12, 75, 100}));

    // With a total of 0 only the opening report is made, and the old contents of dest still go.
    progress.clear();
    TMemoryStream empty(BlockStream(0, {}));
    c.Decompress(&empty, &dest);
    EXPECT_EQ(dest.Size(), 0);
    EXPECT_EQ(progress, std::vector<int32_t>{0});

    // The last block may overshoot the total; the caller takes what it needs.
    TMemoryStream overshoot(BlockStream(2, {StoredBlock("abcd")}));
    c.Decompress(&overshoot, &dest);
    EXPECT_EQ(dest.Data(), Text("abcd"));

    // Without a source or a destination the call does nothing, and dest keeps its four bytes.
    c.Decompress(nullptr, &dest);
    c.Decompress(&overshoot, nullptr);
    EXPECT_EQ(dest.Data(), Text("abcd"));
}

TEST(StreamCompressor, DamagedStreamsRaise) {
    Bytes cutBlock = BlockStream(5, {StoredBlock("abcde")});
    // The block's length still counts the two bytes cut off here, so the stream ends before the
    // block does.
    cutBlock.resize(cutBlock.size() - 2);
    Bytes longBlock = BlockStream(5, {});
    // The length is appended by hand, low byte first, so 41 80 is 0x8041. That many bytes really
    // follow, so the refusal is due to the length itself and not to a stream that ends early.
    longBlock.push_back(0x41);  // length 32833
    longBlock.push_back(0x80);
    longBlock.resize(longBlock.size() + 32833, 0x80);
    struct Case {
        const char* name;
        Bytes stream;
    };
    const std::vector<Case> cases = {
        {"shorter than the total's four bytes", {0x01, 0x00}},
        {"negative total", BlockStream(-1, {StoredBlock("a")})},
        {"ends before the total is reached", BlockStream(10, {StoredBlock("abc")})},
        {"block of length 0", BlockStream(3, {{}})},
        {"block length above 32768", longBlock},
        {"block cut off by the end of the stream", cutBlock},
        {"corrupt block inside", BlockStream(3, {{0x00, 0x80, 0x00, 0x00, 0x10}})},
    };
    for (const Case& c : cases) {
        // A new compressor for each case, so that no state can pass from one failed call to the
        // next.
        TStreamCompressor sc;
        TMemoryStream source(c.stream);
        TMemoryStream dest;
        EXPECT_THROW(sc.Decompress(&source, &dest), ECorruptBlock) << c.name;
    }
}

TEST(StreamCompressor, InitReservesTheWorkTable) {
    EXPECT_NO_THROW(InitLzrw1KH());
    // Setting up a second time must not throw either.
    EXPECT_NO_THROW(InitLzrw1KH());
}
