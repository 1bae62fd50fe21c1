#include <gtest/gtest.h>

#include <string>

#include "Mutation.h"
#include "PackageFuzz.h"

TEST(PackageMutation, SeedsAreValidInputs) {
    const auto seeds = PackageFuzzSeeds();
    TPackageBase package;
    TMemoryStream first(seeds[0]);
    int files = 0;
    const auto list = package.ListFiles(first);
    for (TListNode* n = list->First; n; n = n->Next, ++files)
        EXPECT_NO_THROW(package.ReadEntryData(first, static_cast<TPackagedObjectNode*>(n)->Entry));
    EXPECT_EQ(files, 5);
    auto text = [&](const char* name) {
        const auto entry = package.FindEntry(first, name);
        EXPECT_TRUE(entry.has_value()) << name;
        const std::vector<uint8_t> data = entry ? package.ReadEntryData(first, *entry) : std::vector<uint8_t>{};
        return std::string(data.begin(), data.end());
    };
    EXPECT_EQ(text("Packed.txt"), "hello a" + std::string(18, 'a') + "bc" + std::string(36, 'd'));
    EXPECT_EQ(text("Cut.txt"), "hello");
}

// Twenty thousand damaged inputs through every reader, under the sanitizers: our own errors
// only, never a crash. The libFuzzer target (see the README) runs the same harness far longer.
TEST(PackageMutation, DamagedInputsGiveOnlyOurErrors) {
    EXPECT_EQ(RunMutations(PackageFuzzSeeds(), 20000, 20240601, RunPackageFuzzInput), -1);
}
