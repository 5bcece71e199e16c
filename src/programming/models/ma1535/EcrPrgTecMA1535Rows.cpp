/*
 * Describes the MA 1535's option-byte programs, its tax table and its logon as PrgTypeRow layouts,
 * and carries out the gathered-row transfer, where one table row spans several one-record blocks.
 * The option tables feed optionFields, and optionsRow wraps those fields with a record size taken
 * from the last flag's byte. The Ma1535 accessors build each row once, as a function-local static.
 * On receive, BeginReceive resets the gathering state, TakeRecvBlock files each block at its
 * place, and StoreRow runs when a row's last block lands. On send, FillSendBlock packs a row
 * through RecToBuf and AddConstants at its first block, then hands out one slice per call.
 * m_gathered, the two counters and m_sendRecord persist between calls, so a receive must begin
 * with BeginReceive and a send with block number 0.
 */
#include "EcrPrgTecMA1535Rows.h"

#include "BlockFile.h"
#include "EcrUnit.h"
#include "PrgFieldSet.h"
#include "TableCursor.h"

#include <cstring>

namespace EcrPrgTecMA1535Rows {

using namespace PrgLayout;
using F = FieldType;
using R = Ma1535Reading;
// T and U pick the half of the byte: through optionBit, the tens digit's values 1, 2 and 4 land on
// bits 4 to 6, and the units digit's land on bits 0 to 2.
constexpr bool T = true;  // the tens digit
constexpr bool U = false; // the units digit
// Send, receive and maintain are the caps of both option programs; the tax table row carries
// receive alone.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

// Entries run in byte and digit order, so the last entry's byte 12 gives optionsRow a 12-byte
// record. Byte 4 has no flag for tens value 1 or units value 4, and byte 11 has none for tens
// values 2 and 4. Byte 4's units value 4 is the bit that tEcrPrgTecMA1535SysOpt::AddConstants
// always sets on send.
const Ma1535OptionFlag kSystemFlags[] = {
    {"IndTaxAmtPrnt", 1, T, 1, R::Clear, "Individual tax amount print on receipt"},
    {"AmtwTaxPrnt", 1, T, 2, R::Clear, "Amount with tax print on receipt."},
    {"TaxSymbolPrnt", 1, T, 4, R::Clear, "Tax symbol print on receipt."},
    {"PLUCodePrnt", 1, U, 1, R::Clear, "PLU code print on receipt."},
    {"DatePrnt", 1, U, 2, R::Clear, "Date print on journal and receipt."},
    {"TimePrnt", 1, U, 4, R::Clear, "Time print on journal and receipt."},
    {"RegNoPrnt", 2, T, 1, R::Clear, "Register No. print on journal and receipt."},
    {"ConsecNoPrnt", 2, T, 2, R::Clear, "Receipt Consecutive No. print on journal and receipt."},
    {"STPrnt", 2, T, 4, R::Clear, "Subtotal amount print on receipt and journal by pressing [ST] key."},
    {"ItemCtPrnt", 2, U, 1, R::Clear, "Item count print on journal and receipt."},
    {"LogoMsgPrnt", 2, U, 2, R::Clear, "Logo message print on receipt."},
    {"CashierNamePrnt", 2, U, 4, R::Clear, "Cashier name print on journal and receipt."},
    {"ZRptCtReset", 3, T, 1, R::Set, "Z report counter reset after Z report."},
    {"GTZRptCtReset", 3, T, 2, R::Set, "GTZ report counter reset after Z report."},
    {"GTReset", 3, T, 4, R::Set, "Grand Total reset after Z report."},
    {"ConsecNoReset", 3, U, 1, R::Set, "Receipt Consecutive No. reset after Z report"},
    {"ZeroAmtProhib", 3, U, 2, R::Set, "Amount \"0\" registration is prohibited."},
    {"CashierUnavail", 3, U, 4, R::Set, "Cashier function is unavailable."},
    {"PostIssueOK", 4, T, 2, R::Clear, "Post-issue receipt is allowed."},
    {"ChkDgtValid", 4, T, 4, R::Clear, "Check digit is valid at the short barcode setting and entering."},
    {"TwelweHour", 4, U, 1, R::Set, "12-hour System."},
    {"CshrEnterEach", 4, U, 2, R::Set, "Cashier No. entry for each transaction."},
    {"PriceShift", 5, T, 1, R::Set, "Price Shift Function."},
    {"KeyInTone", 5, T, 2, R::Set, "Key-in tone is OFF"},
    {"CshrInteruptOK", 5, T, 4, R::Set, "Cashier interuption is allowed."},
    {"MoneyDeclComp", 5, U, 1, R::Set, "Money declaration operation is compulsory."},
    {"NoCorrOvrRegAmt", 5, U, 2, R::Set, "Correction over the registered amount is prohibited."},
    {"MonthAlpha", 5, U, 4, R::Set, "The month name is printed in alphabets."},
    {"ForCurrSBTLAllPrnt", 6, T, 1, R::Clear, "Subtotal in Foreign Currency-1 is printed for all time."},
    {"ForCurrChgAllPrnt", 6, T, 2, R::Clear, "Change in Foreign Currency-1 is printed for all time."},
    {"ForCurrRateAllPrnt", 6, T, 4, R::RateAll, "The rate of Foreign Currency-1 is printed for all time."},
    {"ForCurrSBTLPrnt", 6, U, 1, R::Clear, "Subtotal in Foreign Currency-1 is printed."},
    {"ForCurrChgPrnt", 6, U, 2, R::Clear, "Change in Foreign Currency-1 is printed."},
    {"ForCurrRatePrnt", 6, U, 4, R::Clear, "The rate of Foreign Currency-1 is printed."},
    {"TaxAftrPayPrnt", 7, T, 1, R::Set, "Tax is printed after payment amount print."},
    {"VATTtlPrnt", 7, T, 2, R::Set, "VAT/Add-On Tax total is printed."},
    {"TaxRatePrnt", 7, T, 4, R::Set, "Tax rate is printed"},
    {"LogoHeadPrnt", 7, U, 1, R::Set, "Logo Header is printed on the receipt and the journal"},
    {"PrctAftrSBTLOnce", 7, U, 2, R::Set, "%+, %- after subtotal withing a sale is allowed only once."},
    {"ZeroSkipPLUtoPC", 7, U, 4, R::Set, "Zero-skip of PLU data when transmitting to PC."},
    {"NonAddEntryOnce", 8, T, 1, R::Set, "Non-add # entries within a receipt is allowed only once."},
    {"NoSaleAftrNonAddOK", 8, T, 2, R::Set, "No-sale after Non-add # entry is allowed."},
    {"DrawerCloseComp", 8, T, 4, R::Set, "Drawer close is compulsory (i.e. no register operations when open)."},
    {"DecPtInCtAndPrct", 8, U, 1, R::Clear, "Decimal point in item count and % rate is '' . ''"},
    {"AmtDivSymbol", 8, U, 2, R::Clear, "Amount division symbol is '' . ''"},
    {"NetTtlPrnt", 8, U, 4, R::Clear, "Net total print on sale receipt"},
    {"USEndorsFRChkComp", 9, T, 1, R::Set, "US endorsement/FR check compulsory."},
    {"CodeNoEntryComp", 9, T, 2, R::Set, "Code No. entry compulsory before [CHECK No] key. (US)"},
    {"USEndorsFRChk", 9, T, 4, R::Set, "US endorsement/FR check (Check for FR)."},
    {"DateAndRegNoPrnt", 9, U, 1, R::Clear, "Date and Register No. print on journal. (Thai Specs.) "},
    {"PwrOnOffPrnt", 9, U, 2, R::Set, "Power On/Off count print on journal."},
    {"CKeyCountPrnt", 9, U, 4, R::Set, "The [C] Key count print on journal."},
    {"ChkNoUSEndPrnt", 10, T, 1, R::Clear, "Check No. In US endorsement printing."},
    {"DtTmUSEndPrnt", 10, T, 2, R::Clear, "Date/Time in US endorsement/FR check printing."},
    {"SaleTtlUSEndPrnt", 10, T, 4, R::Clear, "Sale total amount in US endorsement printing."},
    {"TwoLnPrntInFrance", 10, U, 1, R::Set, "Two-line print of amount in France check printing."},
    {"NoRegMinusMode", 10, U, 2, R::Set, "REG- mode is prohibited"},
    {"CanadianBal", 10, U, 4, R::Set, "Canadian Balance (hourly-range sale without tax)."},
    {"EURounding", 11, T, 1, R::Set, "EU rounding"},
    {"NoCshrLogRcpt", 11, U, 1, R::Set, "Cashier LOG-ON/OFF receipt will not be issued."},
    {"SlipPrntInst", 11, U, 2, R::Set, "The Slip Printer has been installed"},
    {"InitCtIsRptOutput", 11, U, 4, R::Set, "Initial count is output to the report. (Columbia Spec. Only)"},
    {"BdayComp", 12, T, 1, R::Clear, "Birthday Entry is compulsory when an item with an age limit is entered."},
    {"WtEntryOnScaleOK", 12, T, 2, R::Clear, "Weight manual entry on scale is allowed."},
    {"RetAndVoidScaleOK", 12, T, 4, R::Clear, "[RETURN] and [VOID] operations allowed at the manual scale entry."},
    {"UnitWtForScale", 12, U, 1, R::Set, "Unit weight selection for scale entry. Check if lbs."},
    {"FractRndAtHiCone", 12, U, 2, R::Set, "Fraction Rounding at the HI-CONE PLU Entry. Check if rounding up"},
    {"OpenDrawerCshrLog", 12, U, 4, R::Set, "The drawer is opened at the Cashier LOG-ON/OFF"},
};

// The last entry, in byte 3, makes a three-byte record. Byte 1 has no flag for units value 4,
// which is the bit tEcrPrgTecMA1535RptOpt::AddConstants writes from VOIDPrnt. Byte 3 carries only
// its tens value 1.
const Ma1535OptionFlag kReportFlags[] = {
    {"GTPrnt", 1, T, 1, R::Clear, "Grand Total"},
    {"RTNPrnt", 1, T, 2, R::Clear, "Returned Merchandise"},
    {"VOIDPrnt", 1, T, 4, R::Clear, "Void/Item Correct"},
    {"ReadResetCtPrnt", 1, U, 1, R::Clear, "Read/Reset Count"},
    {"TaxRatePrnt", 1, U, 2, R::Clear, "Tax Rate"},
    {"NoSaleCtPrnt", 2, T, 1, R::Clear, "No-Sale Count"},
    {"DailyFinCtPrnt", 2, T, 2, R::Clear, "Daily Financial Read Ct"},
    {"CKeyCtPrnt", 2, T, 4, R::Clear, "[C] Key Counter"},
    {"DeptPLURatioPrnt", 2, U, 1, R::Clear, "Department and PLU Sales Ratio"},
    {"ZeroDeptPLUPrnt", 2, U, 2, R::Clear, "Data \"0\" on the Department/PLU Reports"},
    {"ZeroNonDeptPLU", 2, U, 4, R::Clear, "Data \"0\" on  Reports except Department/PLU"},
    {"NotStockQTYPrnt", 3, T, 1, R::Set, "Stock Qty not printed on PLU report"},
};

// The bit of an option's value in its byte.
int optionBit(const Ma1535OptionFlag& f)
{
    // Values 1, 2 and 4 map to bits 0, 1 and 2, and any other value falls to bit 0. The tens digit
    // adds 4, so tens value 2 gives bit 5 (0x20) and units value 4 gives bit 2 (0x04).
    const int bit = f.Value == 4 ? 2 : f.Value == 2 ? 1 : 0;
    return f.Tens ? bit + 4 : bit;
}

// A table's number field, then a logical field per option.
PrgFieldSet optionFields(const char* number, std::span<const Ma1535OptionFlag> flags)
{
    PrgFieldSet set;
    // The number field goes first, so fields.back() in optionsRow is always the last flag.
    set.Add(Kept(number, F::Short));
    for (const Ma1535OptionFlag& f : flags) {
        // The reading picks the codec: Set reads the bit plainly, Clear reads it inverted, and
        // RateAll gets its own codec. The offset is the 1-based byte minus one, one byte wide, at
        // optionBit's bit.
        const char* codec = f.Reading == R::Set ? "ma1535.flag" : f.Reading == R::Clear ? "ma1535.flagoff" : "ma1535.rateall";
        set.Add(Field(f.Field, F::Logical, codec, f.Byte - 1, 1, optionBit(f)));
    }
    return set;
}

// The tax table: its number, the rate and the limit, then 99 break points.
PrgFieldSet taxFields()
{
    PrgFieldSet set;
    // Tax No is filled by StoreRow from the row's place in the receive. The rate is two BCD bytes
    // at offset 2 of the first block, scaled by 10000, and the limit fills the whole second block.
    // Break point n sits at 4*(n+1)+2, the last two bytes of block n+1: BP1 is at 10 and BP99 at
    // 402, ending at byte 404, TaxTableRow's RecSize.
    set.Add(Kept("Tax No", F::Long))
        .Add(Bcd("Tax Rate", 2, 2, F::Number, 10000))
        .Add(Bcd("Limit Amt", 4, 4, F::Number))
        .Series("BP", 1, 99, [](const char* name, int n) { return Bcd(name, 4 * (n + 1) + 2, 2); });
    return set;
}

// An option program: one-byte blocks, one a byte of the row's flags (the
// last flag's byte is the last).
PrgTypeRow optionsRow(const char* cls, const char* name, const char* code, const PrgFieldSet& fields,
                      const char* form, const PrgClassMaker* make)
{
    // Offset is the flag's byte minus one, so adding one gives the byte count. System options end
    // in byte 12 (offset 11), giving 12 bytes; report options end in byte 3, giving 3 bytes. With
    // a one-byte block record, this count is also Blocks().
    const int16_t bytes = int16_t(fields.Fields().back().Offset + 1);
    // CodeByte is the code string's first character, so "\x18" gives 0x18 and "\x11" gives 0x11.
    return PrgTypeRow{.Class = cls, .Name = name, .Code = code, .RecSize = bytes, .SendCap = 1, .RecvCap = 1,
                      .Caps = kSRM, .MaintForm = form, .Fields = fields, .Parent = "tEcrPrgTecMA1535",
                      .CodeByte = uint8_t(code[0]), .Make = make};
}

const PrgField kLogonFields[] = {Kept("Year", F::Short),   Kept("Month", F::Short),  Kept("Day", F::Short),
                                 Kept("Hour", F::Short),   Kept("Minute", F::Short), Kept("Second", F::Short)};

} // namespace EcrPrgTecMA1535Rows

namespace Ma1535 {

std::span<const Ma1535OptionFlag> SystemOptionFlags()
{
    return EcrPrgTecMA1535Rows::kSystemFlags;
}

std::span<const Ma1535OptionFlag> ReportOptionFlags()
{
    return EcrPrgTecMA1535Rows::kReportFlags;
}

const PrgTypeRow& LogonRow()
{
    // Caps of 0, together with the empty WriteSendFile and SaveFromWorkFile, leave the logon
    // nothing to transfer; CodeByte 67 is the code "C".
    static const PrgTypeRow row{.Class = "tEcrPrgTecMA1535Default", .Name = "Opening Communications", .Code = "C",
                                .RecSize = 2, .SendCap = 1, .RecvCap = 1, .Caps = 0,
                                .Fields = EcrPrgTecMA1535Rows::kLogonFields, .Parent = "tEcrPrgTecMA1535",
                                .CodeByte = 67, .Make = &PrgClass<tEcrPrgTecMA1535Default>};
    return row;
}

const PrgTypeRow& SystemOptionsRow()
{
    using namespace EcrPrgTecMA1535Rows;
    // Declared before the row so it is built first; both statics are made on the first call and
    // live to the program's end.
    static const PrgFieldSet fields = optionFields("System Number", kSystemFlags);
    static const PrgTypeRow row = optionsRow("tEcrPrgTecMA1535SysOpt", "System Options", "\x18", fields,
                                             "TFrmEcrPrgTec1535SysOptDM", &PrgClass<tEcrPrgTecMA1535SysOpt>);
    return row;
}

const PrgTypeRow& ReportOptionsRow()
{
    using namespace EcrPrgTecMA1535Rows;
    static const PrgFieldSet fields = optionFields("Line Number", kReportFlags);
    static const PrgTypeRow row = optionsRow("tEcrPrgTecMA1535RptOpt", "Report Print Options", "\x11", fields,
                                             "TFrmEcrPrgTec1535RptOptDM", &PrgClass<tEcrPrgTecMA1535RptOpt>);
    return row;
}

const PrgTypeRow& TaxTableRow()
{
    static const PrgFieldSet fields = EcrPrgTecMA1535Rows::taxFields();
    // 4 * 101 = 404 bytes, the 101 four-byte blocks of one tax table, so Blocks() is 101.
    static const PrgTypeRow row{.Class = "tEcrPrgTecMa1535TaxTable", .Name = "Tax Table", .Code = "\x12",
                                .RecSize = 4 * 101, .SendCap = 1, .RecvCap = 1, .Caps = EcrPrgReceive,
                                .Fields = fields, .Parent = "tEcrPrgTecMA1535", .CodeByte = 0x12,
                                .Make = &PrgClass<tEcrPrgTecMa1535TaxTable>};
    return row;
}

} // namespace Ma1535

// ---- the logon ------------------------------------------------------------------

void tEcrPrgTecMA1535Default::WriteSendFile(const QString&, bool) {}

void tEcrPrgTecMA1535Default::SaveFromWorkFile(const QString&) {}

// ---- gathered rows --------------------------------------------------------------

Ma1535GatheredRow::Ma1535GatheredRow(const PrgTypeRow& row, int blockRecSize)
    : tEcrPrgTecDescribed(row), m_blockRec(blockRecSize)
{
}

void Ma1535GatheredRow::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    // Whatever the base leaves in pos, pos ends at at + RecSize, just past the whole gathered
    // record: 12 bytes on for system options, 404 for a tax table.
    const int16_t at = pos;
    tEcrPrgTecDescribed::BufToRec(table, buf, recIndex, pos);
    pos = int16_t(at + Row().RecSize);
}

void Ma1535GatheredRow::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos)
{
    const int16_t at = pos;
    tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
    // Called after the fields are packed, so the constant bits are ORed over them at the record's
    // own start.
    AddConstants(buf, at, table);
    pos = int16_t(at + Row().RecSize);
}

void Ma1535GatheredRow::BeginReceive(TableCursor& table)
{
    // Drops a half-gathered row and both counters left by an earlier receive that stopped early.
    m_gathered.clear();
    m_blocksTaken = 0;
    m_rowsTaken = 0;
    // A one-row table keeps its row until a whole one has arrived.
    if (!OneRow())
        tEcrPrgTecDescribed::BeginReceive(table);
}

void Ma1535GatheredRow::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // The block's data length after the frame's extra bytes. A block shorter than one record
    // throws BlockSizeMismatch and ends the receive.
    const int32_t len = BlockLen - BlkExtraBytes();
    if (len < m_blockRec)
        throw BlockSizeMismatch(len, m_blockRec);
    // Blocks in the order they came (an empty one is not handed on).
    const int taken = m_blocksTaken++;
    // Blocks per row: 12 for system options, 3 for report options, 101 for the tax table.
    const int n = Blocks();
    // Each row's blocks restart at part 0. In a tax receive, block 203 (counting from 0) has part
    // 203 % 101 = 1, so it is the limit of the third table.
    const int part = taken % n;
    // The counter has already advanced, so every later block lands here too.
    if (OneRow() && taken >= n)
        return; // blocks past the row change nothing
    if (part == 0)
        m_gathered.assign(size_t(Row().RecSize), 0);
    std::memcpy(m_gathered.data() + part * m_blockRec, buf.Data(), size_t(m_blockRec));
    // A row short of its last block stays in m_gathered, so a receive that ends there stores none
    // of it.
    if (part + 1 < n)
        return;
    TEcrBlockBuf record;
    std::memcpy(record.Data(), m_gathered.data(), m_gathered.size());
    m_gathered.clear();
    // m_gathered was emptied just before, so the next part 0 starts from nothing even if StoreRow
    // throws.
    StoreRow(table, record, ++m_rowsTaken);
}

void Ma1535GatheredRow::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // Block 0 starts a send, so the cursor goes back to the first row.
    if (blockNo == 0)
        dataSet.First();
    const int n = Blocks();
    // Length 0 ends the send. This happens at the table's end or, for a one-row table, after its
    // Blocks() blocks (blocks 0 to 11 for system options).
    if (dataSet.Eof() || (OneRow() && blockNo >= n)) {
        len = 0;
        return;
    }
    const int part = int(blockNo % n);
    // The row is packed only at its first block. Blocks 1 to n-1 slice the same m_sendRecord,
    // which is why it lives in the object between calls.
    if (part == 0) {
        try {
            m_sendRecord.Clear();
            int16_t pos = 0;
            // With recIndex 0 and pos 0, the whole row record, constants included, goes to the
            // start of m_sendRecord.
            RecToBuf(m_sendRecord, dataSet, 0, pos);
        } catch (const std::exception& e) {
            // No byte of the program goes: a byte left out would shift every later one.
            len = 0;
            RaisePackError(dataSet, e);
        }
    }
    // This sends slice part of the packed record; for report options, part 2 sends the record's
    // third byte.
    std::memcpy(buf.Data(), m_sendRecord.Data() + part * m_blockRec, size_t(m_blockRec));
    len = m_blockRec;
    ++blockNo;
    // The cursor moves on only after a row's last block. A one-row table never moves and ends
    // through the Blocks() limit instead.
    if (part + 1 == n && !OneRow())
        dataSet.Next();
}

void Ma1535OptionBytes::SaveFromWorkFile(const QString& fileName)
{
    // Only non-empty blocks are counted, the same blocks TakeRecvBlock is given.
    int32_t blocks = 0;
    {
        // Scoped so the reader is gone before the base class reads the same file.
        BlockFileReader file(fileName);
        QByteArray block;
        while (file.ReadBlock(block))
            blocks += block.isEmpty() ? 0 : 1;
    }
    // Zero blocks pass this check; TakeRecvBlock then never reaches StoreRow, so the row stays.
    // More than Blocks() blocks also pass, and the extras are ignored. Report options with 2 of 3
    // bytes fail here.
    if (blocks > 0 && blocks < Blocks())
        throw Exception(QStringLiteral("Got %1 of the %2 bytes of %3; the options are kept as they were")
                            .arg(blocks)
                            .arg(Blocks())
                            .arg(PrgName()));
    Ma1535GatheredRow::SaveFromWorkFile(fileName);
}

void Ma1535OptionBytes::StoreRow(TableCursor& table, TEcrBlockBuf& record, int)
{
    // The table is emptied only here, once a whole row has arrived, so afterwards it holds just
    // this row.
    table.EmptyTable();
    table.Append();
    int16_t pos = 0;
    BufToRec(table, record, 0, pos);
    // The table's first field, the number field from optionFields, is set to 1 for the one row.
    table.Fields(0).SetAsInteger(1);
    table.Post();
}

void tEcrPrgTecMA1535SysOpt::AddConstants(TEcrBlockBuf& buf, int at, TableCursor&)
{
    // at is the row record's start; byte 4 sits at offset 3, and units value 4 is bit 2 (0x04).
    buf[at + 3] = uint8_t(buf[at + 3] | 0x04);
}

void tEcrPrgTecMA1535RptOpt::AddConstants(TEcrBlockBuf& buf, int at, TableCursor& table)
{
    // VOIDPrnt is read inverted (Reading Clear). When it is false, its tens value 4 bit (0x40) is
    // in the byte, and this adds the units value 4 bit (0x04) beside it.
    if (!table.FieldByName("VOIDPrnt").AsBoolean())
        buf[at] = uint8_t(buf[at] | 0x04);
}

void tEcrPrgTecMa1535TaxTable::StoreRow(TableCursor& table, TEcrBlockBuf& record, int rowNumber)
{
    // Rows are appended, not replaced, so a receive of three tax tables (303 blocks) adds rows
    // numbered 1, 2 and 3.
    table.Append();
    int16_t pos = 0;
    BufToRec(table, record, 0, pos);
    // Tax No comes from the row's place in the receive, not from any byte of the record.
    table.FieldByName("Tax No").SetAsInteger(rowNumber);
    table.Post();
}
