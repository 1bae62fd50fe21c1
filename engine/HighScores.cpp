/*
 * Keeps the high-score table in descending order, stores it in the registry and enters players at
 * the end of a game. Loading reads the bytes, undoes the scrambling, then checks each entry and
 * inserts it by score; saving writes the entries to a buffer, gives each a random key and
 * scrambles it. Insert relies on the order it maintains itself, so entries should go in through
 * it. HighScoreEntry joins these steps: it finds who qualifies, asks for initials, inserts and
 * saves.
 */
#include "HighScores.h"

#include <algorithm>

#include "Helpers.h"
#include "Host.h"
#include "Random.h"
#include "Server.h"
#include "SettingsStore.h"

namespace {

const std::string SettingsKey = "Software\\Zorbin 2";
const std::string HighScoresValue = "JoyConfig";

// Lowest byte first, whatever the machine's own order: 90 D0 03 00 reads as 250000. Each byte is
// widened to unsigned before its shift, so the top one cannot overflow a signed int.
int32_t ReadInt32At(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

void WriteInt32At(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(u >> (8 * b));
}

}  // namespace

// --- THighScoreEntry -----------------------------------------------------------------------

std::string THighScoreEntry::GetInitials() const {
    // The length byte may come straight from storage, so it is cut to the three characters there
    // is room for.
    const size_t n = std::min<size_t>(Initials[0], 3);
    return std::string(reinterpret_cast<const char*>(Initials.data() + 1), n);
}

// The first byte holds the length. Longer text is cut to three characters, and shorter text leaves
// zeros behind it.
void THighScoreEntry::SetInitials(const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 3);
    Initials.fill(0);
    Initials[0] = static_cast<uint8_t>(n);
    std::copy_n(text.begin(), n, Initials.begin() + 1);
}

// The layout is 16 bytes: key, four of initials, three of padding, score, level, three of padding.
// The padding is kept so that WriteTo gives back the same bytes.
void THighScoreEntry::ReadFrom(const uint8_t* p) {
    Key = p[0];
    std::copy_n(p + 1, 4, Initials.begin());
    std::copy_n(p + 5, 3, Pad5.begin());
    Score = ReadInt32At(p + 8);
    Level = p[12];
    std::copy_n(p + 13, 3, Pad13.begin());
}

void THighScoreEntry::WriteTo(uint8_t* p) const {
    p[0] = Key;
    std::copy_n(Initials.begin(), 4, p + 1);
    std::copy_n(Pad5.begin(), 3, p + 5);
    WriteInt32At(p + 8, Score);
    p[12] = Level;
    std::copy_n(Pad13.begin(), 3, p + 13);
}

THighScoreEntry DefaultHighScoreEntry() {
    THighScoreEntry e;
    e.SetInitials("---");
    return e;
}

bool IsInitialsCharacter(uint8_t c) {
    if (c >= 'a' && c <= 'z') return false;
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c != 0xAD);  // 0xAD, the soft hyphen, prints nothing
}

bool IsPlausibleEntry(const THighScoreEntry& entry) {
    if (entry.Score < 0 || entry.Score > TPlayer::MaxScore) return false;
    if (entry.Level < 1 || entry.Level > LevelCount) return false;
    // Tested before the loop, which would otherwise run past the four bytes of Initials.
    if (entry.Initials[0] > 3) return false;
    for (size_t i = 1; i <= entry.Initials[0]; ++i)
        if (!IsInitialsCharacter(entry.Initials[i])) return false;
    return true;
}

// --- THighScoresWrapper ----------------------------------------------------------------------

void THighScoresWrapper::Reset() { Entries.fill(DefaultHighScoreEntry()); }

// Relies on descending order. An equal score ranks above the one already there: 500 against 900,
// 500, 300 gives 1. Count means no place.
int32_t THighScoresWrapper::RankOf(int32_t score) const {
    for (int32_t i = 0; i < Count; ++i)
        if (score >= Entries[static_cast<size_t>(i)].Score) return i;
    return Count;
}

// A score of 0 or less is refused whatever rank it would get.
bool THighScoresWrapper::Qualifies(int32_t score) const { return score >= 1 && RankOf(score) < Count; }

void THighScoresWrapper::Insert(const THighScoreEntry& entry) {
    const int32_t r = RankOf(entry.Score);
    if (r >= Count) return;
    // Moves from the back because the ranges overlap; the last entry drops out.
    std::move_backward(Entries.begin() + r, Entries.end() - 1, Entries.end());
    Entries[static_cast<size_t>(r)] = entry;
}

void THighScoresWrapper::GetEntry(int32_t index, THighScoreEntry& entry) const {
    if (index >= 0 && index < Count) entry = Entries[static_cast<size_t>(index)];
}

// Inserting one by one sorts the table whatever order the bytes had. An implausible entry becomes
// a default one, and the others are kept.
void THighScoresWrapper::LoadFrom(const TStoredBytes& bytes) {
    Reset();
    for (int32_t i = 0; i < Count; ++i) {
        THighScoreEntry e;
        e.ReadFrom(bytes.data() + i * THighScoreEntry::Size);
        Insert(IsPlausibleEntry(e) ? e : DefaultHighScoreEntry());
    }
}

// Covers the initials and the score; key, level and padding stay readable. Reading and writing
// both use it, as a second XOR with the same key restores the bytes.
void ScrambleHighScores(THighScoresWrapper::TStoredBytes& bytes) {
    for (int32_t i = 0; i < THighScoresWrapper::Count; ++i) {
        uint8_t* p = bytes.data() + i * THighScoreEntry::Size;
        XorBuffer(p + 1, 4, p[0]);
        XorBuffer(p + 8, 4, p[0]);
    }
}

// --- the engine's side ---------------------------------------------------------------------

void TServer::ReadHighScores(const TRegistry& reg) {
    THighScoresWrapper& table = *Settings->HighScores;
    // The buffer starts as scrambled default entries (key 0): a value shorter than the table
    // leaves its missing entries empty, and a partly stored entry is dropped whole.
    THighScoresWrapper::TStoredBytes bytes{};
    for (int32_t i = 0; i < THighScoresWrapper::Count; ++i)
        DefaultHighScoreEntry().WriteTo(bytes.data() + i * THighScoreEntry::Size);
    const int32_t size = reg.ReadBinaryData(HighScoresValue, bytes.data(), THighScoresWrapper::StoredSize);
    if (size <= 0) {
        table.Reset();
        return;
    }
    // The division rounds down: 40 stored bytes hold two whole entries, so the third, half read,
    // is overwritten too. This must come before the unscrambling.
    for (int32_t i = size / THighScoreEntry::Size; i < THighScoresWrapper::Count; ++i)
        DefaultHighScoreEntry().WriteTo(bytes.data() + i * THighScoreEntry::Size);
    ScrambleHighScores(bytes);
    table.LoadFrom(bytes);
}

void TServer::WriteHighScores(TRegistry* reg) {
    if (!reg) return;
    THighScoresWrapper::TStoredBytes bytes{};
    for (int32_t i = 0; i < THighScoresWrapper::Count; ++i) {
        uint8_t* p = bytes.data() + i * THighScoreEntry::Size;
        Settings->HighScores->Entries[static_cast<size_t>(i)].WriteTo(p);
        // Set after WriteTo, which writes the entry's own key here, and before the scrambling,
        // which uses it. The table in memory keeps its old keys.
        p[0] = static_cast<uint8_t>(Random(256));
    }
    ScrambleHighScores(bytes);
    reg->WriteBinaryData(HighScoresValue, bytes.data(), THighScoresWrapper::StoredSize);
}

void TServer::SaveHighScores() {
    TRegistry reg;
    // The key is made at start-up; one that has gone since is a failure to report, not a
    // value to write somewhere else.
    if (OpenSettingsKey(reg)) WriteHighScores(&reg);
}

void TServer::HighScoreEntry() {
    const THighScoresWrapper& table = *Settings->HighScores;
    std::array<bool, 2> qualified{false, false};
    bool any = false;
    for (int32_t p = 0; p < Settings->PlayerCount && p < 2; ++p) {
        const TPlayer* player = Settings->PlayerSlots->GetPlayer(p);
        // Both players are measured against the table before either is inserted. If the first then
        // pushes the second off the end, Insert drops the second without harm.
        if (player && table.Qualifies(player->Score)) qualified[static_cast<size_t>(p)] = any = true;
    }
    if (!any) return;
    std::array<std::string, 2> initials;
    // When the dialog returns false, nothing is inserted or saved.
    if (!Host.RunInitialsDialog(qualified, initials)) return;
    const bool turns = Settings->Setup.TypeChosen == gtTwo;
    for (int32_t p = 0; p < 2; ++p) {
        if (!qualified[static_cast<size_t>(p)]) continue;
        const TPlayer* player = Settings->PlayerSlots->GetPlayer(p);
        if (!player) continue;
        THighScoreEntry entry = DefaultHighScoreEntry();
        entry.SetInitials(initials[static_cast<size_t>(p)]);
        entry.Score = player->Score;
        // Levels count from 0 inside and from 1 in the table. Only a game of turns has a level for
        // each player; otherwise slot 0 serves both. The sum is wide so that adding 1 cannot
        // overflow, then it is held to a byte.
        const int64_t level = int64_t{Settings->GetLevel(turns ? p : 0)} + 1;
        entry.Level = static_cast<uint8_t>(std::clamp<int64_t>(level, 0, 255));
        Settings->HighScores->Insert(entry);
    }
    SaveHighScores();
}
