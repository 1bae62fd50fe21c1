/*
 * Translates a Qt key code and its modifiers into one virtual-key number by a fixed sequence of
 * tests, with no stored state. The event overload unpacks the event for the other one, which asks
 * KeypadKey first when the keypad modifier is set, then tries the digit, letter and function-key
 * ranges, and last a table of single keys. Shift, Control and Alt as modifiers are not looked at,
 * so they matter only where Qt itself reports another key code.
 */
#include "VirtualKeys.h"

#include <QKeyEvent>

namespace {

// The keypad's keys while Num Lock is on; with it off they arrive as the navigation keys and
// map like those.
int32_t KeypadKey(int qtKey) {
    // Both numberings run in sequence, so an offset is enough: Key_7 gives 96 + 7 = 103.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vkNumpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Comma: return 108;  // separator
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        // No key number is negative, so the caller can tell "no match" from a result.
        default: return -1;
    }
}

}  // namespace

int32_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    // This has to come before the tests below, which accept the same codes: keypad 5 gives 101
    // here but would give 53 there, and keypad plus 107 rather than 187.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const int32_t vk = KeypadKey(qtKey);
        // Keypad keys without a number of their own, such as Enter, go on to the general mapping.
        if (vk >= 0) return vk;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vkF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return vkBack;
        // Qt reports Shift+Tab as Key_Backtab, so both codes have to lead to the one key.
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return vkTab;
        case Qt::Key_Clear: return vkClear;
        case Qt::Key_Return:
        case Qt::Key_Enter: return vkReturn;
        case Qt::Key_Shift: return vkShift;
        case Qt::Key_Control: return vkControl;
        case Qt::Key_Alt:
        case Qt::Key_AltGr: return vkMenu;
        case Qt::Key_Pause: return vkPause;
        case Qt::Key_CapsLock: return vkCapital;
        case Qt::Key_Escape: return vkEscape;
        case Qt::Key_Space: return vkSpace;
        case Qt::Key_PageUp: return vkPrior;
        case Qt::Key_PageDown: return vkNext;
        case Qt::Key_End: return vkEnd;
        case Qt::Key_Home: return vkHome;
        case Qt::Key_Left: return vkLeft;
        case Qt::Key_Up: return vkUp;
        case Qt::Key_Right: return vkRight;
        case Qt::Key_Down: return vkDown;
        case Qt::Key_Select: return 41;
        case Qt::Key_Printer: return 42;
        case Qt::Key_Execute: return 43;
        case Qt::Key_Print:
        case Qt::Key_SysReq: return vkSnapshot;
        case Qt::Key_Insert: return vkInsert;
        case Qt::Key_Delete: return vkDelete;
        case Qt::Key_Help: return 47;
        case Qt::Key_Super_L:
        case Qt::Key_Meta: return 91;
        case Qt::Key_Super_R: return 92;
        case Qt::Key_Menu: return 93;
        case Qt::Key_Sleep: return 95;
        case Qt::Key_NumLock: return 144;
        case Qt::Key_ScrollLock: return 145;
        // Shifted digits of the main keyboard (US layout) are the digit keys.
        case Qt::Key_ParenRight: return 48;
        // Qt reports the symbol typed, so Shift+1 arrives as Key_Exclam; 49 is also what Key_1
        // gives.
        case Qt::Key_Exclam: return 49;
        case Qt::Key_At: return 50;
        case Qt::Key_NumberSign: return 51;
        case Qt::Key_Dollar: return 52;
        case Qt::Key_Percent: return 53;
        case Qt::Key_AsciiCircum: return 54;
        case Qt::Key_Ampersand: return 55;
        case Qt::Key_Asterisk: return 56;
        case Qt::Key_ParenLeft: return 57;
        // Punctuation keys, with their shifted symbols.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return 222;
        default: return vkUnnamed;
    }
}

int32_t VirtualKeyFromQt(const QKeyEvent& event) { return VirtualKeyFromQt(event.key(), event.modifiers()); }
