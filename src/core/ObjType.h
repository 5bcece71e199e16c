#pragma once
// The container base classes.

#include "Classes.h"
#include "ObjBase.h"

#include <cstdint>
#include <functional>

// Answers 0 when a equals b, 1 when a ranks below b, 2 when a ranks above b.
using TCompareFunc = uint8_t (*)(const TObject* a, const TObject* b);
using TForEachProc = void (*)(TObject* item, void* data);
using TForEachMethod = std::function<void(TObject* item, void* arg)>;

enum : uint8_t { cmpEqual = 0, cmpLess = 1, cmpGreater = 2 };

class TContainer : public TObject {
    RUV_CLASS(TContainer, TObject)
    TContainer() = default;
    TContainer(TClassRef itemClass, TCompareFunc compare) : ItemClass(itemClass), CompareFunc(compare) {}

    virtual int32_t Count() const { return m_count; }
    virtual bool IsEmpty() const { return Count() == 0; }
    virtual bool GetOwnsItems() const { return m_ownsItems; }
    virtual void SetOwnsItems(bool owns) { m_ownsItems = owns; }
    virtual void ForEach(TForEachProc proc, void* data) = 0;
    virtual void ForEachWithArg(void* arg, const TForEachMethod& method) = 0;
    virtual void Clear() = 0;

    // Raises EInvalidObjectType unless item is an instance of ItemClass or of a descendant.
    void CheckType(const TObject* item) const
    {
        if (!item || !ItemClass || !item->InheritsFrom(ItemClass))
            throw EInvalidObjectType();
    }
    void DisposeItem(TObject* item)
    {
        if (m_ownsItems)
            delete item;
    }

    TClassRef ItemClass = nullptr;
    TCompareFunc CompareFunc = nullptr;

protected:
    int32_t m_count = 0;
    bool m_ownsItems = true;
};

// A doubly linked node; the list frees nodes, DisposeItem frees items.
struct TListNode {
    TObject* Item = nullptr;
    TListNode* Prev = nullptr;
    TListNode* Next = nullptr;
};

class TNodeContainer : public TContainer {
    RUV_CLASS(TNodeContainer, TContainer)
    using TContainer::TContainer;

    virtual TObject* Current() const = 0;
    virtual void ReplaceCurrent(TObject* item) = 0;
    virtual TObject* GotoIndex(int32_t n) = 0;
    virtual void Add(TObject* item) = 0;
    virtual bool Remove(TObject* item, int32_t n) = 0;
    virtual TObject* ExtractCurrent() = 0;
    virtual void DeleteCurrent() = 0;
    virtual bool Find(TObject* item, int32_t n) = 0;
    virtual bool First() = 0;
    virtual bool Last() = 0;
    virtual bool Next() = 0;
    virtual bool Prev() = 0;

    TListNode* Cursor = nullptr;
};
