#include "Globals.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <filesystem>
#include <system_error>

#include "Halt.h"
#include "Helpers.h"
#include "MessageBox.h"

int32_t ColorDepth = 24;
std::string ProgramDir;

namespace {
const char* const kDataPackage = "Zorbin2.data";
}

std::string ProgramFileName() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    return QFile::decodeName(exe.native().c_str()).toLatin1().toStdString();
}

void InitGlobals(int32_t depth) { InitGlobalsFor(depth, ProgramFileName()); }

void InitGlobalsFor(int32_t depth, const std::string& programFile) {
    ColorDepth = depth;
    const size_t slash = programFile.rfind('/');
    ProgramDir = slash == std::string::npos ? std::string("./") : programFile.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
    if (QFileInfo(QString::fromLatin1(ProgramDir + kDataPackage)).isFile()) return;
    ShowMessageBox("Unable to find the required data file " + UpperAZ(kDataPackage) + ".\n" +
                       "Make sure it is in the same directory " + "as the file \n" + UpperAZ(fileName) +
                       " and try running the program again.",
                   miError, mbOK);
    Halt(1);
}

std::string KeyName(int32_t vk) {
    switch (vk) {
        case 0: return " ";
        case 8: return "Backspace";
        case 19: return "Pause";
        case 32: return "Spacebar";
        case 33: return "PageUp";
        case 34: return "PageDown";
        case 35: return "End";
        case 36: return "Home";
        case 37: return "Left Arrow";
        case 38: return "Up Arrow";
        case 39: return "Right Arrow";
        case 40: return "Down Arrow";
        case 45: return "Insert";
        case 46: return "Delete";
        default: break;
    }
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    if (vk >= 96 && vk <= 105) return "Numeric KeyPad " + std::to_string(vk - 96);
    if (vk >= 112 && vk <= 135) return std::string("F").append(std::to_string(vk - 111));
    return std::string();
}
