/*
 * Runs the main window: its menu, the off-screen surface it shows, keys, dropped files and
 * closing. The constructor wires up the handlers and ends in FormCreate, which settles the colour
 * depth; the first showing then builds Surface through FormShow, and MainPicOnPaint copies it to
 * the window. A changed colour depth hides and shows the window again, which takes the same path
 * to a new surface. File names from the command line or a drop are passed to OpenFileByExtension
 * later, from the event loop. Most handlers run inside Guarded.
 */
#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "About.h"
#include "DIBSectionSE.h"
#include "ExceptionHandler.h"
#include "FileDrag.h"
#include "Globals.h"
#include "HelpViewer.h"
#include "Helpers.h"
#include "Random.h"
#include "ScreenDepth.h"
#include "SpriteImages.h"
#include "StartupTrace.h"
#include "SurfaceImage.h"
#include "VirtualKeys.h"
#include "WaveMix.h"

TMainForm* MainForm = nullptr;
// While this is empty, SetColorDepth uses ProgramFileName() in its place.
std::string MainProgramFile;

namespace {

// The visible play area is 23 by 17 cells of 24 pixels: 23 * 24 = 552 and 17 * 24 = 408.
constexpr int32_t PlayWidth = 552;
constexpr int32_t PlayHeight = 408;
constexpr int32_t imgTitle = 362;
constexpr int32_t imgBackground = 363;

}  // namespace

// The order matters: setupUi makes the widgets and actions used below, and FormCreate comes last
// because it already needs FileDrag.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // A single-line border with system menu and minimize box: no maximize, no resizing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Ties the window to its layout's size hint, so the user cannot drag it larger or smaller.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    MainPic->OnPaint = [this](QPainter& canvas) { MainPicOnPaint(canvas); };
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { FPSTimer(); }); });
    FileDrag = std::make_unique<TFileDrag>(this);
    FileDrag->OnDrop = [this](TFileDrag* sender) { FileDragDrop(sender); };
    SetUpMenu();
    FormCreate();
}

// Runs while the members still exist, so FormDestroy can release the mixer and surface in its own
// order.
TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetUpMenu() {
    const struct {
        QAction* Item;
        int32_t Context;
    } contexts[] = {{MGame->menuAction(), 1030}, {MNew, 50},          {MOpen, 60},          {MSave, 70},
                    {MSaveAs, 70},               {ReloadSprites2, 180}, {Exit1, 30},         {MView->menuAction(), 1100},
                    {Options, 90},               {MHighScores, 1020}, {MSavedGames, 80},    {MLevelEditor, 930},
                    {Contents1, 30},             {MHowToContactMe, 200}, {About1, 30}};
    // A menu has no entry of its own in this table; it is reached through its menuAction, which
    // lets menus and commands share one loop.
    for (const auto& c : contexts) SetHelpContext(c.Item, c.Context);
    for (QMenu* menu : {MGame, MView, MHelp}) EnableMenuHelp(menu);

    // Their dialogs and commands come with the new-game, saved-game, options, high-score and
    // editor windows; until then they stay in the menu, disabled.
    for (QAction* later : {MNew, MOpen, MSave, MSaveAs, Options, MHighScores, MSavedGames, MLevelEditor})
        later->setEnabled(false);

    connect(ReloadSprites2, &QAction::triggered, this, [this] { Guarded([this] { ReloadSprites(); }); });
    connect(Exit1, &QAction::triggered, this, [this] { close(); });
    connect(Contents1, &QAction::triggered, this, [] { Guarded([] { HelpContents(); }); });
    connect(MHowToContactMe, &QAction::triggered, this, [] { Guarded([] { HelpJump("hpad200"); }); });
    connect(About1, &QAction::triggered, this, [] {
        Guarded([] {
            // exec keeps the dialog modal until it is closed. Without an AboutForm the command
            // does nothing.
            if (AboutForm) AboutForm->exec();
        });
    });
}

void TMainForm::FormCreate() {
    TraceStep("MainForm.FormCreate");
    Randomize();
    ActivatedOnce = false;
    FileDrag->SetEnableDrop(true);
    // Small screens: keep the window on them.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // Height and width are tested apart, and each move keeps the other coordinate. On a 640 by
        // 480 screen both apply and the window lands at 40, 2.
        if (r.height() <= 480) move(x(), 2);
        if (r.width() <= 640) move(40, y());
    }
    // Has to come before the first showing, since FormShow builds the surface with ColorDepth.
    SetColorDepth();
    Surface.reset();
    setWindowTitle(QApplication::applicationName());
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
    MainPic->setGeometry(0, 0, PlayWidth, PlayHeight);
    // The old surface is set aside and freed once the new one stands. If making the new one
    // throws, Surface stays empty and MainPicOnPaint falls back to its plain fill.
    auto previous = std::move(Surface);
    // The surface measures 600 by 480, larger than the visible area. The last two arguments match
    // the 24, 24 that MainPicOnPaint passes to SurfaceImage; change them together.
    Surface = std::make_unique<TDIBSectionSE>(PlayWidth + 48, PlayHeight + 72, ColorDepth, SpritePalette.get(), 24, 24);
    previous.reset();
    MainPic->update();
}

void TMainForm::MainPicOnPaint(QPainter& canvas) {
    // No surface exists until FormShow has run, nor after FormDestroy, so the area is filled with
    // the button colour.
    if (!Surface) {
        canvas.fillRect(MainPic->rect(), palette().color(QPalette::Button));
        return;
    }
    canvas.drawImage(0, 0, SurfaceImage(*Surface, 24, 24, MainPic->width(), MainPic->height()));
}

void TMainForm::FPSTimer() {}

bool TMainForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Key preview: every key goes to FormKeyDown first. A held key repeats nothing: a
            // direction stays wanted, and pause or screenshot act once per press.
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) Guarded([this, key] { FormKeyDown(VirtualKeyFromQt(*key)); });
            // Returning true ends the key press here, repeats included, so QMainWindow does not
            // handle it as well. Activation, by contrast, is passed on to it below.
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

void TMainForm::FormKeyDown(int32_t) {}

void TMainForm::FormActivate() {
    // The window is activated again each time the user returns to it; the flag makes sure the
    // command-line file is opened once only.
    if (ActivatedOnce) return;
    ActivatedOnce = true;
    const QStringList args = QCoreApplication::arguments();
    // Argument 0 is the program itself, so a file name is present only from two arguments up.
    if (args.size() > 1 && !args.at(1).isEmpty()) {
        // Opened from the top of the event loop, not inside the activation.
        const std::string name = args.at(1).toLatin1().toStdString();
        // The name is captured by value because the local is gone when the timer fires. Giving
        // this as context drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [name] { Guarded([name] { OpenFileByExtension(name); }); });
    }
}

void TMainForm::FileDragDrop(TFileDrag* sender) {
    if (sender->NameWithPath().empty()) return;
    // A drop only posts the open: a game must not run inside the drop handler.
    const std::string name = sender->NameWithPath().front();
    QTimer::singleShot(0, this, [name] { Guarded([name] { OpenFileByExtension(name); }); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Starts as true so that a query which fails inside Guarded, without giving an answer, does
    // not keep the window from closing.
    bool allowed = true;
    Guarded([this, &allowed] { allowed = FormCloseQuery(); });
    if (allowed)
        event->accept();
    else
        event->ignore();
}

bool TMainForm::FormCloseQuery() { return true; }

void TMainForm::FormDestroy() {
    TraceStep("MainForm.FormDestroy");
    Mixer.reset();
    TraceStep("free Mixer");
    Surface.reset();
    TraceStep("free Surface");
}

// A show made by the program is not spontaneous, so showEvent calls FormShow, which builds a new
// surface for the current colour depth.
void TMainForm::ReloadSprites() {
    hide();
    show();
}

void TMainForm::WMDisplayChange() {
    // Read first because SetColorDepth may replace ColorDepth. A display change that leaves the
    // depth alone, such as a new resolution, keeps the surface.
    const int32_t before = ColorDepth;
    SetColorDepth();
    if (ColorDepth != before) {
        QApplication::beep();
        ReloadSprites();
    }
}

// Taken silently: what the save says is not shown, and a failed save writes nothing.
void TMainForm::TakeScreenShot() {
    // Without a surface nothing is saved.
    if (Surface) Surface->SaveBitmap(ScreenShotFileName(), 0, 0, PlayWidth, PlayHeight);
}

// The extension runs from the last dot and is compared with case: "a.b.gub" is a saved game,
// "a.GUB" is fkOther. A name without a dot has an empty extension and is fkOther too.
TFileKind FileKindOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (ext == ".gub") return fkSavedGame;
    if (ext == ".zb2" || ext == ".zbl") return fkLevelFile;
    return fkOther;
}

void OpenFileByExtension(const std::string& name) {
    switch (FileKindOf(name)) {
        case fkSavedGame:
            if (MainForm) MainForm->show();
            break;
        case fkLevelFile:
        case fkOther:
            break;
    }
}

// Takes the lowest free number from 00 to 98, so gaps are filled: with 00 and 02 present the
// result is 01. When all of those exist, n ends at 99 and that name is returned without a test, so
// later screenshots share it.
std::string ScreenShotFileName() {
    int32_t n = 0;
    for (; n < 99; ++n) {
        const std::string name = ProgramDir + "ScreenShot" + IntToStrPad(n, 2, '0') + ".bmp";
        if (!QFileInfo::exists(QString::fromLatin1(name.c_str()))) return name;
    }
    return ProgramDir + "ScreenShot" + IntToStrPad(n, 2, '0') + ".bmp";
}
