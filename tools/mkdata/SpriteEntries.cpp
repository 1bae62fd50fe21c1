// The sprite sheets of the package, in both colour depths, and their preview.
#include "ArtSheets.h"
#include "Entries.h"

std::vector<TDataEntry> SpriteEntries(const TMkdataContext& ctx) {
    const TArtSet set = PaintAllImages();
    std::vector<TDataEntry> entries = MakeSpriteSheetEntries(set);
    if (!ctx.OutDir.empty()) WriteSpritePreview(entries, ctx.OutDir + "/sprite-sheet.png");
    return entries;
}
