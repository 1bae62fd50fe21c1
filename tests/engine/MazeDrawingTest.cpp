#include <gtest/gtest.h>

#include "MazeDrawing.h"
#include "Random.h"

TEST(LevelTexture, OrderedSchemeCyclesThroughTheOrder) {
    const int32_t expected[11] = {1, 2, 6, 0, 3, 5, 8, 4, 7, 9, 1};
    for (int32_t level = 0; level < 11; ++level)
        EXPECT_EQ(PickTexture(1, 0, level), expected[level]) << "level " << level + 1;
    EXPECT_EQ(TextureNames[static_cast<size_t>(PickTexture(1, 0, 0))], "Dragon Scales");
    EXPECT_EQ(TextureNames[static_cast<size_t>(PickTexture(1, 0, 3))], "Dirt");
}

TEST(LevelTexture, PresetAndRandomSchemes) {
    EXPECT_EQ(PickTexture(2, 3, 17), 0);  // the fourth entry of the list is "Dirt"
    EXPECT_EQ(PickTexture(7, 9, 0), 9);
    EXPECT_THROW(PickTexture(2, 10, 0), ERangeError);
    RandSeed(1234);
    bool seen[TextureCount] = {};
    for (int i = 0; i < 500; ++i) seen[PickTexture(0, 0, 5)] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}
