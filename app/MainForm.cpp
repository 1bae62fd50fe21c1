#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "About.h"
#include "DIBSectionSE.h"
#include "Editor.h"
#include "ExceptionHandler.h"
#include "FileAccess.h"
#include "FileDrag.h"
#include "Globals.h"
#include "Glyphet.h"
#include "HelpViewer.h"
#include "Helpers.h"
#include "HighScoresForm.h"
#include "InitialsForm.h"
#include "JoyConfig.h"
#include "KeyMapper.h"
#include "DialogModule.h"
#include "Joysticks.h"
#include "NewGameForm.h"
#include "NewGames.h"
#include "MessagePump.h"
#include "Options.h"
#include "Random.h"
#include "SaveGame.h"
#include "SaveLevelAs.h"
#include "ScreenDepth.h"
#include "Server.h"
#include "SoundBank.h"
#include "Splash.h"
#include "SpriteImages.h"
#include "StartupTrace.h"
#include "SurfacePainter.h"
#include "TickCount.h"
#include "VirtualKeys.h"
#include "WaveError.h"
#include "WaveMix.h"

TMainForm* MainForm = nullptr;
std::string MainProgramFile;

namespace {

// Posted calls wait this long while a modal window or a nested pump is running.
constexpr int PostedRetryMs = 20;
// How long the application's state must hold before it counts as a switch to or from another
// program; the focus passing between the program's own windows comes back well within it.
constexpr int ActivationSettleMs = 250;

// The splash window's bar as the image loading drives it.
class TBarProgress : public TLoadProgressBar {
public:
    explicit TBarProgress(QProgressBar* bar) : Bar(bar) {}
    void SetRange(int32_t min, int32_t max) override { Bar->setRange(min, max); }
    void SetPosition(int32_t position) override { Bar->setValue(position); }
    int32_t Position() const override { return Bar->value(); }

private:
    QProgressBar* Bar;
};

// The editor shown in front; a minimised one comes back as it was before.
void BringEditorForward() {
    EditorForm->setWindowState(EditorForm->windowState() & ~Qt::WindowMinimized);
    EditorForm->show();
    EditorForm->raise();
    EditorForm->activateWindow();
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // A single-line border with system menu and minimize box: no maximize, no resizing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The paint covers every pixel it is asked for, so nothing beneath is painted first.
    MainPic->setAttribute(Qt::WA_OpaquePaintEvent);
    MainPic->OnPaintRegion = [this](QPainter& canvas, const QRegion& dirty) { MainPicOnPaint(canvas, dirty); };
    connect(this, &QWidget::windowTitleChanged, this, [this] { CaptionKnown = false; });
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { FPSTimer(); }); });
    ActivationTimer = new QTimer(this);
    ActivationTimer->setSingleShot(true);
    ActivationTimer->setInterval(ActivationSettleMs);
    connect(ActivationTimer, &QTimer::timeout, this, [this] { Guarded([this] { SettleActivation(); }); });
    FileDrag = std::make_unique<TFileDrag>(this);
    FileDrag->OnDrop = [this](TFileDrag* sender) { FileDragDrop(sender); };
    SetUpMenu();
    FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetUpMenu() {
    const struct {
        QAction* Item;
        int32_t Context;
    } contexts[] = {{MGame->menuAction(), 1030}, {MNew, 50},          {MOpen, 60},          {MSave, 70},
                    {MSaveAs, 70},               {ReloadSprites2, 180}, {Exit1, 30},         {MView->menuAction(), 1100},
                    {Options, 90},               {MHighScores, 1020}, {MSavedGames, 80},    {MLevelEditor, 930},
                    {Contents1, 30},             {MHowToContactMe, 200}, {About1, 30}};
    for (const auto& c : contexts) SetHelpContext(c.Item, c.Context);
    for (QMenu* menu : {MGame, MView, MHelp}) EnableMenuHelp(menu);

    connect(MGame, &QMenu::aboutToShow, this, [this] { Guarded([this] { MGameClick(); }); });
    // Closed, the menu leaves Save enabled, so that Ctrl+S always reaches SaveClick, which
    // saves only while a game is being played.
    connect(MGame, &QMenu::aboutToHide, this, [this] {
        MSave->setEnabled(true);
        MSaveAs->setEnabled(true);
    });
    connect(Options, &QAction::triggered, this, [this] { Guarded([this] { OptionsClick(); }); });
    connect(MNew, &QAction::triggered, this, [this] { Guarded([this] { NewClick(); }); });
    connect(MOpen, &QAction::triggered, this, [this] { Guarded([this] { OpenClick(); }); });
    connect(MSave, &QAction::triggered, this, [this] { Guarded([this] { SaveClick(); }); });
    connect(MSaveAs, &QAction::triggered, this, [this] { Guarded([this] { SaveAsClick(); }); });
    connect(MHighScores, &QAction::triggered, this, [] {
        Guarded([] {
            if (HighScoresForm) HighScoresForm->exec();
        });
    });
    connect(MSavedGames, &QAction::triggered, this, [this] { Guarded([this] { MSavedGamesClick(); }); });
    connect(MLevelEditor, &QAction::triggered, this, [this] { Guarded([this] { MLevelEditorClick(); }); });

    connect(ReloadSprites2, &QAction::triggered, this, [this] { Guarded([this] { ReloadSprites(); }); });
    connect(Exit1, &QAction::triggered, this, [this] { close(); });
    connect(Contents1, &QAction::triggered, this, [] { Guarded([] { HelpContents(); }); });
    connect(MHowToContactMe, &QAction::triggered, this, [] { Guarded([] { HelpJump("hpad200"); }); });
    connect(About1, &QAction::triggered, this, [] {
        Guarded([] {
            if (AboutForm) AboutForm->exec();
        });
    });
}

// --- creation, showing, activation, closing, destruction ---------------------------------

void TMainForm::FormCreate() {
    TraceStep("MainForm.FormCreate");
    Randomize();
    ActivatedOnce = false;
    FileDrag->SetEnableDrop(true);
    // Small screens: keep the window on them.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        if (r.height() <= 480) move(x(), 2);
        if (r.width() <= 640) move(40, y());
    }
    SetColorDepth();
    Surface.reset();
    setWindowTitle(QApplication::applicationName());
    Server = std::make_unique<TServer>(*this);
    TraceStep("create Server");
    try {
        WaveMixer = TWaveMix::CreateConfigured(GameMixConfig());
        TraceStep("create Mixer");
        WaveMixer->SetChannels(255);
        // No sound-error notice yet: it is created after this window.
        Server->ClaimSoundDevice();
        TraceStep("ClaimSoundDevice");
    } catch (const EWaveMixError& e) {
        // The program runs silent; every sound call checks for the missing mixer.
        ShowException(e);
    }
    // Hooked also without a mixer, so that losing the focus still pauses the game.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { Guarded([this, state] { ApplicationStateChanged(state); }); });
    // The help window coming to the front or going leaves the application's state as it is.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActivationTimer->start(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { Guarded([this] { WMDisplayChange(); }); });
    TraceStep("hook activation");
}

void TMainForm::SetColorDepth() {
    InitGlobalsFor(ScreenColorDepth(), MainProgramFile.empty() ? ProgramFileName() : MainProgramFile);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the program's own showings: a window restored from the task bar keeps its images.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TMainForm::FormShow() {
    TraceStep("MainForm.FormShow");
    const TMessagePump pump = [this] { ProcessMessages(0); };
    if (SplashForm) {
        LoadWaves(WaveMixer.get(), Server->Settings->WaveFiles);
        TBarProgress bar(SplashForm->Bar);
        LoadSprites(&bar, pump);
        TraceStep("free Splash");
        delete SplashForm;
        SplashForm = nullptr;
    } else {
        LoadSprites(nullptr, pump);
    }
    MainPic->setGeometry(0, 0, PlayAreaWidth, PlayAreaHeight);
    auto previous = std::move(Surface);
    Surface = std::make_unique<TDIBSectionSE>(MainPic->width() + 48, MainPic->height() + 72, ColorDepth,
                                              SpritePalette.get(), 24, 24);
    RemapSpritesToPalette(*Surface, &SpriteImages, SpritePalette.get());
    // A visible editor makes its own surface anew with the new images.
    if (EditorForm && EditorForm->isVisible()) {
        EditorForm->hide();
        EditorForm->show();
    }
    previous.reset();
    CaptureKeyColor();
    if (Server->Running) {
        Server->Settings->Repaint = true;
    } else {
        Surface->DrawSprite(0, 0, SpriteImages[imgTitle]);
        BlitImage(SpriteImages[imgBackground], 24, 24, SpriteImages[imgTitle]);
    }
    MainPic->update();
    if (QWindow* window = windowHandle(); window && !ScreenHooked) {
        ScreenHooked = true;
        connect(window, &QWindow::screenChanged, this, [this] { Guarded([this] { WMDisplayChange(); }); });
        window->installEventFilter(this);
    }
}

bool TMainForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Key preview: every key goes to FormKeyDown first. A held key repeats nothing: a
            // direction stays wanted, and pause and screenshot act once per press.
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) Guarded([this, key] { FormKeyDown(VirtualKeyFromQt(*key)); });
            return true;
        }
        case QEvent::WindowActivate:
            Guarded([this] { FormActivate(); });
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

// The window system shows the window again after it was not shown at all (unmapped, minimised,
// on another desktop).
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        const bool exposed = windowHandle()->isExposed();
        if (exposed && !WindowExposed) WindowCameBack();
        WindowExposed = exposed;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) && !isMinimized())
        WindowCameBack();
    QMainWindow::changeEvent(event);
}

void TMainForm::WindowCameBack() {
    if (Server && Server->Running) Server->Settings->Repaint = true;
}

void TMainForm::FormKeyDown(int32_t key) { Server->FormKeyDown(key); }

void TMainForm::FormActivate() {
    if (ActivatedOnce) return;
    ActivatedOnce = true;
    const std::string name = CommandLineFile();
    if (!name.empty()) Post([name] { OpenFileByExtension(name); });
}

void TMainForm::ApplicationStateChanged(Qt::ApplicationState state) {
    NotedActive = state == Qt::ApplicationActive;
    ActivationTimer->start();  // from now: a state that changes again within it did not hold
}

void TMainForm::SettleActivation() {
    ActivationTimer->stop();
    // Reading help is being away from the game, though the help window is the program's own.
    const QWidget* help = HelpViewerWindow();
    const bool active = NotedActive && !(help && help->isActiveWindow());
    if (active == ApplicationActive) return;
    ApplicationActive = active;
    // The activation may show the sound-error notice, whose closing hands the focus back and
    // notes the state again: that comes back to where it was and settles to nothing.
    if (ApplicationActive) {
        WindowCameBack();
        Server->ApplicationActivate();
    } else {
        Server->ApplicationDeactivate();
    }
}

// Opened at once, so that a saved game dropped during a game replaces it; the game itself
// is started from the top of the event loop (the engine posts its start).
void TMainForm::FileDragDrop(TFileDrag* sender) {
    if (!sender->NameWithPath().empty()) OpenFileByExtension(sender->NameWithPath().front());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool allowed = CloseAllowed;
    if (!allowed) Guarded([this, &allowed] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    if (Server && Server->Running) {
        // The loop ends at its next poll; the window closes once it has unwound, without
        // asking again.
        Server->SetCommand(scTerminate);
        CloseAllowed = true;
        Post([this] { close(); });
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

// The editor is asked first and may refuse; a visible editor comes to the front for it.
bool TMainForm::FormCloseQuery() {
    if (!EditorForm) return true;
    if (EditorForm->isVisible()) {
        EditorForm->show();
        EditorForm->raise();
    }
    return EditorForm->FormCloseQuery();
}

void TMainForm::MSavedGamesClick() {
    if (SaveGameForm) SaveGameForm->exec();
}

// The dialog works on copies; only OK brings them back, and then they are in force at once and
// on disk.
void TMainForm::OptionsClick() {
    if (!OptionsForm || !Server) return;
    FillOptionsForm(*OptionsForm, *Server);
    if (OptionsForm->exec() != QDialog::Accepted) return;
    // A stick plugged in since the last scan is found here.
    Server->Joysticks->Rescan();
    CopyOptionsBack(*OptionsForm, *Server, [this] { LoadWaves(WaveMixer.get(), Server->Settings->WaveFiles); });
    Server->SaveSettings();
}

void TMainForm::MLevelEditorClick() {
    if (EditorForm) BringEditorForward();
}

void TMainForm::FormDestroy() {
    TraceStep("MainForm.FormDestroy");
    WaveMixer.reset();
    TraceStep("free Mixer");
    Surface.reset();
    TraceStep("free Surface");
    Server.reset();
    TraceStep("free Server");
    for (auto& font : GlyphetSets) font.reset();
    TraceStep("free fonts");
}

// --- painting, timer, display changes ----------------------------------------------------

void TMainForm::MainPicOnPaint(QPainter& canvas, const QRegion& dirty) {
    if (!Surface) {
        for (const QRect& r : dirty) canvas.fillRect(r, palette().color(QPalette::Button));
        return;
    }
    SurfacePainter.Paint(canvas, dirty, *Surface, QPoint(24, 24));
}

void TMainForm::FPSTimer() {
    Server->FPS.Value = Server->Frames;
    Server->Frames = 0;
}

void TMainForm::WMDisplayChange() {
    const int32_t before = ColorDepth;
    SetColorDepth();
    if (ColorDepth != before) {
        QApplication::beep();
        ReloadSprites();
    }
}

void TMainForm::ReloadSprites() {
    // A modal one among them ends as if cancelled; the key capture assigns nothing.
    for (QDialog* form : std::initializer_list<QDialog*>{AboutForm, ConfigForm, HighScoresForm, NewGameForm, SaveGameForm})
        if (form && form->isVisible()) form->reject();
    if (KeyMapForm && KeyMapForm->isVisible()) KeyMapForm->hide();
    hide();
    show();
    for (QDialog* form : std::initializer_list<QDialog*>{InitialsForm, SLAForm, WaveErrorForm})
        if (form && form->isVisible()) form->raise();
}

// --- games ---------------------------------------------------------------------------------

void TMainForm::MGameClick() {
    const bool playing = CanSaveGame(*Server);
    MSave->setEnabled(playing);
    MSaveAs->setEnabled(playing);
}

void TMainForm::NewClick() {
    if (!NewGameForm) return;
    const TFlagObject& s = *Server->Settings;
    NewGameForm->Fill(s.GetColor(0), s.GetColor(1), s.UseCustomLives, s.CustomLives);
    if (NewGameForm->exec() != QDialog::Accepted) return;
    StartGame(*Server, NewGameSetup(*Server, NewGameForm->Choices()), true);
}

void TMainForm::OpenClick() {
    if (!Module) return;
    TFileDialog& d = Module->OpenDialog;
    d.Filter = SavedGameFilter;
    d.DefaultExt = SavedGameExtension;
    d.FileName.clear();
    d.InitialDir.clear();
    if (d.Execute(this)) LoadSavedGame(*Server, d.FileName);
}

void TMainForm::SaveClick() {
    if (!CanSaveGame(*Server)) return;
    if (Server->Settings->SavedGameName.empty()) {
        SaveAsClick();
        return;
    }
    SaveGame(*Server);
}

void TMainForm::SaveAsClick() {
    if (!CanSaveGame(*Server) || !Module) return;
    TFileDialog& d = Module->SaveDialog;
    d.InitialDir.clear();
    d.Filter = SavedGameFilter;
    d.DefaultExt = SavedGameExtension;
    d.FileName = Server->Settings->SavedGameName;
    if (!d.Execute(this)) return;
    std::string& name = Server->Settings->SavedGameName;
    const std::string old = name;
    name = d.FileName;
    try {
        SaveClick();
    } catch (...) {
        // The game keeps the name it had: the caption and the next Save do not take one that
        // failed.
        name = old;
        throw;
    }
}

// Taken silently: what the save says is not shown, and a failed save writes nothing.
void TMainForm::TakeScreenShot() {
    if (Surface) Surface->SaveBitmap(ScreenShotFileName(), 0, 0, PlayAreaWidth, PlayAreaHeight);
}

// --- the engine's host ---------------------------------------------------------------------

void TMainForm::ProcessMessages(uint32_t maxWaitMs) {
    FlushScreenUpdates();
    ++PumpDepth;
    struct TLeave {
        int32_t& Depth;
        ~TLeave() { --Depth; }
    } leave{PumpDepth};
    ::ProcessMessages(maxWaitMs);
}

uint32_t TMainForm::TickCount() { return GetTickCount(); }

// Asked at every poll: the text is converted again only when the title has changed.
std::string TMainForm::Caption() const {
    if (!CaptionKnown) {
        CaptionText = windowTitle().toUtf8().toStdString();
        CaptionKnown = true;
    }
    return CaptionText;
}

void TMainForm::SetCaption(const std::string& caption) { setWindowTitle(QString::fromUtf8(caption.c_str())); }

TDIBSectionSE* TMainForm::PlaySurface() { return Surface.get(); }

// A frame's rectangles are handed to the paint box together, at the next pump or paint.
void TMainForm::UpdateScreen(int32_t x, int32_t y, int32_t w, int32_t h) { ScreenUpdates.Add(QRect(x, y, w, h)); }

void TMainForm::FlushScreenUpdates() {
    if (!ScreenUpdates.IsEmpty()) MainPic->update(ScreenUpdates.Take());
}

void TMainForm::PaintNow() {
    FlushScreenUpdates();
    MainPic->repaint();
}

void TMainForm::SetFrameRateTimer(bool enabled) {
    if (enabled)
        Timer1->start();
    else
        Timer1->stop();
}

void TMainForm::Post(std::function<void()> call) {
    PostedCalls.push_back(std::move(call));
    if (PostedScheduled) return;
    PostedScheduled = true;
    QTimer::singleShot(0, this, [this] { RunPosted(); });
}

// Posted calls run at the top of the event loop: not inside a pump of the frame loop, a modal
// window or an open menu. A call posted while they run waits its turn.
void TMainForm::RunPosted() {
    PostedScheduled = false;
    if (PumpDepth > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        PostedScheduled = true;
        QTimer::singleShot(PostedRetryMs, this, [this] { RunPosted(); });
        return;
    }
    PostedScheduled = true;  // calls posted while these run join the queue
    while (!PostedCalls.empty()) {
        std::function<void()> call = std::move(PostedCalls.front());
        PostedCalls.pop_front();
        Guarded(call);
    }
    PostedScheduled = false;
}

bool TMainForm::RunInitialsDialog(const std::array<bool, 2>& qualified, std::array<std::string, 2>& initials) {
    return InitialsForm && InitialsForm->Run(qualified, initials);
}

TMsgResult TMainForm::ShowMessage(const std::string& text, TMsgIcon icon, TMsgButtons buttons) {
    return ShowMessageBox(text, icon, buttons);
}

TWaveMix* TMainForm::Mixer() { return WaveMixer.get(); }

bool TMainForm::ShowSoundErrorNotice(bool& dontShowAgain) {
    dontShowAgain = false;
    if (!WaveErrorForm || WaveErrorForm->isVisible()) return false;
    WaveErrorForm->exec();
    dontShowAgain = WaveErrorForm->NoShowBox->isChecked();
    return true;
}

// --- files ---------------------------------------------------------------------------------

TFileKind FileKindOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (ext == ".gub") return fkSavedGame;
    if (ext == ".zb2" || ext == ".zbl") return fkLevelFile;
    return fkOther;
}

// A saved game starts at once; a level file opens in the editor, after its save prompt.
void OpenFileByExtension(const std::string& name) {
    switch (FileKindOf(name)) {
        case fkSavedGame:
            if (MainForm) {
                // In front with the focus: the game is played there, also when the file was
                // dropped on the editor.
                MainForm->show();
                MainForm->raise();
                MainForm->activateWindow();
                LoadSavedGame(*MainForm->Server, name);
            }
            break;
        case fkLevelFile:
            if (!EditorForm) break;
            BringEditorForward();
            EditorForm->OpenLevelFile(name);
            break;
        case fkOther:
            break;
    }
}

std::string CommandLineFile() {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 ? PathFromQt(args.at(1)) : std::string();
}

std::string ScreenShotFileName() {
    const std::vector<std::string> present = ListFolder(ProgramDir);
    int32_t n = 0;
    for (; n < 99; ++n) {
        const std::string name = "ScreenShot" + IntToStrPad(n, 2, '0') + ".bmp";
        if (!std::binary_search(present.begin(), present.end(), name)) return ProgramDir + name;
    }
    return ProgramDir + "ScreenShot" + IntToStrPad(n, 2, '0') + ".bmp";
}
