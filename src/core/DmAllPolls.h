#pragma once
// The poll data module: the one cursor over the poll header table
// "AllPolls" for the whole run, shared by the report objects (the poll a
// replay saves is its current row), the polled-data viewer, the export and
// the consolidation. Created on first use (tEcrRpt::OpenAllPolls), it keeps
// its cursor open until the databases are closed.
//
// Deleting a poll header through tblAllPolls also deletes the poll's rows in
// its report table (the BeforeDelete hook); a screen that deletes headers
// through a cursor of its own calls DeleteReportRows the same way. Run such
// a delete in a transaction (DeletePoll does) so header and rows go together.

#include "TableCursor.h"

#include <memory>

class tEcr;
class tEcrRpt;
class tMachine;

// The report object of a poll: the type named by the poll's "EcrRptClass",
// owned by a register model, through which the poll is printed, its table
// found and its rows consolidated.
//   - With machines (the screens): the machine named by "Machine Id" (a
//     copy, held here) and the first report of its model whose class name
//     is exactly "EcrRptClass"; without such a report, a new one of that
//     class owned by the machine's model.
//   - Otherwise, and when no machine has that id: a new report of that
//     class owned by a new model of the class "EcrClass" (none when that
//     class is unknown). The report's table depends on its class alone, so
//     deleting rows needs no machine.
// An unknown report class raises (EClassNotRegistered, EInvalidEcrClass).
class TPollReport {
public:
    TPollReport(TableCursor& pollRow, bool withMachine);
    ~TPollReport();
    TPollReport(const TPollReport&) = delete;
    TPollReport& operator=(const TPollReport&) = delete;

    tEcrRpt& Report() const { return *m_report; }
    // The machine copy, or nullptr.
    tMachine* Machine() const { return m_machine.get(); }

private:
    std::unique_ptr<tMachine> m_machine;
    std::unique_ptr<tEcr> m_model;
    std::unique_ptr<tEcrRpt> m_own;
    tEcrRpt* m_report = nullptr;
};

class TdmAllPolls {
public:
    TdmAllPolls();

    // "AllPolls" in the data alias.
    TableCursor tblAllPolls;

    // Opens tblAllPolls when it is closed: shows "Opening New Table... Please
    // Wait" while the table's definition is checked (created when missing).
    void Open();
    // Deletes a poll, header row and report rows, in one transaction; false
    // when the table holds no such poll.
    bool DeletePoll(int32_t pollId, const QString& rptClass);

    // Deletes the report rows of the poll on which pollRow (a cursor on
    // "AllPolls") stands; the table is the one of its report object
    // (TPollReport, without machines). When the report type is unknown or
    // its table does not exist, "Error. Table could not be opened." is shown
    // and nothing is deleted (there are no rows to find). A failure of the
    // delete itself is raised, so that the header row stays too.
    static void DeleteReportRows(TableCursor& pollRow);
};

// The module, created on first use.
TdmAllPolls& dmAllPolls();
// Closes and frees the module; the next dmAllPolls() creates it again.
// Runs before the databases are closed (CloseAllDatabases).
void FreeAllPolls();
