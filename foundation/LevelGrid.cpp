/*
 * Converts level sets between memory and two little-endian file layouts. The current format is
 * parsed all or nothing: magic, size and header values are checked before the result is touched,
 * and cells are then copied as raw bytes. The older format is imported leniently instead, each
 * 16-bit code being mapped to a cell kind and a short file padded with walls.
 */
#include "LevelGrid.h"

#include <algorithm>
#include <cstring>

#include "Globals.h"

const std::array<std::string, CellKindCount> CellKindNames = {
    "Block",        "Blank",         "Ball",           "PowerBall",  "Ghost Spawner",
    "Teleporter",   "Horizontal WarpTube", "Vertical WarpTube", "Blue Ghost", "Green Ghost",
    "Khaki Ghost",  "Red Ghost",     "Yellow Ghost",   "Player 1 Start", "Player 2 Start"};

namespace {

// The byte readers do not check bounds themselves; callers test the size first.
uint16_t GetU16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

int32_t GetI32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened to unsigned before the shift, because a top byte of 128 or more would
    // not fit a signed int when shifted by 24.
    const uint32_t v = uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
                       (uint32_t{b[at + 3]} << 24);
    return static_cast<int32_t>(v);
}

void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutI32(std::vector<uint8_t>& b, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(u >> s));
}

}  // namespace

TLevelFileHeader ReadLevelFileHeader(const std::vector<uint8_t>& bytes) {
    TLevelFileHeader h;
    if (bytes.size() < static_cast<size_t>(LevelFileHeaderSize)) {
        // A default header already carries a valid magic and version 1.1, so each field is cleared
        // to keep a short file from looking genuine.
        h.Magic[0] = h.Magic[1] = h.Magic[2] = 0;
        h.VersionMajor = h.VersionMinor = 0;
        h.LastLevel = h.Lives = 0;
        return h;
    }
    std::memcpy(h.Magic, bytes.data(), 3);
    h.VersionMajor = GetU16(bytes, 4);
    h.VersionMinor = GetU16(bytes, 6);
    h.LastLevel = GetI32(bytes, 8);
    h.Lives = GetI32(bytes, 12);
    return h;
}

bool HasLevelFileMagic(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 'Z' && bytes[1] == 'B' && bytes[2] == '2';
}

bool ParseLevelFile(const std::vector<uint8_t>& bytes, TLevelFileContents& out) {
    if (!HasLevelFileMagic(bytes) || bytes.size() < static_cast<size_t>(LevelFileSize)) return false;
    const TLevelFileHeader h = ReadLevelFileHeader(bytes);
    if (h.LastLevel < 0 || h.LastLevel >= LevelCount) return false;
    // One zero version word is enough to ignore the stored lives: version 1.0 with lives -5 is
    // accepted and gets DefaultLives, while version 1.1 with -5 is refused.
    const bool versioned = h.VersionMajor != 0 && h.VersionMinor != 0;
    const int32_t lives = versioned ? h.Lives : DefaultLives;
    if (lives < 0) return false;
    // Writing starts only here, after the last check, so a refused file leaves the caller's
    // contents intact.
    out.LastLevel = h.LastLevel;
    out.Lives = lives;
    auto src = bytes.begin() + LevelFileHeaderSize;
    for (auto& level : out.Set.Levels) {
        std::copy(src, src + LevelCells, level.Cells.begin());
        src += LevelCells;
    }
    return true;
}

// Values are written unchecked: a lastLevel outside 0 to 49 or negative lives gives a file that
// ParseLevelFile refuses.
std::vector<uint8_t> LevelFileBytes(const TLevelSet& set, int32_t lastLevel, int32_t lives) {
    std::vector<uint8_t> b;
    b.reserve(LevelFileSize);
    b.insert(b.end(), {'Z', 'B', '2', 0});
    PutU16(b, 1);
    PutU16(b, 1);
    PutI32(b, lastLevel);
    PutI32(b, lives);
    for (const auto& level : set.Levels) b.insert(b.end(), level.Cells.begin(), level.Cells.end());
    return b;
}

uint8_t ZblCodeToKind(int16_t code) {
    // Codes 0 to 24 are the old format's wall shapes; codes outside 0..32 are read as dots.
    static constexpr std::array<uint8_t, 33> kinds = {
        ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock,
        ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock, ckBlock,
        ckBlock, ckBlock, ckBlock, ckBlank, ckBall, ckPowerBall, ckBlueGhost, ckGreenGhost, ckKhakiGhost,
        ckRedGhost, ckPlayer1Start};
    // The sign is tested before the cast to an index. Code 25 becomes blank, 32 the first player's
    // start, and 33 or -1 a ball.
    return code >= 0 && code < static_cast<int16_t>(kinds.size()) ? kinds[static_cast<size_t>(code)] : uint8_t{ckBall};
}

void ImportZblLevels(const std::vector<uint8_t>& bytes, TLevelSet& set) {
    constexpr size_t skip = 2;
    // The size test keeps the unsigned subtraction from wrapping, and an odd last byte is dropped.
    // A file of 803 bytes holds 400 codes: 391 fill the first level, 9 start the second, and the
    // rest become walls.
    size_t codes = bytes.size() > skip ? (bytes.size() - skip) / 2 : 0;  // the whole codes the file holds
    size_t at = skip;
    for (TLevelGrid& level : set.Levels) {
        const size_t n = std::min<size_t>(codes, LevelCells);
        for (size_t i = 0; i < n; ++i, at += 2)
            level.Cells[i] = ZblCodeToKind(static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8))));
        std::fill(level.Cells.begin() + static_cast<std::ptrdiff_t>(n), level.Cells.end(), ckBlock);
        codes -= n;
    }
}
