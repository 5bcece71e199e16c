/*
 * Turns the PLU group report's 16-byte records into table rows. kPluGrpColumns both defines the
 * table and tells ReadColumns which bytes each column takes for each record kind. BufToRec sorts a
 * record by its first byte, numbers it, reads its columns and names a group line.
 */
#include "EcrRptTecPluGrp.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

namespace {

using F = FieldType;

// The fourth entry lists the record kinds a column is read for, so a group line fills Amount and
// Item while a report total fills Grp Amt and Grp Item.
const TecColumn kPluGrpColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "3", 4, 1, false, 1},
    {"Name", F::Alpha, 16},
    {"Amount", F::Money, 0, "3", 5, 6, true, 100},
    {"Item", F::Number, 0, "3", 11, 5, true, 100},
    {"Grp Amt", F::Money, 0, "1", 5, 6, true, 100},
    {"Grp Item", F::Number, 0, "1", 11, 5, true, 100},
    {"Reset Cnt", F::Long, 0, "6", 4, 1, false, 1},
    {"Data Type", F::Short},
};

const TecRptDesc kPluGrpType{
    .Class = "tEcrRptTecPluGrp", .Name = "PLU Group", .RptCode = 42, .Code = "J", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTecPLUGrp", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTec"},
    .DefineTable = DefineTecPluGrpTable, .GroupList = "Code;Name;Data Type",
    .FieldsList = "Code;Name;Amount;Item;Data Type", .SumList = "Amount;Item", .NamesProgram = "tEcrPrgTecPLUGrp",
    .Columns = kPluGrpColumns, .ColumnRecSize = 16,
};


} // namespace

tEcrRptTecPluGrp::tEcrRptTecPluGrp() : tEcrRptTecDescribed(kPluGrpType) {}

void DefineTecPluGrpTable(TableDef& def)
{
    DefineTecColumns(def, kPluGrpColumns, {1, 2, 3});
}

void tEcrRptTecPluGrp::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const char kind = char(buf[pos]);
    // A '3' record gets data type 2 and a '1' record 0; any other first byte gives -1.
    const int dataType = kind == '1' ? 0 : kind == '6' ? 1 : kind == '3' ? 2 : -1;
    if (dataType < 0) {
        table.Cancel(); // a record of no known type is not stored
        return;
    }
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Record 0 of block 2 gets (2 - 1) * 14 + 0 + 1 = 15.
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex + 1);
    table.FieldByName("Data Type").SetAsInteger(dataType);
    ReadColumns(table, buf, pos, kPluGrpColumns, kind);
    // The group code is read again from byte 4 to look up the name in the poll's names table.
    if (kind == '3')
        table.FieldByName("Name").SetAsString(
            NameFromTable(PollNamesTable(), qint64(BcdNumFromBuf(buf, pos + 4, 1, false))));
}
