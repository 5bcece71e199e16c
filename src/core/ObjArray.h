#pragma once
// A 1-based array of objects that grows by a fixed step.

#include "ObjType.h"

class TArray : public TContainer {
    RUV_CLASS(TArray, TContainer)
    static constexpr int32_t MaxCapacity = 536870911; // 2^29 - 1

    TArray() = default;
    TArray(TClassRef itemClass, TCompareFunc compare, int32_t capacity, int32_t delta);
    ~TArray() override;

    void ForEach(TForEachProc proc, void* data) override;
    void ForEachWithArg(void* arg, const TForEachMethod& method) override;
    void Clear() override;

    TObject* Get(int32_t i) const;
    template <class T> T* GetAs(int32_t i) const { return static_cast<T*>(Get(i)); }
    void Put(int32_t i, TObject* item);
    void Add(TObject* item);
    // Frees item i; the last item moves into the gap (order not kept).
    void Delete(int32_t i);
    // Frees item i and closes the gap, keeping the order of the others.
    void DeleteKeepOrder(int32_t i);
    // Removes item i without freeing it, keeping the order of the others.
    TObject* ExtractKeepOrder(int32_t i);
    int32_t IndexOf(const TObject* item) const;
    int32_t BinarySearch(const TObject* item) const;
    void Sort();
    void SetCapacity(int32_t n);
    void Swap(int32_t i, int32_t j);
    void CheckIndex(int32_t i) const;

    int32_t Capacity() const { return m_capacity; }
    int32_t Delta() const { return m_delta; }
    void SetDelta(int32_t d) { m_delta = d; }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool s) { m_sorted = s; }

    // Range-for over the items 1..Count.
    TObject* const* begin() const { return m_items.data(); }
    TObject* const* end() const { return m_items.data() + m_count; }

protected:
    void UpdateSorted(int32_t i);

private:
    std::vector<TObject*> m_items; // slot k holds item k + 1
    int32_t m_capacity = 0;
    int32_t m_delta = 0;
    bool m_sorted = true;
};
