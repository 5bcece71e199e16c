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
