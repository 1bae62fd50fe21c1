#pragma once
// PLACEHOLDER: the joysticks belong to the joystick unit, which replaces this file. Only what the
// engine calls is declared: the list scans for no joystick until then.
#include <cstdint>

#include "Globals.h"
#include "Lists.h"
#include "MoveDirection.h"

class TZorbinJoystick : public TEntity {
public:
    TJoyCalibration Calibration = DefaultJoyCalibration;
    explicit TZorbinJoystick(int32_t id) { ID = id; }
    virtual int32_t GetDirection() { return mdNone; }  // PLACEHOLDER
};

class TJoystickList : public TEntityList {
public:
    TJoystickList() { Rescan(); }
    ~TJoystickList() override { FreeAll(); }
    void Rescan();  // PLACEHOLDER: finds no joystick
    TZorbinJoystick* FindJoystick(int32_t id) const { return dynamic_cast<TZorbinJoystick*>(FindByID(id)); }
};
