#include "PackageWriter.h"

#include <fstream>

// Placeholder until the package writer is built: an empty file.
void WritePackage(const std::vector<TDataEntry>&, const std::string& fileName) {
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
}
