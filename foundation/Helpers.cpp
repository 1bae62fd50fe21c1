/*
 * Stateless helpers that format numbers, compare and cut byte strings, pack colours and compute
 * bitmap row padding. Text comparison goes through one ASCII-only upper-casing routine, so
 * accented Latin-1 letters match only themselves. Empty strings, null buffers and lengths of zero
 * or less give a plain result instead of an error.
 */
#include "Helpers.h"

#include <cstdlib>

std::string IntToStr(int64_t n) { return std::to_string(n); }

std::string IntToStrPad(int32_t n, int32_t width, char padChar) {
    if (width <= 0) return std::string();
    std::string s = IntToStr(n);
    // The sign counts towards the width and the padding goes before it: -5 at width 4 with "0"
    // gives "00-5".
    if (static_cast<int32_t>(s.size()) < width) s.insert(0, width - s.size(), padChar);
    return s;
}

std::string IntToStrThousands(int32_t n) {
    // The magnitude is taken wide, so the most negative value does not overflow.
    const int64_t wide = n;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 has seven, so
        // commas precede indexes 1 and 4, giving 1,234,567.
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return wide < 0 ? "-" + out : out;
}

std::string TruncateWithEllipsis(const std::string& s, int32_t maxLen) {
    if (static_cast<int64_t>(s.size()) <= maxLen) return s;
    if (maxLen < 3) return "...";
    return s.substr(0, static_cast<size_t>(maxLen - 3)) + "...";
}

uint8_t FirstChar(const std::string& s) { return s.empty() ? 0 : static_cast<uint8_t>(s[0]); }

uint8_t PopFirstChar(std::string& s) {
    if (s.empty()) return 0;
    const uint8_t c = static_cast<uint8_t>(s[0]);
    s.erase(0, 1);
    return c;
}

std::string UpperAZ(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool SameTextAZ(const std::string& a, const std::string& b) { return UpperAZ(a) == UpperAZ(b); }

bool StringsContainText(const std::string& text, const std::vector<std::string>& list) {
    // An empty text is never found, even when the list holds an empty item.
    if (text.empty()) return false;
    const std::string up = UpperAZ(text);
    for (const auto& item : list)
        if (UpperAZ(item) == up) return true;
    return false;
}

std::string NoticeLine(int32_t year) {
    return "Copyright (C) " + IntToStr(year) + " The Zorbin 2 Team";
}

TRGBTriple MakeRGBTriple(uint8_t r, uint8_t g, uint8_t b) { return TRGBTriple{b, g, r}; }

// The lowest byte becomes blue, so 0x112233 has red 0x11, green 0x22 and blue 0x33.
TRGBTriple ColorToRGBTriple(uint32_t c) {
    return TRGBTriple{static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                      static_cast<uint8_t>((c >> 16) & 0xFF)};
}

int32_t DIBRowPadding(int32_t width, int32_t bitsPerPixel) {
    if (bitsPerPixel != 8 && bitsPerPixel != 24) return 0;
    const int64_t bytes = int64_t{width} * bitsPerPixel / 8;
    // Bitmap rows end on a 4-byte boundary: 5 pixels at 24 bits take 15 bytes, leaving 3 over, so
    // 1 is added. The second modulo keeps the remainder from 0 to 3 for a negative width too.
    const int64_t rem = ((bytes % 4) + 4) % 4;
    return rem == 0 ? 0 : static_cast<int32_t>(4 - rem);
}

// Applying the same key a second time restores the buffer.
void XorBuffer(void* buffer, int32_t length, uint8_t key) {
    if (length <= 0 || !buffer) return;
    auto* p = static_cast<uint8_t*>(buffer);
    for (int32_t i = 0; i < length; ++i) p[i] ^= key;
}
