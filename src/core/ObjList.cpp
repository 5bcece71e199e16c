/*
 * Implements a doubly linked list with a cursor, plus two variants. The ordered list keeps items
 * in compare order, and the unordered list inserts after the cursor. The circular list's Next and
 * Prev wrap from one end to the other. Every insert goes through InsertBefore, which moves the
 * cursor to the new node. Every removal goes through ExtractCurrent, which moves the cursor to a
 * neighbour. FirstNode, LastNode, Cursor and m_count must change together, or later walks and
 * index lookups go wrong.
 */
#include "ObjList.h"

TOrderedList::~TOrderedList()
{
    // Clear disposes every remaining item as well as every node.
    Clear();
}

// Both walks visit every node once from the first to the last and leave the
// cursor on the last item (a circular list is not walked round again).
void TOrderedList::ForEach(TForEachProc proc, void* data)
{
    for (TListNode* n = FirstNode; n; n = n->Next) {
        Cursor = n;
        proc(n->Item, data);
    }
}

void TOrderedList::ForEachWithArg(void* arg, const TForEachMethod& method)
{
    for (TListNode* n = FirstNode; n; n = n->Next) {
        Cursor = n;
        method(n->Item, arg);
    }
}

void TOrderedList::Clear()
{
    // The next pointer is saved before the node is deleted. The item is detached first and
    // disposed only after its node is gone.
    TListNode* n = FirstNode;
    while (n) {
        TListNode* next = n->Next;
        TObject* item = n->Item;
        n->Item = nullptr;
        delete n;
        DisposeItem(item);
        n = next;
    }
    FirstNode = LastNode = Cursor = nullptr;
    m_count = 0;
}

TObject* TOrderedList::Current() const
{
    if (!Cursor)
        throw EContainerIsEmpty();
    return Cursor->Item;
}

void TOrderedList::ReplaceCurrent(TObject* item)
{
    if (!Cursor)
        throw EContainerIsEmpty();
    TObject* old = Cursor->Item;
    Cursor->Item = item;
    // A pointer equal to the current item is not disposed, because it is still in the list.
    if (old != item)
        DisposeItem(old);
}

// Walks from whichever end is nearer. With 10 items half is 5, so n = 3 takes 2 steps from the
// first node and n = 5 takes 5 steps back from the last node.
TObject* TOrderedList::GotoIndex(int32_t n)
{
    if (n < 1 || n > m_count)
        throw EInvalidIndex();
    const int32_t half = m_count / 2;
    if (n < half) {
        Cursor = FirstNode;
        for (int32_t i = 1; i < n; ++i)
            Cursor = Cursor->Next;
    } else {
        Cursor = LastNode;
        for (int32_t i = m_count; i > n; --i)
            Cursor = Cursor->Prev;
    }
    return Cursor->Item;
}

// The cursor moves only after the type and n checks pass. When the list runs out the cursor ends
// null. Example: with 1,3,3,5, item 3 and n = 2, the search skips 1, counts both 3s and returns
// true on the second. With n = 3 it stops on 5 with cmpLess and returns false.
bool TOrderedList::Locate(TObject* item, int32_t n)
{
    CheckType(item);
    if (n < 1)
        throw EInvalidOccurrenceSought();
    Cursor = FirstNode;
    uint8_t code = cmpLess;
    while (Cursor && n > 0) {
        code = CompareFunc(item, Cursor->Item);
        if (code == cmpEqual || code == cmpLess)
            --n;
        if (n > 0)
            Cursor = Cursor->Next;
    }
    return code == cmpEqual && n == 0;
}

// A null before means append at the end. The new node always becomes the cursor and the count
// grows by one.
void TOrderedList::InsertBefore(TListNode* before, TObject* item)
{
    auto* node = new TListNode{item, nullptr, nullptr};
    if (!before) {
        node->Prev = LastNode;
        if (LastNode)
            LastNode->Next = node;
        else
            FirstNode = node;
        LastNode = node;
    } else {
        node->Next = before;
        node->Prev = before->Prev;
        if (before->Prev)
            before->Prev->Next = node;
        else
            FirstNode = node;
        before->Prev = node;
    }
    Cursor = node;
    ++m_count;
}

void TOrderedList::InsertAfter(TListNode* after, TObject* item)
{
    // A null after inserts at the front. After the last node, after->Next is null, so the item is
    // appended.
    InsertBefore(after ? after->Next : FirstNode, item);
}

void TOrderedList::Add(TObject* item)
{
    CheckType(item);
    // Only the cursor matters here. It lands on the first item not below the new one, or on null,
    // which makes InsertBefore put the new item before its equals or at the end.
    Locate(item, 1);
    InsertBefore(Cursor, item);
}

bool TOrderedList::Remove(TObject* item, int32_t n)
{
    // Find is virtual, so the unordered list removes by equality rather than by order.
    if (!Find(item, n))
        return false;
    DeleteCurrent();
    return true;
}

TObject* TOrderedList::ExtractCurrent()
{
    if (!Cursor)
        throw EContainerIsEmpty();
    // The item is returned, not disposed, and the node is freed.
    TListNode* node = Cursor;
    TObject* item = node->Item;
    node->Item = nullptr;
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        FirstNode = node->Next;
    if (node->Next)
        node->Next->Prev = node->Prev;
    else
        LastNode = node->Prev;
    // The cursor moves to the following node, or to the new last node.
    Cursor = node->Next ? node->Next : node->Prev;
    delete node;
    --m_count;
    return item;
}

void TOrderedList::DeleteCurrent()
{
    DisposeItem(ExtractCurrent());
}

bool TOrderedList::Find(TObject* item, int32_t n)
{
    // The cursor is restored after a miss, so a failed search leaves it where it was.
    TListNode* saved = Cursor;
    if (Locate(item, n))
        return true;
    Cursor = saved;
    return false;
}

bool TOrderedList::First()
{
    // Returns false on an empty list, leaving the cursor null.
    Cursor = FirstNode;
    return Cursor != nullptr;
}

bool TOrderedList::Last()
{
    Cursor = LastNode;
    return Cursor != nullptr;
}

bool TOrderedList::Next()
{
    // At either end the cursor stays put and false is returned.
    if (!Cursor || !Cursor->Next)
        return false;
    Cursor = Cursor->Next;
    return true;
}

bool TOrderedList::Prev()
{
    if (!Cursor || !Cursor->Prev)
        return false;
    Cursor = Cursor->Prev;
    return true;
}

void TUnorderedList::Add(TObject* item)
{
    CheckType(item);
    // Inserting after the last node is the same as appending. Because the new node becomes the
    // cursor, repeated Adds keep their order.
    if (!Cursor || Cursor == LastNode)
        InsertBefore(nullptr, item);
    else
        InsertAfter(Cursor, item);
}

bool TUnorderedList::Find(TObject* item, int32_t n)
{
    CheckType(item);
    if (n < 1)
        throw EInvalidOccurrenceSought();
    for (TListNode* node = FirstNode; node; node = node->Next) {
        // Because of the short-circuit, n only counts down on equal items. After a miss the cursor
        // is unchanged.
        if (CompareFunc(item, node->Item) == cmpEqual && --n == 0) {
            Cursor = node;
            return true;
        }
    }
    return false;
}

void TUnorderedList::Append(TObject* item)
{
    CheckType(item);
    InsertBefore(nullptr, item);
}

bool TCircularList::Next()
{
    if (!Cursor)
        return false;
    // Returns false only when there is no cursor, so a loop that runs while Next() is true never
    // ends on a non-empty circular list.
    Cursor = Cursor->Next ? Cursor->Next : FirstNode;
    return true;
}

bool TCircularList::Prev()
{
    if (!Cursor)
        return false;
    Cursor = Cursor->Prev ? Cursor->Prev : LastNode;
    return true;
}
