/*
 * Turns a level's text into a title and a grid in one pass over its lines. Until the line "map", a
 * line is a comment, a title or a legend key; after it, each line is a row whose characters are
 * looked up in the legend, so the keys must come first. The first malformed line ends the parse
 * with an exception, and no partial level is returned.
 */
#include "LevelText.h"

#include <array>
#include <optional>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

TLevelText ParseLevelText(const std::string& text, const std::string& sourceName) {
    TLevelText out;
    // Indexed by the character's unsigned byte value. An empty slot means the character has no key
    // yet, which a plain 0 could not say, since 0 is a valid kind.
    std::array<std::optional<uint8_t>, 256> legend{};
    std::vector<std::string> rows;
    bool inMap = false;
    int lineNo = 0;
    auto fail = [&](const std::string& what) -> ELevelTextError {
        return ELevelTextError(sourceName + ":" + std::to_string(lineNo) + ": " + what);
    };

    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        // A CRLF file leaves this '\r' behind, and it would count as a 24th character of a map
        // row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inMap) {
            // Blank lines after the last row are accepted, other text is not.
            if (rows.size() == static_cast<size_t>(LevelRows)) {
                if (!Trim(line).empty()) throw fail("text after the 17 rows of the map");
                continue;
            }
            if (line.size() != static_cast<size_t>(LevelCols))
                throw fail("a map row has " + std::to_string(line.size()) + " characters, not 23");
            const int32_t row = static_cast<int32_t>(rows.size());
            for (int32_t col = 0; col < LevelCols; ++col) {
                const auto ch = static_cast<unsigned char>(line[static_cast<size_t>(col)]);
                if (!legend[ch]) throw fail(std::string("character '") + line[static_cast<size_t>(col)] +
                                            "' is not in the legend");
                out.Grid.Set(col, row, *legend[ch]);
            }
            rows.push_back(line);
            continue;
        }
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t == "map") {
            inMap = true;
        } else if (t.rfind("title ", 0) == 0) {
            out.Title = Trim(t.substr(6));
        } else if (t.rfind("key ", 0) == 0 && t.size() >= 7 && t[5] == ' ') {
            // In "key # Block" the character is t[4] and the name starts at t[6].
            const auto ch = static_cast<unsigned char>(t[4]);
            const std::string name = Trim(t.substr(6));
            std::optional<uint8_t> kind;
            for (int32_t k = 0; k < CellKindCount; ++k)
                if (CellKindNames[static_cast<size_t>(k)] == name) kind = static_cast<uint8_t>(k);
            if (!kind) throw fail("unknown cell kind \"" + name + "\"");
            if (legend[ch]) throw fail(std::string("character '") + t[4] + "' is in the legend twice");
            legend[ch] = kind;
        } else {
            throw fail("expected a comment, title, key or map line");
        }
    }
    if (!inMap) throw ELevelTextError(sourceName + ": no map");
    // Surplus rows were refused in the loop, so this catches a map that ends early.
    if (rows.size() != static_cast<size_t>(LevelRows))
        throw ELevelTextError(sourceName + ": the map has " + std::to_string(rows.size()) + " rows, not 17");
    return out;
}
