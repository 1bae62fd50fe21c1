#pragma once
// The root of every failure the program raises, and the checks that stand in for the
// range and overflow traps the game's arithmetic relies on.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

class EZorbinError : public std::runtime_error {
public:
    explicit EZorbinError(const std::string& message) : std::runtime_error(message) {}
};

class ERangeError : public EZorbinError {
public:
    ERangeError() : EZorbinError("Range check error") {}
    explicit ERangeError(const std::string& message) : EZorbinError(message) {}
};

class EIntOverflow : public EZorbinError {
public:
    EIntOverflow() : EZorbinError("Integer overflow") {}
};

// Narrows a wide result to 32 bits, raising instead of wrapping.
inline int32_t CheckedInt32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EIntOverflow();
    return static_cast<int32_t>(v);
}

// Raises unless 0 <= index < size.
inline void CheckIndex(int64_t index, int64_t size) {
    if (index < 0 || index >= size) throw ERangeError();
}
