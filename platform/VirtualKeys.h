#pragma once
// Qt key events as the Windows-style virtual-key numbers that the key map, its stored
// settings and the key names use. A key without an entry gives vkUnnamed, never 0.
#include <Qt>
#include <cstdint>

class QKeyEvent;

constexpr int32_t vkBack = 8;
constexpr int32_t vkTab = 9;
constexpr int32_t vkClear = 12;
constexpr int32_t vkReturn = 13;
constexpr int32_t vkShift = 16;
constexpr int32_t vkControl = 17;
constexpr int32_t vkMenu = 18;  // Alt
constexpr int32_t vkPause = 19;
constexpr int32_t vkCapital = 20;
constexpr int32_t vkEscape = 27;
constexpr int32_t vkSpace = 32;
constexpr int32_t vkPrior = 33;  // Page Up
constexpr int32_t vkNext = 34;   // Page Down
constexpr int32_t vkEnd = 35;
constexpr int32_t vkHome = 36;
constexpr int32_t vkLeft = 37;
constexpr int32_t vkUp = 38;
constexpr int32_t vkRight = 39;
constexpr int32_t vkDown = 40;
constexpr int32_t vkSnapshot = 44;  // Print Screen
constexpr int32_t vkInsert = 45;
constexpr int32_t vkDelete = 46;
constexpr int32_t vkNumpad0 = 96;
constexpr int32_t vkF1 = 112;
constexpr int32_t vkF4 = 115;
constexpr int32_t vkF24 = 135;
constexpr int32_t vkUnnamed = 255;

// The keypad modifier tells the keypad's digits and operators from the main keyboard's.
int32_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
int32_t VirtualKeyFromQt(const QKeyEvent& event);
