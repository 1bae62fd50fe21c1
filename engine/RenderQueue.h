#pragma once
// PLACEHOLDER: the render and sound queues belong to the queue unit, which replaces this file
// and RenderQueue.cpp. Declared here is what the frame loop moves, frees and hands on; the
// render interpreter and the sound executor (TServer::ExecuteRenderItem and
// TServer::ExecuteSoundItem) are placeholders in RenderQueue.cpp.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "Lists.h"

enum TRenderOp : int32_t {
    roUpdateScreen = 0,
    roDrawImage = 1,
    roDrawImageKeyed = 2,
    roRestoreRect = 3,
    roCopyImage = 5,
    roCopyImageRect = 7,
    roDrawBall = 8,
    roGlyph = 9,
    roGlyphClipped = 10,
    roShadedImage = 11,
    roShieldImage = 12,
    roShadedBox = 13,
    roShadedBox8 = 14,
    roFillRect = 15,
    roShadeRect = 16,
    roFrameRect = 17,
    roDyingImage = 18,
    roSilhouette = 19,
    roClippedImage = 20,
};

class TRenderItem : public TEntity {
public:
    std::array<int32_t, 11> Params{};
    int32_t ParamCount = 0;
    int32_t Opcode = 0;
    TRenderItem(int32_t opcode, std::initializer_list<int32_t> params);
};

class TRenderList : public TEntityList {
public:
    ~TRenderList() override = default;
    // Starts the list at the given chain (nil empties it without freeing anything).
    void SetFirst(TLinkedListItem* item);
};

enum TSoundKind : int32_t { skPlay = 0, skFlushChannel = 1, skFlushAll = 2 };

class TSoundItem : public TEntity {
public:
    int32_t Index = 0;
    int32_t Kind = skPlay;
    TSoundItem(int32_t kind, int32_t index) : Index(index), Kind(kind) {}
};
