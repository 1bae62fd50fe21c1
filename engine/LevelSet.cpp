#include "LevelSet.h"

#include "FileAccess.h"
#include "Globals.h"
#include "MessageBox.h"
#include "Package.h"
#include "Server.h"

namespace {

// The level file's first bytes, as many as a level file holds; false when it cannot be read.
bool ReadLevelFileStart(const std::string& path, std::vector<uint8_t>& out) {
    try {
        out = ReadFileStart(path, LevelFileSize);
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

}  // namespace

std::vector<uint8_t> ReadBuiltInLevelSet() {
    TPackageBase package;
    auto bytes = package.ReadEntry(ProgramDir + "Zorbin2.data", BuiltInLevelSetEntry);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

bool LoadLevelFile(const std::string& fileName, TLevelSet& set, int32_t& lastLevel, int32_t& fileLives) {
    std::string name = fileName;  // the game-setup record keeps its own name
    std::vector<uint8_t> bytes;
    if (!name.empty() && !ReadLevelFileStart(name, bytes)) {
        // Paths are compared exactly: on this system names differing in case are other files.
        const std::string inProgramDir = ProgramDir + ExtractFileName(name);
        if (inProgramDir != name) {
            name = inProgramDir;
            if (!ReadLevelFileStart(name, bytes)) name.clear();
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
        ShowMessageBox(PathText(ExtractFileName(name)) + " is not a valid Zorbin 2 level file.", miError, mbOK);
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
