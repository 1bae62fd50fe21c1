#pragma once
// The joystick calibration wizard: three steps that measure a stick's centre and its reach on
// each side while a cross in a box shows where the stick points.
#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <string>

#include "Globals.h"
#include "Joystick.h"
#include "ui_JoyConfig.h"

class QTimer;

extern const std::array<std::string, 4> CalibrationStepTexts;
extern const std::array<std::string, 4> CalibrationStepButtons;

class TConfigForm : public QDialog, public Ui::TConfigForm {
    Q_OBJECT
public:
    explicit TConfigForm(QWidget* parent = nullptr);

    int32_t Step = 0;  // 0, 1, 2 while the wizard runs; 3 after Finish
    // During step 1 the ranges hold the extremes seen: smallest X, largest X, smallest Y,
    // largest Y.
    TJoyCalibration Calibration = EmptyJoyCalibration;
    QImage Buffer;          // the cross box, 125 by 125
    int32_t JoystickId = 0; // set by the options dialog before it shows the wizard
    TJoyInfo Position;      // the last reading
    QTimer* Timer = nullptr;

    void ShowStep();
    void NextClick();
    // One timer tick: reads the stick, draws the box and, in step 1, tracks the extremes.
    void OnPaintTimer();
    // Draws the box for Position into Buffer.
    void DrawBox();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    bool CloseOnNext = false;  // the Next button's result: the click after step 1 closes with OK
};

extern TConfigForm* ConfigForm;
