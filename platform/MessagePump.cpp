#include "MessagePump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <climits>

void ProcessMessages(uint32_t maxWaitMs) {
    if (!QCoreApplication::instance()) return;
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A timer of this call's own wakes the blocked loop at the deadline; being local, a pump
    // nested inside an event handler cannot cancel the wake-up of the pump around it.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(static_cast<int>(std::min<uint32_t>(maxWaitMs, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
