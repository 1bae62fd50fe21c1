#pragma once
// Outlines of text from a TrueType font, as painter paths, for the banners, the title and the
// preview's labels (the tool runs without a windowing system, so Qt's font machinery is not used).
#include <memory>
#include <string>

#include <QImage>
#include <QPainterPath>

#include "Art.h"

class TOutlineFont {
public:
    explicit TOutlineFont(const std::string& fileName);  // throws when the font cannot be read
    ~TOutlineFont();
    TOutlineFont(const TOutlineFont&) = delete;
    TOutlineFont& operator=(const TOutlineFont&) = delete;

    // The outline of a line of text whose baseline starts at (x, y), em size `pixels`.
    QPainterPath Text(const std::string& text, double pixels, double x, double y, double tracking = 0) const;
    // The advance width of the text.
    double Width(const std::string& text, double pixels, double tracking = 0) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

// Between painted pictures and Qt images. A pixel whose alpha reaches `threshold` becomes
// visible in its own colour (un-premultiplied); the others transparent.
TArtImage FromQImage(const QImage& image, int threshold = 128);
QImage ToQImage(const TArtImage& img);  // transparent pixels get alpha 0
