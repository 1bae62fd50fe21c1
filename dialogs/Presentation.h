#pragma once
// What the splash and the About box show of the program: its version and its icon.
#include <QColor>
#include <QImage>
#include <string>

// "Version 1.01".
std::string VersionText();

// A version as major, ".", minor in two digits: 1.00.
std::string FormatVersion(int32_t major, int32_t minor);

// The icon picture, 144 by 72: the Gubman seen from the side, with bared teeth and one eye,
// in the left half; its mask in the right half, black where the icon is and white elsewhere
// (the icon is black there). The 8-bit picture keeps to the colours of the 8-bit palette.
QImage IconPicture(int32_t bitsPerPixel);

// The icon laid on the background colour: the mask combined with AND, then the icon with OR.
// The picture is the one for the screen's depth: 8 bits below 16, else 24.
QImage ComposeIcon(int32_t screenBitsPerPixel, const QColor& background);
