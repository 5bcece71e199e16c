#include "EcrRptUnit.h"

#include "BlockFile.h"
#include "DmAllPolls.h"
#include "EcrForms.h"
#include "EcrModelUnit.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "SavedJobs.h"
#include "SchemaEngine.h"
#include "StopPoints.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool ZeroSkipFlag = false;

namespace {

// Where the "has been corrupted" message sends the user.
const QString kSupportAddress = QStringLiteral("Ruvello support.");

IPollExport* g_export = nullptr;

// The backup copies made in this run (their files): one per table and run.
QSet<QString>& backupsOfThisRun()
{
    static QSet<QString> made;
    return made;
}

// Writes what the system holds of a file, or of a folder's names, to the disk.
bool syncToDisk(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Copies a table, its definition, indexes and rows, into a database file of
// its own. The new copy is written whole under a temporary name beside the
// file, synced, and renamed over the older copy in one step: whenever the
// program ends, the file is a whole copy, old or new. A temporary that an
// ended program left is removed first.
void copyTableToFile(Database& db, const QString& table, const QString& file)
{
    const QString tmp = file + QStringLiteral(".tmp");
    QFile::remove(tmp);
    QStringList ddl;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                                         "AND type IN ('table', 'index') AND sql IS NOT NULL "
                                         "ORDER BY type = 'table' DESC"),
                          {table});
    while (q.next())
        ddl << q.value(0).toString();
    if (ddl.isEmpty())
        return;

    const QString connection = QStringLiteral("ruvello-backup:") + file;
    bool done = false;
    {
        QSqlDatabase backup = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        backup.setDatabaseName(tmp);
        if (backup.open()) {
            QSqlQuery b(backup);
            // A new file that replaces the old copy only when complete needs no
            // journal; the copy is one transaction, synced once at its end.
            done = b.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
            b.prepare(QStringLiteral("ATTACH DATABASE ? AS source"));
            b.addBindValue(db.FilePath());
            done = done && b.exec();
            done = done && b.exec(QStringLiteral("BEGIN"));
            for (const QString& sql : ddl)
                done = done && b.exec(sql);
            done = done && b.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM source.%1")
                                      .arg(SchemaEngine::QuoteName(table)));
            done = done && b.exec(QStringLiteral("COMMIT"));
            if (!done)
                b.exec(QStringLiteral("ROLLBACK"));
            b.exec(QStringLiteral("DETACH DATABASE source"));
            b.finish();
            backup.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (done) {
        StopPoint("backup copy written");
        done = syncToDisk(tmp, false);
    }
    if (done) {
        StopPoint("backup copy synced");
        done = ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(file).constData()) == 0;
    }
    if (!done) {
        QFile::remove(tmp);
        return;
    }
    StopPoint("backup copy replaced");
    // The new name reaches the disk with its folder.
    syncToDisk(QFileInfo(file).absolutePath(), true);
}

} // namespace

IPollExport* PollExport()
{
    return g_export;
}

IPollExport* SetPollExport(IPollExport* exporter)
{
    IPollExport* previous = g_export;
    g_export = exporter;
    return previous;
}

void tEcrRpt::Create(TComponent* owner)
{
    tEcrFnct::Create(owner);
    PrintAfterSave = false;
    ExportAfterSave = false;
    AppendExport = false;
    ExportFileName.clear();
    SetSQLGroupList();
    SetSQLSumFieldsList();
    SetSQLFieldsList();
}

QString tEcrRpt::RptName() const
{
    return QStringLiteral("Undefined");
}

void tEcrRpt::ProcessBlock(TableCursor&, TEcrBlockBuf&) {}
void tEcrRpt::AfterSaveFile(const QString&) {}

// ---- the poll header ------------------------------------------------------

const IPollMachine& tEcrRpt::pollMachine() const
{
    auto* model = As<tEcr>(Owner());
    if (!model)
        throw Exception(QStringLiteral("The report \"%1\" (%2) belongs to no register model: its poll cannot be saved.")
                            .arg(RptName(), ClassName()));
    auto* machine = dynamic_cast<const IPollMachine*>(model->Owner());
    if (!machine)
        throw Exception(QStringLiteral("The register model %1 of the report \"%2\" belongs to no machine: its poll "
                                       "cannot be saved.")
                            .arg(model->ClassName(), RptName()));
    return *machine;
}

void tEcrRpt::NewPoll()
{
    const IPollMachine& machine = pollMachine();
    TableCursor& p = OpenAllPolls();
    p.Append();
    p.FieldByName("EcrRptClass").SetAsString(ClassName());
    p.FieldByName("Report Name").SetAsString(RptName());
    p.FieldByName("EcrClass").SetAsString(Owner()->ClassName());
    p.FieldByName("Poll Date").SetAsDateTime(Now());
    p.FieldByName("Machine Id").SetAsString(machine.GetMachineId());
    p.FieldByName("Store Number").SetAsInteger(machine.GetStoreNumber());
    p.FieldByName("Machine Number").SetAsInteger(machine.GetMachineNumber());
    p.Post();
    PollId = p.FieldByName("Poll Id").AsInteger();
}

void tEcrRpt::DeleteLastPoll()
{
    if (PollId == 0)
        return;
    dmAllPolls().DeletePoll(PollId, ClassName());
    PollId = 0;
}

// ---- the replay -----------------------------------------------------------

void tEcrRpt::SaveFromWorkFile(const QString& fileName)
{
    PollId = 0;
    SaveLog.clear();
    BlockFileReader file(fileName);
    pollMachine();

    TableCursor t;
    OpenRptTable(t);
    if (!t.Active())
        throw EDatabaseError(
            QStringLiteral("The table %1 could not be opened: the poll was not saved.").arg(DataTableName()));
    TableCursor& polls = OpenAllPolls();
    Database& pollDb = polls.GetDatabase();
    Database& rptDb = t.GetDatabase();
    try {
        // Header row and report rows are saved together or not at all, and
        // are on the disk when the save returns: the register may clear
        // what it has sent.
        Transaction pollTr(pollDb, Durability::OnDisk);
        std::optional<Transaction> rptTr;
        if (&rptDb != &pollDb)
            rptTr.emplace(rptDb, Durability::OnDisk);
        BeginSave(t);
        ReplayBlocks(file, [&](TEcrBlockBuf& buf) { ProcessBlock(t, buf); });
        EndSave(t);
        t.Close();               // a report row still being inserted or edited is dropped
        polls.CheckBrowseMode(); // the header as the type left it
        if (PollId != 0)
            MarkJobSaved(pollDb, JobKey); // the queue's event finds its poll stored (SavedJobs.h)
        StopPoint("poll saving");
        if (rptTr)
            rptTr->Commit();
        pollTr.Commit();
    } catch (...) {
        PollId = 0;
        try {
            t.Close();
            if (polls.State() == CursorState::Edit || polls.State() == CursorState::Insert)
                polls.Cancel();
        } catch (const std::exception&) {
            // The replay's own failure is the one to report.
        }
        throw;
    }
    StopPoint("poll saved");
    afterSave(fileName);
}

void tEcrRpt::BeginSave(TableCursor&) {}

void tEcrRpt::EndSave(TableCursor&) {}

void tEcrRpt::afterSave(const QString& fileName)
{
    const auto log = [this](const QString& text) {
        SaveLog << text;
        qWarning().noquote() << text;
    };
    const QString poll = QStringLiteral("poll %1 (%2)").arg(PollId).arg(RptName());
    if (PollId != 0 && ExportAfterSave) {
        if (ExportFileName.trimmed().isEmpty())
            log(QStringLiteral("Automatic export of %1 not done: no export file name.").arg(poll));
        else if (!PollExport())
            log(QStringLiteral("Automatic export of %1 not done: no export is available.").arg(poll));
        else
            try {
                PollExport()->ExportPoll(*this, PollId, ExportFileName);
            } catch (const std::exception& e) {
                log(QStringLiteral("Automatic export of %1 to %2 failed: %3").arg(poll, ExportFileName, ExceptionMessage(e)));
            }
    }
    AfterSaveFile(fileName);
    if (PollId != 0 && PrintAfterSave) {
        ZeroSkipFlag = OpenSettings(QStringLiteral("Reports"))->ReadBool(QStringLiteral("Zero Skip"), true);
        try {
            Present(true, PollId);
        } catch (const std::exception& e) {
            log(QStringLiteral("Automatic print of %1 failed: %2").arg(poll, ExceptionMessage(e)));
        }
    }
}

// ---- printing and options -------------------------------------------------

void tEcrRpt::Present(bool print, int32_t pollId)
{
    const TClassRef form = GetQrClass();
    if (!form) {
        Ui().ShowMessage(QStringLiteral("ReportFormClass is NIL."));
        return;
    }
    TableCursor& polls = OpenAllPolls();
    TableCursor rows;
    OpenRptTable(rows);
    if (!rows.Active() || !polls.Locate(QStringLiteral("Poll Id"), {pollId}))
        return;
    // The poll's rows in the table's own order where its primary index
    // starts with "Poll Id" (the rows of a type print in that order).
    const IndexDef* primary = rows.Definition().PrimaryIndex();
    if (primary && primary->Fields.value(0).compare(QLatin1String("Poll Id"), Qt::CaseInsensitive) == 0)
        rows.SetIndexName(QString());
    else
        rows.SetIndexFieldNames(QStringLiteral("Poll Id"));
    rows.SetMasterSource(&polls, QStringLiteral("Poll Id"));
    if (rows.IsEmpty()) {
        Ui().ShowMessage(QStringLiteral("No Data Available"));
        return;
    }
    EcrForms().PresentForm(form, *this, polls, rows, print);
}

bool tEcrRpt::MntRptOpts()
{
    const TClassRef form = GetOptFrmClass();
    return !form || EcrForms().ShowOptForm(form, *this, RptName());
}

// ---- the tables -----------------------------------------------------------

void tEcrRpt::OpenRptTable(TableCursor& t)
{
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Opening New Table... Please Wait"));
    const QString dbName = DataBaseName();
    const QString dir = GetAliasPath(dbName);
    CheckTables({false, dir});
    const QString name = DataTableName();
    t.Close();
    t.SetDatabaseName(dbName);
    t.SetTableName(name);
    try {
        t.Open();
        t.Close();
        // A recent copy beside the data, made at the table's first open in a
        // run: every change since is in SQLite's transactions.
        const QString copy = dir + QStringLiteral("/Backup/") + name + QStringLiteral(".db");
        if (!backupsOfThisRun().contains(copy)) {
            backupsOfThisRun().insert(copy);
            try {
                if (QDir().mkpath(dir + QStringLiteral("/Backup")))
                    copyTableToFile(t.GetDatabase(), name, copy);
            } catch (const std::exception&) {
                // A backup that cannot be made does not stop the report.
            }
        }
        t.Open();
    } catch (const Exception&) {
        t.Close();
        Ui().ShowMessage(QStringLiteral("The table %1 has been corrupted.  Please report this error to %2")
                             .arg(TableName(), kSupportAddress));
    }
}

TableCursor& tEcrRpt::OpenAllPolls()
{
    TdmAllPolls& dm = dmAllPolls();
    dm.Open();
    return dm.tblAllPolls;
}

TableCursor& tEcrRpt::AllPolls()
{
    return dmAllPolls().tblAllPolls;
}

TableDef tEcrRpt::DefineAllPolls()
{
    enum { Alpha = 257, Long = 267, Timestamp = 269, AutoInc = 271 };
    TableDef t(QStringLiteral("AllPolls.DB"));
    t.AddField("Poll Id", AutoInc, 1);
    t.AddField("EcrRptClass", Alpha, 32);
    t.AddField("Report Name", Alpha, 24);
    t.AddField("EcrClass", Alpha, 24);
    t.AddField("Poll Date", Timestamp, 1);
    t.AddField("Ecr Date", Timestamp, 1);
    t.AddField("From Date", Timestamp, 1);
    t.AddField("To Date", Timestamp, 1);
    t.AddField("Poll Type", Alpha, 16);
    t.AddField("Polled Area", Alpha, 16);
    t.AddField("Machine Id", Alpha, 24);
    t.AddField("Store Number", Long, 1);
    t.AddField("Machine Number", Long, 1);
    t.AddField("Z Counter", Long, 1);
    t.AddField("Data Type", Alpha, 24);
    t.AddField("ROM", Long, 1);
    for (int i = 1; i <= 5; ++i)
        t.AddField(QStringLiteral("Misc Info %1").arg(i), Long, 1);
    for (int i = 1; i <= 3; ++i)
        t.AddField(QStringLiteral("Misc Data %1").arg(i), Alpha, 32);
    t.AddIndex("", {1, 2}, 6);
    t.AddIndex("Machine Id", {11, 5}, 64);
    t.AddIndex("Ecr Date", {6}, 0);
    t.AddIndex("Poll Date", {5}, 0);
    t.AddIndex("Report Name", {3}, 64);
    t.AddIndex("InventoryUpdate", {3, 9, 10}, 64); // the inventory interface's polls of one kind
    return t;
}

void tEcrRpt::CheckAllPolls(const QVariantList& params)
{
    SchemaEngine::CheckTable(DatabaseOfCheck(params, GetDataAlias()), DefineAllPolls());
}

// ---- streaming ------------------------------------------------------------

void WriteEcrRpt(const TObject* obj, TObjectWriter& w)
{
    auto* p = static_cast<const tEcrRpt*>(obj);
    w.WriteFloat(p->LastRead);
    WriteFnctOptions(*p, w);
}

void ReadEcrRpt(TObject* obj, TObjectReader& r)
{
    auto* p = static_cast<tEcrRpt*>(obj);
    CreateInReadingContext(*p, r);
    p->LastRead = r.ReadFloat();
    ReadFnctOptions(*p, r);
}
