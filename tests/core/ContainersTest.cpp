/*
 * Tests the object containers: ordered, unordered and circular linked lists with a cursor, a
 * growable array, a stack over an inner container, and value buckets. Each container checks items
 * against the class given at construction and compares them with CompareTestItems.
 * TTestItem::Alive counts live items, so the ownership tests can see which items a container
 * frees. Errors are checked by exception type and message through ExpectError.
 */
#include "ObjArray.h"
#include "ObjBuckt.h"
#include "ObjList.h"
#include "ObjStack.h"
#include "Failure.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

namespace {

// Walks the FirstNode/Next links directly, so the order is read without moving the list's cursor.
std::vector<int> values(TOrderedList& l)
{
    std::vector<int> v;
    for (TListNode* n = l.FirstNode; n; n = n->Next)
        v.push_back(static_cast<TTestItem*>(n->Item)->Value);
    return v;
}

std::vector<QString> tags(TArray& a)
{
    std::vector<QString> v;
    for (TObject* o : a)
        v.push_back(static_cast<TTestItem*>(o)->Tag);
    return v;
}

int cursorValue(TNodeContainer& l)
{
    // Current throws EContainerIsEmpty on an empty container, so call this only while an item is
    // selected.
    return static_cast<TTestItem*>(l.Current())->Value;
}

TEST(Containers, OrderedListKeepsCompareOrderAndPutsEqualsFirst)
{
    TOrderedList l(TTestItem::StaticClass(), CompareTestItems);
    for (int v : {3, 1, 2})
        l.Add(new TTestItem(v));
    EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3}));

    auto* second2 = new TTestItem(2, "new");
    // An item equal to an existing one goes before it, and the cursor moves onto the new item.
    l.Add(second2);
    EXPECT_EQ(l.Current(), second2);
    // Indices are 1-based, so index 2 of {1, 2, 2, 3} is the first 2, the new one.
    l.GotoIndex(2);
    EXPECT_EQ(static_cast<TTestItem*>(l.Current())->Tag, "new"); // before the older 2

    TTestItem key(2);
    // The second argument is the occurrence counted from 1, so occurrence 2 of the value 2 is the
    // older item.
    ASSERT_TRUE(l.Find(&key, 2));
    EXPECT_EQ(static_cast<TTestItem*>(l.Current())->Tag, ""); // the older 2
    l.First();
    TTestItem missing(9);
    // A failed Find leaves the cursor where it was, here on 1 after First.
    EXPECT_FALSE(l.Find(&missing, 1));
    EXPECT_EQ(cursorValue(l), 1); // cursor restored
    ExpectError<EInvalidOccurrenceSought>([&] { l.Find(&key, 0); }, "Invalid occurrence sought in TContainer");
}

TEST(Containers, UnorderedListInsertsAfterCursor)
{
    TUnorderedList l(TTestItem::StaticClass(), CompareTestItems);
    for (int v : {1, 2, 3})
        l.Add(new TTestItem(v));
    EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3}));
    l.First();
    // In an unordered list Add inserts after the cursor, so after First the 4 lands between 1 and
    // 2.
    l.Add(new TTestItem(4));
    EXPECT_EQ(values(l), (std::vector<int>{1, 4, 2, 3}));
    l.First();
    // Append goes to the end whatever the cursor is on, and the cursor follows it.
    l.Append(new TTestItem(5));
    EXPECT_EQ(values(l), (std::vector<int>{1, 4, 2, 3, 5}));
    EXPECT_EQ(cursorValue(l), 5);

    TTestItem key(2);
    ASSERT_TRUE(l.Find(&key, 1));
    EXPECT_EQ(cursorValue(l), 2);
    // There is only one 2 in the list, so occurrence 2 fails and the cursor stays put.
    EXPECT_FALSE(l.Find(&key, 2));
    EXPECT_EQ(cursorValue(l), 2);
    EXPECT_TRUE(l.Remove(&key, 1));
    EXPECT_EQ(values(l), (std::vector<int>{1, 4, 3, 5}));
}

TEST(Containers, GotoIndexAndNavigation)
{
    TUnorderedList l(TTestItem::StaticClass(), CompareTestItems);
    for (int v : {10, 20, 30, 40})
        l.Add(new TTestItem(v));
    // Valid indices are 1 to Count, so 0 and 5 are both out of range for four items.
    ExpectError<EInvalidIndex>([&] { l.GotoIndex(0); }, "Invalid index in TContainer");
    ExpectError<EInvalidIndex>([&] { l.GotoIndex(5); }, "Invalid index in TContainer");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(static_cast<TTestItem*>(l.GotoIndex(i))->Value, i * 10);
    l.First();
    // Prev on the first item and Next on the last return false without moving the cursor.
    EXPECT_FALSE(l.Prev());
    l.Last();
    EXPECT_FALSE(l.Next());
    EXPECT_EQ(cursorValue(l), 40);
}

TEST(Containers, ExtractMovesTheCursorAsSpecified)
{
    TUnorderedList l(TTestItem::StaticClass(), CompareTestItems);
    for (int v : {1, 2, 3})
        l.Add(new TTestItem(v));
    l.Last();
    // ExtractCurrent hands the item to the caller, hence the unique_ptr. Extracting the last item
    // moves the cursor back one, while extracting the first moves it forward.
    std::unique_ptr<TObject> last(l.ExtractCurrent());
    EXPECT_EQ(cursorValue(l), 2);
    l.First();
    std::unique_ptr<TObject> first(l.ExtractCurrent());
    EXPECT_EQ(cursorValue(l), 2);
    EXPECT_EQ(l.Count(), 1);
    // Deleting the only remaining item leaves Cursor and FirstNode null.
    l.DeleteCurrent();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.Cursor, nullptr);
    EXPECT_EQ(l.FirstNode, nullptr);
    ExpectError<EContainerIsEmpty>([&] { l.Current(); }, "TContainer is empty");
    ExpectError<EContainerIsEmpty>([&] { l.ExtractCurrent(); }, "TContainer is empty");

    // Middle item: neighbours linked, cursor on the following item.
    for (int v : {1, 2, 3})
        l.Append(new TTestItem(v));
    l.GotoIndex(2);
    l.DeleteCurrent();
    EXPECT_EQ(values(l), (std::vector<int>{1, 3}));
    EXPECT_EQ(cursorValue(l), 3);
    // The neighbours are relinked in both directions, including the Prev link of the last node.
    EXPECT_EQ(l.LastNode->Prev, l.FirstNode);
}

TEST(Containers, CircularListWraps)
{
    TCircularList l(TTestItem::StaticClass(), CompareTestItems);
    // On an empty circular list Next has nowhere to go and returns false.
    EXPECT_FALSE(l.Next());
    for (int v : {1, 2, 3})
        l.Add(new TTestItem(v));
    l.Last();
    // Next from the last item wraps to the first, and Prev from the first wraps back to the last.
    EXPECT_TRUE(l.Next());
    EXPECT_EQ(cursorValue(l), 1);
    EXPECT_TRUE(l.Prev());
    EXPECT_EQ(cursorValue(l), 3);

    int sum = 0;
    // ForEach visits each item once despite the wrap, giving 1+2+3 = 6, and leaves the cursor
    // where it was.
    l.ForEach([](TObject* o, void* d) { *static_cast<int*>(d) += static_cast<TTestItem*>(o)->Value; }, &sum);
    EXPECT_EQ(sum, 6); // each item once
    EXPECT_EQ(cursorValue(l), 3);
}

TEST(Containers, TypeChecks)
{
    TUnorderedList l(TTestItem::StaticClass(), CompareTestItems);
    TOtherItem other;
    // An object of an unrelated class is refused and not added, while a subclass is accepted.
    ExpectError<EInvalidObjectType>([&] { l.Add(&other); }, "Invalid object type in TContainer");
    EXPECT_EQ(l.Count(), 0);
    l.Add(new TDerivedItem(1)); // a descendant is accepted

    // The last two arguments are the initial capacity and the growth step.
    TArray a(TTestItem::StaticClass(), CompareTestItems, 2, 1);
    a.Add(new TTestItem(1));
    // Put checks types like Add does, and a null pointer is refused as a wrong type.
    ExpectError<EInvalidObjectType>([&] { a.Put(1, &other); }, "Invalid object type in TContainer");
    ExpectError<EInvalidObjectType>([&] { a.Add(nullptr); }, "Invalid object type in TContainer");
}

TEST(Containers, OwnershipFreesOnlyOwnedItems)
{
    const int before = TTestItem::Alive;
    TTestItem a(1), b(2);
    {
        TUnorderedList l(TTestItem::StaticClass(), CompareTestItems);
        // A non-owning list must not free a and b, which live on the stack, on DeleteCurrent,
        // Clear or its own destruction.
        l.SetOwnsItems(false);
        l.Add(&a);
        l.Add(&b);
        l.First();
        l.DeleteCurrent();
        l.Clear();
    }
    EXPECT_EQ(TTestItem::Alive, before + 2);
    {
        TArray arr(TTestItem::StaticClass(), CompareTestItems, 1, 1);
        for (int i = 0; i < 5; ++i)
            arr.Add(new TTestItem(i));
        // An owning array frees what it removes: 5 added, 1 deleted leaves 4 alive. Clear frees
        // the rest, and the destructor frees the 9.
        arr.Delete(2);
        EXPECT_EQ(TTestItem::Alive, before + 2 + 4);
        arr.Clear();
        EXPECT_EQ(TTestItem::Alive, before + 2);
        arr.Add(new TTestItem(9));
    }
    EXPECT_EQ(TTestItem::Alive, before + 2);
    {
        TStack s(TTestItem::StaticClass(), CompareTestItems);
        // SetOwnsItems on the stack is passed on to Inner. Ownership is switched back on before
        // the stack goes out of scope, so the item is freed.
        s.Inner->Add(new TTestItem(1));
        s.SetOwnsItems(false);
        EXPECT_FALSE(s.Inner->GetOwnsItems());
        s.SetOwnsItems(true);
        EXPECT_EQ(s.Count(), 1);
    }
    EXPECT_EQ(TTestItem::Alive, before + 2);
}

TEST(Containers, ArrayCapacityAndGrowth)
{
    ExpectError<EInvalidArrayCapacity>([] { TArray a(TTestItem::StaticClass(), CompareTestItems, 0, 1); },
                                       "Invalid array capacity in TArray");
    TArray fixed(TTestItem::StaticClass(), CompareTestItems, 1, 0);
    fixed.Add(new TTestItem(1));
    auto* extra = new TTestItem(2);
    // A growth step of 0 means the array never grows. The refused item is not adopted, so the test
    // deletes it itself.
    ExpectError<EContainerIsFull>([&] { fixed.Add(extra); }, "TContainer is full");
    delete extra;
    EXPECT_EQ(fixed.Count(), 1);

    TArray a(TTestItem::StaticClass(), CompareTestItems, 2, 3);
    for (int i = 0; i < 3; ++i)
        a.Add(new TTestItem(i));
    // The third Add grows the capacity of 2 by the step of 3, giving 5.
    EXPECT_EQ(a.Capacity(), 5);
    // The capacity cannot drop below the 3 items held, nor to 0.
    ExpectError<ENewArraySizeTooSmall>([&] { a.SetCapacity(2); }, "TArray new size is too small");
    ExpectError<EInvalidArrayCapacity>([&] { a.SetCapacity(0); }, "Invalid array capacity in TArray");
    ExpectError<EInvalidIndex>([&] { a.Get(0); }, "Invalid index in TContainer");
    ExpectError<EInvalidIndex>([&] { a.Delete(4); }, "Invalid index in TContainer");
}

TEST(Containers, ArrayDeleteMovesLastItemAndTracksSortedness)
{
    TArray a(TTestItem::StaticClass(), CompareTestItems, 4, 1);
    a.Add(new TTestItem(1, "a"));
    a.Add(new TTestItem(2, "b"));
    a.Add(new TTestItem(3, "c"));
    EXPECT_TRUE(a.Sorted());
    // Delete moves the last item into the freed slot, so deleting slot 1 of a, b, c gives c, b,
    // and the array is then marked unsorted.
    a.Delete(1);
    EXPECT_EQ(tags(a), (std::vector<QString>{"c", "b"}));
    EXPECT_FALSE(a.Sorted());
    // BinarySearch refuses an array marked unsorted rather than return a wrong answer.
    ExpectError<EArrayNotSorted>([&] { TTestItem k(2); a.BinarySearch(&k); }, "TArray is not sorted");
    a.Sort();
    EXPECT_TRUE(a.Sorted());
    EXPECT_EQ(tags(a), (std::vector<QString>{"b", "c"}));
    TTestItem k3(3);
    // Both searches return the 1-based index, or 0 when the key is absent.
    EXPECT_EQ(a.BinarySearch(&k3), 2);
    EXPECT_EQ(a.IndexOf(&k3), 2);
    TTestItem k9(9);
    EXPECT_EQ(a.BinarySearch(&k9), 0);
    EXPECT_EQ(a.IndexOf(&k9), 0);

    // Order-keeping removal for callers that must keep the order.
    TArray o(TTestItem::StaticClass(), CompareTestItems, 1, 1);
    for (const char* t : {"a", "b", "c", "d"})
        o.Add(new TTestItem(0, t));
    // DeleteKeepOrder shifts the later items down instead of moving the last one in.
    o.DeleteKeepOrder(2);
    EXPECT_EQ(tags(o), (std::vector<QString>{"a", "c", "d"}));

    TArray empty(TTestItem::StaticClass(), CompareTestItems, 1, 1);
    // An empty array returns 0 even while marked unsorted.
    empty.SetSorted(false);
    EXPECT_EQ(empty.BinarySearch(&k3), 0);
}

TEST(Containers, ArraySortAndBinarySearchOnManyItems)
{
    TArray a(TTestItem::StaticClass(), CompareTestItems, 10, 10);
    const int n = 257;
    for (int i = 0; i < n; ++i)
        a.Add(new TTestItem((i * 7919) % n));
    a.Sort();
    // GetAs is 1-based, so this compares each pair of neighbours from slots 1-2 up to slots
    // 256-257.
    for (int i = 1; i < n; ++i)
        EXPECT_LE(a.GetAs<TTestItem>(i)->Value, a.GetAs<TTestItem>(i + 1)->Value);
    for (int v = 0; v < n; ++v) {
        TTestItem k(v);
        const int at = a.BinarySearch(&k);
        // Every value is present, so each search must return a real slot, above 0.
        ASSERT_GT(at, 0);
        EXPECT_EQ(a.GetAs<TTestItem>(at)->Value, v);
    }
}

TEST(Containers, BucketsReadTheirTypes)
{
    RegisterTestObjects();
    const int32_t i = -5;
    const double d = 2.5;
    const uint8_t real48[6] = {0x82, 0, 0, 0, 0, 0x20}; // 2.5
    // Each bucket is built from a byte size and a pointer to the raw value.
    EXPECT_EQ(TIntegerBucket(4, &i).Value(), -5);
    EXPECT_EQ(TDoubleBucket(8, &d).Value(), 2.5);
    EXPECT_EQ(TRealBucket(6, real48).Value(), 2.5);
    const uint16_t t = 7, f = 0, t2 = 1;
    // Any nonzero word reads as true, so 7 and 1 compare equal and both rank above 0.
    TWordBoolBucket x(2, &t), y(2, &t2), no(2, &f);
    EXPECT_EQ(FindCompareFunc("CompareWordBoolBucket")(&x, &no), cmpGreater);
    EXPECT_EQ(FindCompareFunc("CompareWordBoolBucket")(&x, &y), cmpEqual);
    TIntegerBucket small(4, &i);
    const int32_t big = 100;
    TIntegerBucket large(4, &big);
    EXPECT_EQ(FindCompareFunc("CompareIntegerBucket")(&small, &large), cmpLess);
}

} // namespace
