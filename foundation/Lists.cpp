/*
 * Keeps singly linked chains of items through their own Next pointers, and does the integer
 * arithmetic on rectangles. Adding, unlinking and finding walk the chain from First, so their cost
 * grows with its length. Count is kept beside the chain rather than derived from it, so code that
 * replaces First directly has to call Recount afterwards.
 */
#include "Lists.h"

#include <algorithm>

#include "Random.h"

int32_t TLinkedList::Add(TLinkedListItem* item) {
    if (!item) throw ELinkedListError("Cannot add a nil item to a list");
    // This catches an item with a successor; a tail has none, so only the walk below can find that
    // it is already in this chain.
    if (item->Next) throw ELinkedListError("Cannot add an item that is still linked into a list");
    if (!First) {
        First = item;
    } else {
        TLinkedListItem* p = First;
        for (;;) {
            if (p == item) throw ELinkedListError("Cannot add an item twice to a list");
            if (!p->Next) break;
            p = p->Next;
        }
        p->Next = item;
    }
    Count = CheckedInt32(int64_t{Count} + 1);
    return Count;
}

bool TLinkedList::FreeAll() {
    bool all = true;
    TLinkedListItem* p = First;
    while (p) {
        // Read before the item is deleted, as its Next goes with it.
        TLinkedListItem* next = p->Next;
        if (!RemoveAndFree(p)) all = false;
        p = next;
    }
    First = nullptr;
    Count = 0;
    return all;
}

bool TLinkedList::RemoveAndFree(TLinkedListItem* item) {
    if (!Unlink(item)) return false;
    delete item;
    return true;
}

// Leaves ownership with the caller and item->Next unchanged. An item taken from the middle must
// have its Next cleared before Add accepts it again.
bool TLinkedList::Unlink(TLinkedListItem* item) {
    if (!item) return false;
    TLinkedListItem* prev = nullptr;
    for (TLinkedListItem* p = First; p; prev = p, p = p->Next) {
        if (p != item) continue;
        if (prev)
            prev->Next = p->Next;
        else
            First = p->Next;
        // SetFirst does not update Count, so it can be 0 while the chain has items; the guard
        // keeps it from going negative.
        if (Count > 0) --Count;
        return true;
    }
    return false;
}

TLinkedListItem* TLinkedList::Last() const {
    TLinkedListItem* p = First;
    while (p && p->Next) p = p->Next;
    return p;
}

void TWriteableList::Recount() {
    int32_t n = 0;
    for (TLinkedListItem* p = First; p; p = p->Next) n = CheckedInt32(int64_t{n} + 1);
    Count = n;
}

// Redraws until no item here has the number. Nothing is reserved: the ID counts as taken only once
// its item is in the list.
int32_t TEntityList::NewID() {
    for (;;) {
        int32_t id = Random(65535);
        if (!FindByID(id)) return id;
    }
}

// Returns the first match. An item that is no TEntity raises an error, but only if the walk
// reaches it before a match.
TEntity* TEntityList::FindByID(int32_t id) const {
    for (TLinkedListItem* p = First; p; p = p->Next) {
        auto* e = dynamic_cast<TEntity*>(p);
        if (!e) throw ELinkedListError("Invalid class typecast");
        if (e->ID == id) return e;
    }
    return nullptr;
}

TBltRect MakeBltRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    return TBltRect{x, y, width, height};
}

TBltRect ClipBltRect(const TBltRectWrapper& bounds, const TBltRect& r) {
    // Wide arithmetic: the edges of extreme rectangles must not wrap.
    const int64_t bx = bounds.Rect.X, by = bounds.Rect.Y;
    const int64_t right = bx + bounds.Rect.Width, bottom = by + bounds.Rect.Height;
    int64_t x = r.X, y = r.Y, w = r.Width, h = r.Height;
    // Moving the start does not shorten the rectangle: with bounds 0..100, X = -10 and Width = 20
    // become 0 and 20. X = 90 keeps its place and is cut to Width 10; X = 120 becomes 100 with
    // Width 0.
    if (bx > x)
        x = bx;
    else if (x > right)
        x = right;
    if (x + w > right) w = right - x;
    if (by > y)
        y = by;
    else if (y > bottom)
        y = bottom;
    if (y + h > bottom) h = bottom - y;
    return TBltRect{CheckedInt32(x), CheckedInt32(y), CheckedInt32(w), CheckedInt32(h)};
}

// Rectangles that only touch do not intersect: a Right of 10 against a Left of 10 gives l = r =
// 10.
bool RectsIntersect(const TRect& a, const TRect& b) {
    const int32_t l = std::max(a.Left, b.Left), r = std::min(a.Right, b.Right);
    const int32_t t = std::max(a.Top, b.Top), btm = std::min(a.Bottom, b.Bottom);
    return l < r && t < btm;
}

bool PointStrictlyInRect(int32_t x, int32_t y, const TRect& r) {
    return r.Left < x && x < r.Right && r.Top < y && y < r.Bottom;
}
