/*
 * Writes the report rows of one poll to a text file through TKDBBackup, in one of seven layouts
 * chosen by number. ExportPoll reads the header fields from a cursor standing on an "AllPolls"
 * row, picks the date and the format-5 model tag, and for consolidated data narrows the format and
 * sets the block markers before dispatching to the matching TKDBBackup export. FormatSetting,
 * CheckFormat, ModelTag and PrepareFile are its helpers. AutoPollExport first places the
 * "AllPolls" cursor on the saved poll, then passes the settings' format and a prepared file name.
 */
#include "PollExport.h"

#include "DmAllPolls.h"
#include "GlobalValues.h"
#include "KDbBckp.h"
#include "Locations.h"
#include "SysFormat.h"
#include "TableCursor.h"

#include <QDir>
#include <QFileInfo>

int PollExporter::FormatSetting()
{
    // No range check here; a stored value outside 0..6 is only refused when ExportPoll calls
    // CheckFormat.
    return OpenSettings(QStringLiteral("ExportFormat"))->ReadInteger(QStringLiteral("Format"), 0);
}

QString PollExporter::ModelTag(const QString& rptClass, const QString& reportName)
{
    struct Tag {
        const char* RptClass;
        const char* ReportName;
        const char* Model;
    };
    static const Tag tags[] = {
        {"tEcrRptTec1350PLU", "PLU", "1350"},
        {"tEcrRptTecPLU", "PLU", "1450"},
        {"tEcrRptTecMA1650PLU", "PLU", "1650"},
        {"tEcrRptTecFs2600PLU", "PLU", "2600"},
        {"tEcrRptTecMa1535PLU", "PLU", "1535"},
        {"tEcrRptTecMa1535PLUAcc", "PLU (Accumulative)", "1535"},
    };
    // A linear scan where both class and report name must match exactly, so
    // "tEcrRptTecMa1535PLUAcc" with report name "PLU" gives an empty tag.
    for (const Tag& t : tags)
        if (rptClass == QLatin1String(t.RptClass) && reportName == QLatin1String(t.ReportName))
            return QLatin1String(t.Model);
    return {};
}

QString PollExporter::PrepareFile(const QString& name)
{
    QString file = name;
    // For example "export.csv" becomes SettingsDir() + "/export.csv"; an absolute name is kept as
    // given.
    if (QFileInfo(file).isRelative())
        file = SettingsDir() + QLatin1Char('/') + file;
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be created
    // raises.
    if (!QDir().mkpath(folder))
        throw EInOutError(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder)));
    return file;
}

void PollExporter::CheckFormat(int format)
{
    // For example 7 or -1 raises, and 6 passes.
    if (format < 0 || format > LastFormat)
        throw Exception(QStringLiteral("Unknown export format %1: the setting \"Format\" of section "
                                       "\"ExportFormat\" must be 0 to %2.")
                            .arg(format)
                            .arg(LastFormat));
}

void PollExporter::ExportPoll(TableCursor& pollRow, int format, const QString& file, bool consolidated)
{
    CheckFormat(format);
    const auto text = [&pollRow](const char* field) { return pollRow.FieldByName(field).AsString(); };
    const auto number = [&pollRow](const char* field) { return pollRow.FieldByName(field).AsInteger(); };

    const int32_t pollId = number("Poll Id");
    const QString reportName = text("Report Name");
    const int32_t store = number("Store Number");
    const int32_t machine = number("Machine Number");
    const int32_t zCounter = number("Z Counter");
    TableField& ecrDate = pollRow.FieldByName("Ecr Date");
    // An empty "Ecr Date" falls back to "Poll Date", so every layout gets a date.
    const TDateTime stamp = ecrDate.IsNull() ? pollRow.FieldByName("Poll Date").AsDateTime() : ecrDate.AsDateTime();
    // The tag is taken from the format the caller asked for, before a consolidated poll's format
    // is narrowed below.
    const QString tag = format == 5 ? ModelTag(text("EcrRptClass"), reportName) : QString();
    // For example a consolidated poll with format 3 is written as format 0, while with format 5 it
    // stays 5.
    if (consolidated && format != 5)
        format = 0;

    TPollReport found(pollRow, false);
    const QString table = found.Report().DataTableName();
    TKDBBackup backup;
    backup.SetDatabaseName(found.Report().DataBaseName());
    // A consolidated PLU poll of a tagged model gets no markers; any other consolidated poll is
    // wrapped in them.
    if (consolidated && tag.isEmpty()) {
        // Text values are quoted and dates written as short dates, in the order report name, poll
        // date, stamp, machine id, store, machine, Z counter.
        backup.BlockStart = QStringLiteral("!CONSOLIDATED,") +
                            TKDBBackup::JoinValues({TKDBBackup::QuoteValue(reportName),
                                                    DateToStr(pollRow.FieldByName("Poll Date").AsDateTime()),
                                                    DateToStr(stamp), TKDBBackup::QuoteValue(text("Machine Id")),
                                                    QString::number(store), QString::number(machine),
                                                    QString::number(zCounter)});
        backup.BlockEnd = QStringLiteral("!ENDCONSOLIDATED");
    }
    switch (format) {
    case 1:
        backup.ExportPollLocation(table, pollId, file, store, machine, stamp, zCounter);
        break;
    case 2:
        backup.ExportPollReportType(table, pollId, file, reportName, store, machine, stamp, zCounter);
        break;
    case 3:
        backup.ExportPollArea(table, pollId, file, store, machine, stamp, zCounter, text("Poll Type"),
                              text("Polled Area"));
        break;
    case 4:
    case 6:
        backup.ExportPollStamped(table, pollId, file, store, machine, stamp);
        break;
    // Format 5 without a tag falls through to the plain layout of format 0.
    case 5:
        if (!tag.isEmpty()) {
            backup.ExportPollPLUByModel(table, pollId, file, tag);
            break;
        }
        [[fallthrough]];
    default:
        backup.ExportPoll(table, pollId, file);
        break;
    }
}

void AutoPollExport::ExportPoll(tEcrRpt& report, int32_t pollId, const QString& fileName)
{
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    // The cursor is located on the row with both this "Poll Id" and this report's class, and
    // ExportPoll then reads that same row.
    if (!polls.Locate(QStringLiteral("Poll Id;EcrRptClass"), {pollId, report.ClassName()}))
        throw EDatabaseError(QStringLiteral("Poll %1 (%2) is not in the poll table").arg(pollId).arg(report.RptName()));
    PollExporter::ExportPoll(polls, PollExporter::FormatSetting(), PollExporter::PrepareFile(fileName));
}
