// The object database's driver base, TOdbDriver: tables by handle,
// records, keys and bookmarks (TOdbBookmark).
#include "Odb.h"

#include "Database.h"
#include "ObjBuckt.h"
#include "ObjCmp.h"
#include "ObjPerst.h"

#include <utility>

namespace {

// Orders the entries of the handle table by Handle. BinarySearch in AddHandle, GetTable and
// RemoveHandle depends on this order.
uint8_t compareFileData(const TObject* a, const TObject* b)
{
    return CompareIntegers(static_cast<const TObjectFileData*>(a)->Handle, static_cast<const TObjectFileData*>(b)->Handle);
}

} // namespace

// ---- TOdbBookmark ---------------------------------------------------------------------

TOdbBookmark::TOdbBookmark(const QString& indexName, std::unique_ptr<TObject> driverBookmark, TObjectFile* file)
    : IndexName(indexName), DriverBookmark(std::move(driverBookmark)), File(file)
{
}

TOdbBookmark::~TOdbBookmark()
{
    // The bookmark is handed back to the driver only while its file and database are still open.
    // Otherwise the unique_ptr simply destroys it. Errors are swallowed because a destructor must
    // not throw.
    if (DriverBookmark && File && File->IsOpen() && File->GetDatabase()->IsOpen()) {
        try {
            File->GetDatabase()->Driver().FreeBookmark(File->Handle(), std::move(DriverBookmark));
        } catch (...) {
            // Freeing a bookmark has nothing to report.
        }
    }
}

// ---- TOdbDriver -----------------------------------------------------------------------------

TOdbDriver::TOdbDriver(const QString& name)
    : m_handles(TObjectFileData::StaticClass(), compareFileData, 200, 50), m_name(name)
{
}

TOdbDriver::~TOdbDriver()
{
    // A derived driver closes itself in its own destructor; the table objects
    // still registered go with the handle table.
}

TOdbFieldTypes TOdbDriver::Supported()
{
    // Asks the derived driver only once and caches the answer for all later calls.
    if (!m_supportedKnown) {
        m_supported = SupportedFieldTypes();
        m_supportedKnown = true;
    }
    return m_supported;
}

void TOdbDriver::StartTransaction()
{
    // These base versions always raise, for drivers that have no transactions; a driver with
    // transactions overrides all three.
    RaiseOdbError<EOdbTransactionNotSupported>();
}

void TOdbDriver::Commit()
{
    RaiseOdbError<EOdbTransactionNotSupported>();
}

void TOdbDriver::Rollback()
{
    RaiseOdbError<EOdbTransactionNotSupported>();
}

void TOdbDriver::DoOpen(const QString&, const QString&, const QString&) {}

void TOdbDriver::DoClose() {}

void TOdbDriver::Open(const QString& server, const QString& user, const QString& password)
{
    // The open flag is set only after DoOpen returns, so a failing DoOpen leaves the driver
    // closed.
    DoOpen(server, user, password);
    m_open = true;
}

void TOdbDriver::Close()
{
    // If DoClose throws, m_open stays true.
    DoClose();
    m_open = false;
}

void TOdbDriver::CheckOpen() const
{
    if (!m_open)
        RaiseOdbError<EOdbDatabaseNotOpened>();
}

int32_t TOdbDriver::OpenTable(const QString& tableName, TObjectFile* file)
{
    // Every public operation from here to IsEmpty checks the open flag before calling its Do slot.
    CheckOpen();
    return DoOpenTable(tableName, file);
}

void TOdbDriver::CloseTable(int32_t handle)
{
    CheckOpen();
    DoCloseTable(handle);
}

void TOdbDriver::CreateTable(const QString& tableName, TObjectFile* file)
{
    CheckOpen();
    DoCreateTable(tableName, file);
}

void TOdbDriver::DeleteTable(const QString& tableName)
{
    CheckOpen();
    DoDeleteTable(tableName);
}

void TOdbDriver::AppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream)
{
    CheckOpen();
    DoAppendRecord(handle, keyFields, stream);
}

void TOdbDriver::UpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream)
{
    CheckOpen();
    DoUpdateRecord(handle, keyFields, stream);
}

void TOdbDriver::DeleteRecord(int32_t handle)
{
    CheckOpen();
    DoDeleteRecord(handle);
}

QString TOdbDriver::GetIndexName(int32_t handle)
{
    CheckOpen();
    return DoGetIndexName(handle);
}

void TOdbDriver::SetIndexName(int32_t handle, const QString& name)
{
    CheckOpen();
    DoSetIndexName(handle, name);
}

void TOdbDriver::ReadBlob(int32_t handle, TMemoryStream& stream)
{
    CheckOpen();
    DoReadBlob(handle, stream);
}

void TOdbDriver::ReadKeyFields(int32_t handle, TUnorderedList& keyFields)
{
    CheckOpen();
    DoReadKeyFields(handle, keyFields);
}

bool TOdbDriver::Next(int32_t handle)
{
    CheckOpen();
    return DoNext(handle);
}

bool TOdbDriver::First(int32_t handle)
{
    CheckOpen();
    return DoFirst(handle);
}

bool TOdbDriver::Last(int32_t handle)
{
    CheckOpen();
    return DoLast(handle);
}

bool TOdbDriver::FindKey(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index)
{
    CheckOpen();
    return DoFindKey(handle, keyFields, index);
}

void TOdbDriver::FindNearest(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index)
{
    CheckOpen();
    DoFindNearest(handle, keyFields, index);
}

std::unique_ptr<TObject> TOdbDriver::GetBookmark(int32_t handle)
{
    CheckOpen();
    return DoGetBookmark(handle);
}

void TOdbDriver::GotoBookmark(int32_t handle, const TObject& bookmark)
{
    CheckOpen();
    DoGotoBookmark(handle, bookmark);
}

void TOdbDriver::FreeBookmark(int32_t handle, std::unique_ptr<TObject> bookmark)
{
    CheckOpen();
    DoFreeBookmark(handle, std::move(bookmark));
}

int32_t TOdbDriver::RecordCount(int32_t handle)
{
    CheckOpen();
    return DoRecordCount(handle);
}

bool TOdbDriver::IsEmpty(int32_t handle)
{
    CheckOpen();
    return DoIsEmpty(handle);
}

int32_t TOdbDriver::AddHandle(std::unique_ptr<TObject> table)
{
    auto entry = std::make_unique<TObjectFileData>();
    // Tries 1, 2, 3 and so on until BinarySearch reports the handle as not registered (a result of
    // zero or less). For example, with handles 1, 2 and 4 registered the new one is 3; an empty
    // table gives 1.
    int32_t h = 1;
    for (;; ++h) {
        entry->Handle = h;
        if (m_handles.Count() == 0 || m_handles.BinarySearch(entry.get()) <= 0)
            break;
    }
    entry->Table = std::move(table);
    m_handles.Add(entry.release());
    // The new entry is added at the end, so the table is sorted again to keep BinarySearch valid.
    m_handles.Sort();
    return h;
}

TObject* TOdbDriver::GetTable(int32_t handle) const
{
    TObjectFileData probe;
    probe.Handle = handle;
    // An empty array is never searched; its result counts as not found.
    const int32_t i = m_handles.Count() == 0 ? 0 : m_handles.BinarySearch(&probe);
    if (i <= 0)
        RaiseOdbError<EOdbInvalidObjectFileHandle>();
    return m_handles.GetAs<TObjectFileData>(i)->Table.get();
}

void TOdbDriver::RemoveHandle(int32_t handle)
{
    TObjectFileData probe;
    probe.Handle = handle;
    const int32_t i = m_handles.Count() == 0 ? 0 : m_handles.BinarySearch(&probe);
    if (i <= 0)
        RaiseOdbError<EOdbInvalidObjectFileHandle>();
    m_handles.Delete(i); // frees the entry and its table object
    // The table is sorted again so later BinarySearch calls still see it in handle order.
    m_handles.Sort();
}
