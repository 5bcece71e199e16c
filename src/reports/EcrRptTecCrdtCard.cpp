/*
 * Turns the credit card report into one row per 16-byte record. The first byte of a record selects
 * a company line or a reset line. kCrdtCardColumns gives each column its kind tag, byte offset,
 * BCD length and divisor, and ReadColumns fills the columns of the selected kind. The descriptor
 * groups and sums by code and data type and names companies from a names program.
 */
#include "EcrRptTecCrdtCard.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

namespace {

using F = FieldType;

// Kind tags: 'C' a company line, '6' a reset line.
const TecColumn kCrdtCardColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "C", 4, 1, false, 1},
    {"GS Amt", F::Money, 0, "C", 6, 5, true, 100},
    {"GS Ctr", F::Long, 0, "C", 12, 4, true, 1},
    {"Reset Cnt", F::Long, 0, "6", 11, 2, true, 1},
    {"Reg No", F::Long, 0, "6", 13, 3, true, 1},
    {"Data Type", F::Long},
};

const TecRptDesc kCrdtCardType{
    .Class = "tEcrRptTecCrdtCard", .Name = "Credit", .RptCode = 42, .Code = "F", .RecSize = 16, .MaxRecs = 0,
    .QrForm = "TQrEcrRptTecCrdtCard", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTec"},
    .DefineTable = DefineTecCrdtCardTable, .GroupList = "Code;Data Type",
    .FieldsList = "Code;Data Type;GS Amt;GS Ctr", .SumList = "GS Amt;GS Ctr",
    .NamesProgram = "tEcrPrgTecCrdtCrdName", .Columns = kCrdtCardColumns, .ColumnRecSize = 16,
};

} // namespace

tEcrRptTecCrdtCard::tEcrRptTecCrdtCard() : tEcrRptTecDescribed(kCrdtCardType) {}

void DefineTecCrdtCardTable(TableDef& def)
{
    // Fields 1 to 3, "Poll Id", "Number" and "Code", form the primary index.
    DefineTecColumns(def, kCrdtCardColumns, {1, 2, 3});
}

void tEcrRptTecCrdtCard::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    // Any first byte other than '6' is read as a company line.
    const char kind = char(buf[pos]) == '6' ? '6' : 'C';
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // For block 2, record 0 this gives (2 - 1) * 14 + 0 - 1 = 13.
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex - 1);
    // Grouping on "Code;Data Type" keeps reset lines apart from company lines.
    table.FieldByName("Data Type").SetAsInteger(kind == '6' ? 0 : 1);
    ReadColumns(table, buf, pos, kCrdtCardColumns, kind);
}
