#pragma once
// The table of the twenty best scores, highest first, kept in the settings object and stored
// scrambled as one binary value of the settings store.
#include <array>
#include <cstdint>
#include <string>

// One entry, 16 bytes in memory order and in the stored value.
struct THighScoreEntry {
    static constexpr int32_t Size = 16;

    uint8_t Key = 0;                    // 0: the scrambling key of a stored entry
    std::array<uint8_t, 4> Initials{};  // 1: length byte 0..3, then the characters
    std::array<uint8_t, 3> Pad5{};      // 5
    int32_t Score = 0;                  // 8
    uint8_t Level = 0;                  // 12: 1-based level reached; 0 in an empty entry
    std::array<uint8_t, 3> Pad13{};     // 13

    // The initials as text; a length byte above 3 counts as 3.
    std::string GetInitials() const;
    // At most the first three characters.
    void SetInitials(const std::string& text);

    void ReadFrom(const uint8_t* bytes);
    void WriteTo(uint8_t* bytes) const;

    bool operator==(const THighScoreEntry&) const = default;
};

// "---", score 0, level 0.
THighScoreEntry DefaultHighScoreEntry();

// A character the initials box takes: printable Latin-1 other than the small letters a to z
// (the box turns those into capitals).
bool IsInitialsCharacter(uint8_t c);
// An entry a game can have made: a score within the game's cap, a level of 1 to 50 and up to
// three initials of the box's characters.
bool IsPlausibleEntry(const THighScoreEntry& entry);

class THighScoresWrapper {
public:
    static constexpr int32_t Count = 20;
    static constexpr int32_t StoredSize = Count * THighScoreEntry::Size;  // 320
    using TStoredBytes = std::array<uint8_t, StoredSize>;

    // Index 0 the best; a score never increases from one index to the next.
    std::array<THighScoreEntry, Count> Entries;

    THighScoresWrapper() { Reset(); }

    // Every entry to the default entry.
    void Reset();
    // The first index whose score the given one reaches (so a new score ranks above equal
    // ones); Count when there is none.
    int32_t RankOf(int32_t score) const;
    // A score of 1 or more that ranks inside the table.
    bool Qualifies(int32_t score) const;
    // Places a copy at its rank, moving the lower entries down (the last drops out).
    void Insert(const THighScoreEntry& entry);
    // Copies entry index 0..19; any other index leaves the out entry as it was.
    void GetEntry(int32_t index, THighScoreEntry& entry) const;
    // Reset, then the stored entries (unscrambled) inserted one by one in stored order; an entry
    // that is not plausible goes in as the default entry.
    void LoadFrom(const TStoredBytes& bytes);
};

// Each entry of the stored value XORs its initials (bytes 1..4) and score (bytes 8..11) with
// its own key byte 0; applying it twice restores the bytes.
void ScrambleHighScores(THighScoresWrapper::TStoredBytes& bytes);
