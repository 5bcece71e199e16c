#pragma once
// The report type base: one kind of register report (financial, cashier,
// PLU, department, hourly, ...). A model owns one object of each of its
// report types; report actions carry copies whose options the driver copies
// into the model's object before a poll.
//
// This unit holds what every report type shares as data: its name and code,
// its options and last-read date, the flags a report action sets, the
// consolidation column lists, and its stream layout. The poll replay, the
// poll header table and printing extend this class.

#include "EcrUnit.h"

#include <optional>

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
    int32_t PollId = 0;          // "Poll Id" of the header row of the last poll
    TDateTime LastRead = 0;      // when the report was last read
    bool PrintAfterSave = false; // copied from the report action by the driver
    bool ExportAfterSave = false;
    bool AppendExport = false;
    QString ExportFileName;

    // The register's report code.
    virtual uint8_t RptCode() const { return 0; }
    // The display name: the "Report Name" of a poll and the name in the pickers.
    virtual QString RptName() const;
    virtual void SetSQLGroupList() { SQLGroupList.reset(); }
    virtual void SetSQLFieldsList() { SQLFieldsList.reset(); }
    virtual void SetSQLSumFieldsList() { SQLSumFieldsList.reset(); }

    // The type's own hooks: DefineTable describes the report's table to the
    // table definition; ProcessBlock handles one received block.
    virtual void DefineTable() {}
    virtual void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf);
};

// The stream procedures of every report type, layout version 1: LastRead as a
// floating-point value, then the options (WriteFnctOptions). The action flags,
// the export file name and the poll id are not streamed.
void WriteEcrRpt(const TObject* obj, TObjectWriter& w);
void ReadEcrRpt(TObject* obj, TObjectReader& r);
