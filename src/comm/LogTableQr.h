#pragma once
// The printed communication log "Log Table" (TQrLogTable): one line per row
// of the log in the cursor's order, on Letter paper, with the report title,
// the date and time of printing and the page number on top and the column
// heads on every page. It prints (an empty page) even when the log is empty.

#include "ReportEngine.h"
#include "TableDataSource.h"

class TableCursor;

class TQrLogTable : public Report {
public:
    // Over the log's rows (the cursor is not owned; the report moves it).
    explicit TQrLogTable(TableCursor& log);

private:
    TableDataSource m_rows;
};
