/*
 * Exercises the linked lists, whose items carry their own Next pointer, then the entity list that
 * hands out and looks up IDs, and last the small value holders. Items are made with new and handed
 * over by Add, and FreeAll at the end of a test deletes what is linked. An item must therefore sit
 * in exactly one list by then, which is why the tests that move items between lists clear or check
 * links along the way.
 */
#include <gtest/gtest.h>

#include <set>

#include "Lists.h"
#include "Random.h"

namespace {

// Counts its own destruction, so FreeAll can be seen to free each item once.
struct TCountedItem : TLinkedListItem {
    int* freed;
    explicit TCountedItem(int* f) : freed(f) {}
    ~TCountedItem() override { ++*freed; }
};

// The caller owns the entity until it is added to a list.
TEntity* MakeEntity(int32_t id) {
    auto* e = new TEntity;
    e->ID = id;
    return e;
}

TEST(LinkedList, AddAppendsAtTheTailAndCounts) {
    TLinkedList list;
    auto* a = new TLinkedListItem;
    EXPECT_EQ(list.Add(a), 1);
    EXPECT_EQ(list.First, a);
    EXPECT_EQ(list.Last(), a);
    auto* b = new TLinkedListItem;
    auto* c = new TLinkedListItem;
    list.Add(b);
    list.Add(c);
    auto* d = new TLinkedListItem;
    EXPECT_EQ(list.Add(d), 4);
    EXPECT_EQ(list.Count, 4);
    EXPECT_EQ(list.First, a);
    EXPECT_EQ(a->Next, b);
    EXPECT_EQ(b->Next, c);
    EXPECT_EQ(c->Next, d);
    EXPECT_EQ(list.Last(), d);
    EXPECT_TRUE(list.FreeAll());
}

TEST(LinkedList, AddRefusesAnItemThatIsStillLinked) {
    TLinkedList list, other;
    auto* a = new TLinkedListItem;
    auto* b = new TLinkedListItem;
    auto* x = new TLinkedListItem;
    auto* y = new TLinkedListItem;
    list.Add(a);
    list.Add(b);
    other.Add(x);
    other.Add(y);
    EXPECT_THROW(list.Add(a), ELinkedListError);  // would make a cycle
    // b is the tail, so its own Next is null and cannot show that it is linked; its refusal means
    // that Add looks at more than the item's link.
    EXPECT_THROW(list.Add(b), ELinkedListError);  // already the tail
    EXPECT_THROW(list.Add(x), ELinkedListError);  // would bring y along uncounted
    EXPECT_THROW(list.Add(nullptr), ELinkedListError);
    // After four refused calls the count, the tail and the end of the chain are as before, so a
    // throwing Add leaves the list unchanged.
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Last(), b);
    EXPECT_EQ(b->Next, nullptr);
    EXPECT_TRUE(list.FreeAll());
    EXPECT_TRUE(other.FreeAll());
}

TEST(LinkedList, UnlinkTakesOnlyItsOwnItems) {
    TLinkedList list, other;
    auto* a = new TLinkedListItem;
    auto* b = new TLinkedListItem;
    auto* c = new TLinkedListItem;
    auto* foreign = new TLinkedListItem;
    list.Add(a);
    list.Add(b);
    list.Add(c);
    other.Add(foreign);

    EXPECT_FALSE(list.Unlink(foreign));
    EXPECT_FALSE(list.Unlink(nullptr));
    EXPECT_EQ(list.Count, 3);
    EXPECT_EQ(other.Count, 1);
    EXPECT_EQ(other.First, foreign);

    EXPECT_TRUE(list.Unlink(a));  // the first: First moves on, a keeps its link
    EXPECT_EQ(list.First, b);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(a->Next, b);
    EXPECT_TRUE(list.Unlink(c));  // the last
    EXPECT_EQ(list.Last(), b);
    EXPECT_EQ(b->Next, nullptr);
    EXPECT_EQ(list.Count, 1);
    EXPECT_FALSE(list.Unlink(c));

    // An unlinked item can join a list again once its link is cleared.
    EXPECT_THROW(other.Add(a), ELinkedListError);
    a->Next = nullptr;
    EXPECT_EQ(other.Add(a), 2);
    // c was the tail when it left, so its link is already null and needs no clearing, unlike that
    // of a.
    other.Add(c);
    // foreign sits in the other list here, so a refused RemoveAndFree must not delete it. The
    // FreeAll on other still has to free foreign, a and c, while list has only b left.
    EXPECT_FALSE(list.RemoveAndFree(foreign));
    EXPECT_TRUE(list.FreeAll());
    EXPECT_TRUE(other.FreeAll());
}

TEST(LinkedList, FreeAllFreesEveryItemOnce) {
    int freed = 0;
    TLinkedList list;
    EXPECT_TRUE(list.FreeAll());  // empty: nothing to do
    for (int i = 0; i < 5; ++i) list.Add(new TCountedItem(&freed));
    EXPECT_TRUE(list.FreeAll());
    EXPECT_EQ(freed, 5);
    EXPECT_EQ(list.First, nullptr);
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Last(), nullptr);
}

TEST(WriteableList, AChainMovesBetweenLists) {
    TWriteableList from, to;
    for (int i = 0; i < 3; ++i) from.Add(new TLinkedListItem);
    to.SetFirst(from.First);
    EXPECT_EQ(to.Count, 0);  // SetFirst leaves the count
    to.Recount();
    EXPECT_EQ(to.Count, 3);
    // Since SetFirst above, both lists point at the same three items. from has to let go before to
    // frees them, or its First would be left dangling.
    from.SetFirst(nullptr);
    from.Recount();
    EXPECT_EQ(from.Count, 0);
    EXPECT_TRUE(to.FreeAll());
}

TEST(EntityList, NewIdIsInRangeAndUnused) {
    TEntityList list;
    EXPECT_EQ(list.FindByID(0), nullptr);
    RandSeed(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        // Drawing 2000 random values out of 65535 would give about 30 repeats (2000 * 1999 / 2 /
        // 65535) if used IDs were not skipped, so 2000 different results are strong evidence of
        // the skip.
        const int32_t id = list.NewID();
        ASSERT_GE(id, 0);
        ASSERT_LE(id, 65534);
        ASSERT_TRUE(seen.insert(id).second) << "NewID handed out " << id << " twice";
        // NewID learns which IDs are used from the entities in the list, so this one must be added
        // before the next draw.
        list.Add(MakeEntity(id));
    }
    EXPECT_EQ(list.Count, 2000);
    EXPECT_TRUE(list.FreeAll());
}

TEST(EntityList, NewIdSkipsIdentifiersInUse) {
    TEntityList list;
    list.Add(MakeEntity(3));
    list.Add(MakeEntity(5));
    const uint32_t script[] = {3, 5, 3, 9};
    size_t next = 0;
    // The lambda refers to the locals script and next, so it is taken out again, with nullptr,
    // before they go out of scope.
    SetRandomSource([&](int32_t) { return script[next++]; });
    EXPECT_EQ(list.NewID(), 9);
    SetRandomSource(nullptr);
    // 3, 5 and 3 are in use and rejected, 9 is free: four draws in all, and none beyond the one
    // returned.
    EXPECT_EQ(next, 4u);
    EXPECT_TRUE(list.FreeAll());
}

TEST(EntityList, FindByIdFindsTheFirstHolderAndRefusesOtherItems) {
    TEntityList list;
    auto* a = MakeEntity(10);
    auto* b = MakeEntity(20);
    auto* c = MakeEntity(20);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    EXPECT_EQ(list.FindByID(20), b);
    EXPECT_EQ(list.FindByID(10), a);
    EXPECT_EQ(list.FindByID(30), nullptr);
    list.Add(new TLinkedListItem);  // not an entity: a type-cast error when reached
    // No entity holds 30, so the walk passes all three and runs into the plain item at the tail.
    // Without that item the same search gave nullptr above.
    EXPECT_THROW(list.FindByID(30), ELinkedListError);
    EXPECT_TRUE(list.FreeAll());
}

TEST(BoxedValues, HoldWhatTheyWereGiven) {
    // Value is signed in spite of the type's name: -3 comes back as -3.
    const TCardinal c(-3);
    const TEnabledCardinal fps(0, true);
    EXPECT_EQ(c.Value, -3);
    EXPECT_EQ(fps.Value, 0);
    EXPECT_TRUE(fps.Enabled);
    const TBltRectWrapper w(1, 2, 3, 4);
    EXPECT_EQ(w.Rect, MakeBltRect(1, 2, 3, 4));
}

}  // namespace
