/*
 * Shows the fixed sound-device notice in a centred dialog, with a button that opens its help topic
 * and leaves the dialog open. Plain Escape is swallowed before QDialog can treat it as a cancel.
 */
#include "WaveError.h"

#include <QKeyEvent>
#include <QScreen>

#include "ExceptionHandler.h"
#include "HelpViewer.h"

TWaveErrorForm* WaveErrorForm = nullptr;

const std::string WaveErrorMessage =
    "Zorbin 2 was unable to open the wave output device. This is possibly because another program is "
    "currently using it. Zorbin 2 will be unable to play sounds until you stop or close the program that "
    "is using the wave output device. If, after that, you still have trouble getting sounds to play, "
    "consult the help file. \r\n\r\nIf all else fails, feel free to contact me.";

namespace {
constexpr int32_t WaveErrorHelpContext = 1270;
}

TWaveErrorForm::TWaveErrorForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    SetHelpContext(this, WaveErrorHelpContext);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

void TWaveErrorForm::FormCreate() {
    // The label needs only the line feeds, so each CR LF pair loses its carriage return.
    Label1->setText(QString::fromLatin1(WaveErrorMessage.c_str()).remove('\r'));
}

void TWaveErrorForm::Button2Click() { HelpContext(WaveErrorHelpContext); }

void TWaveErrorForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the event also keeps it from passing to a parent widget; Escape with a
        // modifier still goes to QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
