#pragma once
// The report type base: one kind of register report (financial, cashier,
// PLU, department, hourly, ...). A model owns one object of each of its
// report types; report actions carry copies whose options the driver copies
// into the model's object before a poll.
//
// The base fixes what every type shares:
//   - the poll header table "AllPolls": one row per poll (NewPoll), whose
//     "Poll Id" every row of the poll in the report's own table carries;
//   - the report's own table TableName in the data alias, checked against
//     DefineTable and backed up at its first open in a run (OpenRptTable);
//   - the replay of a received block file (SaveFromWorkFile): every block
//     to the type's ProcessBlock, header and rows in one transaction, then
//     the automatic export and print the report action asked for;
//   - printing or previewing one poll through the type's printed form (Present);
//   - the column lists with which polls are consolidated.
//
//   rpt.PrintAfterSave = action.PrintAfterSave;   // the driver, from the action
//   rpt.SaveFromWorkFile(workFile);                // the poll, or nothing at all
//   int32_t id = rpt.PollId;                       // its "Poll Id" (0: none)
//
// A type's ProcessBlock calls NewPoll on the first block, may fill the rest
// of the header row on AllPolls() (which stands on it), and appends its rows
// to the table it is given, each with "Poll Id" := PollId.

#include "EcrUnit.h"

#include <QStringList>
#include <optional>

class TableDef;

// What a poll header takes from the machine that owns the polled register
// model (the report's owner's owner).
class IPollMachine {
public:
    virtual ~IPollMachine() = default;
    virtual QString GetMachineId() const = 0;
    virtual int32_t GetStoreNumber() const = 0;
    virtual int32_t GetMachineNumber() const = 0;
};

class tEcrRpt;

// The automatic export of a poll that a replay has just saved. The polled-data
// export installs it; without one, an automatic export is not done and says why
// in the report's SaveLog.
class IPollExport {
public:
    virtual ~IPollExport() = default;
    // Exports the poll pollId of the report to fileName (never empty), in the
    // format the settings choose, without asking anything; raises on failure.
    virtual void ExportPoll(tEcrRpt& report, int32_t pollId, const QString& fileName) = 0;
};
// The installed export, or nullptr; the setter answers the one it replaces.
IPollExport* PollExport();
IPollExport* SetPollExport(IPollExport* exporter);

// Zero Skip of the printed report forms: a line whose amount and count are
// empty or zero is left out while it is on. Off when the program starts; set
// from "Reports"/"Zero Skip" before the automatic print after a poll.
extern bool ZeroSkipFlag;

class tEcrRpt : public tEcrFnct {
    RUV_CLASS(tEcrRpt, tEcrFnct)
    tEcrRpt() = default;

    // Clears the action flags and the export file name, then builds the
    // consolidation lists (group, sum, fields, in this order).
    void Create(TComponent* owner) override;

    // Columns of the report table that consolidation groups by, selects and
    // sums; none when the type cannot be consolidated by column lists.
    std::optional<QStringList> SQLGroupList;
    std::optional<QStringList> SQLFieldsList;
    std::optional<QStringList> SQLSumFieldsList;
    // "Poll Id" of the header row of this replay's poll; 0 before its NewPoll
    // and after a replay that saved nothing.
    int32_t PollId = 0;
    TDateTime LastRead = 0;      // when the report was last read
    bool PrintAfterSave = false; // copied from the report action by the driver
    bool ExportAfterSave = false;
    bool AppendExport = false;
    QString ExportFileName;
    // What went wrong after the last replay had saved its poll (the automatic
    // export or print); the poll stands. Cleared when a replay starts; the
    // driver copies it into its log.
    QStringList SaveLog;

    // The register's report code.
    virtual uint8_t RptCode() const { return 0; }
    // The display name: the "Report Name" of a poll and the name in the pickers.
    virtual QString RptName() const;
    // The option dialog (none in the base) and the printed form (none in the base).
    virtual TClassRef GetOptFrmClass() const { return nullptr; }
    virtual TClassRef GetQrClass() const { return nullptr; }
    virtual void SetSQLGroupList() { SQLGroupList.reset(); }
    virtual void SetSQLFieldsList() { SQLFieldsList.reset(); }
    virtual void SetSQLSumFieldsList() { SQLSumFieldsList.reset(); }

    // ---- the poll ----
    // Appends the poll's header row to "AllPolls": "EcrRptClass" the class
    // name, "Report Name" RptName, "EcrClass" the owner model's class, "Poll
    // Date" now, "Machine Id", "Store Number", "Machine Number" of the
    // model's machine; PollId := its "Poll Id". AllPolls() then stands on the
    // row for the type to fill in the rest. A report without an owner model,
    // or a model without a machine, raises before anything is written.
    virtual void NewPoll();
    // Removes this report's poll PollId (header row and report rows) when
    // it is there; nothing when PollId is 0. A replay that fails has removed
    // its rows already and left PollId 0, so the call after a failed replay
    // never touches another poll.
    virtual void DeleteLastPoll();
    // Handles one received block (BlockNo, BlockLen set): the type's parser.
    virtual void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf);
    // Called once a replay has opened its tables and begun its transaction,
    // before the first block (PollId 0): a type resets whatever it carries
    // from block to block (work areas, pending header values, counters), so
    // nothing of an earlier poll reaches this one.
    virtual void BeginSave(TableCursor& table);
    // Called after the last block, before the report table is closed: a type
    // posts a row it still holds, or drops one the report never completed
    // (with a line in SaveLog saying so). An exception fails the replay.
    virtual void EndSave(TableCursor& table);
    // The replay of a received block file:
    //   1. PollId := 0; the report table is opened (OpenRptTable), the poll
    //      table too; a report without a machine raises now;
    //   2. BeginSave, every block to the file's end to ProcessBlock (with the
    //      "Save Progress" meter for a count above 1), then EndSave, all in
    //      one transaction over
    //      the header row and the report rows: committed together (on the
    //      disk when the save returns; with the queue's job mark, JobKey,
    //      SavedJobs.h), or on any failure nothing of this replay remains,
    //      PollId is 0 again and the error goes to the caller;
    //   3. after a complete replay that created a poll: the automatic export
    //      (ExportAfterSave), AfterSaveFile, the automatic print
    //      (PrintAfterSave: ZeroSkipFlag from "Reports"/"Zero Skip", default
    //      True, then Present(true, PollId)). A failure of the export or print
    //      goes into SaveLog and leaves the poll as saved. A file without
    //      blocks saves, exports and prints nothing.
    virtual void SaveFromWorkFile(const QString& fileName);
    virtual void AfterSaveFile(const QString& fileName);
    // Prints (print true) or previews one poll through the printed form
    // GetQrClass: "ReportFormClass is NIL." without one; nothing when no poll
    // has that id; "No Data Available" when the poll has no report rows. The
    // rows print in the order of the table's primary index when it starts
    // with "Poll Id". The hook for the printed forms: types override
    // GetQrClass (or Present).
    virtual void Present(bool print, int32_t pollId);
    // The option dialog: true without one (the base), else whether it closed with OK.
    bool MntRptOpts();

    // ---- the tables ----
    // Opens the report's own table in t: checks its definition (CheckTables,
    // whose failure is raised), binds and opens it, then, with the table
    // closed again, copies it to "Backup/<TableName>.db" under the database's
    // folder, and opens it for good. The new copy replaces the older one in
    // one step (written whole beside it, synced, renamed over it), so the
    // file is always a whole copy, old or new, whenever the program ends; an
    // unfinished copy left by an ended program is removed. Failures of the
    // copy are ignored (the older copy stays). The copy is made at the
    // table's first open in the run only: every change after it is in
    // SQLite's transactions. A table that cannot be opened shows "The table
    // <TableName> has been corrupted.  Please report this error to ..." and
    // stays closed.
    void OpenRptTable(TableCursor& t);
    // The shared poll table "AllPolls" of the data alias, open (checked and
    // created on its first open). See DmAllPolls.h.
    static TableCursor& OpenAllPolls();
    // The poll table as it stands (the poll of the last NewPoll after it).
    static TableCursor& AllPolls();
    // "AllPolls": 24 fields and 6 indexes.
    static TableDef DefineAllPolls();
    // Defines or upgrades "AllPolls" in the data alias (params as
    // CheckTables); the engine's error is raised.
    static void CheckAllPolls(const QVariantList& params);

private:
    const IPollMachine& pollMachine() const;
    void afterSave(const QString& fileName);
};

// The stream procedures of every report type, layout version 1: LastRead as a
// floating-point value, then the options (WriteFnctOptions). The action flags,
// the export file name and the poll id are not streamed.
void WriteEcrRpt(const TObject* obj, TObjectWriter& w);
void ReadEcrRpt(TObject* obj, TObjectReader& r);
