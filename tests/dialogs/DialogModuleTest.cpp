/*
 * Pins how DialogNameFilters turns caption and pattern pairs into name filters: *.lnk is dropped,
 * an emptied list or *.* becomes *, and a trailing caption without patterns is ignored.
 */
#include <gtest/gtest.h>

#include "DialogModule.h"

TEST(DialogModule, FiltersBecomeTheDialogsNameFilters) {
    EXPECT_EQ(DialogNameFilters("Zorbin 2 Level Files (*.ZB2)|*.zb2;*.lnk|Zorbin Level Files (*.ZBL)|*.zbl;*.lnk"),
              (std::vector<std::string>{"Zorbin 2 Level Files (*.zb2)", "Zorbin Level Files (*.zbl)"}));
    EXPECT_EQ(DialogNameFilters("All files (*.*)|*.*;*.lnk"), std::vector<std::string>{"All files (*)"});
    EXPECT_EQ(DialogNameFilters("Links|*.lnk|Odd"), std::vector<std::string>{"Links (*)"});
    EXPECT_TRUE(DialogNameFilters("").empty());
}
