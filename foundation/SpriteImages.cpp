#include "SpriteImages.h"

std::array<TSpriteImage, SpriteImageCount> SpriteImages;
std::unique_ptr<TPalette> SpritePalette;
std::vector<uint8_t> KeyColor;
