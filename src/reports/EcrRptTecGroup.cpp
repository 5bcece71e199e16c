/*
 * Turns group report blocks into rows of the group table, one row per 16-byte record. BufToRec
 * maps the record's kind to a Data Type, drops records of any other kind, numbers the row and lets
 * ReadColumns fill the columns of that kind.
 */
#include "EcrRptTecGroup.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

namespace {

using F = FieldType;

// Kinds "1" and "3" read the same offsets, 5 and 11. Kind "1" fills the TL pair and kind "3" fills
// the GS pair, so each row fills only one pair.
const TecColumn kGroupColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"GP Code", F::Long, 0, "3", 4, 1, false, 1},
    {"GP TL Amount", F::Money, 0, "1", 5, 6, true, 100},
    {"GP TL Count", F::Number, 0, "1", 11, 5, true, 100},
    {"GP GS Amount", F::Money, 0, "3", 5, 6, true, 100},
    {"GP GS Count", F::Number, 0, "3", 11, 5, true, 100},
    {"Data Type", F::Long},
    {"Reg Num", F::Long, 0, "6", 13, 3, false, 1},
};

const TecRptDesc kGroupType{
    .Class = "tEcrRptTecGroup", .Name = "Group", .RptCode = 42, .Code = "4", .RecSize = 16, .MaxRecs = 0,
    .QrForm = "TQrEcrRptTecGroup", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTecX"},
    .DefineTable = DefineTecGroupTable, .GroupList = "GP Code;Data Type",
    .FieldsList = "GP Code;GP TL Amount;GP GS Amount;GP GS Count;Data Type",
    .SumList = "GP TL Amount;GP GS Amount;GP GS Count", .CountWidth = 5, .AmountWidth = 6,
    .ZCounterFromEndBlock = false, .Columns = kGroupColumns, .ColumnRecSize = 16,
};


} // namespace

tEcrRptTecGroup::tEcrRptTecGroup() : tEcrRptTecDescribed(kGroupType) {}

void DefineTecGroupTable(TableDef& def)
{
    DefineTecColumns(def, kGroupColumns, {1, 2, 3});
}

void tEcrRptTecGroup::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const char kind = char(buf[pos]);
    int dataType = 0;
    switch (kind) {
    case '3':
        dataType = buf[pos + 2] == 0x02 ? 0 : 1;
        break;
    case '1':
        dataType = 2;
        break;
    case '6':
        dataType = 3;
        break;
    default:
        table.Cancel(); // a record of no known type is not stored
        return;
    }
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Numbers start at 1 within a poll: block 1 record 0 gets 1, and block 2 record 0 gets 15.
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex + 1);
    table.FieldByName("Data Type").SetAsInteger(dataType);
    ReadColumns(table, buf, pos, kGroupColumns, kind);
}
