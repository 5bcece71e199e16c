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
    // "AllPolls") stands. The report type comes from "EcrRptClass" (as the
    // model named by "EcrClass" has it, else built on its own), its table
    // from the type. When that table cannot be reached, "Error. Table could
    // not be opened." is shown and nothing is deleted.
    static void DeleteReportRows(TableCursor& pollRow);
};

// The module, created on first use.
TdmAllPolls& dmAllPolls();
// Closes and frees the module; the next dmAllPolls() creates it again.
// Runs before the databases are closed (CloseAllDatabases).
void FreeAllPolls();
