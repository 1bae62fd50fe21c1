#pragma once
// The program's two file dialogs, held by the data module. Each user sets the filter, default
// extension, file name and initial folder before running one.
#include <functional>
#include <optional>
#include <string>

class QWidget;

// What a file dialog was asked; tests answer it through the recorder.
struct TFileDialogCall {
    bool Save = false;
    std::string Title;
    std::string Filter;      // "description|patterns|description|patterns", patterns joined by ";"
    std::string DefaultExt;  // without the dot
    std::string FileName;
    std::string InitialDir;
};
// Replaces the real dialogs (nullptr restores them): the chosen full name, or none for Cancel.
void SetFileDialogRecorder(std::function<std::optional<std::string>(const TFileDialogCall&)> recorder);

// The Qt form of a filter: "description (patterns)" entries joined by ";;".
std::string QtFileFilter(const std::string& filter);

class TFileDialog {
public:
    std::string Title;  // empty: the standard title
    std::string Filter;
    std::string DefaultExt;
    std::string FileName;  // proposed before, the chosen full name after a confirmed run
    std::string InitialDir;

    // True when the user confirmed a name; it is then in FileName.
    bool Execute(QWidget* parent = nullptr);

protected:
    explicit TFileDialog(bool save) : FSave(save) {}

private:
    bool FSave;
};

// Path and file must exist.
class TOpenDialog : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(false) {}
};
// Path must exist; replacing a file is asked first.
class TSaveDialog : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(true) {}
};

class TModule {
public:
    TOpenDialog OpenDialog;
    TSaveDialog SaveDialog;
};

extern TModule* Module;
