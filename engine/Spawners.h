#pragma once
// PLACEHOLDER: the ghost spawners, teleporters and warp-tunnel arrows belong to their unit, which
// replaces this file. Declared here is what a Gubman on a teleporter's cell asks of it.
#include "Sprites.h"

class TGubman;

class TTransporter : public TEnhancedSprite {
public:
    using TEnhancedSprite::TEnhancedSprite;
    void Update() override {}  // PLACEHOLDER
    // Takes the Gubman away when the pad is free; false leaves it walking over the pad.
    bool TryTeleport(TGubman& gubman) {  // PLACEHOLDER: never takes it
        (void)gubman;
        return false;
    }
};
