#pragma once
// PLACEHOLDER: the floating scores belong to their own unit, which replaces this file.
#include "Sprites.h"

class TFontSpriteList : public TSpriteList {};
