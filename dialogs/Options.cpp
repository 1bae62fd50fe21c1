/*
 * Runs the options dialog on its own copies of the key map, joystick calibrations, wave names and
 * sound switches, so a change reaches the engine only when it is copied back. FillOptionsForm has
 * to load the form before it is shown, because showing reads those copies to set up the keyboard,
 * joystick and sound pages; CopyOptionsBack carries everything to the server's settings. In
 * between, each control's handler updates the copy it stands for, and two timers that run only
 * while the dialog shows poll the sticks and step the wall preview. The history of wave files goes
 * another way: it is read from the settings store at construction and written there at
 * destruction, whatever button closed the dialog.
 */
#include "Options.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "DIBSectionSE.h"
#include "DialogDrawing.h"
#include "DialogModule.h"
#include "ExceptionHandler.h"
#include "Helpers.h"
#include "HelpViewer.h"
#include "JoyConfig.h"
#include "Joystick.h"
#include "KeyMapper.h"
#include "MazeDrawing.h"
#include "Random.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"
#include "VirtualKeys.h"
#include "WallPieces.h"

// The key-capture popup reaches the dialog through this pointer and tests it for null before
// handing over a key.
TOptionsForm* OptionsForm = nullptr;

// Both label arrays are indexed by the speed bar's position, 0 to 10, so they must keep eleven
// entries each, in the same order.
const std::array<std::string, 11> SpeedLabelLine1 = {"As fast as", "75 fps", "55 fps", "40 fps", "25 fps", "20 fps",
                                                     "15 fps",     "12 fps", "10 fps", "8 fps",  "5 fps"};
const std::array<std::string, 11> SpeedLabelLine2 = {"possible", "(approx)", "(approx)", "(approx)",
                                                     "(approx)", "(approx)", "(approx)", "(approx)",
                                                     "(approx)", "(approx)", "(approx)"};

// Tiles: 1 vertical wall, 2 horizontal wall, 3 inner corner, 4 outer corner, 6 floor with a
// dot, 7 floor with a power dot; quadrants clockwise from the top right.
const std::array<std::array<std::array<int32_t, 4>, 3>, 3> PreviewPieces = {{
    {{{2, 3, 1, 4}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
    {{{2, 2, 2, 2}, {7, 7, 7, 7}, {6, 6, 6, 6}}},
    {{{2, 2, 2, 2}, {6, 6, 6, 6}, {2, 3, 1, 4}}},
}};

namespace {

// Store section for the wave history; reading and writing share it, so both ends see the same
// entries.
const std::string SettingsKey = "Software\\Zorbin 2";
constexpr int32_t HistoryCount = 20;
// Three tiles of 24 pixels make 72, plus a margin of 2 on each side for the frame: 76.
constexpr int32_t PreviewSize = 76;
// The help context of each page, in page order: the pages' tags.
constexpr std::array<int32_t, 6> PageTags = {90, 100, 110, 120, 130, 140};

// Gives the entry names "Wave File 00" to "Wave File 19". The padding is part of the name, so
// changing it would orphan the stored history.
std::string HistoryName(int32_t n) { return "Wave File " + IntToStrPad(n, 2, '0'); }
QString Latin1(const std::string& s) { return QString::fromLatin1(s.c_str()); }

}  // namespace

// Text added to a stick's radio button captions. UpdateJoysticks takes the empty string to mean
// that the stick can be chosen, so a successful reading must keep giving "".
std::string ControlsJoystickStatus(uint32_t joyResult) {
    switch (joyResult) {
        case JoyErrNoError: return "";
        case JoyErrNoDriver: return "(Unavailable. No driver present.)";
        case JoyErrUnplugged: return "(Unplugged)";
        default: return "(Unavailable)";
    }
}

// Unlike ControlsJoystickStatus, this gives a word for a working stick too, because the text
// follows "Status: " and is not tested by the caller.
std::string CalibrationJoystickStatus(uint32_t joyResult) {
    switch (joyResult) {
        case JoyErrNoError: return "Available";
        case JoyErrNoDriver: return "Unavailable (no driver)";
        case JoyErrUnplugged: return "Unplugged";
        default: return "Unavailable";
    }
}

// Connects all signals first and fills the lists last, which is why FormCreate has to block some
// of them. The choice of signal matters: clicked and activated come from the user alone, so code
// may set those controls freely, while valueChanged, currentIndexChanged and currentRowChanged
// also fire when code changes the control.
TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    // Both timers are only prepared here; FormShow starts them and FormHide stops them. Sticks are
    // polled every 5 seconds, the preview moves on every 750 milliseconds.
    JoyTimer = new QTimer(this);
    JoyTimer->setInterval(5000);
    LevelTimer = new QTimer(this);
    LevelTimer->setInterval(750);
    connect(JoyTimer, &QTimer::timeout, this, [this] { Guarded([this] { UpdateJoysticks(); }); });
    connect(LevelTimer, &QTimer::timeout, this, [this] { Guarded([this] { UpdateLevelPreview(LevelTimer); }); });

    connect(TickBar, &QSlider::valueChanged, this, [this] { Guarded([this] { TickBarChange(); }); });
    for (QRadioButton* b : {Key_1, Joy1_1, Joy2_1, Key_2, Joy1_2, Joy2_2})
        connect(b, &QRadioButton::clicked, this, [this, b] { Guarded([this, b] { CheckControls(b); }); });
    connect(DefaultBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DefaultBtnClick(); }); });
    connect(KeyView, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { KeyViewDoubleClick(); }); });
    KeyView->installEventFilter(this);
    connect(JoyBox, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { JoyBoxChange(); }); });
    connect(CalibrateBtn, &QPushButton::clicked, this, [this] { Guarded([this] { CalibrateClick(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { ResetClick(); }); });
    // Only the user's moves of the bar store a threshold: showing one blocks the signal.
    connect(SensBar, &QSlider::valueChanged, this, [this] { Guarded([this] { SensBarChange(); }); });
    for (QRadioButton* b : {LT_Ordered, LT_Random, LT_Preset})
        connect(b, &QRadioButton::clicked, this, [this, b] { Guarded([this, b] { UpdateLevelPreview(b); }); });
    LevelPic->OnPaint = [this](QPainter& canvas, const QRect&) { canvas.drawImage(0, 0, PreviewImage()); };
    connect(SoundList, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { SoundListClick(); }); });
    connect(WF_Enable, &QCheckBox::clicked, this, [this] { Guarded([this] { WF_EnableClick(); }); });
    for (QRadioButton* b : {WF_Default, WF_Custom})
        connect(b, &QRadioButton::clicked, this, [this] { Guarded([this] { SetWaveFile(); }); });
    connect(WaveCombo, &QComboBox::activated, this, [this] { Guarded([this] { WaveComboClick(); }); });
    WaveCombo->installEventFilter(this);
    // In an editable combo box the keyboard focus can belong to the inner line edit, so both
    // objects are watched for losing it.
    if (WaveCombo->lineEdit()) WaveCombo->lineEdit()->installEventFilter(this);
    connect(WF_Browse, &QPushButton::clicked, this, [this] { Guarded([this] { WF_BrowseClick(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { Guarded([this] { HelpBtnClick(); }); });

    const std::pair<QWidget*, int32_t> contexts[] = {
        {SpeedGroup, 210}, {SubDivGroup, 220}, {SoundGroup, 230}, {AIGroup, 240},      {FPSGroup, 250},
        {GroupBox3, 260},  {GroupBox4, 270},   {KeyView, 280},    {DefaultBtn, 290},   {JoyBox, 300},
        {CalibrateBtn, 330}, {Button4, 340},   {SensBar, 350},    {GroupBox6, 360},    {SoundList, 380},
        {WF_Enable, 390},  {WF_Default, 400},  {WF_Custom, 400},  {WaveCombo, 410},    {WF_Browse, 420}};
    for (const auto& [widget, context] : contexts) SetHelpContext(widget, context);
    // Given as a function rather than a number, so that the dialog's own help follows the page
    // showing at that moment.
    SetHelpContext(this, [this] { return PageHelpContext(); });

    // The layout's captions, kept so the availability text can be added to them and taken away.
    for (QRadioButton* b : {Joy1_1, Joy1_2, Joy2_1, Joy2_2}) b->setProperty("layoutCaption", b->text());

    // Must stay after the layoutCaption properties and connections above; from here on the lists
    // may be filled.
    FormCreate();
}

TOptionsForm::~TOptionsForm() { FormDestroy(); }

void TOptionsForm::FormCreate() {
    PreviewSurface.reset();
    {
        const TRegIniFile ini(SettingsKey);
        WaveCombo->clear();
        for (int32_t n = 0; n < HistoryCount; ++n) {
            const std::string name = ini.ReadString("MRUs", HistoryName(n), "");
            // Empty entries are unused slots and are skipped. Testing against the items already
            // added keeps a repeated name from appearing twice.
            if (!name.empty() && !StringsContainText(name, WaveHistory())) WaveCombo->addItem(PathToQt(name));
        }
        // Qt makes the first item added to an empty combo box current, which would put an old path
        // in the edit box as if it had been chosen; this and the next line undo that.
        WaveCombo->setCurrentIndex(-1);
        WaveCombo->setEditText(QString());
    }
    KeyMap = std::make_unique<TKeyMapWrapper>();

    KeyView->clear();
    KeyView->header()->setStretchLastSection(false);
    KeyView->header()->setSectionsMovable(false);
    KeyView->setColumnWidth(0, 90);
    KeyView->setColumnWidth(1, 203);
    // One row per action in action order, owned by the tree. The row's index is later used
    // directly as the index into the key map, so the list must not be sorted or given extra rows.
    // The default keys are only a first text; RefreshKeyList replaces them at each showing.
    for (int32_t i = 0; i < KeyActionCount; ++i)
        new QTreeWidgetItem(KeyView, {Latin1(KeyActionNames[static_cast<size_t>(i)]),
                                      Latin1(KeyName(DefaultKeyMap[static_cast<size_t>(i)]))});

    SoundList->clear();
    for (const std::string& name : SoundEventNames) SoundList->addItem(Latin1(name));
    {
        // Selecting the row would otherwise run ShowSoundSettings before FillOptionsForm has
        // supplied any settings.
        const QSignalBlocker quiet(SoundList);
        SoundList->setCurrentRow(0);
    }

    LevelTexBox->clear();
    // Row k names the texture at position k of TextureOrder, not texture number k. The preset
    // choice and the preview both use that position.
    for (int32_t k = 0; k < TextureCount; ++k)
        LevelTexBox->addItem(Latin1(TextureNames[static_cast<size_t>(TextureOrder[static_cast<size_t>(k)])]));

    PageControl->setCurrentWidget(MiscSheet);
    TickBar->setMaximum(10);
    // Keeps JoyBoxChange from reading a stick and showing a calibration before the calibrations
    // are filled in. The block lasts to the end of the method.
    const QSignalBlocker quiet(JoyBox);
    JoyBox->setCurrentIndex(0);
}

void TOptionsForm::FormDestroy() {
    // At the end of the program: a history that cannot be written is simply not kept.
    try {
        TRegIniFile ini(SettingsKey);
        // Writes all 20 slots, the unused ones as empty text. With 3 items, slots 3 to 19 are
        // blanked, so names left by a longer history do not come back at the next start.
        for (int32_t n = 0; n < HistoryCount; ++n)
            ini.WriteString("MRUs", HistoryName(n), n < WaveCombo->count() ? PathFromQt(WaveCombo->itemText(n)) : "");
    } catch (const std::exception&) {
    }
    KeyMap.reset();
    PreviewSurface.reset();
}

void TOptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TOptionsForm::FormShow() {
    // The surface is made anew for each showing, since the colour depth and the palette it is
    // built from may differ from last time. The old one is released before the new one is
    // allocated.
    PreviewSurface.reset();
    PreviewSurface = std::make_unique<TDIBSectionSE>(LevelPic->width(), LevelPic->height(), ColorDepth,
                                                     SpritePalette.get(), 0, 0);
    RefreshKeyList();
    JoyBoxChange();
    UpdateJoysticks();
    ShowSoundSettings();
    // Has to follow ShowSoundSettings: it stores what the buttons and the edit box hold, and until
    // they show the selected event, that is whatever the previous showing left there. Here it
    // writes the same name back and adds it to the history if it is missing.
    SetWaveFile();
    JoyTimer->start();
    LevelTimer->start();
    // No sender means draw now, whichever page is in front, so a picture is ready before the first
    // timer tick.
    UpdateLevelPreview(nullptr);
    PageControl->setFocus();
}

void TOptionsForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    FormHide();
}

void TOptionsForm::FormHide() {
    JoyTimer->stop();
    LevelTimer->stop();
}

void TOptionsForm::done(int result) {
    // A path typed in the box counts when the dialog is confirmed with Enter while the box still
    // has the focus, just as when the box was left first.
    const bool inWaveBox = WaveCombo->hasFocus() || (WaveCombo->lineEdit() && WaveCombo->lineEdit()->hasFocus());
    // Comes before QDialog::done, which ends exec; a caller that then copied the wave names would
    // miss the typed path. A cancelled dialog stores nothing here.
    if (result == QDialog::Accepted && inWaveBox) Guarded([this] { SetWaveFile(); });
    QDialog::done(result);
}

// Sees events of the key list and the wave box before they do. Only the space bar on the key list
// is swallowed; other events go on to their widget, so the arrow keys still move through the list
// and the edit box still handles its loss of focus.
bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == KeyView && event->type() == QEvent::KeyPress) {
        const int32_t key = VirtualKeyFromQt(*static_cast<QKeyEvent*>(event));
        Guarded([this, key] { KeyViewKeyDown(key); });
        // The list would move to the next row on the space bar, away from the row being set.
        if (key == vkSpace) return true;
    } else if ((watched == WaveCombo || watched == WaveCombo->lineEdit()) && event->type() == QEvent::FocusOut) {
        // Leaving the box for another control of the dialog; its own list and another window
        // taking the focus do not count.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Guarded([this] { SetWaveFile(); });
    }
    return QDialog::eventFilter(watched, event);
}

// --- Game page ---------------------------------------------------------------------------

void TOptionsForm::TickBarChange() {
    // The clamp matches the eleven labels. Position 3, for example, shows "40 fps" above
    // "(approx)".
    const size_t p = static_cast<size_t>(std::clamp(TickBar->value(), 0, 10));
    TrackLabel->setText(Latin1(SpeedLabelLine1[p] + "\n" + SpeedLabelLine2[p]));
}

// Gives 0 for low, 1 for high and -1 if neither button is checked; SetSubDivItemIndex checks one
// of them, so -1 does not arise after the form has been filled.
int32_t TOptionsForm::SubDivItemIndex() const {
    if (SubDivLow->isChecked()) return 0;
    if (SubDivHigh->isChecked()) return 1;
    return -1;
}

void TOptionsForm::SetSubDivItemIndex(int32_t index) {
    // Any index other than 1, -1 included, falls back to low, so one button ends up checked.
    if (index == 1)
        SubDivHigh->setChecked(true);
    else
        SubDivLow->setChecked(true);
}

// --- Controls page -----------------------------------------------------------------------

void TOptionsForm::CheckControls(QAbstractButton* sender) {
    // The player whose button was just chosen keeps the stick; the other goes to the keyboard.
    if (Joy1_1->isChecked() && Joy1_2->isChecked()) {
        (sender == Joy1_1 ? Key_2 : Key_1)->setChecked(true);
        return;
    }
    // The same rule for the second stick. If player 2 has just clicked Joy2_2 while Joy2_1 is
    // checked, the sender is not Joy2_1, so Key_1 is checked and player 1 moves to the keyboard.
    if (Joy2_1->isChecked() && Joy2_2->isChecked()) (sender == Joy2_1 ? Key_2 : Key_1)->setChecked(true);
}

void TOptionsForm::UpdateJoysticks() {
    // Indexed by stick first and player second, so one reading serves both players' buttons for
    // that stick.
    const std::array<std::array<QRadioButton*, 2>, 2> buttons = {{{Joy1_1, Joy1_2}, {Joy2_1, Joy2_2}}};
    for (uint32_t id = 0; id < 2; ++id) {
        TJoyInfo pos;
        const std::string status = ControlsJoystickStatus(joyGetPos(id, pos));
        for (QRadioButton* b : buttons[id]) {
            b->setEnabled(status.empty());
            const QString caption = b->property("layoutCaption").toString();
            b->setText(status.empty() ? caption : caption + " " + Latin1(status));
        }
    }
    // Disabling a radio button leaves it checked, so a player whose stick has gone is moved to the
    // keyboard explicitly. When the stick returns its button is enabled again but not chosen; the
    // player has to pick it.
    if ((Joy1_1->isChecked() && !Joy1_1->isEnabled()) || (Joy2_1->isChecked() && !Joy2_1->isEnabled()))
        Key_1->setChecked(true);
    if ((Joy1_2->isChecked() && !Joy1_2->isEnabled()) || (Joy2_2->isChecked() && !Joy2_2->isEnabled()))
        Key_2->setChecked(true);
}

// --- Keyboard page -----------------------------------------------------------------------

void TOptionsForm::RefreshKeyList() {
    // Bounded by both the number of actions and the rows present, as the row index is used for the
    // key map as well.
    for (int32_t i = 0; i < KeyActionCount && i < KeyView->topLevelItemCount(); ++i)
        KeyView->topLevelItem(i)->setText(1, Latin1(KeyName(KeyMap->GetKey(i))));
    KeyView->viewport()->update();
}

void TOptionsForm::SetSelectedKey(int32_t key) {
    QTreeWidgetItem* row = KeyView->currentItem();
    // The current row can be unselected, and then a key must not be assigned to a row that the
    // user does not see marked.
    if (!row || !row->isSelected()) return;
    KeyMap->SetKey(KeyView->indexOfTopLevelItem(row), key);
    RefreshKeyList();
}

void TOptionsForm::DefaultBtnClick() {
    // Replaces the keys of every action at once, but only in the form's copy; cancelling still
    // leaves the engine's keys as they were.
    KeyMap->Keys = DefaultKeyMap;
    RefreshKeyList();
}

void TOptionsForm::KeyViewKeyDown(int32_t key) {
    QTreeWidgetItem* row = KeyView->currentItem();
    // Only the space bar on a selected row opens the popup; the event filter passes every key
    // press here, so the others end at this line.
    if (key != vkSpace || !row || !row->isSelected() || !KeyMapForm) return;
    const QRect r = KeyView->visualItemRect(row);
    // The row's rectangle is in viewport coordinates, while the popup is a window of its own and
    // needs screen coordinates. The width of the first column puts it over the key name.
    const QPoint at = KeyView->viewport()->mapToGlobal(QPoint(KeyView->columnWidth(0), r.top()));
    KeyMapForm->move(at);
    // The caption must be set before show, because the popup sizes itself to it while being shown.
    // The centring afterwards works with that size: a popup of 22 pixels on a row of 18 is moved
    // to 2 pixels above the row's top.
    KeyMapForm->Label1->setText(Latin1(KeyName(KeyMap->GetKey(KeyView->indexOfTopLevelItem(row)))));
    KeyMapForm->show();
    // Sized to its text only now: centred on the row, so its text stands on the row's line.
    KeyMapForm->move(KeyMapForm->x(), at.y() + (r.height() - KeyMapForm->height()) / 2);
}

// Passes the space bar's code, so a double click goes through the same checks and opens the same
// popup.
void TOptionsForm::KeyViewDoubleClick() { KeyViewKeyDown(vkSpace); }

// --- Joysticks page ----------------------------------------------------------------------

int32_t TOptionsForm::JoyRow() const { return std::clamp(JoyBox->currentIndex(), 0, 1); }

void TOptionsForm::JoyBoxChange() {
    const int32_t j = JoyRow();
    TJoyInfo pos;
    const uint32_t result = joyGetPos(static_cast<uint32_t>(j), pos);
    CalibrateBtn->setEnabled(result == JoyErrNoError);
    JoyStatusLabel->setText(Latin1("Status: " + CalibrationJoystickStatus(result)));
    // Works on a copy whose threshold is set to the default before comparing, so moving the
    // sensitivity bar alone does not turn the label to "Custom"; only the centre and the ranges
    // count.
    TJoyCalibration centreAndRanges = JoyCalibrations[static_cast<size_t>(j)];
    centreAndRanges.Threshold = DefaultJoyCalibration.Threshold;
    JoyCalibrationLabel->setText(centreAndRanges == DefaultJoyCalibration ? "Calibration: Default" : "Calibration: Custom");
    // SensBarChange would otherwise store the bar's value while it is merely being shown, and a
    // slider limits values to its range, so a threshold outside that range would be changed just
    // by looking at it.
    const QSignalBlocker quiet(SensBar);
    SensBar->setValue(JoyCalibrations[static_cast<size_t>(j)].Threshold);
}

void TOptionsForm::CalibrateClick() {
    if (!ConfigForm) return;
    const int32_t j = JoyRow();
    ConfigForm->JoystickId = j;
    // Modal, so the calibration is taken only after OK; any other ending leaves the stored one as
    // it was.
    if (ConfigForm->exec() != QDialog::Accepted) return;
    TJoyCalibration& c = JoyCalibrations[static_cast<size_t>(ConfigForm->JoystickId)];
    // The wizard's result is a whole calibration, threshold included. Saving the old threshold and
    // putting it back keeps the user's sensitivity setting through the assignment.
    const int32_t threshold = c.Threshold;
    c = ConfigForm->Calibration;
    c.Threshold = threshold;
    JoyBoxChange();
}

void TOptionsForm::ResetClick() {
    // Unlike a new calibration, a reset also restores the default threshold; JoyBoxChange then
    // moves the bar to it and refreshes the label.
    JoyCalibrations[static_cast<size_t>(JoyRow())] = DefaultJoyCalibration;
    JoyBoxChange();
}

void TOptionsForm::SensBarChange() { JoyCalibrations[static_cast<size_t>(JoyRow())].Threshold = SensBar->value(); }

// --- Appearance page ---------------------------------------------------------------------

void TOptionsForm::UpdateLevelPreview(QObject* sender) {
    // Timer ticks and clicks count only while the Appearance page is in front, so the ordered
    // sequence does not advance unseen. A null sender skips this test.
    if (sender && PageControl->currentWidget() != Appearance) return;
    // PreviewTexture is a position in TextureOrder. Random picks any, ordered takes the next and
    // returns to 0 after the last, and preset follows the list, where no selection (-1) is clamped
    // to the first.
    if (LT_Random->isChecked())
        PreviewTexture = Random(TextureCount);
    else if (LT_Ordered->isChecked())
        PreviewTexture = PreviewTexture + 1 >= TextureCount ? 0 : PreviewTexture + 1;
    else if (LT_Preset->isChecked())
        PreviewTexture = std::clamp(LevelTexBox->currentIndex(), 0, TextureCount - 1);
    LevelPicOnPaint();
}

void TOptionsForm::LevelPicOnPaint() {
    if (PreviewSurface) {
        // Turns the position into the texture's own number, which selects its group of sprite
        // images.
        const int32_t t = TextureOrder.at(static_cast<size_t>(std::clamp(PreviewTexture, 0, TextureCount - 1)));
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t r = 0; r < 3; ++r)
                for (int32_t q = 0; q < 4; ++q) {
                    // Each 24 by 24 tile is put together from four 12 by 12 quadrants. The same
                    // offset picks the part of the sprite and its place within the tile, so a
                    // quadrant at offset 12 in the last column starts at 2 + 48 + 12 = 62 and ends
                    // at the 74 pixel edge.
                    const TQuadrantOffset o = QuadrantOffset(q);
                    const int32_t piece = PreviewPieces[static_cast<size_t>(c)][static_cast<size_t>(r)][static_cast<size_t>(q)];
                    const TSpriteImage& image = SpriteImages.at(static_cast<size_t>(MazeTextureImage(t) + piece));
                    // Until the sprites are loaded there is nothing to show.
                    if (image.Pixels.empty() || image.BitsPerPixel != PreviewSurface->Depth) continue;
                    PreviewSurface->DrawSpritePart(2 + 24 * c + o.X, 2 + 24 * r + o.Y, 12, 12, o.X, o.Y, image);
                }
    }
    // Only asks for a repaint; the picture is composed later, when the paint handler calls
    // PreviewImage.
    LevelPic->update();
}

QImage TOptionsForm::PreviewImage() const {
    // Layers from back to front: button colour, the 72 by 72 tiles at the same (2, 2) where the
    // surface holds them, then the frame. Before the first showing there is no surface, and the
    // frame stands empty.
    QImage image(PreviewSize, PreviewSize, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    if (PreviewSurface) {
        QPainter p(&image);
        p.drawImage(2, 2, SurfaceImage(*PreviewSurface, 2, 2, 72, 72));
    }
    DrawSunkenFrame(image, PreviewSize, palette());
    return image;
}

// --- Sounds page -------------------------------------------------------------------------

int32_t TOptionsForm::SoundRow() const { return SoundList->currentRow(); }

std::vector<std::string> TOptionsForm::WaveHistory() const {
    std::vector<std::string> items;
    // Built afresh from the combo box on each call; the box itself is the only place where the
    // history is kept.
    for (int i = 0; i < WaveCombo->count(); ++i) items.push_back(PathFromQt(WaveCombo->itemText(i)));
    return items;
}

void TOptionsForm::SoundListClick() { ShowSoundSettings(); }

// Shows the selected event's settings without storing anything.
void TOptionsForm::ShowSoundSettings() {
    const int32_t i = SoundRow();
    // The list gives -1 when no row is current, and there is then no event to show.
    if (i < 0 || i >= SoundEventCount) return;
    const size_t e = static_cast<size_t>(i);
    // None of these three settings stores anything: checking a button from code emits no clicked
    // signal, and setting the edit text emits no activated signal.
    WF_Enable->setChecked(SoundEnabled[e]);
    (WaveNames[e].empty() ? WF_Default : WF_Custom)->setChecked(true);
    WaveCombo->setEditText(PathToQt(WaveNames[e]));
}

void TOptionsForm::WF_EnableClick() {
    const int32_t i = SoundRow();
    if (i >= 0 && i < SoundEventCount) SoundEnabled[static_cast<size_t>(i)] = WF_Enable->isChecked();
}

void TOptionsForm::SetWaveFile() {
    const int32_t i = SoundRow();
    if (i < 0 || i >= SoundEventCount) return;
    // A reference into the form's names, so the assignments below take effect directly. An empty
    // name stands for the default sound.
    std::string& name = WaveNames[static_cast<size_t>(i)];
    if (WF_Default->isChecked()) {
        name.clear();
        return;
    }
    // With the custom button checked and the box empty the name becomes empty as well, so the
    // event shows as default the next time it is selected.
    name = PathFromQt(WaveCombo->currentText());
    if (!name.empty() && !StringsContainText(name, WaveHistory())) {
        WaveCombo->addItem(PathToQt(name));
        WaveCombo->setEditText(PathToQt(name));
    }
}

void TOptionsForm::WaveComboClick() {
    if (WF_Custom->isChecked()) return;  // stored when the box is left
    // Choosing a file from the list implies a custom sound. The button must be checked first,
    // since SetWaveFile clears the name while the default button is on.
    WF_Custom->setChecked(true);
    SetWaveFile();
}

void TOptionsForm::WF_BrowseClick() {
    TFileDialog own(fdOpen);
    // The dialog held by the module is shared with other users, so every field that matters is set
    // again below, and the initial folder is emptied to drop one left from another use.
    TFileDialog& dialog = Module ? Module->OpenDialog : own;
    dialog.Filter = "Wave audio files (*.WAV)|*.wav;*.lnk";
    dialog.DefaultExt = "wav";
    dialog.FileName = PathFromQt(WaveCombo->currentText());
    dialog.InitialDir.clear();
    if (!dialog.Execute(this)) return;
    // Text and button are both set before storing, because SetWaveFile reads its input from them.
    WaveCombo->setEditText(PathToQt(dialog.FileName));
    WF_Custom->setChecked(true);
    SetWaveFile();
}

int32_t TOptionsForm::PageHelpContext() const {
    const int page = PageControl->currentIndex();
    // Page 2, for example, gives 110. With no current page the index is -1 and the result 0, which
    // the Help button takes as nothing to show.
    return page >= 0 && page < static_cast<int>(PageTags.size()) ? PageTags[static_cast<size_t>(page)] : 0;
}

void TOptionsForm::HelpBtnClick() {
    if (const int32_t context = PageHelpContext()) HelpContext(context);
}

// --- The main window's side ----------------------------------------------------------------

void FillOptionsForm(TOptionsForm& f, const TServer& server) {
    const TFlagObject& s = *server.Settings;
    f.TickBar->setValue(s.TickVal);
    // Called directly because the bar emits no change when it already stands at the value, and the
    // label would then stay unset.
    f.TickBarChange();
    f.SetSubDivItemIndex(s.SubDivs);
    (s.Brainpower == 0 ? f.Easy : s.Brainpower == 1 ? f.Medium : f.Hard)->setChecked(true);
    f.KeyMap->Keys = s.KeyMap.Keys;
    const std::array<std::array<QRadioButton*, 3>, 2> controls = {{{f.Key_1, f.Joy1_1, f.Joy2_1}, {f.Key_2, f.Joy1_2, f.Joy2_2}}};
    for (int32_t p = 0; p < 2; ++p) {
        const int32_t j = s.GetJoystick(p);
        // Maps stick 0 to the second button, stick 1 to the third and anything else, such as -1,
        // to the keyboard button.
        controls[static_cast<size_t>(p)][j == 0 ? 1 : j == 1 ? 2 : 0]->setChecked(true);
    }
    // Setting the buttons from code emits no clicked signal, so settings that give both players
    // the same stick are sorted out here.
    f.CheckControls(f.Joy1_1);
    f.JoyCalibrations = s.JoyCaps;
    f.FPSBox->setChecked(server.FPS.Enabled);
    (s.SchemeType == 0 ? f.LT_Random : s.SchemeType == 1 ? f.LT_Ordered : f.LT_Preset)->setChecked(true);
    f.LevelTexBox->setCurrentIndex(s.PresetScheme);
    f.SoundEffectsBox->setChecked(s.Sounds);
    f.WaveNames = s.WaveFiles;
    f.SoundEnabled = s.SoundEnabled;
}

void CopyOptionsBack(const TOptionsForm& f, TServer& server, const std::function<void()>& reloadWaves) {
    TFlagObject& s = *server.Settings;
    s.SetTickVal(f.TickBar->value());
    s.SetSubDivs(f.SubDivItemIndex());
    // Hard is the remaining case, the counterpart of FillOptionsForm, where every value but 0 and
    // 1 checks it.
    s.Brainpower = f.Easy->isChecked() ? 0 : f.Medium->isChecked() ? 1 : 2;
    s.KeyMap.Keys = f.KeyMap->Keys;
    // The sticks are stored as 0 and 1, and the keyboard as -1.
    s.Joystick[0] = f.Joy1_1->isChecked() ? 0 : f.Joy2_1->isChecked() ? 1 : -1;
    s.Joystick[1] = f.Joy1_2->isChecked() ? 0 : f.Joy2_2->isChecked() ? 1 : -1;
    s.JoyCaps = f.JoyCalibrations;
    // Must follow the assignment above, so that the engine applies the new calibrations and not
    // the previous ones.
    server.ApplyJoystickCalibration();
    s.SchemeType = f.LT_Random->isChecked() ? 0 : f.LT_Ordered->isChecked() ? 1 : 2;
    s.SetPresetScheme(f.LevelTexBox->currentIndex());
    s.Sounds = f.SoundEffectsBox->isChecked();
    s.WaveFiles = f.WaveNames;
    // Runs after the new names are in the settings, so the callback finds them there; an empty
    // function skips the reloading.
    if (reloadWaves) reloadWaves();
    s.SoundEnabled = f.SoundEnabled;
    server.FPS.Enabled = f.FPSBox->isChecked();
}
