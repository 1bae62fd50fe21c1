#pragma once
// PLACEHOLDER: the level and end message boxes belong to the message-box unit, which replaces
// this file and ScreenSprite.cpp. Declared here is the protocol the frame loop drives: it reads
// State, Frame and Divider, moves ssOpen to ssShown and ssShown to ssHolding, clears ShowText
// and frees the box once it is ssDone. Until the real box lands, the placeholder opens at
// once and is done as soon as it holds.
#include <cstdint>
#include <string>

#include "Sprites.h"

class TFlagObject;
class TRenderList;

enum TScreenState : int32_t {
    ssOpening = 0,
    ssOpen = 1,
    ssShown = 2,
    ssHolding = 3,
    ssClosing = 4,
    ssDone = 5,
};

class TScreenSprite : public TSprite {
public:
    std::string Title;
    std::string Subtitle;
    int32_t State = ssOpening;
    int32_t Style = 1;  // 1 zooms open and closed; 0 framed, at once
    bool ShowText = true;

    TScreenSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList, TEntityList* soundList,
                  bool alive, TFlagObject* settings, const std::string& title, const std::string& subtitle,
                  int32_t style, bool showText);
    void Update() override;
    void Repaint();
};
