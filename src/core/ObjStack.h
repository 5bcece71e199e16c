/*
 * Count, ownership, iteration and clearing all go to an inner TUnorderedList that only the
 * two-argument constructor creates. A default-built stack has no Inner, so each method first
 * checks it, and such a stack reports zero items.
 */
#pragma once
// A stack whose items live in an inner unordered list.

#include "ObjList.h"

#include <memory>

class TStack : public TContainer {
    RUV_CLASS(TStack, TContainer)
    TStack() = default;
    TStack(TClassRef itemClass, TCompareFunc compare)
        : TContainer(itemClass, compare), Inner(std::make_unique<TUnorderedList>(itemClass, compare)) {}
    ~TStack() override = default;

    int32_t Count() const override { return Inner ? Inner->Count() : 0; }
    bool IsEmpty() const override { return Count() == 0; }
    // Both the container's own flag and the inner list's flag are set, so DisposeItem and the
    // inner list's freeing agree.
    void SetOwnsItems(bool owns) override
    {
        TContainer::SetOwnsItems(owns);
        if (Inner)
            Inner->SetOwnsItems(owns);
    }
    void ForEach(TForEachProc proc, void* data) override
    {
        if (Inner)
            Inner->ForEach(proc, data);
    }
    void ForEachWithArg(void* arg, const TForEachMethod& method) override
    {
        if (Inner)
            Inner->ForEachWithArg(arg, method);
    }
    void Clear() override
    {
        if (Inner)
            Inner->Clear();
    }

    std::unique_ptr<TUnorderedList> Inner;
};
