/*
 * Serves History rows to a grid one position at a time. The constructor opens a cursor and keeps
 * the shared table of the History file. Row reads the record's key and stored event, turns the
 * event into a grid row, and caches the result by position. The cache is dropped whenever the
 * table's DataGeneration moves.
 */
#include "HistoryRows.h"

#include "HistoryMaintU.h"
#include "ObjectFileStore.h"
#include "TableCursor.h"

namespace {

constexpr size_t kHistoryRowsKept = 512;

} // namespace

THistoryRows::THistoryRows()
{
    tHistoryFile& file = OpenHistoryFile();
    Database& db = StoreDatabaseOf(file);
    m_cursor = std::make_unique<TableCursor>(db, file.TableName());
    m_cursor->Open();
    m_table = db.Shared(file.TableName());
}

THistoryRows::~THistoryRows() = default;

int THistoryRows::Count()
{
    return m_cursor->RecordCount();
}

TQueueRow THistoryRows::Row(int row)
{
    // A new generation means a position may now hold another record, so every kept row is
    // discarded before the lookup.
    if (m_table->DataGeneration != m_readAt) {
        m_read.clear();
        m_readAt = m_table->DataGeneration;
    }
    if (const auto it = m_read.find(row); it != m_read.end())
        return it->second;
    TQueueRow r;
    if (row < 0 || row >= Count())
        return r;
    // The id is read before the event, so a record whose event throws or reads as null still shows
    // its key.
    r.Id = m_cursor->ValueAt(row, m_cursor->FieldByName(OpenHistoryFile().KeyName()).Index()).toString();
    r.Color = QueueMonitor::StatusColor(0);
    try {
        const QByteArray stored = m_cursor->ValueAt(row, m_cursor->FieldByName("Object").Index()).toByteArray();
        if (std::unique_ptr<tHistoryEvent> e = OpenHistoryFile().ReadStored(stored))
            r = QueueMonitor::RowOf(*e);
    } catch (const std::exception&) {
        // A record that cannot be read is listed by its id: it can be deleted.
    }
    // At kHistoryRowsKept entries the whole cache is emptied rather than trimmed, which bounds its
    // size; scrolling past 512 rows rereads them from the cursor.
    if (m_read.size() >= kHistoryRowsKept)
        m_read.clear();
    m_read.emplace(row, r);
    return r;
}
