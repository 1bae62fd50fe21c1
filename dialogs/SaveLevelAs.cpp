/*
 * Fills and centres a fixed-size dialog offering fifty levels; OK and Cancel only close it, so the
 * caller reads the choice from LevelList afterwards.
 */
#include "SaveLevelAs.h"

#include <QScreen>

#include "ExceptionHandler.h"
#include "HelpViewer.h"

TSLAForm* SLAForm = nullptr;

namespace {
constexpr int32_t SaveLevelAsHelpContext = 930;
}

TSLAForm::TSLAForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Row and label differ by one: row 0 reads "Level 1" and row 49 "Level 50".
    for (int i = 1; i <= 50; ++i) LevelList->addItem(QString("Level %1").arg(i));
    LevelList->setCurrentIndex(0);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [] { Guarded([] { HelpContext(SaveLevelAsHelpContext); }); });
    SetHelpContext(this, SaveLevelAsHelpContext);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TSLAForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus returns to the list at each showing, whichever button had it before.
    LevelList->setFocus();
}
