#pragma once
// The finished events of the poll queue's History as the rows of its
// window, in id order, each read from the History file when it is asked for
// (a grid asks for the rows it shows); the rows read are kept until the
// History changes. A History of years of polls opens at once.

#include <QString>
#include <map>
#include <memory>

class TableCursor;
struct TableShared;

// One grid row of a queue window.
struct TQueueRow {
    QString Id, MachineId, Type, EventName, Status, Date, Time;
    int StatusCode = 0;
    int Color = 0; // the old colour number: red in the low byte
};

class THistoryRows {
public:
    // Opens the History file (made when missing) and reads nothing yet.
    THistoryRows();
    ~THistoryRows();
    THistoryRows(const THistoryRows&) = delete;
    THistoryRows& operator=(const THistoryRows&) = delete;

    int Count();
    // The row at a 0-based position (an empty row outside the History); a
    // record whose event cannot be read shows its id alone.
    TQueueRow Row(int row);

private:
    std::unique_ptr<TableCursor> m_cursor;
    std::shared_ptr<TableShared> m_table;
    quint64 m_readAt = 0; // the History's generation the kept rows were read at
    std::map<int, TQueueRow> m_read;
};
