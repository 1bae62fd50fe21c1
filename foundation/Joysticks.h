#pragma once
// The players' joysticks: the first two sticks of the joystick interface, each steered through
// its calibration (centre, reach on each side, dead zone in percent).
#include <cstdint>
#include <functional>
#include <memory>

#include "Globals.h"
#include "Joystick.h"
#include "Lists.h"
#include "MoveDirection.h"

// One stick. Its ID is the stick's number (0 or 1), not a drawn identifier.
class TJoystick : public TEntity {
public:
    explicit TJoystick(int32_t id);
    // The driver's capabilities; null when it gives none.
    std::unique_ptr<TJoyCaps> Caps;
    virtual void UpdateCaps();

protected:
    struct TDeferCaps {};
    // For subclasses, which read the capabilities through their own UpdateCaps.
    TJoystick(int32_t id, TDeferCaps);
};

class TZorbinJoystick : public TJoystick {
public:
    explicit TZorbinJoystick(int32_t id);
    TJoyCalibration Calibration = DefaultJoyCalibration;
    // Also resets the calibration; capabilities whose ranges make no sense are dropped, and the
    // stick then reports no direction.
    void UpdateCaps() override;
    // The TMoveDirection the stick points in: the axis deflected further beyond the dead zone
    // wins (a tie goes to the vertical one); mdNone when neither is, or the stick cannot be read.
    virtual int32_t GetDirection();
};

// Half ranges and centres of both axes must be 32-bit values of 0 or more.
bool CapsRangesValid(const TJoyCaps& caps);

// The joysticks present when the list was last scanned, at most one per number 0 and 1.
class TJoystickList : public TEntityList {
public:
    using TJoystickClass = std::function<std::unique_ptr<TJoystick>(int32_t id)>;
    // The class of the joysticks it makes; the game's is TZorbinJoystick.
    explicit TJoystickList(TJoystickClass joystickClass = DefaultClass());
    ~TJoystickList() override { FreeAll(); }
    TJoystickList(const TJoystickList&) = delete;
    TJoystickList& operator=(const TJoystickList&) = delete;

    TJoystickClass JoystickClass;
    // Frees the joysticks and makes one for each of the numbers 0 and 1 that answers.
    void Rescan();
    // The game's joystick with that number; nil when none is present.
    TZorbinJoystick* FindJoystick(int32_t id) const { return dynamic_cast<TZorbinJoystick*>(FindByID(id)); }

    static TJoystickClass DefaultClass();
};
