/*
 * One file-local pointer holds the session owner; the setter swaps it and returns the previous.
 */
#include "PollSessionOwner.h"

namespace {
IPollSessionOwner* g_owner = nullptr;
}

IPollSessionOwner* PollSessionOwner()
{
    return g_owner;
}

IPollSessionOwner* SetPollSessionOwner(IPollSessionOwner* owner)
{
    IPollSessionOwner* previous = g_owner;
    g_owner = owner;
    return previous;
}
