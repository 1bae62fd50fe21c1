#include "Globals.h"

int32_t ColorDepth = 24;
std::string ProgramDir;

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
