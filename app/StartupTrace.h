#pragma once
// The steps of start-up and shut-down (windows created and destroyed, the main window's
// creation and destruction steps), reported to an observer that tests set.
#include <functional>
#include <string>

using TStartupObserver = std::function<void(const std::string& step)>;
void SetStartupObserver(TStartupObserver observer);
void TraceStep(const std::string& step);
