#pragma once
// The built-in levels' text form: one character per cell, 17 rows of 23 columns, and a legend in
// the same file that maps each character to its cell kind by the editor's tool name:
//
//   ; a comment
//   title First Steps
//   key # Block
//   key . Ball
//   ...
//   map
//   #######################    (17 rows of 23 characters follow)
#include <string>

#include "Errors.h"
#include "LevelGrid.h"

class ELevelTextError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

struct TLevelText {
    std::string Title;
    TLevelGrid Grid;
};

// Raises ELevelTextError with the source name and line number on anything malformed.
TLevelText ParseLevelText(const std::string& text, const std::string& sourceName);
