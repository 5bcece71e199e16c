/*
 * Sets up the PLU report and its by-department variant, which decode blocks the same way.
 * ProcessBlock appends one row per pair of 16-byte records, and BufToRec fills the row from the
 * columns tagged 'P'. After the base read, the by-department class adds "Department" by looking up
 * the pair's PLU code in the names program table. Both reports share kPLUColumns; the plain
 * report's table drops "Department".
 */
#include "EcrRptTecPLU.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

namespace {

using F = FieldType;

// Every pair is a PLU line: tag 'P'.
const TecColumn kPLUColumns[] = {
    {"Poll Id", F::Long},
    {"Department", F::Long}, // the report by department only
    {"Number", F::Long},
    {"Code", F::Number, 0, "P", 9, 7, false, 1},
    {"LinkDp", F::Long, 0, "P", 4, 1, false, 1},
    {"GS Amt", F::Money, 0, "P", 21, 6, true, 100},
    {"GS Item", F::Number, 0, "P", 27, 5, true, 100},
};

// The two descriptors share the code "7", the record sizes and the columns. They differ only in
// class, name, printed form and table.
const TecRptDesc kPLUType{
    .Class = "tEcrRptTecPLU", .Name = "PLU", .RptCode = 42, .Code = "7", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTecPLU", .OptForms = {"TfmEcrRptOptTec1450PLU", "TfmEcrRptOptTecPLU"},
    .DefineTable = DefineTecPLUTable, .Columns = kPLUColumns, .ColumnRecSize = 32,
};
const TecRptDesc kPLUByDeptType{
    .Class = "tEcrRptTecPLUByDept", .Name = "PLU By Dept.", .RptCode = 42, .Code = "7", .RecSize = 16,
    .MaxRecs = 14, .QrForm = "TQrEcrRptTecPLUByDept", .OptForms = {"TfmEcrRptOptTec1450PLU", "TfmEcrRptOptTecPLU"},
    .DefineTable = DefineTecPLUByDeptTable, .Columns = kPLUColumns, .ColumnRecSize = 32,
};

} // namespace

tEcrRptTecPLU::tEcrRptTecPLU() : tEcrRptTecDescribed(kPLUType) {}

tEcrRptTecPLUByDept::tEcrRptTecPLUByDept() : tEcrRptTecPLU(kPLUByDeptType) {}

QString tEcrRptTecPLU::NamesProgramClass() const
{
    return ModelProgramClass("PLU", {"Ma1650", "Ma1450", "Fs1450"}, "Fs1650");
}

void DefineTecPLUTable(TableDef& def)
{
    std::vector<TecColumn> columns(std::begin(kPLUColumns), std::end(kPLUColumns));
    // Element 1 is "Department". Without it, index fields 1 to 4 are "Poll Id", "Number", "Code"
    // and "LinkDp".
    columns.erase(columns.begin() + 1); // no "Department"
    DefineTecColumns(def, columns, {1, 2, 3, 4});
}

void DefineTecPLUByDeptTable(TableDef& def)
{
    // With "Department" kept, index fields 1 to 4 are "Poll Id", "Department", "Number" and
    // "Code".
    DefineTecColumns(def, kPLUColumns, {1, 2, 3, 4});
}

void tEcrRptTecPLU::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginBlock(table, buf))
        return;
    // 14 records give 7 rows; 13 records give 6, and the odd record is left unread.
    AppendRows(table, buf, RecsInThisBlock(BlockLen - ExtraTrailerLen(), 16, 14) / 2, 32);
}

void tEcrRptTecPLU::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex + 1);
    ReadColumns(table, buf, pos, kPLUColumns, 'P');
}

void tEcrRptTecPLUByDept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    tEcrRptTecPLU::BufToRec(table, buf, recIndex, pos);
    // This runs after the base read, so the row's other fields are already set. StoreDepartment
    // reads the code at pos + 9, the same offset the "Code" column uses.
    StoreDepartment(table, buf, pos);
}

void tEcrRptTecPLU::StoreDepartment(TableCursor& table, const TEcrBlockBuf& buf, int pos)
{
    // The department the PLU is linked to in the PLU program, 0 when the
    // PLU (or the program's table) is not there.
    int64_t department = 0;
    TableCursor* plus = PollNamesTable();
    // The code is read as a whole number without a sign and turned into decimal text, which is the
    // key the program table is searched with.
    const QString code = QString::number(BcdNumFromBuf(buf, pos + 9, 7, false));
    // A missing table, a code that is not found or a missing "Link-Dept" field each leave the
    // department at 0.
    if (plus && plus->FindKey({code}))
        if (TableField* f = plus->FindField(QStringLiteral("Link-Dept")))
            department = f->AsInteger();
    table.FieldByName("Department").SetAsInteger(department);
}
