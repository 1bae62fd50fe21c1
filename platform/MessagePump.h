#pragma once
// The application's message pump as the frame loop uses it.
#include <cstdint>

// Handles every pending event of the application. With maxWaitMs above 0 and nothing pending,
// it first blocks (the thread sleeps) until an event arrives or maxWaitMs have passed, then
// handles what has arrived; it never spins. Without an application it does nothing.
void ProcessMessages(uint32_t maxWaitMs = 0);
