/*
 * Implements TArray, a container of object pointers addressed from 1 to m_count over a vector.
 * Items coming in pass CheckType, and items removed or overwritten go to DisposeItem unless they
 * are extracted. m_sorted records whether the items are in CompareFunc order: Put, Add and Delete
 * update it by comparing only the changed slot's neighbours, Sort and Clear set it, and
 * BinarySearch requires it. m_capacity is a logical limit grown by m_delta, separate from the
 * vector's storage.
 */
#include "ObjArray.h"

#include <algorithm>

TArray::TArray(TClassRef itemClass, TCompareFunc compare, int32_t capacity, int32_t delta)
    : TContainer(itemClass, compare)
{
    if (capacity < 1 || capacity > MaxCapacity)
        throw EInvalidArrayCapacity();
    // At most 1024 slots are reserved up front, however large the capacity.
    m_items.reserve(size_t(std::min(capacity, 1024)));
    m_capacity = capacity;
    m_delta = delta;
}

TArray::~TArray()
{
    Clear();
}

void TArray::CheckIndex(int32_t i) const
{
    if (i < 1 || i > m_count)
        throw EInvalidIndex();
}

TObject* TArray::Get(int32_t i) const
{
    CheckIndex(i);
    return m_items[size_t(i - 1)];
}

void TArray::Put(int32_t i, TObject* item)
{
    CheckType(item);
    CheckIndex(i);
    TObject* old = m_items[size_t(i - 1)];
    m_items[size_t(i - 1)] = item;
    if (old != item)
        DisposeItem(old);
    UpdateSorted(i);
}

void TArray::Add(TObject* item)
{
    CheckType(item);
    if (m_count == MaxCapacity)
        throw EContainerIsFull();
    if (m_count >= m_capacity) {
        // A delta of 0 or less makes the capacity fixed.
        if (m_delta <= 0)
            throw EContainerIsFull();
        // Growth is capped at MaxCapacity: with capacity 10 and delta 5, the eleventh Add raises
        // the capacity to 15.
        SetCapacity(int32_t(std::min<int64_t>(int64_t(m_capacity) + m_delta, MaxCapacity)));
    }
    m_items.push_back(item);
    ++m_count;
    UpdateSorted(m_count);
}

void TArray::Delete(int32_t i)
{
    CheckIndex(i);
    TObject* item = m_items[size_t(i - 1)];
    // Deleting from the middle moves the last item into the gap, which changes the order;
    // DeleteKeepOrder shifts the items instead.
    if (i < m_count) {
        m_items[size_t(i - 1)] = m_items.back();
        m_items.pop_back();
        --m_count;
        UpdateSorted(i);
    } else {
        m_items.pop_back();
        --m_count;
    }
    // Fewer than two items are always in order.
    if (m_count < 2)
        m_sorted = true;
    DisposeItem(item);
}

// The item leaves the array without DisposeItem, so it is handed back to the caller.
TObject* TArray::ExtractKeepOrder(int32_t i)
{
    CheckIndex(i);
    TObject* item = m_items[size_t(i - 1)];
    m_items.erase(m_items.begin() + (i - 1));
    --m_count;
    if (m_count < 2)
        m_sorted = true;
    return item;
}

void TArray::DeleteKeepOrder(int32_t i)
{
    DisposeItem(ExtractKeepOrder(i));
}

void TArray::UpdateSorted(int32_t i)
{
    // Once false, the flag stays false here; only Sort, Clear or dropping below two items sets it
    // again.
    if (m_count < 2 || !m_sorted)
        return;
    auto cmp = [this](int32_t a, int32_t b) { return CompareFunc(m_items[size_t(a - 1)], m_items[size_t(b - 1)]); };
    // Only the neighbours of slot i are compared: an Add into slot 5 compares items 4 and 5.
    if (i == m_count)
        m_sorted = cmp(i - 1, i) != cmpGreater;
    else if (i == 1)
        m_sorted = cmp(1, 2) != cmpGreater;
    else
        m_sorted = cmp(i - 1, i) != cmpGreater && cmp(i, i + 1) != cmpGreater;
}

// Linear search by CompareFunc equality, not by pointer; returns 0 when nothing matches.
int32_t TArray::IndexOf(const TObject* item) const
{
    CheckType(item);
    for (int32_t i = 1; i <= m_count; ++i)
        if (CompareFunc(m_items[size_t(i - 1)], item) == cmpEqual)
            return i;
    return 0;
}

int32_t TArray::BinarySearch(const TObject* item) const
{
    CheckType(item);
    // An empty array never raises, even when unsorted.
    if (!m_sorted && m_count > 0)
        throw EArrayNotSorted();
    int32_t lo = 1, hi = m_count;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint8_t code = CompareFunc(item, m_items[size_t(mid - 1)]);
        if (code == cmpLess)
            hi = mid - 1;
        else if (code == cmpGreater)
            lo = mid + 1;
        else
            return mid;
    }
    return 0;
}

void TArray::Sort()
{
    // The gap halves each round, and each gap is repeated until a pass makes no swap; 8 items use
    // gaps 4, 2 and 1.
    int32_t gap = m_count;
    while (gap > 1) {
        gap /= 2;
        bool swapped;
        do {
            swapped = false;
            for (int32_t i = 1; i <= m_count - gap; ++i) {
                if (CompareFunc(m_items[size_t(i - 1)], m_items[size_t(i + gap - 1)]) == cmpGreater) {
                    std::swap(m_items[size_t(i - 1)], m_items[size_t(i + gap - 1)]);
                    swapped = true;
                }
            }
        } while (swapped);
    }
    m_sorted = true;
}

void TArray::SetCapacity(int32_t n)
{
    if (n < 1 || n > MaxCapacity)
        throw EInvalidArrayCapacity();
    if (n == m_capacity)
        return;
    // The capacity can never fall below the current item count.
    if (n < m_count)
        throw ENewArraySizeTooSmall();
    m_capacity = n;
}

void TArray::Swap(int32_t i, int32_t j)
{
    CheckIndex(i);
    CheckIndex(j);
    std::swap(m_items[size_t(i - 1)], m_items[size_t(j - 1)]);
}

void TArray::ForEach(TForEachProc proc, void* data)
{
    for (int32_t i = 1; i <= m_count; ++i)
        proc(m_items[size_t(i - 1)], data);
}

void TArray::ForEachWithArg(void* arg, const TForEachMethod& method)
{
    for (int32_t i = 1; i <= m_count; ++i)
        method(m_items[size_t(i - 1)], arg);
}

void TArray::Clear()
{
    std::vector<TObject*> items;
    // The vector is emptied before anything is disposed, so the array already reads as empty while
    // DisposeItem runs.
    items.swap(m_items);
    m_count = 0;
    m_sorted = true;
    for (TObject* item : items)
        DisposeItem(item);
}
