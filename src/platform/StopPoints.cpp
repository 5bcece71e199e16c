/*
 * Holds one process-wide stop-point handler in a function-local static; StopPoint calls it with
 * the place name, or does nothing when none is set.
 */
#include "StopPoints.h"

namespace {

std::function<void(const char*)>& stopPointHandler()
{
    static std::function<void(const char*)> h;
    return h;
}

} // namespace

void StopPoint(const char* where)
{
    if (const std::function<void(const char*)>& h = stopPointHandler())
        h(where);
}

void SetStopPointHandler(std::function<void(const char* where)> handler)
{
    stopPointHandler() = std::move(handler);
}
