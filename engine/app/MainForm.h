#pragma once
// The game's window: it owns the engine, the wave mixer and the play surface, shows the play
// area, carries the menu, takes the keyboard, accepts dropped files, and claims and releases
// the sound device as the program gains and loses the focus.
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

#include "ui_MainForm.h"

class QTimer;
class TDIBSectionSE;
class TFileDrag;
class TWaveMix;

class TMainForm : public QMainWindow, public Ui::TMainForm {
    Q_OBJECT
public:
    // FormCreate runs here.
    explicit TMainForm(QWidget* parent = nullptr);
    // FormDestroy runs here.
    ~TMainForm() override;

    bool ActivatedOnce = false;
    std::unique_ptr<TDIBSectionSE> Surface;  // 600 by 480, origin (24, 24)
    std::unique_ptr<TWaveMix> Mixer;          // null when it could not be made
    QTimer* Timer1 = nullptr;                 // the frame-rate counter, one second
    std::unique_ptr<TFileDrag> FileDrag;

    void SetColorDepth();
    void ReloadSprites();
    void TakeScreenShot();
    void FormKeyDown(int32_t key);
    // A display change: reloads every image when the colour depth changes.
    void WMDisplayChange();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();
    void MainPicOnPaint(QPainter& canvas);
    void FPSTimer();
    void FileDragDrop(TFileDrag* sender);
    void MGameClick();
    void SetUpMenu();
};

extern TMainForm* MainForm;

// The program file whose folder is the program's folder; empty for the running executable.
// Tests name a file in a folder of their own.
extern std::string MainProgramFile;

// Which road a file takes by its extension (from its last dot, compared with its case).
enum TFileKind { fkOther, fkSavedGame, fkLevelFile };
TFileKind FileKindOf(const std::string& name);
void OpenFileByExtension(const std::string& name);

// The screenshot file: ProgramDir + "ScreenShot" + two digits + ".bmp", the first of 00 to 98
// that does not exist, else 99.
std::string ScreenShotFileName();
