/*
 * Turns the salesperson report's records into table rows. kindOf gives each record a kind tag from
 * its first byte and, for a total, from byte 4. BufToRec numbers the row, zeroes the total pairs,
 * reads the columns of that kind and then carries the salesperson code. CurrentCode passes from
 * one record to the next, so records must reach BufToRec in poll order after StartPoll has cleared
 * it.
 */
#include "EcrRptTecSalesPerson.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

#include <cstring>

namespace {

using F = FieldType;

// Kind tags: 'G' header (gross sales), 'N' net sales, 'T' net sales with
// tax, 'R' returns, '6' reset counter.
const TecColumn kSalesPersonColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "G", 4, 1, false, 1},
    {"GS Amt", F::Money, 0, "G", 5, 6, true, 100},
    {"GS Item", F::Number, 0, "G", 11, 5, true, 100},
    {"NS Amt", F::Money, 0, "N", 5, 6, true, 100},
    {"NS Item", F::Number, 0, "N", 11, 5, true, 100},
    {"NS tax Amt", F::Money, 0, "T", 5, 6, true, 100},
    {"NS tax Item", F::Number, 0, "T", 11, 5, true, 100},
    {"RTN Amt", F::Money, 0, "R", 5, 6, true, 100},
    {"RTN Item", F::Number, 0, "R", 11, 5, true, 100},
    {"Reset Ctr", F::Long, 0, "6", 9, 2, true, 1},
    {"Reg No", F::Long, 0, "6", 13, 3, true, 1},
    {"Data Type", F::Long},
};

const TecRptDesc kSalesPersonType{
    .Class = "tEcrRptTecSalesPerson", .Name = "Salesperson", .RptCode = 42, .Code = "E", .RecSize = 16,
    .MaxRecs = 14, .QrForm = "TQrEcrRptTecSalesperson", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTecDaily"},
    .DefineTable = DefineTecSalesPersonTable, .GroupList = "Code;Data Type",
    .FieldsList = "Code;Data Type;GS Amt;GS Item;NS Amt;NS Item;NS Tax Amt;NS Tax Item;RTN Amt;RTN Item",
    .SumList = "GS Amt;GS Item;NS Amt;NS Item;NS Tax Amt;NS Tax Item;RTN Amt;RTN Item",
    .NamesProgram = "tEcrPrgTecSalesPerson", .Columns = kSalesPersonColumns, .ColumnRecSize = 16,
};

// A total row's data type is its tag's place in this string, so 'N' at place 1 gives data type 1.
constexpr const char* kTotals = "GNTR"; // data types 0 to 3

// The kind tag of the record at pos, or 0 for one that is not stored.
char kindOf(const TEcrBlockBuf& buf, int pos)
{
    switch (char(buf[pos])) {
    case '3':
        return 'G';
    case '6':
        return '6';
    case '1':
        // A '1' record whose byte 4 is none of these falls out of both switches and is not stored.
        switch (buf[pos + 4]) {
        case 0x84:
            return 'N';
        case 0x86:
            return 'T';
        case 0x63:
            return 'R';
        }
    }
    return 0;
}

} // namespace

tEcrRptTecSalesPerson::tEcrRptTecSalesPerson() : tEcrRptTecDescribed(kSalesPersonType) {}

void DefineTecSalesPersonTable(TableDef& def)
{
    DefineTecColumns(def, kSalesPersonColumns, {1, 2, 3});
}

void tEcrRptTecSalesPerson::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const char kind = kindOf(buf, pos);
    if (!kind) {
        table.Cancel(); // a record of no known type or kind is not stored
        return;
    }
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Record 0 of block 2 gets (2 - 2) * 14 + 0 + 1 = 1.
    table.FieldByName("Number").SetAsInteger((BlockNo - 2) * 14 + recIndex + 1);
    // The '6' tag is not in kTotals, so a reset line takes data type 4 and its pairs are not set
    // to 0.
    const char* total = std::strchr(kTotals, kind);
    if (total) {
        // A total row shows its own pair; the other pairs are 0.
        for (const TecColumn& c : kSalesPersonColumns)
            if (c.Kinds && std::strchr(kTotals, c.Kinds[0]) && std::strcmp(c.Name, "Code") != 0)
                table.FieldByName(QLatin1String(c.Name)).SetAsInteger(0);
        table.FieldByName("Data Type").SetAsInteger(total - kTotals);
    } else {
        table.FieldByName("Data Type").SetAsInteger(4);
    }
    // Code is read only from a header, because its column's kind is G. The other rows therefore
    // take CurrentCode after the read, and a header sets CurrentCode for the rows after it.
    ReadColumns(table, buf, pos, kSalesPersonColumns, kind);
    if (kind == 'G')
        CurrentCode = table.FieldByName("Code").AsInteger();
    else
        table.FieldByName("Code").SetAsInteger(CurrentCode);
}
