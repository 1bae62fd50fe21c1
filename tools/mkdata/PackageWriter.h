#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Entries.h"

// The whole package file in memory: the 15-byte header, the directory tree built from the
// entries' paths (directories in the order first named, entries in the order given) and the
// entries' data, each compressed when asked and when that makes it shorter. Throws
// std::invalid_argument on an empty or over-long name component, a name given twice, or a
// name used both as a directory and as an entry (names compared as the reader does, a to z
// without case).
std::vector<uint8_t> BuildPackage(const std::vector<TDataEntry>& entries);

// Puts every entry under folder ("Levels": "Zorbin2.zb2" becomes "Levels\Zorbin2.zb2"),
// leaving those whose path already starts with it.
void PlaceInFolder(std::vector<TDataEntry>& entries, const std::string& folder);

// Writes the package file through a temporary file renamed over the old one; throws on failure.
void WritePackage(const std::vector<TDataEntry>& entries, const std::string& fileName);
