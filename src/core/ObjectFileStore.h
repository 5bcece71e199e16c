#pragma once
// The object files of the data alias that a unit opens once and keeps open
// until the program ends (machines, scripts, pending and finished events).

#include "Database.h"
#include "GlobalValues.h"

#include <memory>

// Opens the file into the slot once, on the global object database,
// creating its table when missing, and counts it among the database's users.
// A first row whose object cannot be read does not keep the file from
// opening: the walks of the units get past such rows. Any other failure
// propagates and leaves the slot empty.
template <class F> F& OpenStoreFile(std::unique_ptr<F>& slot)
{
    if (slot)
        return *slot;
    OpenObjectDatabase();
    if (!GlobalObjectDatabase)
        throw EDatabaseError(QStringLiteral("The object database is not open"));
    auto file = std::make_unique<F>(GlobalObjectDatabase);
    try {
        file->OpenOrCreate();
    } catch (const EDatabaseError&) {
        throw;
    } catch (const Exception&) {
        if (!file->IsOpen())
            throw;
    }
    slot = std::move(file);
    ++ObjectDatabaseUsers;
    return *slot;
}

// Frees the file of the slot, if any, and lets the object database close
// when no file uses it any more.
template <class F> void CloseStoreFile(std::unique_ptr<F>& slot)
{
    if (!slot)
        return;
    slot.reset();
    --ObjectDatabaseUsers;
    CloseObjectDatabase();
}
