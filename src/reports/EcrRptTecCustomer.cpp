/*
 * Turns customer report blocks into rows of the customer table, two 16-byte records to a row. The
 * kCustomerType description gives the base its table, forms, grouping and summing lists.
 * ProcessBlock opens a row at each even record and posts it after the odd one, and BufToRec fills
 * the poll id, number and data type before ReadColumns reads the record's columns.
 */
#include "EcrRptTecCustomer.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

namespace {

using F = FieldType;

// Each read column gives its record kind, byte offset, BCD length and divisor, so a GS Amt stored
// as 12345 reads 123.45. Poll Id, Number and Data Type are set by BufToRec instead.
const TecColumn kCustomerColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "4", 10, 6, false, 1},
    {"GS Amt", F::Money, 0, "1", 5, 6, true, 100},
    {"Data Type", F::Number},
};

const TecRptDesc kCustomerType{
    .Class = "tEcrRptTecCustomer", .Name = "Customer", .RptCode = 0, .Code = "W", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTecCustomer", .OptForms = {"TfmEcrRptOptTec1450Cust", "TfmEcrRptOptTecCustomer", true},
    .DefineTable = DefineTecCustomerTable, .GroupList = "Code;Data Type;Number",
    .FieldsList = "Number;Code;GS Amt;Data Type", .SumList = "GS Amt", .NamesProgram = "tEcrPrgTecCstmrFile",
    .Columns = kCustomerColumns, .ColumnRecSize = 16,
};


} // namespace

tEcrRptTecCustomer::tEcrRptTecCustomer() : tEcrRptTecDescribed(kCustomerType) {}

void DefineTecCustomerTable(TableDef& def)
{
    DefineTecColumns(def, kCustomerColumns, {1, 2, 3});
}

void tEcrRptTecCustomer::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginBlock(table, buf))
        return;
    // The count uses the descriptor's 16-byte record size and its limit of 14, after the trailer
    // is left out.
    const uint16_t n = RecsInThisBlock(BlockLen - ExtraTrailerLen(), 16, 14);
    for (int i = 0; i < n; ++i) {
        // Record i starts 16 * i bytes past both headers: record 3 is at HeaderLen + 48 +
        // ExtraHeaderLen().
        int16_t pos = int16_t(HeaderLen + 16 * i + ExtraHeaderLen());
        if (i % 2 == 0)
            table.Append(); // posts a half-made row of the block before
        BufToRec(table, buf, int16_t(i), pos);
        if (i % 2 == 1)
            table.Post();
    }
    // The next block starts a row of its own: a half-made row that names a
    // customer is stored now, so that the last block of a poll keeps it too.
    if (table.State() == CursorState::Insert && !table.FieldByName("Code").IsNull())
        table.Post();
}

void tEcrRptTecCustomer::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Both records of a row write Number, and the odd one writes last. In block 1, records 0 and 1
    // write -1 and then 0, so the row keeps 0.
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex - 1);
    const char kind = char(buf[pos]);
    if (kind == '1')
        table.FieldByName("Data Type").SetAsInteger(1);
    else if (kind != '4')
        table.FieldByName("Data Type").SetAsInteger(0);
    ReadColumns(table, buf, pos, kCustomerColumns, kind);
}
