#pragma once
// The level and end message boxes: a darkened rectangle of the play area with a large centred
// title and an optional small subtitle, run by a small state machine. The owner (the frame loop)
// reads State, Frame and Divider, moves ssOpen to ssShown and ssShown to ssHolding, may clear
// ShowText, and frees the box once it is ssDone.
#include <cstdint>
#include <string>

#include "Lists.h"
#include "Sprites.h"

class TFlagObject;
class TRenderList;

enum TScreenState : int32_t {
    ssOpening = 0,  // zooming open
    ssOpen = 1,     // fully open
    ssShown = 2,    // the owner does its work
    ssHolding = 3,  // held a little over a second after the last shown update
    ssClosing = 4,  // zooming closed
    ssDone = 5,     // the owner frees it
};

// Zoom steps from the centre to the edge, by smoothness.
inline constexpr int32_t BoxZoomSteps[2] = {20, 40};

class TScreenSprite : public TSprite {
public:
    static constexpr uint32_t HoldMs = 1000;

    std::string Title;
    TBltRect TitleRect;
    std::string Subtitle;  // empty: none
    TBltRect SubtitleRect;
    TBltRect BoxRect;
    int32_t State = ssOpening;
    int32_t StepX = 0;
    int32_t StepY = 0;
    int32_t Steps = 20;
    uint32_t ShownTick = 0;  // tick count of the last update in ssShown
    int32_t Style = 1;       // 1 zooms; 0 at once, framed, whole area refreshed; 2 at once, plain
    bool ShowText = true;

    TScreenSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList, TEntityList* soundList,
                  bool alive, TFlagObject* settings, const std::string& title, const std::string& subtitle,
                  int32_t style, bool showText);
    void Update() override;
    // Draws the box again from scratch after the play surface was redrawn.
    void Repaint();

    void QueueUpdate(int32_t x, int32_t y, int32_t w, int32_t h);
    void CopyMazeToBackground(int32_t x, int32_t y, int32_t w, int32_t h);
    void ShadeRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void ShadeFramedRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void UncoverRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void QueueTexts(const TBltRect& clip);

private:
    void Open();
    void Close();
    void ShadeAndMaybeFrame(int32_t x, int32_t y, int32_t w, int32_t h, bool framed);
};
