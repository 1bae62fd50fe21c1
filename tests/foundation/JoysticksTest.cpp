/*
 * Tests the joystick layer with SDL virtual sticks: Attach plugs one in, Move sets its axes, and
 * the tests read the result through joyGetPos, joyGetDevCaps and TJoystickList. Sticks are
 * addressed by device number and numbering must start at 0, so SetUp skips the test if one is
 * already present. TearDown shuts the layer down first, then closes and detaches the sticks, and
 * quits the SDL subsystem last. The range check at the end needs no stick at all.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "Joysticks.h"
#include "SdlInit.h"

namespace {

// Virtual sticks in SDL stand in for real ones; a machine with sticks of its own attached
// cannot run these.
class VirtualJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SdlInitSubSystem(SDL_INIT_JOYSTICK)) << SdlLastError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a joystick is attached";
    }
    void TearDown() override {
        JoyShutdown();
        // Handles are closed while the subsystem still runs. The sticks are then detached at index
        // 0 until none is left, because the remaining ones move down.
        for (SDL_Joystick* j : Handles) SDL_JoystickClose(j);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        SdlQuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Attaches a stick with two axes and four buttons; returns its number.
    int Attach() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        EXPECT_GE(index, 0) << SdlLastError();
        // The handle stays open for the whole test, as SDL sets virtual axes and buttons through a
        // handle and not through an index.
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SdlLastError();
        Handles.push_back(j);
        return index;
    }
    // Positions in the interface's units, 0..65535.
    void Move(int index, uint32_t x, uint32_t y) {
        SDL_Joystick* j = Handles.at(static_cast<size_t>(index));
        // Shifts 0..65535 to SDL's signed range: 0 becomes -32768 and 65535 becomes 32767. SDL
        // applies the value at its next joystick update, which isn't called here, so the reading
        // side has to trigger it.
        SDL_JoystickSetVirtualAxis(j, 0, static_cast<Sint16>(static_cast<int32_t>(x) - 32768));
        SDL_JoystickSetVirtualAxis(j, 1, static_cast<Sint16>(static_cast<int32_t>(y) - 32768));
    }
    std::vector<SDL_Joystick*> Handles;
};

TEST_F(VirtualJoystickTest, PositionsButtonsAndResultCodes) {
    TJoyInfo info;
    // A valid number without a stick counts as unplugged, while JoyMaxDevices is already one past
    // the last valid number.
    EXPECT_EQ(joyGetPos(0, info), JoyErrUnplugged);
    EXPECT_EQ(joyGetPos(JoyMaxDevices, info), JoyErrParms);
    const int stick = Attach();
    ASSERT_EQ(stick, 0);
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 65535}, {32768, 1}, {65535, 0}}) {
        Move(stick, x, y);
        ASSERT_EQ(joyGetPos(0, info), JoyErrNoError);
        EXPECT_EQ(info.X, x);
        EXPECT_EQ(info.Y, y);
    }
    SDL_JoystickSetVirtualButton(Handles[0], 2, SDL_PRESSED);
    ASSERT_EQ(joyGetPos(0, info), JoyErrNoError);
    // Buttons are bits counted from 0, so button 2 gives 1 << 2 = 4.
    EXPECT_EQ(info.Buttons, 4u);
    EXPECT_EQ(info.Z, 32768u);  // an axis the stick lacks reads as centred
    TJoyCaps caps;
    ASSERT_EQ(joyGetDevCaps(0, caps), JoyErrNoError);
    EXPECT_EQ(caps.NumAxes, 2u);
    EXPECT_EQ(caps.NumButtons, 4u);
    EXPECT_EQ(joyGetDevCaps(1, caps), JoyErrUnplugged);
}

TEST_F(VirtualJoystickTest, DirectionAgainstTheCalibration) {
    const int stick = Attach();
    TJoystickList list;
    TZorbinJoystick* j = list.FindJoystick(0);
    ASSERT_NE(j, nullptr);
    ASSERT_NE(j->Caps, nullptr);
    EXPECT_EQ(j->Calibration, DefaultJoyCalibration);

    // The fourth value is the range to the right and the last is the dead zone in percent.
    const TJoyCalibration rightBlind{32767, 32767, 32767, 0, 32767, 32767, 50};
    const TJoyCalibration deaf{32767, 32767, 32767, 32767, 32767, 32767, 100};
    const TJoyCalibration negativeThreshold{32767, 32767, 32767, 32767, 32767, 32767, -1};
    const TJoyCalibration wild{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 1, -1, 0};
    // Deflection is compared in whole percent of the range on its side. 16384 of 32767 is a little
    // over 50 but is cut to 50 and stays in the dead zone; 16712 gives 51 and gets out. With a
    // threshold of 100 even full deflection isn't beyond it, and a negative threshold yields no
    // direction at all.
    const struct {
        TJoyCalibration Calibration;
        uint32_t X, Y;
        int32_t Want;
    } cases[] = {
        {DefaultJoyCalibration, 32767, 32767, mdNone},
        {DefaultJoyCalibration, 32767 + 16384, 32767, mdNone},  // 50% is not beyond the dead zone
        {DefaultJoyCalibration, 32767 + 16712, 32767, mdRight}, // 51%
        {DefaultJoyCalibration, 32767 - 16712, 32767, mdLeft},
        {DefaultJoyCalibration, 32767, 32767 + 16712, mdDown},
        {DefaultJoyCalibration, 32767, 0, mdUp},
        {DefaultJoyCalibration, 0, 0, mdUp},                    // a tie goes to the vertical axis
        {DefaultJoyCalibration, 60000, 40000, mdRight},         // 83% against 22%
        {DefaultJoyCalibration, 40000, 60000, mdDown},
        {deaf, 65535, 32767, mdNone},
        {deaf, 0, 0, mdNone},
        {negativeThreshold, 65535, 32767, mdNone},
        {rightBlind, 65535, 32767, mdNone},                     // a range of 0 sees nothing on its side
        {rightBlind, 0, 32767, mdLeft},
        {wild, 0, 65535, mdUp},                                 // stored nonsense: no overflow, no trap
    };
    for (const auto& c : cases) {
        // A new calibration takes effect at the next GetDirection, without a rescan.
        j->Calibration = c.Calibration;
        Move(stick, c.X, c.Y);
        EXPECT_EQ(j->GetDirection(), c.Want) << c.X << ", " << c.Y << " threshold " << c.Calibration.Threshold;
    }
}

TEST_F(VirtualJoystickTest, ListHoldsTheSticksPresentWhenScanned) {
    {
        TJoystickList none;
        EXPECT_EQ(none.Count, 0);
        EXPECT_EQ(none.FindJoystick(0), nullptr);
    }
    Attach();
    TJoystickList one;
    EXPECT_EQ(one.Count, 1);
    EXPECT_NE(one.FindJoystick(0), nullptr);
    EXPECT_EQ(one.FindJoystick(1), nullptr);
    Attach();
    Attach();  // only the first two numbers are the players'
    EXPECT_EQ(one.Count, 1);  // a stick attached later is seen at the next scan
    one.Rescan();
    // Three sticks are attached by now, but the list stops at two.
    EXPECT_EQ(one.Count, 2);
    EXPECT_NE(one.FindJoystick(1), nullptr);
    EXPECT_EQ(one.FindJoystick(2), nullptr);
}

TEST_F(VirtualJoystickTest, UnpluggedStickGivesNoDirection) {
    const int stick = Attach();
    TJoystickList list;
    TZorbinJoystick* j = list.FindJoystick(0);
    ASSERT_NE(j, nullptr);
    Move(stick, 65535, 32767);
    EXPECT_EQ(j->GetDirection(), mdRight);
    SDL_JoystickClose(Handles[0]);
    // The stick was closed just above. Without this, TearDown would close the same pointer a
    // second time.
    Handles.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    // The entry stays in the list and j stays usable; it reports no direction and doesn't repeat
    // the last one, which was right.
    EXPECT_EQ(j->GetDirection(), mdNone);
    TJoyInfo info;
    EXPECT_EQ(joyGetPos(0, info), JoyErrUnplugged);
}

TEST(JoystickCaps, RangesThatMakeNoSenseAreRefused) {
    const auto caps = [](uint32_t xmin, uint32_t xmax, uint32_t ymin, uint32_t ymax) {
        TJoyCaps c;
        c.XMin = xmin, c.XMax = xmax, c.YMin = ymin, c.YMax = ymax;
        return c;
    };
    EXPECT_TRUE(CapsRangesValid(caps(0, 65535, 0, 65535)));
    // Equal limits are accepted, so a range may be empty but not reversed.
    EXPECT_TRUE(CapsRangesValid(caps(100, 100, 0, 1)));
    EXPECT_FALSE(CapsRangesValid(caps(65535, 0, 0, 65535)));  // negative half range
    EXPECT_FALSE(CapsRangesValid(caps(0, 65535, 10, 5)));
    // The limits are in order here, but the centre 0xFFFFFF7F lies above INT32_MAX.
    EXPECT_FALSE(CapsRangesValid(caps(0xFFFFFF00u, 0xFFFFFFFFu, 0, 65535)));  // centre beyond 32 bits
}

}  // namespace
