/*
 * Backs the comm log viewer with one table cursor on the "CommLog" table of the data alias.
 * Printing and exporting use the current row's "LogEntry" text split into lines, while the table
 * preview gets the cursor itself.
 */
#include "ViewComLogLogic.h"

#include "CommLog.h"
#include "GlobalValues.h"
#include "LogTableQr.h"
#include "ReportOutput.h"
#include "UiServices.h"

#include <QDebug>
#include <QFont>

TViewComLogLogic::TViewComLogLogic()
{
    try {
        // Any std::exception while checking or opening the log is written as a warning and the
        // cursor is closed. IsOpen then answers false, and the line accessors return nothing.
        CheckCommLog();
        m_log.SetDatabaseName(GetDataAlias());
        m_log.SetTableName(QStringLiteral("CommLog"));
        m_log.Open();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Communication log:" << ExceptionMessage(e);
        m_log.Close();
    }
}

TViewComLogLogic::~TViewComLogLogic() = default;

QStringList TViewComLogLogic::EntryLines()
{
    // A closed log or one without rows gives an empty list, so printing and exporting then work on
    // no lines.
    if (!IsOpen() || m_log.RecordCount() == 0)
        return {};
    return SplitLogLines(m_log.FieldByName(QStringLiteral("LogEntry")).AsString());
}

void TViewComLogLogic::PrintLog(QPrinter& printer, const QFont& font)
{
    PrintTextLines(EntryLines(), font, printer);
}

std::unique_ptr<Report> TViewComLogLogic::LogTable()
{
    return std::make_unique<TQrLogTable>(m_log);
}

bool TViewComLogLogic::ExportLog(const QString& path)
{
    try {
        WriteTextLines(path, EntryLines());
    } catch (const EInOutError&) {
        Ui().MessageDlg(QStringLiteral("File I/O error."), TMsgDlgType::mtError, mbOK, mrOk);
        return false;
    }
    return true;
}

const std::vector<TViewComLogLogic::Column>& TViewComLogLogic::GridColumns()
{
    static const std::vector<Column> columns = {
        {"ID", 48},           {"Result", 54},   {"MachineID", 82}, {"StoreNumber", 34}, {"MachineNumber", 41},
        {"CommType", 52},     {"StartTime", 0}, {"EndTime", 0},    {"Duration", 0},
    };
    return columns;
}
