/*
 * Checks VirtualKeyFromQt in both its forms, one taking a Qt key code with modifiers and one
 * taking a QKeyEvent. The first test runs a table of expected numbers through the two-argument
 * form. The second builds real events, so the key and the keypad flag must both survive the way
 * through the event.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "TestApp.h"
#include "VirtualKeys.h"

namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int32_t vk;
};

TEST(VirtualKeys, QtKeysMapToVirtualKeyNumbers) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, pad = Qt::KeypadModifier;
    // Several keys appear twice because the modifier can decide the number: Key_Minus gives 109
    // with the keypad flag and 189 without, Key_0 gives 96 or 48, while Key_Home stays 36 either
    // way. Shift and Control leave a letter's number alone, and a shifted symbol falls back to its
    // digit key: Key_Exclam gives 49, which is 48 + 1.
    const KeyCase cases[] = {
        {Qt::Key_Backspace, none, 8},    {Qt::Key_Tab, none, 9},         {Qt::Key_Return, none, 13},
        {Qt::Key_Enter, pad, 13},        {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Control, none, 17},     {Qt::Key_Alt, none, 18},        {Qt::Key_Pause, none, 19},
        {Qt::Key_Escape, none, 27},      {Qt::Key_Space, none, 32},      {Qt::Key_PageUp, none, 33},
        {Qt::Key_PageDown, none, 34},    {Qt::Key_End, none, 35},        {Qt::Key_Home, none, 36},
        {Qt::Key_Left, none, 37},        {Qt::Key_Up, none, 38},         {Qt::Key_Right, none, 39},
        {Qt::Key_Down, none, 40},        {Qt::Key_Insert, none, 45},     {Qt::Key_Delete, none, 46},
        {Qt::Key_Print, none, 44},
        {Qt::Key_0, none, 48},           {Qt::Key_9, none, 57},          {Qt::Key_A, none, 65},
        {Qt::Key_W, Qt::ShiftModifier, 87}, {Qt::Key_Z, Qt::ControlModifier, 90},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},
        // The keypad: digits only with the keypad flag; with Num Lock off, the navigation keys.
        {Qt::Key_0, pad, 96},            {Qt::Key_5, pad, 101},          {Qt::Key_9, pad, 105},
        {Qt::Key_Asterisk, pad, 106},    {Qt::Key_Plus, pad, 107},       {Qt::Key_Minus, pad, 109},
        {Qt::Key_Period, pad, 110},      {Qt::Key_Slash, pad, 111},      {Qt::Key_Home, pad, 36},
        {Qt::Key_Up, pad, 38},           {Qt::Key_Minus, none, 189},     {Qt::Key_Slash, none, 191},
        {Qt::Key_F1, none, 112},         {Qt::Key_F4, none, 115},        {Qt::Key_F12, none, 123},
        {Qt::Key_F24, none, 135},        {Qt::Key_NumLock, none, 144},
        // Keys without an entry are unnamed, never 0.
        {Qt::Key_F25, none, 255},        {Qt::Key_VolumeUp, none, 255},  {Qt::Key_unknown, none, 255},
        {0, none, 255},                  {Qt::Key_Adiaeresis, none, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.modifiers), c.vk) << "Qt key 0x" << std::hex << c.qtKey;
}

TEST(VirtualKeys, AKeyEventGivesItsKeyAndKeypadFlag) {
    TestApp();  // key events need the application's input devices
    // Has the same key and text as the next event, so the flag alone separates 103 (96 + 7) from
    // 55 (48 + 7).
    const QKeyEvent pad(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, "7");
    const QKeyEvent main(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    const QKeyEvent arrow(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(VirtualKeyFromQt(pad), 103);
    EXPECT_EQ(VirtualKeyFromQt(main), 55);
    EXPECT_EQ(VirtualKeyFromQt(arrow), vkLeft);
}

}  // namespace
