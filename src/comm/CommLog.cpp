/*
 * Keeps the "CommLog" table of the data alias and the session text files. Each write first checks
 * the table against its definition. A communication window's row is appended at open and later
 * found again by its ID to be completed. Queue failures get one finished row each. Durations and
 * the memo's CR LF lines are formatted here, and status lines are written to text files. Finish
 * relies on a prior Start, since it writes nothing while the ID is still 0.
 */
#include "CommLog.h"

#include "GlobalTypes.h"
#include "GlobalValues.h"
#include "Locations.h"
#include "MachineUnit.h"
#include "OwnFile.h"
#include "SchemaEngine.h"
#include "SysFormat.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {
const QString kTable = QStringLiteral("CommLog");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

TableDef DefineCommLog()
{
    enum { Alpha = 257, Memo = 262, Long = 267, Timestamp = 269, AutoInc = 271 };
    TableDef t(QStringLiteral("CommLog.DB"));
    t.AddField("ID", AutoInc, 0);
    t.AddField("StartTime", Timestamp, 0);
    t.AddField("EndTime", Timestamp, 0);
    t.AddField("Duration", Alpha, 20);
    t.AddField("CommType", Alpha, 30);
    t.AddField("Result", Alpha, 20);
    t.AddField("StoreNumber", Long, 0);
    t.AddField("MachineNumber", Long, 0);
    t.AddField("MachineID", Alpha, 30);
    t.AddField("LogEntry", Memo, 0);
    // This is the primary index on ID, which Finish's FindKey searches.
    t.AddIndex("", {1}, 6);
    return t;
}

void CheckCommLog()
{
    SchemaEngine::CheckTable(OpenDatabase(GetDataAlias()), DefineCommLog());
}

QString CommLogDuration(TDateTime start, TDateTime end)
{
    // Day fractions become whole milliseconds; for example, 4.5 s is 0.0000520833 days, which
    // gives 4500 ms.
    const double ms = std::round((end - start) * 86400000.0);
    // Zero or negative spans give 0. Adding 500 before the integer division rounds half up, so
    // 4500 ms becomes 5 s and 4499 ms becomes 4 s.
    const qint64 seconds = ms <= 0 ? 0 : (qint64(ms) + 500) / 1000;
    // Hours are not wrapped at 24, so 3725 s gives "1:02:05" and 90000 s gives "25:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString JoinLogLines(const QStringList& lines)
{
    // Every line, the last included, ends with CR LF, and an empty list stays empty instead of
    // becoming a lone CR LF.
    return lines.isEmpty() ? QString() : lines.join(kCrLf) + kCrLf;
}

QStringList SplitLogLines(const QString& entry)
{
    if (entry.isEmpty())
        return {};
    // Both CR LF and a bare LF count as breaks.
    static const QRegularExpression breaks(QStringLiteral("\r?\n"));
    QStringList lines = entry.split(breaks);
    // For example, "a\r\nb\r\n" splits into "a", "b" and "", and the empty last piece is dropped.
    if (entry.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void TCommLogRow::Start(TDateTime startTime, const tMachine& machine, int commType)
{
    // The table is checked on every Start, so the append never meets a missing or outdated table.
    CheckCommLog();
    TableCursor t(GetDataAlias(), kTable);
    t.Open();
    t.Append();
    t.FieldByName("StartTime").SetAsDateTime(startTime);
    t.FieldByName("StoreNumber").SetAsInteger(machine.StoreNumber);
    t.FieldByName("MachineNumber").SetAsInteger(machine.MachineNumber);
    t.FieldByName("MachineID").SetAsString(machine.MachineId);
    t.FieldByName("CommType").SetAsString(CommTypeName(commType));
    t.Post();
    // The ID is read after Post, when the row holds its auto-increment value, and is kept for
    // Finish.
    m_id = t.FieldByName("ID").AsInteger();
    m_start = startTime;
}

void TCommLogRow::Finish(TDateTime endTime, const QString& result, const QStringList& lines)
{
    // If Start was never called or failed before taking the ID, there is no row to complete.
    if (m_id == 0)
        return;
    TableCursor t(GetDataAlias(), kTable);
    t.Open();
    if (!t.FindKey({m_id}))
        return; // deleted from the viewer meanwhile
    t.Edit();
    t.FieldByName("EndTime").SetAsDateTime(endTime);
    t.FieldByName("Duration").SetAsString(CommLogDuration(m_start, endTime));
    t.FieldByName("LogEntry").SetAsString(JoinLogLines(lines));
    t.FieldByName("Result").SetAsString(result);
    t.Post();
}

void AddQueueLogEntry(TDateTime now, const QString& line)
{
    CheckCommLog();
    TableCursor t(GetDataAlias(), kTable);
    t.Open();
    t.Append();
    t.FieldByName("StartTime").SetAsDateTime(now);
    t.FieldByName("EndTime").SetAsDateTime(now);
    t.FieldByName("Duration").SetAsString(CommLogDuration(now, now));
    t.FieldByName("Result").SetAsString(MpMessageName(MpmFailed));
    // The entry is a single line, prefixed by the time of day.
    t.FieldByName("LogEntry").SetAsString(JoinLogLines({TimeToStr(now) + QLatin1Char(' ') + line}));
    t.Post();
}

QString CommErrorFilePath()
{
    return DataPathFor(QStringLiteral("C:\\CommError.txt"));
}

void WriteTextLines(const QString& path, const QStringList& lines, bool append)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += BytesFromStr(l) + "\r\n";
    // Missing parent folders are created first, so a path in a new folder can still be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The log's export goes where the user chose, perhaps a folder others write to.
    if (append)
        AppendOwnFile(path, bytes);
    else
        WriteOwnFile(path, bytes);
}
