#include "Entries.h"

// Placeholder until this part of the package is built.
std::vector<TDataEntry> SpriteEntries(const TMkdataContext&) { return {}; }
