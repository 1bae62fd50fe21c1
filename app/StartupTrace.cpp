/*
 * Passes traced steps to one shared, replaceable observer.
 */
#include "StartupTrace.h"

namespace {
TStartupObserver& Observer() {
    static TStartupObserver o;
    return o;
}
}  // namespace

void SetStartupObserver(TStartupObserver observer) { Observer() = std::move(observer); }

void TraceStep(const std::string& step) {
    // Unset by default; calling an empty std::function would throw.
    if (Observer()) Observer()(step);
}
