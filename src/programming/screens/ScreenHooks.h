#pragma once
// Handlers a screen puts on a program's table. The table is the program's
// own, long-lived object (tEcrPrg::OpenPrgTable): it outlives the screen and
// is used again by receives and sends. A screen therefore installs its
// handlers through a ScreenHooks, which owns them: Release() (at the latest
// its destructor) takes off the handlers that are still its own and makes
// every copy of them do nothing, so no handler of a closed screen ever runs.
// A handler another screen installed since is left in place.
//
//   ScreenHooks hooks{table};
//   hooks.Set(&TableCursor::BeforePost, [this](TableCursor& t) { stamp(t); });
//   ...
//   hooks.Release();        // the window closed

#include "TableCursor.h"

#include <functional>
#include <memory>
#include <vector>

class ScreenHooks {
public:
    using HookMember = TableCursor::Hook TableCursor::*;

    explicit ScreenHooks(TableCursor& table) : m_table(&table), m_owner(std::make_shared<bool>(true)) {}
    ~ScreenHooks() { Release(); }
    ScreenHooks(const ScreenHooks&) = delete;
    ScreenHooks& operator=(const ScreenHooks&) = delete;

    // Installs fn as the table's hook (replacing whatever was there).
    void Set(HookMember hook, std::function<void(TableCursor&)> fn)
    {
        if (!*m_owner)
            m_owner = std::make_shared<bool>(true); // installed again after a release
        m_table->*hook = Owned{m_owner, std::move(fn)};
        for (HookMember h : m_set)
            if (h == hook)
                return;
        m_set.push_back(hook);
    }

    // Whether the table's hook is one of ours.
    bool Holds(HookMember hook) const
    {
        const Owned* h = (m_table->*hook).template target<Owned>();
        return h && h->Owner == m_owner;
    }

    // Takes our handlers off the table; copies kept elsewhere do nothing.
    void Release()
    {
        for (HookMember h : m_set)
            if (Holds(h))
                m_table->*h = nullptr;
        m_set.clear();
        *m_owner = false;
    }

private:
    struct Owned {
        std::shared_ptr<bool> Owner;
        std::function<void(TableCursor&)> Fn;
        void operator()(TableCursor& t) const
        {
            if (*Owner)
                Fn(t);
        }
    };
    TableCursor* m_table;
    std::shared_ptr<bool> m_owner;
    std::vector<HookMember> m_set;
};
