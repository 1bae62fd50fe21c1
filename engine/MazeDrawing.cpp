#include "MazeDrawing.h"

#include "Random.h"

int32_t PickTexture(int32_t schemeType, int32_t presetScheme, int32_t levelIndex) {
    switch (schemeType) {
        case 0: return TextureOrder[static_cast<size_t>(Random(TextureCount))];
        case 1: {
            const int32_t m = ((levelIndex % TextureCount) + TextureCount) % TextureCount;
            return TextureOrder[static_cast<size_t>(m)];
        }
        default:
            CheckIndex(presetScheme, TextureCount);
            return TextureOrder[static_cast<size_t>(presetScheme)];
    }
}
