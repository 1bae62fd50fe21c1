#pragma once
#include <string>
#include <vector>

#include "Entries.h"

// Writes the package file; throws on failure.
void WritePackage(const std::vector<TDataEntry>& entries, const std::string& fileName);
