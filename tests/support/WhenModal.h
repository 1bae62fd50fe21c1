#pragma once
// Runs a call once the next modal window is up, from inside its own event loop, so that a test
// can drive a dialog that a command shows with exec().
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void WhenModal(std::function<void(QWidget*)> call) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, call] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            call(modal);
        }
    });
    timer->start();
}
