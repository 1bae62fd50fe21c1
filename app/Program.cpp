#include "Program.h"

#include <QApplication>
#include <QFont>
#include <new>
#include <string>
#include <utility>

#include "About.h"
#include "Editor.h"
#include "ExceptionHandler.h"
#include "Globals.h"
#include "HelpViewer.h"
#include "HighScoresForm.h"
#include "InitialsForm.h"
#include "JoyConfig.h"
#include "Joystick.h"
#include "KeyMapper.h"
#include "NewGameForm.h"
#include "MainForm.h"
#include "Options.h"
#include "SaveGame.h"
#include "SaveLevelAs.h"
#include "Splash.h"
#include "SpriteImages.h"
#include "StartupTrace.h"
#include "WaveError.h"

namespace {

// The reference is set before the constructor runs, so that the window's own creation (and
// whatever it calls) already finds it, and finds every later window still missing.
template <class T>
void CreateForm(T*& ref, const char* name) {
    TraceStep(std::string("create ") + name);
    void* memory = ::operator new(sizeof(T));
    ref = static_cast<T*>(memory);
    try {
        new (memory) T();
    } catch (...) {
        ref = nullptr;
        ::operator delete(memory);
        throw;
    }
}

template <class T>
void DestroyForm(T*& ref, const char* name) {
    if (!ref) return;
    TraceStep(std::string("destroy ") + name);
    delete std::exchange(ref, nullptr);
}

}  // namespace

void CreateForms() {
    CreateForm(MainForm, "MainForm");
    CreateForm(SLAForm, "SLAForm");
    CreateForm(AboutForm, "AboutForm");
    CreateForm(OptionsForm, "OptionsForm");
    CreateForm(NewGameForm, "NewGameForm");
    CreateForm(EditorForm, "EditorForm");
    // What the editor asks of the main window: the game to pause, the way back, dropped files.
    EditorForm->Server = MainForm->Server.get();
    EditorForm->ShowMainWindow = [] {
        MainForm->show();
        MainForm->raise();
        MainForm->activateWindow();
    };
    // At once, as for a drop on the main window: a saved game dropped during a game replaces it
    // (the engine posts the start of a game itself).
    EditorForm->OpenFileByExtension = [](const std::string& name) { OpenFileByExtension(name); };
    CreateForm(KeyMapForm, "KeyMapForm");
    CreateForm(ConfigForm, "ConfigForm");
    CreateForm(HighScoresForm, "HighScoresForm");
    HighScoresForm->Server = MainForm->Server.get();
    CreateForm(InitialsForm, "InitialsForm");
    CreateForm(SaveGameForm, "SaveGameForm");
    SaveGameForm->LevelFileHistory = [] { return NewGameForm->LevelFiles(); };
    CreateForm(WaveErrorForm, "WaveErrorForm");
}

void DestroyForms() {
    DestroyForm(WaveErrorForm, "WaveErrorForm");
    DestroyForm(SaveGameForm, "SaveGameForm");
    DestroyForm(InitialsForm, "InitialsForm");
    DestroyForm(HighScoresForm, "HighScoresForm");
    DestroyForm(ConfigForm, "ConfigForm");
    DestroyForm(KeyMapForm, "KeyMapForm");
    DestroyForm(EditorForm, "EditorForm");
    DestroyForm(NewGameForm, "NewGameForm");
    DestroyForm(OptionsForm, "OptionsForm");
    DestroyForm(AboutForm, "AboutForm");
    DestroyForm(SLAForm, "SLAForm");
    DestroyForm(SplashForm, "SplashForm");
    DestroyForm(MainForm, "MainForm");
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zorbin 2");
    // The windows' layouts are made for a small dialog font.
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
    {
        const std::string exe = ProgramFileName();
        SetHelpFile(exe.substr(0, exe.rfind('/') + 1) + "help/index.html");
    }

    SplashForm = new TSplashForm;
    SplashForm->show();
    SplashForm->repaint();
    QApplication::processEvents();

    int result = 1;
    try {
        CreateForms();
        MainForm->show();
        MainForm->activateWindow();
        result = QApplication::exec();
    } catch (const std::exception& e) {
        // The program cannot start without its windows.
        ShowException(e);
    }

    FreeSprites();
    FreeHelpViewer();
    DestroyForms();
    JoyShutdown();
    return result;
}
