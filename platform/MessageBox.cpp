#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {
TMessageBoxRecorder& Recorder() {
    static TMessageBoxRecorder r;
    return r;
}

// A visible window that stays above the others (the splash while the program starts).
QWidget* StayOnTopWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return w;
    return nullptr;
}
}  // namespace

void SetMessageBoxRecorder(TMessageBoxRecorder recorder) { Recorder() = std::move(recorder); }

std::string ApplicationTitle() {
    if (!QCoreApplication::instance()) return "Zorbin 2";
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? std::string("Zorbin 2") : name.toUtf8().toStdString();
}

TMsgResult ShowMessageBox(const std::string& text, TMsgIcon icon, TMsgButtons buttons, const std::string& caption) {
    const TMessageBoxCall call{text, caption.empty() ? ApplicationTitle() : caption, icon, buttons};
    if (Recorder()) return Recorder()(call);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No windows to show it in: the message still reaches the user.
        std::fprintf(stderr, "%s: %s\n", call.Caption.c_str(), call.Text.c_str());
        return buttons == mbOK ? mrOK : mrCancel;
    }

    // Above a window that stays on top, or the box opens beneath it, its button covered. Owned
    // by that window, the box stands over it in the same layer.
    QWidget* above = StayOnTopWindow();
    QMessageBox box(above);
    if (above) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowTitle(QString::fromUtf8(call.Caption.c_str()));
    box.setText(QString::fromUtf8(call.Text.c_str()));
    switch (icon) {
        case miError: box.setIcon(QMessageBox::Critical); break;
        case miInformation: box.setIcon(QMessageBox::Information); break;
        case miWarning: box.setIcon(QMessageBox::Warning); break;
        case miQuestion: box.setIcon(QMessageBox::Question); break;
        case miNone: break;
    }
    switch (buttons) {
        case mbOK: box.setStandardButtons(QMessageBox::Ok); break;
        case mbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case mbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case mbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok: return mrOK;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        default: return mrCancel;
    }
}
