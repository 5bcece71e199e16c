#pragma once
// The communication log: the table "CommLog" of the data alias, one row per
// communication window (when it started and ended, how long it took, the
// last session message, the machine and every status line), and the
// session text file "CommError.txt" in the data folder, which holds the
// status lines of the last session (or of every session, with
// "History"/"AppendCommErr" set).
//
// Text files and the log entry keep the lines of the old system: CR LF
// after each line, one byte per character.

#include "SysUtils.h"

#include <QString>
#include <QStringList>

class TableDef;
class tMachine;

// "CommLog": ID (AutoInc, the primary index), StartTime, EndTime
// (Timestamp), Duration (Alpha 20), CommType (Alpha 30), Result (Alpha 20),
// StoreNumber, MachineNumber (Long), MachineID (Alpha 30), LogEntry (Memo).
TableDef DefineCommLog();
// Creates the table in the data alias, or brings it up to the definition.
void CheckCommLog();

// The time from start to end rounded to the nearest second (half a second
// up), as hours without padding, minutes and seconds: "0:04:07", "25:00:00".
QString CommLogDuration(TDateTime start, TDateTime end);

// The lines of a log entry joined as the memo holds them, and split again
// (a trailing line break makes no empty last line).
QString JoinLogLines(const QStringList& lines);
QStringList SplitLogLines(const QString& entry);

// One row of the log, written when the window opens and completed when it
// closes. A failure to write raises (EDBEngineError and the like); the
// session goes on without its row.
class TCommLogRow {
public:
    // Appends the row: StartTime, the machine's store number, machine
    // number and id, and the comm type's text.
    void Start(TDateTime startTime, const tMachine& machine, int commType);
    // EndTime, Duration, Result and LogEntry of the row Start wrote.
    void Finish(TDateTime endTime, const QString& result, const QStringList& lines);
    // The row's ID; 0 before Start.
    int32_t Id() const { return m_id; }
    TDateTime StartTime() const { return m_start; }

private:
    int32_t m_id = 0;
    TDateTime m_start = 0;
};

// A row for a line of the poll queue's own log (an event it failed by
// itself): start and end now, Result "Failed", the line as its entry.
void AddQueueLogEntry(TDateTime now, const QString& line);

// "CommError.txt" in the data folder (the old "C:\CommError.txt").
QString CommErrorFilePath();

// Writes the lines as text lines (CR LF), appended to an existing file when
// `append`, else replacing it, never through a link nor into a file of
// another user (OwnFile.h). EInOutError when the file cannot be written.
void WriteTextLines(const QString& path, const QStringList& lines, bool append = false);
