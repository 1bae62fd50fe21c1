#include "LevelSet.h"

#include <QFile>

#include "Globals.h"
#include "MessageBox.h"
#include "Package.h"
#include "Server.h"

namespace {

std::string BareName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ReadFileStart(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& out) {
    QFile f(QFile::decodeName(path.c_str()));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.read(maxBytes);
    if (f.error() != QFileDevice::NoError) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

std::vector<uint8_t> ReadBuiltInLevelSet() {
    TPackageBase package;
    auto bytes = package.ReadEntry(ProgramDir + "Zorbin2.data", BuiltInLevelSetEntry);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

bool LoadLevelFile(const std::string& fileName, TLevelSet& set, int32_t& lastLevel, int32_t& fileLives) {
    std::string name = fileName;  // the game-setup record keeps its own name
    std::vector<uint8_t> bytes;
    if (!name.empty() && !ReadFileStart(name, LevelFileSize, bytes)) {
        // Paths are compared exactly: on this system names differing in case are other files.
        const std::string inProgramDir = ProgramDir + BareName(name);
        if (inProgramDir != name) {
            name = inProgramDir;
            if (!ReadFileStart(name, LevelFileSize, bytes)) name.clear();
        } else {
            name.clear();
        }
    }
    if (name.empty()) {
        bytes = ReadBuiltInLevelSet();
        if (bytes.size() > static_cast<size_t>(LevelFileSize)) bytes.resize(LevelFileSize);
    }

    // The whole file is checked before anything changes, so a bad file never leaves half a set
    // or a set mixed from two files.
    TLevelFileContents contents;
    if (!ParseLevelFile(bytes, contents)) {
        ShowMessageBox(BareName(name) + " is not a valid Zorbin 2 level file.", miError, mbOK);
        return false;
    }
    set = contents.Set;
    lastLevel = contents.LastLevel;
    fileLives = contents.Lives;
    return true;
}

bool TServer::LoadLevelFile(const std::string& fileName) {
    int32_t lastLevel = 0, fileLives = 0;
    if (!::LoadLevelFile(fileName, *LevelSet, lastLevel, fileLives)) return false;
    Settings->SetLastLevel(lastLevel);
    Settings->SetFileLives(fileLives);
    return true;
}
