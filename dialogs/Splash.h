#pragma once
// The borderless window shown while the program starts, with the loading progress.
#include <QWidget>

#include "ui_Splash.h"

class TSplashForm : public QWidget, public Ui::TSplashForm {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void IconPaint(QPainter& canvas);
};

// Exists from the start of the program until the main window's first showing has loaded
// the sounds and images.
extern TSplashForm* SplashForm;
