#pragma once
// The program's two file dialogs, shared by every window that asks for a file name. Each user
// sets the filter, the default extension, the file name and the initial folder before it runs
// a dialog. File names are native paths (FileAccess.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FileAccess.h"

class QWidget;

enum TFileDialogKind { fdOpen, fdSave };

class TFileDialog {
public:
    explicit TFileDialog(TFileDialogKind kind) : Kind(kind) {}

    TFileDialogKind Kind;
    // Pairs of description and masks: "Level Files (*.ZB2)|*.zb2;*.lnk|All files (*.*)|*.*".
    std::string Filter;
    std::string DefaultExt;  // without the dot
    std::string FileName;    // proposed on entry, the chosen full name after a confirmed run
    std::string InitialDir;  // empty: the folder of FileName, else the current folder

    // The open dialog wants an existing file; the save dialog asks before it overwrites one.
    // True when the user confirmed a name.
    bool Execute(QWidget* parent = nullptr);
};

// The filter as the dialog shows it: one entry per pair, its masks separated by spaces;
// "*.*" becomes "*" and shell links ("*.lnk") are left out, as neither means anything here.
std::vector<std::string> DialogNameFilters(const std::string& filter);

class TModule {
public:
    TFileDialog OpenDialog{fdOpen};
    TFileDialog SaveDialog{fdSave};
};

extern TModule* Module;

// While a recorder is set no dialog is shown: the recorder gets the dialog, may set its
// FileName, and gives the answer.
using TFileDialogRecorder = std::function<bool(TFileDialog& dialog)>;
void SetFileDialogRecorder(TFileDialogRecorder recorder);
