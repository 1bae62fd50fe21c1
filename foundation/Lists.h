#pragma once
// Singly linked lists, the queue variant, entities with identifiers, boxed values and the
// blit rectangle.
#include <cstdint>

#include "Errors.h"

class TLinkedListItem {
public:
    TLinkedListItem* Next = nullptr;
    virtual ~TLinkedListItem() = default;
};

// A list does not free its items when it is destroyed: owners call FreeAll first.
class TLinkedList {
public:
    TLinkedListItem* First = nullptr;
    int32_t Count = 0;

    virtual ~TLinkedList() = default;
    // Appends at the tail and returns the new count. An item that is still linked to a
    // successor, or already in this chain, is refused (it would corrupt the count or loop).
    virtual int32_t Add(TLinkedListItem* item);
    virtual bool FreeAll();
    bool RemoveAndFree(TLinkedListItem* item);
    bool Unlink(TLinkedListItem* item);
    TLinkedListItem* Last() const;
};

class ELinkedListError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// A list whose head can be set directly, so a whole chain can move between lists.
class TWriteableList : public TLinkedList {
public:
    void SetFirst(TLinkedListItem* item) { First = item; }
    void Recount();
};

class TEntity : public TLinkedListItem {
public:
    int32_t ID = 0;
};

class TEntityList : public TLinkedList {
public:
    virtual int32_t NewID();
    TEntity* FindByID(int32_t id) const;
};

class TCardinal {
public:
    int32_t Value;
    explicit TCardinal(int32_t value) : Value(value) {}
    virtual ~TCardinal() = default;
};

class TEnabledCardinal : public TCardinal {
public:
    bool Enabled;
    TEnabledCardinal(int32_t value, bool enabled) : TCardinal(value), Enabled(enabled) {}
};

struct TBltRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TBltRect&) const = default;
};

class TBltRectWrapper {
public:
    TBltRect Rect;
    TBltRectWrapper(int32_t x, int32_t y, int32_t width, int32_t height) : Rect{x, y, width, height} {}
};

// A rectangle by its four edges, as the window system gives them.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

TBltRect MakeBltRect(int32_t x, int32_t y, int32_t width, int32_t height);
// Moves a rectangle that starts outside the bounds onto their edge, then cuts it at the far edge.
TBltRect ClipBltRect(const TBltRectWrapper& bounds, const TBltRect& r);
bool RectsIntersect(const TRect& a, const TRect& b);
bool PointStrictlyInRect(int32_t x, int32_t y, const TRect& r);
