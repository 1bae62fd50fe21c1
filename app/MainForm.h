#pragma once
// The game's window: it owns the engine, the wave mixer and the play surface, shows the play
// area, carries the menu, takes the keyboard, accepts dropped files, and claims and releases
// the sound device as the program gains and loses the focus. It is the engine's host.
#include <QMainWindow>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Host.h"
#include "SurfacePainter.h"
#include "ui_MainForm.h"

class QTimer;
class TDIBSectionSE;
class TFileDrag;
class TServer;
class TWaveMix;

class TMainForm : public QMainWindow, public Ui::TMainForm, public THost {
    Q_OBJECT
public:
    // FormCreate runs here.
    explicit TMainForm(QWidget* parent = nullptr);
    // FormDestroy runs here.
    ~TMainForm() override;

    bool ActivatedOnce = false;
    std::unique_ptr<TDIBSectionSE> Surface;  // 600 by 480, origin (24, 24); made by every showing
    std::unique_ptr<TServer> Server;
    // The window's wave mixer (Mixer() gives it to the engine); null when it could not be made.
    std::unique_ptr<TWaveMix> WaveMixer;
    QTimer* Timer1 = nullptr;                 // the frame-rate counter, one second
    std::unique_ptr<TFileDrag> FileDrag;

    void SetColorDepth();
    void ReloadSprites();
    void FormKeyDown(int32_t key);
    // A change of the display: every image is reloaded when the colour depth changes.
    void WMDisplayChange();
    // The application's focus, hooked to Qt's application state. A change is only noted here;
    // once the state has held for a moment, SettleActivation acts on it, outside Qt's dispatch of
    // the change. The program's own windows coming and going (a modal dialog closing hands the
    // focus back through a moment of no active window) thus count as no activation. The help
    // window in front counts as another program's.
    void ApplicationStateChanged(Qt::ApplicationState state);
    void SettleActivation();

    // The engine's host.
    void ProcessMessages(uint32_t maxWaitMs) override;
    uint32_t TickCount() override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    TDIBSectionSE* PlaySurface() override;
    void UpdateScreen(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void PaintNow() override;
    void SetFrameRateTimer(bool enabled) override;
    void Post(std::function<void()> call) override;
    bool RunInitialsDialog(const std::array<bool, 2>& qualified, std::array<std::string, 2>& initials) override;
    TMsgResult ShowMessage(const std::string& text, TMsgIcon icon, TMsgButtons buttons) override;
    void TakeScreenShot() override;
    TWaveMix* Mixer() override;
    bool ShowSoundErrorNotice(bool& dontShowAgain) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    // Shown again after another program, the task bar or the window system had it: a running
    // game redraws its whole play area.
    void WindowCameBack();
    bool FormCloseQuery();
    void FormDestroy();
    void OptionsClick();
    void MSavedGamesClick();
    void MLevelEditorClick();
    void MainPicOnPaint(QPainter& canvas, const QRegion& dirty);
    void FPSTimer();
    void FileDragDrop(TFileDrag* sender);
    void SetUpMenu();
    void MGameClick();
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void RunPosted();

    // Calls posted for the top of the event loop, and how deep in nested pumps we are.
    std::deque<std::function<void()>> PostedCalls;
    bool PostedScheduled = false;
    int32_t PumpDepth = 0;
    // The close was allowed while a game ran: the window closes once the loop has ended.
    bool CloseAllowed = false;
    bool ApplicationActive = false;
    bool NotedActive = false;
    QTimer* ActivationTimer = nullptr;
    bool ScreenHooked = false;
    bool WindowExposed = false;
    TSurfacePainter SurfacePainter;
    TDirtyRects ScreenUpdates;  // asked for by the frame, not yet handed to the paint box
    void FlushScreenUpdates();
    mutable std::string CaptionText;
    mutable bool CaptionKnown = false;
};

extern TMainForm* MainForm;

// The program file whose folder is the program's folder; empty for the running executable.
// Tests name a file in a folder of their own.
extern std::string MainProgramFile;

// Which road a file takes by its extension (from its last dot, compared with its case).
enum TFileKind { fkOther, fkSavedGame, fkLevelFile };
TFileKind FileKindOf(const std::string& name);
void OpenFileByExtension(const std::string& name);

// The file named first on the command line (a native path), empty when none is.
std::string CommandLineFile();

// The screenshot file: ProgramDir + "ScreenShot" + two digits + ".bmp", the first of 00 to 98
// that does not exist, else 99.
std::string ScreenShotFileName();
