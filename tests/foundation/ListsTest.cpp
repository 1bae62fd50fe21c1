#include <gtest/gtest.h>

#include "Lists.h"

TEST(LinkedList, AddAppendsAtTail) {
    TLinkedList list;
    auto* a = new TLinkedListItem;
    EXPECT_EQ(list.Add(a), 1);
    EXPECT_EQ(list.First, a);
    auto* b = new TLinkedListItem;
    EXPECT_EQ(list.Add(b), 2);
    EXPECT_EQ(list.Last(), b);
    EXPECT_TRUE(list.FreeAll());
    EXPECT_EQ(list.Count, 0);
}
