#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>

#include "MessagePump.h"
#include "TestApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

TEST(MessagePump, WaitsBlockedUntilTheDeadlineOrTheFirstEvent) {
    QApplication& app = TestApp();  // the one application of the test program

    // Nothing arrives: the pump sleeps to its deadline without burning the CPU.
    ProcessMessages();  // the application's own start-up events
    const double cpu0 = CpuMs();
    auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i) ProcessMessages(30);
    const double wall = Ms(Clock::now() - t0);
    EXPECT_GE(wall, 10 * 29.0);
    EXPECT_LT(wall, 10 * 30.0 + 500);
    EXPECT_LT(CpuMs() - cpu0, wall * 0.2);

    // An event that arrives early ends the wait at once and is handled.
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    t0 = Clock::now();
    ProcessMessages(1000);
    EXPECT_TRUE(fired);
    EXPECT_LT(Ms(Clock::now() - t0), 500);

    // Without a wait, pending events are handled and the pump returns.
    bool queued = false;
    QMetaObject::invokeMethod(&app, [&] { queued = true; }, Qt::QueuedConnection);
    ProcessMessages();
    EXPECT_TRUE(queued);
}

// A pump inside an event handler of a waiting pump has a wake-up of its own: neither ends the
// other's wait early or late.
TEST(MessagePump, APumpNestedInAnEventHandlerKeepsTheOuterDeadline) {
    TestApp();
    ProcessMessages();
    double nested = -1;
    auto t0 = Clock::now();
    QTimer::singleShot(10, [&] {
        const auto n0 = Clock::now();
        ProcessMessages(40);
        nested = Ms(Clock::now() - n0);
    });
    // The outer wait ends with the first event; the loop waits again as the frame loop does.
    while (Ms(Clock::now() - t0) < 120) ProcessMessages(static_cast<uint32_t>(std::max(1.0, 120 - Ms(Clock::now() - t0))));
    const double outer = Ms(Clock::now() - t0);
    EXPECT_GE(nested, 39.0);
    EXPECT_LT(nested, 400.0);
    EXPECT_GE(outer, 119.0);
    EXPECT_LT(outer, 600.0);
}

}  // namespace
