#include "KeyMapper.h"

#include <QKeyEvent>

#include "ExceptionHandler.h"
#include "Options.h"
#include "VirtualKeys.h"

TKeyMapForm* KeyMapForm = nullptr;

TKeyMapForm::TKeyMapForm(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    // A popup: it takes the keyboard while it shows, and a click outside it closes it, which is
    // the deactivation that assigns nothing.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    Shape1->setAutoFillBackground(true);
    QPalette shape = Shape1->palette();
    shape.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    Shape1->setPalette(shape);
    QPalette label = Label1->palette();
    label.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    Label1->setPalette(label);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    FromCreate();
}

void TKeyMapForm::FromCreate() {
    Label1->move(Label1->pos() - Shape1->pos());
    Shape1->move(0, 0);
    Label1->raise();
}

void TKeyMapForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TKeyMapForm::FormShow() {
    // The label fits its caption; the shape leaves 2 pixels above the text and 4 below.
    Label1->adjustSize();
    Shape1->resize(Label1->width() + 2 * Label1->x(), Label1->height() + 3 * Label1->y());
    setFixedSize(Shape1->size());
    move(x() + Label1->x(), y());
}

void TKeyMapForm::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->isAutoRepeat()) return;
    const int32_t key = VirtualKeyFromQt(*event);
    Guarded([this, key] { FormKeyDown(key); });
}

void TKeyMapForm::FormKeyDown(int32_t key) {
    if (OptionsForm) OptionsForm->SetSelectedKey(key);
    hide();
}
