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
    EXPECT_EQ(files, 4);
    const auto packed = package.FindEntry(first, "Packed.txt");
    ASSERT_TRUE(packed.has_value());
    const std::vector<uint8_t> data = package.ReadEntryData(first, *packed);
    const std::string text(data.begin(), data.end());
    EXPECT_EQ(text, "hello a" + std::string(18, 'a') + "bc" + std::string(36, 'd'));
}

// Twenty thousand damaged inputs through every reader, under the sanitizers: our own errors
// only, never a crash. The libFuzzer target (see the README) runs the same harness far longer.
TEST(PackageMutation, DamagedInputsGiveOnlyOurErrors) {
    EXPECT_EQ(RunMutations(PackageFuzzSeeds(), 20000, 20240601, RunPackageFuzzInput), -1);
}
