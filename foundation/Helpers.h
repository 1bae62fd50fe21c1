#pragma once
// Small routines on strings, numbers, colours and bytes. Strings are Latin-1 byte strings.
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// A colour stored blue, green, red: the argument of every drawing operation and the pixel of
// a 24-bit surface.
struct TRGBTriple {
    uint8_t rgbtBlue = 0;
    uint8_t rgbtGreen = 0;
    uint8_t rgbtRed = 0;
    bool operator==(const TRGBTriple&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(TRGBTriple) == 3);

std::string IntToStr(int64_t n);
std::string IntToStrPad(int32_t n, int32_t width, char padChar);
std::string IntToStrThousands(int32_t n);
std::string TruncateWithEllipsis(const std::string& s, int32_t maxLen);
uint8_t FirstChar(const std::string& s);
uint8_t PopFirstChar(std::string& s);
// Upper-cases the letters a to z only.
std::string UpperAZ(std::string s);
bool SameTextAZ(const std::string& a, const std::string& b);
bool StringsContainText(const std::string& text, const std::vector<std::string>& list);
std::string NoticeLine(int32_t year);
// The year every notice of the program shows (splash, About, the end scroller).
constexpr int32_t NoticeYear = 1997;

TRGBTriple MakeRGBTriple(uint8_t r, uint8_t g, uint8_t b);
TRGBTriple ColorToRGBTriple(uint32_t c);
int32_t DIBRowPadding(int32_t width, int32_t bitsPerPixel);
void XorBuffer(void* buffer, int32_t length, uint8_t key);
