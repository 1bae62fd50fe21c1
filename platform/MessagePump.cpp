#include "MessagePump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <vector>

namespace {
// The wake-up timers of the pumps, one for each depth of pumps nested inside event handlers, so
// that a nested pump cannot cancel the wake-up of the pump around it. They are made once, not at
// every wait of the frame loop, and go with the application.
std::vector<QPointer<QTimer>> WakeTimers;
size_t WaitingPumps = 0;
}  // namespace

void ProcessMessages(uint32_t maxWaitMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    if (WakeTimers.size() <= WaitingPumps) WakeTimers.resize(WaitingPumps + 1);
    QPointer<QTimer>& slot = WakeTimers[WaitingPumps];
    if (!slot) {
        slot = new QTimer(app);
        slot->setSingleShot(true);
        slot->setTimerType(Qt::PreciseTimer);
    }
    QTimer* wake = slot;
    ++WaitingPumps;
    struct TLeave {
        QPointer<QTimer> Wake;
        ~TLeave() {
            --WaitingPumps;
            if (Wake) Wake->stop();  // an early event ended the wait: no stray wake-up later
        }
    } leave{wake};
    wake->start(static_cast<int>(std::min<uint32_t>(maxWaitMs, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
