#pragma once
// The poll header table "AllPolls.DB" as its owner, the report type base,
// hands it to the table definition step: 24 fields with their old type codes
// and sizes, then the indexes in the order primary, "Machine Id", "Ecr Date",
// "Poll Date", "Report Name", "InventoryUpdate" with their option numbers.

#include "EcrRptUnit.h"
#include "TableDefs.h"

inline TableDef AllPollsDef()
{
    return tEcrRpt::DefineAllPolls();
}
