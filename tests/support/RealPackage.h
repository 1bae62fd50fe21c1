#pragma once
// The build folder's data package as the program's own, for tests that draw with the real
// pictures and fonts: message boxes are answered, an end of the program throws, and everything is
// put back (the pictures and fonts freed) when it goes.
#include <stdexcept>
#include <string>

#include "Globals.h"
#include "Glyphet.h"
#include "Halt.h"
#include "MessageBox.h"
#include "SpriteImages.h"
#include "TestApp.h"

class TRealPackage {
public:
    TRealPackage() : SavedDir(ProgramDir), SavedDepth(ColorDepth) {
        TestApp();
        ProgramDir = std::string(ZORBIN2_BUILD_DIR) + "/";
        SetMessageBoxRecorder([](const TMessageBoxCall&) { return mrOK; });
        SetHaltHook([](int32_t) { throw std::runtime_error("the program would end"); });
    }
    ~TRealPackage() {
        SetMessageBoxRecorder(nullptr);
        SetHaltHook(nullptr);
        FreeSprites();
        SpritePalette.reset();
        KeyColor.clear();
        for (auto& f : GlyphetSets) f.reset();
        ProgramDir = SavedDir;
        ColorDepth = SavedDepth;
    }
    TRealPackage(const TRealPackage&) = delete;
    TRealPackage& operator=(const TRealPackage&) = delete;

    // The pictures and fonts at a depth (24 or 8), as the main window loads them.
    static void Load(int32_t depth) {
        ColorDepth = depth;
        LoadSprites(nullptr);
        CaptureKeyColor();
    }

private:
    std::string SavedDir;
    int32_t SavedDepth;
};
