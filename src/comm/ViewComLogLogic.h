#pragma once
// What the "View Comm Log" window does, without its widgets (the window is
// TfrmViewComLog, LogViewFm.h): it browses the communication log "CommLog"
// that every communication window writes, shows the status lines of the
// chosen session, prints them, exports them as a text file, and previews the
// whole log as the printed table "Log Table".

#include "TableCursor.h"

#include <QStringList>
#include <memory>

class QFont;
class QPrinter;
class Report;

class TViewComLogLogic {
public:
    // Opens the log on its first row. Without a log yet, or when it cannot
    // be opened, the window stays empty and says nothing.
    TViewComLogLogic();
    ~TViewComLogLogic();

    TableCursor& Log() { return m_log; }
    bool IsOpen() const { return m_log.Active(); }

    // The status lines of the current row ("LogEntry").
    QStringList EntryLines();

    // "Print Log": the lines of the current row as text lines.
    void PrintLog(QPrinter& printer, const QFont& font);
    // "Print Table": the whole log as the printed table (over the log's rows).
    std::unique_ptr<Report> LogTable();
    // "Export Log": the lines of the current row into the file (rewritten).
    // A file that cannot be written shows "File I/O error." and answers false.
    bool ExportLog(const QString& path);

    // The grid's columns in their order and widths.
    struct Column {
        const char* Field;
        int Width; // 0: as wide as it needs
    };
    static const std::vector<Column>& GridColumns();

private:
    TableCursor m_log;
};
