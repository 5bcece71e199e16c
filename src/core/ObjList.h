#pragma once
// Linked lists of objects of one item class.

#include "ObjType.h"

// Kept in compare order; a new item goes before the items it equals.
class TOrderedList : public TNodeContainer {
    RUV_CLASS(TOrderedList, TNodeContainer)
    TOrderedList() = default;
    TOrderedList(TClassRef itemClass, TCompareFunc compare) : TNodeContainer(itemClass, compare) {}
    ~TOrderedList() override;

    void ForEach(TForEachProc proc, void* data) override;
    void ForEachWithArg(void* arg, const TForEachMethod& method) override;
    void Clear() override;

    TObject* Current() const override;
    void ReplaceCurrent(TObject* item) override;
    TObject* GotoIndex(int32_t n) override;
    void Add(TObject* item) override;
    bool Remove(TObject* item, int32_t n) override;
    TObject* ExtractCurrent() override;
    void DeleteCurrent() override;
    bool Find(TObject* item, int32_t n) override;
    bool First() override;
    bool Last() override;
    bool Next() override;
    bool Prev() override;

    // Moves the cursor to the n-th item the given item does not rank above;
    // true when that item is equal to the given one.
    bool Locate(TObject* item, int32_t n);

    TListNode* FirstNode = nullptr;
    TListNode* LastNode = nullptr;

protected:
    void InsertBefore(TListNode* before, TObject* item);
    void InsertAfter(TListNode* after, TObject* item);
};

// Keeps insertion order: Add inserts after the cursor, Find searches by equality.
class TUnorderedList : public TOrderedList {
    RUV_CLASS(TUnorderedList, TOrderedList)
    TUnorderedList() = default;
    TUnorderedList(TClassRef itemClass, TCompareFunc compare) : TOrderedList(itemClass, compare) {}

    void Add(TObject* item) override;
    bool Find(TObject* item, int32_t n) override;
    // Inserts at the end whatever the cursor.
    void Append(TObject* item);
};

// Next and Prev wrap around.
class TCircularList : public TUnorderedList {
    RUV_CLASS(TCircularList, TUnorderedList)
    TCircularList() = default;
    TCircularList(TClassRef itemClass, TCompareFunc compare) : TUnorderedList(itemClass, compare) {}

    bool Next() override;
    bool Prev() override;
};
