// mkdata: builds the data package Zorbin2.data (and the previews) into the build folder.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "Entries.h"
#include "PackageWriter.h"

// Gathers the entries of every part in memory, then writes them as one package; returns 2 for
// missing folders, 1 for an exception, 0 otherwise.
int main(int argc, char** argv) {
    TMkdataContext ctx;
    // Steps by flag and value: a last flag without a value is ignored, an unknown one is skipped
    // along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--assets") ctx.AssetsDir = argv[i + 1];
        else if (a == "--out") ctx.OutDir = argv[i + 1];
    }
    if (ctx.AssetsDir.empty() || ctx.OutDir.empty()) {
        std::fprintf(stderr, "usage: mkdata --assets DIR --out DIR\n");
        return 2;
    }
    try {
        std::vector<TDataEntry> all;
        // Each kind in its own folder of the package.
        using TPart = std::vector<TDataEntry> (*)(const TMkdataContext&);
        const std::pair<const char*, TPart> parts[] = {
            {"Fonts", &FontEntries}, {"Sprites", &SpriteEntries}, {"Sounds", &SoundEntries}, {"Levels", &LevelEntries}};
        // The order of this table is the order in which entries reach WritePackage.
        for (const auto& [folder, part] : parts) {
            auto entries = part(ctx);
            PlaceInFolder(entries, folder);
            for (auto& e : entries) all.push_back(std::move(e));
        }
        // Reached only once all parts have returned, so a part that throws means no write is
        // begun.
        WritePackage(all, ctx.OutDir + "/Zorbin2.data");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdata: %s\n", e.what());
        return 1;
    }
    return 0;
}
