#pragma once
// The table of every picture of the game, drawn by index, with the palette of the 8-bit images
// and the transparent key colour; and the loading of the pictures (and then the fonts) from the
// sprite sheets of the data package.
//
// A sheet is an uncompressed bitmap file: the 14-byte file header, the 40-byte info header, at
// 8 bits biClrUsed palette entries of 4 bytes, then the pictures back to back, the highest index
// first, each one bottom row first without row padding.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DIBSection.h"
#include "Errors.h"
#include "Package.h"
#include "Streams.h"

struct TSpriteImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;  // the colour depth at loading time: 8 or 24
    uint8_t Flag = 0;
    // Width x Height x BitsPerPixel / 8 bytes, rows bottom-up, no row padding; empty until loaded.
    std::vector<uint8_t> Pixels;
};

// The play area, which the window shows and the title screen fills: the maze's 23 by 17 cells of
// 24 pixels.
constexpr int32_t PlayAreaWidth = 552;
constexpr int32_t PlayAreaHeight = 408;

constexpr int32_t SpriteImageCount = 365;

// The pictures drawn by their own index, and the two work surfaces after the painted ones.
constexpr int32_t imgScoreIcon0 = 352;  // the first of the eight score-bar icons
constexpr int32_t imgPause = 360;       // the pause banner
constexpr int32_t imgSig = 361;         // the signature
constexpr int32_t imgTitle = 362;       // the title screen
constexpr int32_t imgBackground = 363;  // the picture sprites erase themselves from
constexpr int32_t imgMaze = 364;        // the level's maze as drawn
using TSpriteImageTable = std::array<TSpriteImage, SpriteImageCount>;

extern TSpriteImageTable SpriteImages;

// Counts the edits of the pictures' pixels (drawing into them, loading, remapping, freeing) and
// of the key colour, so that a drawing remembered from a frame knows its pictures are the same.
extern uint64_t SpriteImageEdits;

// The colours of the 8-bit images and of every surface at 8 bits: one table for the program's
// life whose contents a load replaces, so a surface that keeps its address never points at freed
// memory. Empty (get() null) at 24 bits. Used like a pointer to the table.
class TSpritePalette {
public:
    TPalette* get() { return FLoaded ? &FTable : nullptr; }
    const TPalette* get() const { return FLoaded ? &FTable : nullptr; }
    explicit operator bool() const { return FLoaded; }
    TPalette& operator*() { return FTable; }
    const TPalette& operator*() const { return FTable; }
    TPalette* operator->() { return &FTable; }
    const TPalette* operator->() const { return &FTable; }
    // Empties it: all entries black, get() null.
    void reset() {
        FTable = TPalette{};
        FLoaded = false;
    }
    // Makes it present with all entries black and gives the table to fill.
    TPalette& Create() {
        FTable = TPalette{};
        FLoaded = true;
        return FTable;
    }

private:
    TPalette FTable{};
    bool FLoaded = false;
};
extern TSpritePalette SpritePalette;

// The pixel value keyed drawing leaves out: 1 byte at 8 bits, 3 at 24; empty until captured.
extern std::vector<uint8_t> KeyColor;

// A sheet that cannot be used: "Error in " + its entry name + ". " + what is wrong.
class EUnableToLoadSprites : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// The progress bar the loading advances (the splash window's), seen through what the loading needs.
class TLoadProgressBar {
public:
    virtual ~TLoadProgressBar() = default;
    virtual void SetRange(int32_t min, int32_t max) = 0;
    virtual void SetPosition(int32_t position) = 0;
    virtual int32_t Position() const = 0;
};

// Lets the application handle its pending messages (so the splash repaints during loading).
using TMessagePump = std::function<void()>;

constexpr int32_t LoadProgressMax = 72;

// The sheets by depth, and the pictures each holds (read from Last down to First).
struct TSpriteSheet {
    const char* Name24;
    const char* Name8;
    int32_t First, Last;
    int32_t Width, Height;
};
extern const std::array<TSpriteSheet, 5> SpriteSheets;

// One loading of every picture at ColorDepth and then of the three fonts, as its nested steps.
// Run raises on any failure; LoadSprites turns that into the message and the end of the program.
class TSpriteLoader {
public:
    // Fills the stream with the bytes of the named sheet; empty when there is no such sheet.
    using TSheetSource = std::function<void(const std::string& name, TMemoryStream& stream)>;

    // Without a source the sheets are the data package's entries.
    TSpriteLoader(TLoadProgressBar* progressBar, TMessagePump pump, TSheetSource source = {});

    void Run();
    // One sheet's pictures at ColorDepth (at 8 bits the sprite sheet also gives the palette).
    void LoadSheet(const TSpriteSheet& sheet);

    // Reads the sheet entry into the stream and checks its headers (EUnableToLoadSprites when
    // compressed, missing or too short); the stream is left at the end of the headers.
    void OpenSpriteSheet(const std::string& name);
    // Replaces the pixel block of image Index by Size zero bytes.
    void AllocateImage(size_t size, int32_t index);
    // AllocateImage for the current index, then fills it from the sheet (EUnableToLoadSprites
    // when the sheet ends first).
    void ReadImage(size_t size);
    // One step of the bar, when there is one; in every case the pending messages are handled.
    void StepLoadProgress();

private:
    void ReadSheet(const TSpriteSheet& sheet, size_t bytesPerPixel);
    [[noreturn]] void SheetError(const std::string& problem) const;

    TLoadProgressBar* FProgressBar;
    TMessagePump FPump;
    TSheetSource FSource;
    TPackageBase FPackage;
    TMemoryStream FStream;
    std::string FSheetName;
    uint32_t FClrUsed = 0;
    int32_t FIndex = 0;
};

// Loads all pictures and the fonts; returns only on success. On failure it shows the message in
// an error box with the application's title and ends the program.
void LoadSprites(TLoadProgressBar* progressBar, const TMessagePump& pump = {});

// Turns every loaded image into the surface's palette indices and rearranges Palette to match,
// so that a colour found in it is a pixel value of the surface. Nothing when Images or Palette
// is null.
void RemapSpritesToPalette(const TDIBSection& surface, TSpriteImageTable* images, TPalette* palette);
// KeyColor := the first pixel (the bottom-left) of image 0: 3 bytes at 24 bits, 1 at 8; empty
// when image 0 has no pixels.
void CaptureKeyColor();
// Releases the pixels of every image.
void FreeSprites();
