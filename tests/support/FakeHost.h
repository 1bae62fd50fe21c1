#pragma once
// A host for running the engine headless: it owns the clock, records what the engine shows,
// and runs a script at every pump, from where a test injects keys and commands as events would.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DIBSectionSE.h"
#include "Glyphet.h"
#include "Host.h"
#include "Lists.h"
#include "SpriteImages.h"
#include "TickCount.h"

// Gives every sprite image an empty 24-bit form, and the title, background and maze images
// their full size, and three fonts of solid blocks for printable ASCII (font f: glyphs
// 3 + 2f wide, 5 + 4f high), for as long as it lives: what the engine draws then runs for real.
class TTestSpriteImages {
public:
    static constexpr int32_t GlyphWidth(int32_t font) { return 3 + 2 * font; }
    static constexpr int32_t GlyphHeight(int32_t font) { return 5 + 4 * font; }

    TTestSpriteImages() : Saved(SpriteImages) {
        for (TSpriteImage& img : SpriteImages) img = Make(0, 0);
        SpriteImages[362] = Make(552, 408);
        SpriteImages[363] = Make(600, 456);
        SpriteImages[364] = Make(600, 456);
        for (int32_t f = 0; f < 3; ++f) {
            SavedFonts[static_cast<size_t>(f)] = std::move(GlyphetSets[static_cast<size_t>(f)]);
            auto set = std::make_unique<TGlyphetSet>();
            const uint32_t w = static_cast<uint32_t>(GlyphWidth(f)), h = static_cast<uint32_t>(GlyphHeight(f));
            for (int c = 32; c <= 126; ++c)
                set->AddGlyph(static_cast<uint8_t>(c),
                              std::make_unique<TGlyphet>(w, h, static_cast<int32_t>(w * h), 24, 0,
                                                         std::vector<uint8_t>(w * h, c == ' ' ? 0 : 0xFF)));
            GlyphetSets[static_cast<size_t>(f)] = std::move(set);
        }
    }
    ~TTestSpriteImages() {
        SpriteImages = Saved;
        for (size_t f = 0; f < 3; ++f) GlyphetSets[f] = std::move(SavedFonts[f]);
    }
    TTestSpriteImages(const TTestSpriteImages&) = delete;
    TTestSpriteImages& operator=(const TTestSpriteImages&) = delete;

private:
    std::array<TSpriteImage, SpriteImageCount> Saved;
    std::array<std::unique_ptr<TGlyphetSet>, 3> SavedFonts;
    static TSpriteImage Make(int32_t w, int32_t h) {
        TSpriteImage img;
        img.Width = w;
        img.Height = h;
        img.BitsPerPixel = 24;
        img.Pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
        return img;
    }
};

class TFakeHost : public THost {
public:
    TTestSpriteImages Images;
    // The play surface of the main window: 600 by 480 at 24 bits, origin (24, 24).
    TDIBSectionSE Surface{600, 480, 24, nullptr, 24, 24};

    // The clock. A pump that may not wait takes PumpCost ms; a waiting pump advances by its
    // whole wait, or by at most WaitStep ms when that is set (an event arriving early).
    uint32_t Now = 0;
    uint32_t PumpCost = 0;
    uint32_t WaitStep = 0;

    // Called at every pump before the clock moves: the events of that moment.
    std::function<void()> OnPump;
    int64_t Pumps = 0;
    int64_t PumpLimit = 200000;  // a runaway loop fails the test instead of hanging it
    std::vector<uint32_t> Waits;  // the wait allowed to every pump

    std::string CurrentCaption = "Zorbin 2";
    std::vector<std::string> Captions;  // every caption set, in order
    std::vector<TBltRect> Updates;      // every rectangle copied to the window
    int Paints = 0;
    bool FrameRateTimer = false;
    int FrameRateTimerStarts = 0;
    int ScreenShots = 0;
    std::deque<std::function<void()>> Posted;
    std::vector<std::string> Messages;
    int InitialsRuns = 0;

    TFakeHost() {
        SetTickCountSource([this] { return Now; });
    }
    ~TFakeHost() override { SetTickCountSource({}); }

    void ProcessMessages(uint32_t maxWaitMs) override {
        if (++Pumps > PumpLimit) throw std::runtime_error("the fake host's pump limit was reached");
        Waits.push_back(maxWaitMs);
        if (OnPump) OnPump();
        if (maxWaitMs == 0)
            Now += PumpCost;
        else
            Now += WaitStep ? std::min(WaitStep, maxWaitMs) : maxWaitMs;
    }
    uint32_t TickCount() override { return Now; }
    std::string Caption() const override { return CurrentCaption; }
    void SetCaption(const std::string& caption) override {
        CurrentCaption = caption;
        Captions.push_back(caption);
    }
    TDIBSectionSE* PlaySurface() override { return &Surface; }
    void UpdateScreen(int32_t x, int32_t y, int32_t w, int32_t h) override { Updates.push_back(TBltRect{x, y, w, h}); }
    void PaintNow() override { ++Paints; }
    void SetFrameRateTimer(bool enabled) override {
        if (enabled && !FrameRateTimer) ++FrameRateTimerStarts;
        FrameRateTimer = enabled;
    }
    void Post(std::function<void()> call) override { Posted.push_back(std::move(call)); }
    bool RunInitialsDialog(const std::array<bool, 2>&, std::array<std::string, 2>& initials) override {
        ++InitialsRuns;
        initials = {"AAA", "BBB"};
        return true;
    }
    TMsgResult ShowMessage(const std::string& text, TMsgIcon, TMsgButtons) override {
        Messages.push_back(text);
        return mrOK;
    }
    void TakeScreenShot() override { ++ScreenShots; }

    // Runs what was posted, as the event loop would once the current handler has returned.
    void RunPosted() {
        while (!Posted.empty()) {
            auto call = std::move(Posted.front());
            Posted.pop_front();
            call();
        }
    }
};
