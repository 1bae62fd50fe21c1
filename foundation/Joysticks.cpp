/*
 * Each joystick position is turned into a single direction, measured against a calibrated centre
 * and range. A stick holds its capabilities only while the device answers and its ranges are
 * usable; without them it reports no direction. The list probes the device numbers and builds a
 * stick for each one that responds, through a replaceable factory.
 */
#include "Joysticks.h"

#include <cstdlib>
#include <limits>

TJoystick::TJoystick(int32_t id) {
    ID = id;
    UpdateCaps();
}

// Leaves the capabilities unqueried, so a derived constructor can run its own UpdateCaps once,
// after the base is built.
TJoystick::TJoystick(int32_t id, TDeferCaps) { ID = id; }

void TJoystick::UpdateCaps() {
    Caps.reset();
    auto caps = std::make_unique<TJoyCaps>();
    // The negative test comes first, since the cast would turn -1 into a huge device number. Every
    // failure leaves Caps null.
    if (ID < 0 || joyGetDevCaps(static_cast<uint32_t>(ID), *caps) != JoyErrNoError) return;
    Caps = std::move(caps);
}

TZorbinJoystick::TZorbinJoystick(int32_t id) : TJoystick(id, TDeferCaps{}) { UpdateCaps(); }

namespace {
bool FitsInt32(int64_t v) { return v >= 0 && v <= std::numeric_limits<int32_t>::max(); }
}  // namespace

// Half of each range and its midpoint must fit a non-negative int32: 0 to 65535 gives 32767 for
// both.
bool CapsRangesValid(const TJoyCaps& caps) {
    const int64_t halfX = (int64_t{caps.XMax} - caps.XMin) / 2;
    const int64_t halfY = (int64_t{caps.YMax} - caps.YMin) / 2;
    return FitsInt32(halfX) && FitsInt32(halfY) && FitsInt32(caps.XMin + halfX) && FitsInt32(caps.YMin + halfY);
}

void TZorbinJoystick::UpdateCaps() {
    TJoystick::UpdateCaps();
    // The defaults are restored on each update, even when the capabilities are missing or refused.
    Calibration = DefaultJoyCalibration;
    if (Caps && !CapsRangesValid(*Caps)) Caps.reset();
}

namespace {

// The deflection in percent of the range on its side, or -1 (none) for no deflection or a
// range of 0. Done wide: the calibration comes from the settings store and may be anything.
int64_t Deflection(int64_t d, int32_t rangeBelow, int32_t rangeAbove) {
    const int32_t range = d > 0 ? rangeAbove : rangeBelow;
    if (d == 0 || range == 0) return -1;
    // Multiplying first keeps the fraction: 20000 of 32767 gives 61, where dividing first would
    // give 0. The absolute value also covers a negative range.
    return std::llabs(d * 100 / range);
}

}  // namespace

int32_t TZorbinJoystick::GetDirection() {
    if (!Caps || ID < 0) return mdNone;
    TJoyInfo pos;
    if (joyGetPos(static_cast<uint32_t>(ID), pos) != JoyErrNoError) return mdNone;
    const int64_t dx = int64_t{pos.X} - Calibration.CentreX;
    const int64_t dy = int64_t{pos.Y} - Calibration.CentreY;
    // The threshold is compared unsigned: a negative one lets nothing through.
    const uint64_t threshold = static_cast<uint32_t>(Calibration.Threshold);
    int64_t h = Deflection(dx, Calibration.RangeLeft, Calibration.RangeRight);
    int64_t v = Deflection(dy, Calibration.RangeUp, Calibration.RangeDown);
    // The sign is tested before the cast, as -1 would become the largest unsigned value and pass
    // any threshold. The comparison is strict, so 50 percent at a threshold of 50 does nothing.
    const int32_t horizontal = h >= 0 && static_cast<uint64_t>(h) > threshold ? (dx > 0 ? mdRight : mdLeft) : mdNone;
    const int32_t vertical = v >= 0 && static_cast<uint64_t>(v) > threshold ? (dy > 0 ? mdDown : mdUp) : mdNone;
    if (horizontal == mdNone) return vertical;
    if (vertical == mdNone) return horizontal;
    // On a diagonal the larger percentage wins, and a tie goes to the vertical.
    return h > v ? horizontal : vertical;
}

TJoystickList::TJoystickList(TJoystickClass joystickClass) : JoystickClass(std::move(joystickClass)) { Rescan(); }

TJoystickList::TJoystickClass TJoystickList::DefaultClass() {
    return [](int32_t id) -> std::unique_ptr<TJoystick> { return std::make_unique<TZorbinJoystick>(id); };
}

void TJoystickList::Rescan() {
    FreeAll();
    for (uint32_t id = 0; id < 2; ++id) {
        TJoyInfo pos;
        if (joyGetPos(id, pos) != JoyErrNoError || !JoystickClass) continue;
        // A factory may decline a device by returning null, which adds nothing to the list.
        if (std::unique_ptr<TJoystick> stick = JoystickClass(static_cast<int32_t>(id))) Add(stick.release());
    }
}
