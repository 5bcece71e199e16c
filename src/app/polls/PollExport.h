#pragma once
// The poll export: the report rows of a poll as comma-separated lines
// (TKDBBackup), in the layout chosen by "ExportFormat"/"Format":
//
//   0 "Poll ID"      every field of the row, "Poll Id" included
//   1 "Location"     store, machine, date, Z counter, then the fields
//   2 "Report Type"  report name, store, machine, date, Z counter, fields
//   3 "Area"         store, machine, date, Z counter, poll type, area, fields
//   4 "Food-Trak", 6 store, machine, date, poll id, then the fields
//   5 PLU only       a PLU poll of a known model: code and count only;
//                    any other poll as format 0
//
// ("the fields": the row's fields after "Poll Id"; the date: "Ecr Date", or
// "Poll Date" when that is empty, as a short date). Any other format is
// refused. Files are always extended, never replaced.
//
// A consolidated poll is written in format 0 (or 5) between the lines
// "!CONSOLIDATED,<report name>,<first date>,<last date>,<first store>,<last
// store>,<first machine>,<last machine>" and "!ENDCONSOLIDATED" (none around
// the two-value PLU lines of format 5).
//
// Three callers: the viewer's Export button (the file asked for), the
// consolidation (its temporary poll), and a replay that saved a poll with
// ExportAfterSave (AutoPollExport, with the action's file, asking nothing).
// The file name is always an argument: nothing of one export is left for
// the next.

#include "EcrRptUnit.h"

#include <QString>

class TableCursor;

class PollExporter {
public:
    // The highest format number.
    static constexpr int LastFormat = 6;

    // "ExportFormat"/"Format" (default 0).
    static int FormatSetting();
    // Raises for a format outside 0..6.
    static void CheckFormat(int format);
    // The model tag of format 5: "1350", "1450", "1650", "2600", "1535" for
    // the PLU report classes of those models (class and report name must
    // both match, exactly); empty for every other poll.
    static QString ModelTag(const QString& rptClass, const QString& reportName);
    // The file an export writes: a name without a folder goes into the
    // program's folder (SettingsDir(), where the program keeps its own
    // files); the folder and its missing parents are created.
    static QString PrepareFile(const QString& name);
    // Writes the report rows of the poll on which pollRow (a cursor on
    // "AllPolls") stands, in the format, to the file; consolidated adds the
    // block markers (format 0 unless 5). Raises for a format outside 0..6
    // and on every data or file error.
    static void ExportPoll(TableCursor& pollRow, int format, const QString& file, bool consolidated = false);
};

// The automatic export after a replay: the poll just saved, in the format of
// the settings, to the report action's file, without a dialog or a message.
// Installed by RegisterPolledDataScreens.
class AutoPollExport : public IPollExport {
public:
    void ExportPoll(tEcrRpt& report, int32_t pollId, const QString& fileName) override;
};
