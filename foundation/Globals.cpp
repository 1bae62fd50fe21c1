/*
 * Keeps the colour depth and the program's folder, and names virtual-key codes for display. At
 * start-up the executable's own path gives the folder, which must hold the data package; without
 * it a message is shown and the program halts.
 */
#include "Globals.h"

#include <filesystem>
#include <system_error>

#include "FileAccess.h"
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
    // The link leads to the executable itself, so the folder found does not depend on the current
    // directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    return exe.native();
}

void InitGlobals(int32_t depth) { InitGlobalsFor(depth, ProgramFileName()); }

void InitGlobalsFor(int32_t depth, const std::string& programFile) {
    ColorDepth = depth;
    ProgramDir = ExtractFilePath(programFile);
    // Callers append file names directly, so the folder must end in a slash even when the path
    // could not be read.
    if (ProgramDir.empty()) ProgramDir = "./";
    if (IsRegularFile(ProgramDir + kDataPackage)) return;
    // File names are case-sensitive here: both are named as they must be spelled.
    ShowMessageBox(std::string("Unable to find the required data file ") + kDataPackage + ".\n" +
                       "Make sure it is in the same directory " + "as the file \n" +
                       PathText(ExtractFileName(programFile)) + " and try running the program again.",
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
    // These codes equal the ASCII characters, so 65 gives "A".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    if (vk >= 96 && vk <= 105) return "Numeric KeyPad " + std::to_string(vk - 96);
    // Code 112 gives F1 and 135 gives F24; codes without a name give an empty string.
    if (vk >= 112 && vk <= 135) return std::string("F").append(std::to_string(vk - 111));
    return std::string();
}
