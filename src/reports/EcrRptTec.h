#pragma once
// The generic TEC report types.

#include "TableDefs.h"

// "tEcrRptTecDept.DB": 33 fields, primary index "Poll Id", "Number", "Code".
void DefineTecDeptTable(TableDef& def);
