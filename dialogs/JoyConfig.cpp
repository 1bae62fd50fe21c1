/*
 * Measures a joystick by polling it on a timer while the user clicks through the steps. Each tick
 * stores a reading in Position, and NextClick takes its centre values from there rather than
 * reading the stick itself. Calibration changes meaning on the way: its ranges start at the first
 * centre, widen to the extremes during step 1 and end as distances from the averaged centre. It is
 * therefore usable only after the dialog has closed with OK.
 */
#include "JoyConfig.h"

#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "DialogDrawing.h"
#include "ExceptionHandler.h"
#include "HelpViewer.h"

TConfigForm* ConfigForm = nullptr;

const std::array<std::string, 4> CalibrationStepTexts = {
    "Center the joystick and click Next.",
    "Move the joystick around in circles to establish its range of motion, then click \"Next\".",
    "Center the joystick again and click Finish.", "Error. Click cancel and try again."};
const std::array<std::string, 4> CalibrationStepButtons = {"&Next >", "&Next >", "&Finish", "&Finish"};

namespace {
constexpr int BoxSize = 125;
// Timer messages came about every 10 ms where the wizard was first made; asking for 1 ms only
// burns the processor.
constexpr int TickMs = 10;
}  // namespace

TConfigForm::TConfigForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetHelpContext(this, 120);
    Buffer = QImage(BoxSize, BoxSize, QImage::Format_RGB32);
    Buffer.fill(Qt::white);
    PaintBox->resize(BoxSize, BoxSize);
    PaintBox->OnPaint = [this](QPainter& canvas, const QRect&) { canvas.drawImage(0, 0, Buffer); };
    Timer = new QTimer(this);
    Timer->setInterval(TickMs);
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { OnPaintTimer(); }); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { Guarded([this] { NextClick(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TConfigForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TConfigForm::FormShow() {
    // Everything a previous run left in the step, the close flag and the calibration is reset
    // before the timer starts ticking.
    Step = 0;
    ShowStep();
    CloseOnNext = false;
    NextBtn->setFocus();
    Calibration = EmptyJoyCalibration;
    Timer->start();
}

void TConfigForm::ShowStep() {
    const size_t s = static_cast<size_t>(std::clamp(Step, 0, 3));
    Label1->setText(QString::fromLatin1(CalibrationStepTexts[s].c_str()));
    NextBtn->setText(QString::fromLatin1(CalibrationStepButtons[s].c_str()));
}

void TConfigForm::OnPaintTimer() {
    // A failing read leaves the last position: the wizard goes on with it.
    joyGetPos(static_cast<uint32_t>(JoystickId), Position);
    DrawBox();
    // Paints at once instead of queuing an update, so the cross follows each reading.
    PaintBox->repaint();
    if (Step != 1) return;
    const int32_t x = static_cast<int32_t>(Position.X), y = static_cast<int32_t>(Position.Y);
    // Step 0 set both ends to the same reading, so the left end never exceeds the right and one
    // reading can widen only one of them.
    if (x < Calibration.RangeLeft)
        Calibration.RangeLeft = x;
    else if (x > Calibration.RangeRight)
        Calibration.RangeRight = x;
    if (y < Calibration.RangeUp)
        Calibration.RangeUp = y;
    else if (y > Calibration.RangeDown)
        Calibration.RangeDown = y;
}

void TConfigForm::NextClick() {
    // Taken before the switch, so the click that sets CloseOnNext in step 1 does not close the
    // dialog itself; the following click does, after step 2 has computed the result.
    const bool close = CloseOnNext;
    TJoyCalibration& c = Calibration;
    const int32_t x = static_cast<int32_t>(Position.X), y = static_cast<int32_t>(Position.Y);
    switch (Step) {
        case 0:
            c.CentreX = x;
            c.CentreY = y;
            // Starts the extremes at a real reading; from any other value, step 1 could keep an
            // end the stick never reached.
            c.RangeLeft = c.RangeRight = x;
            c.RangeUp = c.RangeDown = y;
            break;
        case 1:
            CloseOnNext = true;
            break;
        case 2: {
            // The mean of the two centre readings, then the reach to each extreme from it.
            c.CentreX = (c.CentreX + x) / 2;
            c.CentreY = (c.CentreY + y) / 2;
            const int32_t minX = c.RangeLeft, maxX = c.RangeRight, minY = c.RangeUp, maxY = c.RangeDown;
            // With centre readings 32000 and 33000 the mean is 32500; extremes of 1000 and 65000
            // then give reaches of 31500 and 32500. The absolute value keeps a reach from going
            // negative if the mean falls outside the extremes.
            c.RangeLeft = std::abs(c.CentreX - minX);
            c.RangeRight = std::abs(maxX - c.CentreX);
            c.RangeUp = std::abs(c.CentreY - minY);
            c.RangeDown = std::abs(maxY - c.CentreY);
            break;
        }
        default:
            // The increment below brings this back to 3, so further clicks cannot push Step past
            // the last text.
            Step = 2;
            break;
    }
    ++Step;
    ShowStep();
    if (close) accept();
}

void TConfigForm::DrawBox() {
    Buffer.fill(Qt::white);
    // Scales 0..65535 to 2..122 inside the box: 0 gives 2, 32768 gives 62 and 65535 gives 122.
    const int cx = static_cast<int>(int64_t{Position.X} * 120 / 65535) + 2;
    const int cy = static_cast<int>(int64_t{Position.Y} * 120 / 65535) + 2;
    Polyline(Buffer, {{cx - 4, cy}, {cx + 5, cy}}, Qt::black);
    Polyline(Buffer, {{cx, cy - 4}, {cx, cy + 5}}, Qt::black);
    DrawSunkenFrame(Buffer, BoxSize, palette());
}

// OK and Cancel both end here, so the polling stops however the dialog is closed.
void TConfigForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TConfigForm::FormClose() { Timer->stop(); }
