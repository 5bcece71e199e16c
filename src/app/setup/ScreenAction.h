#pragma once
// Runs a button's work; an exception it raises is shown by the global error
// handler ("This program has generated an error - ...") and the window stays.

#include "RuvelloApplication.h"

#include <functional>

inline void ScreenAction(const std::function<void()>& work)
{
    RunGuarded([&] {
        work();
        return true;
    });
}

// Runs a button's check the same way: its answer, or False when it raised.
inline bool ScreenCheck(const std::function<bool()>& check)
{
    bool ok = false;
    ScreenAction([&] { ok = check(); });
    return ok;
}
