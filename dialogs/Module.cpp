/*
 * Runs the open and save dialogs from the values a caller has put in a TFileDialog, and turns a
 * '|' separated filter into Qt's form. Execute asks the recorder if one is set and a QFileDialog
 * otherwise; both answers pass the same test before one replaces FileName. The recorder is a
 * single variable shared by both kinds of dialog.
 */
#include "Module.h"

#include <QFile>
#include <QFileDialog>

TModule* Module = nullptr;

namespace {

std::function<std::optional<std::string>(const TFileDialogCall&)> Recorder;

// Keeps empty pieces: "a||b" gives three parts, and an empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

}  // namespace

void SetFileDialogRecorder(std::function<std::optional<std::string>(const TFileDialogCall&)> recorder) {
    Recorder = std::move(recorder);
}

std::string QtFileFilter(const std::string& filter) {
    const std::vector<std::string> parts = Split(filter, '|');
    std::string out;
    // Takes the parts in pairs and drops a last one without a partner: "Wave|*.wav;*.lnk" gives
    // "Wave (*.wav *.lnk)".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

bool TFileDialog::Execute(QWidget* parent) {
    std::optional<std::string> chosen;
    if (Recorder) {
        chosen = Recorder(TFileDialogCall{FSave, Title, Filter, DefaultExt, FileName, InitialDir});
    } else {
        QFileDialog dialog(parent, QString::fromLatin1(Title.c_str()), QFile::decodeName(InitialDir.c_str()),
                           QString::fromLatin1(QtFileFilter(Filter).c_str()));
        dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(FSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.setDefaultSuffix(QString::fromLatin1(DefaultExt.c_str()));
        if (!FileName.empty()) dialog.selectFile(QFile::decodeName(FileName.c_str()));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    }
    // Cancel and an empty answer both leave FileName as the caller set it.
    if (!chosen || chosen->empty()) return false;
    FileName = *chosen;
    return true;
}
