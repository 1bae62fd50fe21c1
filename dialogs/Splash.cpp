/*
 * Builds a fixed-size, centred start-up window that sets its version and notice texts at each
 * showing and paints its icon on demand.
 */
#include "Splash.h"

#include <QPainter>
#include <QScreen>

#include "Helpers.h"
#include "Presentation.h"
#include "ScreenDepth.h"

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setupUi(this);
    setFixedSize(321, 137);
    // The icon is composed at every repaint, so it follows the current screen depth and button
    // colour.
    IconPic->OnPaint = [this](QPainter& canvas, const QRect&) { IconPaint(canvas); };
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::showEvent(QShowEvent* event) {
    lblVersion->setText(QString::fromLatin1(VersionText().c_str()));
    lblNotice->setText(QString::fromLatin1(NoticeLine(NoticeYear).c_str()));
    QWidget::showEvent(event);
}

void TSplashForm::IconPaint(QPainter& canvas) {
    canvas.drawImage(0, 0, ComposeIcon(ScreenColorDepth(), palette().color(QPalette::Button)));
}
