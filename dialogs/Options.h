#pragma once
// The Options dialog: speed, smoothness, sound, ghost intelligence and frame counter; each
// player's controls; the key map; joystick calibration; the maze-texture scheme with a preview;
// and each sound event's wave. It works on copies that the main window fills before showing it
// and takes back only after OK.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FlagObject.h"
#include "Globals.h"
#include "SoundBank.h"
#include "ui_Options.h"

class QTimer;
class TDIBSectionSE;
class TServer;

extern const std::array<std::string, 11> SpeedLabelLine1;
extern const std::array<std::string, 11> SpeedLabelLine2;
// The texture preview's 3 by 3 cells by column and row: a tile number for each quadrant.
extern const std::array<std::array<std::array<int32_t, 4>, 3>, 3> PreviewPieces;

// The status texts of the Controls page ("" when the stick answers) and of the Joysticks page.
std::string ControlsJoystickStatus(uint32_t joyResult);
std::string CalibrationJoystickStatus(uint32_t joyResult);

class TOptionsForm : public QDialog, public Ui::TOptionsForm {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    std::unique_ptr<TKeyMapWrapper> KeyMap;
    std::array<TJoyCalibration, 2> JoyCalibrations{};  // joystick 1, joystick 2
    int32_t PreviewTexture = 0;                         // position 0..9 in TextureOrder
    std::unique_ptr<TDIBSectionSE> PreviewSurface;
    std::array<std::string, SoundEventCount> WaveNames{};  // empty = the default sound
    std::array<bool, SoundEventCount> SoundEnabled{};
    QTimer* JoyTimer = nullptr;
    QTimer* LevelTimer = nullptr;

    // What the main window calls while it fills the dialog.
    void TickBarChange();
    void CheckControls(QAbstractButton* sender);
    // The smoothness group's item: 0 Low, 1 High.
    int32_t SubDivItemIndex() const;
    void SetSubDivItemIndex(int32_t index);

    // The key-capture popup's result for the selected row of the key list.
    void SetSelectedKey(int32_t key);
    void RefreshKeyList();

    // The handlers.
    void UpdateJoysticks();
    void DefaultBtnClick();
    void KeyViewKeyDown(int32_t key);
    void KeyViewDoubleClick();
    void UpdateLevelPreview(QObject* sender);
    void LevelPicOnPaint();
    void SoundListClick();
    void WF_EnableClick();
    void SetWaveFile();
    void WaveComboClick();
    void WF_BrowseClick();
    void JoyBoxChange();
    void CalibrateClick();
    void ResetClick();
    void SensBarChange();
    void HelpBtnClick();
    // The help of the page shown: what Help and F1 open outside the controls with help of their own.
    int32_t PageHelpContext() const;

    // The preview as it is painted: the surface's picture in its sunken frame, 76 by 76.
    QImage PreviewImage() const;
    // The wave-file history as the combo box holds it.
    std::vector<std::string> WaveHistory() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormHide();
    void FormDestroy();
    void ShowSoundSettings();
    int32_t SoundRow() const;
    int32_t JoyRow() const;
};

extern TOptionsForm* OptionsForm;

// The main window's Options command around the dialog: the dialog's controls and copies filled
// from the settings, and after OK everything taken back in order, the waves reloaded (through
// reloadWaves) between the wave files and the sound switches. Saving is the caller's.
void FillOptionsForm(TOptionsForm& form, const TServer& server);
void CopyOptionsBack(const TOptionsForm& form, TServer& server, const std::function<void()>& reloadWaves);
