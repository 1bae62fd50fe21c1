/*
 * Runs the shared open and save dialogs through Qt. Execute hands the request to the recorder if
 * one is set; otherwise it copies the filter, extension, name and folder into a QFileDialog, shows
 * it and writes the chosen path back. DialogNameFilters rewrites the filter string in Qt's form,
 * splitting it first at the bars and then each mask list at its semicolons.
 */
#include "DialogModule.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
TModule DefaultModule;
}
TModule* Module = &DefaultModule;

namespace {

TFileDialogRecorder& Recorder() {
    // Made on first use, so it exists even if another file sets a recorder during static
    // initialization.
    static TFileDialogRecorder recorder;
    return recorder;
}

QString Text(const std::string& s) { return QString::fromUtf8(s.c_str(), static_cast<qsizetype>(s.size())); }

// Empty parts are kept: "a;;b" gives three parts, and an empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::vector<std::string> DialogNameFilters(const std::string& filter) {
    std::vector<std::string> result;
    if (filter.empty()) return result;
    const std::vector<std::string> parts = Split(filter, '|');
    // A trailing description without masks is dropped. "Level Files (*.ZB2)|*.zb2;*.lnk" becomes
    // "Level Files (*.zb2)".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        // The description's own "(*.ZB2)" would show twice beside the masks.
        if (const size_t open = description.rfind(" ("); open != std::string::npos && description.back() == ')')
            description.erase(open);
        std::string masks;
        for (std::string mask : Split(parts[i + 1], ';')) {
            if (mask.empty() || mask == "*.lnk") continue;
            if (mask == "*.*") mask = "*";
            if (!masks.empty()) masks += ' ';
            masks += mask;
        }
        if (masks.empty()) masks = "*";
        result.push_back(description + " (" + masks + ")");
    }
    return result;
}

bool TFileDialog::Execute(QWidget* parent) {
    if (Recorder()) return Recorder()(*this);
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Kind == fdOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(Kind == fdOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& f : DialogNameFilters(Filter)) filters << Text(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(Text(DefaultExt));
    const QFileInfo proposed(PathToQt(FileName));
    if (!InitialDir.empty())
        dialog.setDirectory(PathToQt(InitialDir));
    else if (!FileName.empty() && proposed.dir().exists())
        dialog.setDirectory(proposed.absolutePath());
    // Only the bare name is passed, so the folder has to be set before it.
    if (!FileName.empty()) dialog.selectFile(proposed.fileName());
    // A cancelled dialog leaves FileName as it was proposed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = PathFromQt(dialog.selectedFiles().first());
    return true;
}

void SetFileDialogRecorder(TFileDialogRecorder recorder) { Recorder() = std::move(recorder); }
