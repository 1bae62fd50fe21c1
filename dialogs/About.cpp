/*
 * Fills and draws the program's About box. The constructor sets up what stays the same for as long
 * as the window exists: its layout, fixed size, help context, place on the screen and the icon's
 * paint handler. The texts and the version rows are rebuilt by showEvent, so each showing takes
 * the title and ColorDepth as they are then.
 */
#include "About.h"

#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "Globals.h"
#include "Helpers.h"
#include "HelpViewer.h"
#include "MessageBox.h"
#include "Presentation.h"
#include "ScreenDepth.h"

TAboutForm* AboutForm = nullptr;

namespace {
// The versions of the engine and of the files it reads and writes.
constexpr int32_t EngineVersion[2] = {1, 0};
constexpr int32_t SavegameVersion[2] = {1, 0};
constexpr int32_t LevelfileVersion[2] = {1, 1};
}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(322, 253);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ListView->header()->setStretchLastSection(false);
    IconPic->OnPaint = [this](QPainter& canvas, const QRect&) { IconPicOnPaint(canvas); };
    SetHelpContext(this, 30);
    // rect().center() is half the window's fixed size, so the corner goes 160 pixels left of and
    // 126 above the middle of the available screen area.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TAboutForm::showEvent(QShowEvent* event) {
    const QString title = QString::fromLatin1(ApplicationTitle().c_str());
    setWindowTitle("About " + title);
    lblTitle->setText(title);
    lblVersion->setText(QString::fromLatin1(VersionText().c_str()));
    lblNotice->setText(QString::fromLatin1(NoticeLine(NoticeYear).c_str()));
    // The same form is shown again and again; without the clear each showing would add its rows
    // below the old ones.
    ListView->clear();
    const std::pair<const char*, std::string> rows[] = {
        {"Engine version:", FormatVersion(EngineVersion[0], EngineVersion[1])},
        {"Savegame version:", FormatVersion(SavegameVersion[0], SavegameVersion[1])},
        {"Levelfile version:", FormatVersion(LevelfileVersion[0], LevelfileVersion[1])},
        {"Graphics mode:", IntToStr(ColorDepth) + "-bit"}};
    for (const auto& [caption, text] : rows)
        new QTreeWidgetItem(ListView, {QString::fromLatin1(caption), QString::fromLatin1(text.c_str())});
    // Columns of 100 and 161 pixels, the first wider when the font needs it.
    ListView->resizeColumnToContents(0);
    const int first = std::max(100, ListView->columnWidth(0));
    ListView->setColumnWidth(0, first);
    // The two widths sum to 261: a first column of 120 leaves 141, and one wider than 261 leaves 0
    // instead of a negative width.
    ListView->setColumnWidth(1, std::max(0, 261 - first));
    OKBtn->setFocus();
    QDialog::showEvent(event);
}

void TAboutForm::IconPicOnPaint(QPainter& canvas) {
    canvas.drawImage(0, 0, ComposeIcon(ScreenColorDepth(), palette().color(QPalette::Button)));
}
