#pragma once
// The About box: title, version, notice and the versions of the game's files.
#include <QDialog>

#include "ui_About.h"

class TAboutForm : public QDialog, public Ui::TAboutForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void IconPicOnPaint(QPainter& canvas);
};

extern TAboutForm* AboutForm;
