/*
 * Fills the picture table from five bitmap sheets, adds two blank work surfaces and then loads the
 * fonts through the same package reader and stream. Within a sheet the order of calls is fixed,
 * because each step starts at the stream position the previous one left: headers, then the palette
 * at 8 bits, then the pictures. Failures travel as exceptions up to LoadSprites, which reports
 * them and halts. The edit count is raised by the free functions, not by the loader class.
 */
#include "SpriteImages.h"

#include <algorithm>
#include <new>

#include "Globals.h"
#include "Glyphet.h"
#include "Halt.h"
#include "MessageBox.h"

TSpriteImageTable SpriteImages;
uint64_t SpriteImageEdits = 0;
TSpritePalette SpritePalette;
std::vector<uint8_t> KeyColor;

// The ranges cover indexes 0 to 362 without a gap; 363 and 364 are the work surfaces, which Run
// allocates. First == 0 also marks the sheet whose palette is kept.
const std::array<TSpriteSheet, 5> SpriteSheets = {{
    {"Sprites24.bmp", "Sprites8.bmp", 0, 351, 24, 24},
    {"ScoreBar24.bmp", "ScoreBar8.bmp", imgScoreIcon0, imgScoreIcon0 + 7, 18, 18},
    {"Pause24.bmp", "Pause8.bmp", imgPause, imgPause, 211, 72},
    {"Sig24.bmp", "Sig8.bmp", imgSig, imgSig, 126, 43},
    {"Screen24.bmp", "Screen8.bmp", imgTitle, imgTitle, PlayAreaWidth, PlayAreaHeight},
}};

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;
constexpr size_t HeadersSize = FileHeaderSize + InfoHeaderSize;
constexpr int32_t WorkSurfaceWidth = 600, WorkSurfaceHeight = 456;

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened to unsigned before its shift, since as an int a value of 128 or more
    // would run into the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

TSpriteLoader::TSpriteLoader(TLoadProgressBar* progressBar, TMessagePump pump, TSheetSource source)
    : FProgressBar(progressBar), FPump(std::move(pump)), FSource(std::move(source)) {}

void TSpriteLoader::SheetError(const std::string& problem) const {
    throw EUnableToLoadSprites("Error in " + FSheetName + ". " + problem);
}

void TSpriteLoader::OpenSpriteSheet(const std::string& name) {
    FSheetName = name;
    if (FSource) {
        FStream.Clear();
        FSource(name, FStream);
        FStream.Seek(0);
    } else {
        FPackage.ReadEntryToStream(ProgramDir + "Zorbin2.data", name, &FStream);
    }
    if (FStream.Size() == 0) SheetError("Bitmap is missing from the data package.");
    uint8_t headers[HeadersSize];
    if (FStream.Read(headers, HeadersSize) != HeadersSize) SheetError("Bitmap header is incomplete.");
    const uint32_t compression = Le32(headers + FileHeaderSize + 16);
    if (compression != 0) SheetError("Bitmap is not RGB format.");
    FClrUsed = Le32(headers + FileHeaderSize + 32);
}

void TSpriteLoader::AllocateImage(size_t size, int32_t index) {
    CheckIndex(index, SpriteImageCount);
    std::vector<uint8_t>& pixels = SpriteImages[static_cast<size_t>(index)].Pixels;
    // Swapping with an empty vector gives the memory back at once, so the old and new blocks never
    // exist together. If the allocation below fails, the image is left empty.
    std::vector<uint8_t>().swap(pixels);  // the old block goes first
    pixels.assign(size, 0);
}

void TSpriteLoader::ReadImage(size_t size) {
    // Checked before allocating, so a sheet that ends early leaves this picture's earlier pixels
    // untouched.
    if (FStream.Remaining() < static_cast<int64_t>(size)) SheetError("Bitmap is shorter than its pictures.");
    AllocateImage(size, FIndex);
    FStream.ReadBuffer(SpriteImages[static_cast<size_t>(FIndex)].Pixels.data(), size);
}

void TSpriteLoader::StepLoadProgress() {
    // A full load asks for 75 steps: 71 for the multiples of 5 in 0 to 351, one for index 355
    // among the score icons and three for the single pictures. The minimum holds the bar at 72.
    if (FProgressBar) FProgressBar->SetPosition(std::min(FProgressBar->Position() + 1, LoadProgressMax));
    if (FPump) FPump();
}

void TSpriteLoader::ReadSheet(const TSpriteSheet& sheet, size_t bytesPerPixel) {
    const size_t size = static_cast<size_t>(sheet.Width) * static_cast<size_t>(sheet.Height) * bytesPerPixel;
    // The index is a member because ReadImage takes its target from it.
    for (FIndex = sheet.Last; FIndex >= sheet.First; --FIndex) {
        ReadImage(size);
        TSpriteImage& img = SpriteImages[static_cast<size_t>(FIndex)];
        img.Width = sheet.Width;
        img.Height = sheet.Height;
        img.Flag = 0;
        img.BitsPerPixel = ColorDepth;
        // The big sheet steps every fifth picture; the single pictures step each.
        if (sheet.First == sheet.Last || FIndex % 5 == 0) StepLoadProgress();
    }
}

void TSpriteLoader::LoadSheet(const TSpriteSheet& sheet) {
    if (ColorDepth == 24) {
        OpenSpriteSheet(sheet.Name24);
        ReadSheet(sheet, 3);
        return;
    }
    OpenSpriteSheet(sheet.Name8);
    // Only the sprite sheet's palette is taken; the others share it.
    if (FClrUsed == 0 || FClrUsed > 256) SheetError("Bitmap has no palette of 1 to 256 colours.");
    if (sheet.First == 0) {
        TPalette& palette = SpritePalette.Create();
        for (uint32_t i = 0; i < FClrUsed; ++i) {
            uint8_t quad[4];
            if (FStream.Read(quad, 4) != 4) SheetError("Bitmap palette is incomplete.");
            palette[i] = {quad[0], quad[1], quad[2], quad[3]};
        }
    } else {
        // With 256 colours the pictures start at byte 54 + 4 * 256 = 1078.
        FStream.Seek(static_cast<int64_t>(HeadersSize + 4 * FClrUsed));
    }
    ReadSheet(sheet, 1);
}

void TSpriteLoader::Run() {
    if (FProgressBar) {
        FProgressBar->SetRange(0, LoadProgressMax);
        FProgressBar->SetPosition(0);
    }
    // At 24 bits nothing creates the palette again, so it stays empty.
    SpritePalette.reset();
    for (const TSpriteSheet& sheet : SpriteSheets) LoadSheet(sheet);
    const size_t workBytes = static_cast<size_t>(WorkSurfaceWidth) * WorkSurfaceHeight * (ColorDepth == 24 ? 3 : 1);
    for (int32_t index : {imgBackground, imgMaze}) {
        AllocateImage(workBytes, index);
        TSpriteImage& img = SpriteImages[static_cast<size_t>(index)];
        img.Width = WorkSurfaceWidth;
        img.Height = WorkSurfaceHeight;
        img.Flag = 0;
        img.BitsPerPixel = ColorDepth;
    }
    LoadGlyphets(FPackage, FStream);
}

void LoadSprites(TLoadProgressBar* progressBar, const TMessagePump& pump) {
    ++SpriteImageEdits;
    // The text is shown only after the try block, when the loader and its stream are already
    // destroyed.
    std::string message;
    try {
        TSpriteLoader loader(progressBar, pump);
        loader.Run();
        return;
    } catch (const EUnableToLoadSprites& e) {
        message = std::string(e.what()) + " Unable to load sprites.";
    } catch (const EUnableToLoadFonts& e) {
        message = std::string(e.what()) + " Unable to load Glyphets.";
    } catch (const std::bad_alloc&) {
        message = "Out of memory. Unable to load sprites and/or Glyphets. Close any other active applications "
                  "or free up some disk space then try again.";
    } catch (...) {
        message = "Unexpetected error. Unable to load sprites and/or Glyphets.";
    }
    ShowMessageBox(message, miError);
    Halt(1);
}

void RemapSpritesToPalette(const TDIBSection& surface, TSpriteImageTable* images, TPalette* palette) {
    if (!images || !palette) return;
    ++SpriteImageEdits;
    for (TSpriteImage& img : *images) {
        if (img.Pixels.empty()) continue;
        // One byte per pixel is assumed, and the product is taken in 64 bits so that it cannot
        // overflow.
        const int64_t count = int64_t{img.Width} * img.Height;
        if (count <= 0 || count > static_cast<int64_t>(img.Pixels.size())) continue;
        surface.Translate(static_cast<int32_t>(count), img.Pixels.data());
    }
    // Colours move with their pixel values: if ColorTranslation[5] is 40, old entry 5 lands in
    // entry 40. The copy is needed because entry 40 may itself still have to move. Where two
    // entries share a target the later one wins, and untargeted entries stay zero.
    const TPalette old = *palette;
    palette->fill(TRGBQuad{});
    for (size_t i = 0; i < old.size(); ++i) (*palette)[surface.ColorTranslation[i]] = old[i];
}

// The key is a copy of the pixel value, so after a remap at 8 bits it must be captured again to
// match the new indices.
void CaptureKeyColor() {
    ++SpriteImageEdits;
    KeyColor.clear();
    const TSpriteImage& first = SpriteImages[0];
    const size_t bytes = ColorDepth == 24 ? 3 : 1;
    if (first.Pixels.size() < bytes) return;
    KeyColor.assign(first.Pixels.begin(), first.Pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
}

void FreeSprites() {
    ++SpriteImageEdits;
    // Sizes and depth stay set, so an empty Pixels is what marks a released image.
    for (TSpriteImage& img : SpriteImages) std::vector<uint8_t>().swap(img.Pixels);
}
