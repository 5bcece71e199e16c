// The FS 2600's report types of typed 16-byte records that keep state of
// their own: employee clock, combo, check-track, credit card, customer and
// day-part reports. Each record table names the columns a record kind fills
// (the kind tags are the type's own, given by its BufToRec).
#include "models/fs2600/EcrRptTecFs2600.h"
#include "models/fs2600/EcrRptTecFs2600ClockQr.h"
#include "models/fs2600/EcrRptTecFs2600ComboQr.h"

#include "EcrRptTecItems.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <cstring>

namespace TecFs2600 {
namespace {

using F = FieldType;

// Byte 1 of a '3' record with this value opens an employee in the clock reports' BufToRec; on a
// job line, byte 1 equal to 0 closes it.
constexpr uint8_t kEmployeeMark = 0xFE;

// ---- employee clock ------------------------------------------------------------

// Tags: 'E' employee line, 'I' clock-in, 'O' clock-out, 'T' daily totals,
// 'J' job-code line.
const TecColumn kClkDailyColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "E", 3, 2, false, 1},
    {"WrkHrs", F::Alpha, 12},
    {"Overwrk", F::Alpha, 12},
    {"Status", F::Alpha, 3},
    {"JobCode", F::Long, 0, "IJ", 4, 1, false, 1},
    {"Date", F::Date},
    {"Time", F::Time},
    {"BrkTimeTl", F::Alpha, 12},
    {"WrkTl", F::Alpha, 12},
    {"Data Type", F::Number},
};

// Holds only the 'E' and 'J' tags; JobCode is read for job lines only, whereas the daily table
// also reads it for clock-in lines.
const TecColumn kClkPeriodColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "E", 3, 2, false, 1},
    {"WrkHrs", F::Alpha, 12},
    {"Overwrk", F::Alpha, 12},
    {"JobCode", F::Long, 0, "J", 4, 1, false, 1},
    {"Data Type", F::Number},
};

// "8:05 hrs": the hours (BCD of hoursLen bytes at hoursAt) and the minutes
// (BCD 1 at minutesAt) in two digits.
QString hoursText(const tEcrRptTec& r, const TEcrBlockBuf& buf, int hoursAt, int hoursLen, int minutesAt)
{
    // Example: an hours value of 8 and a minutes value of 5 give "8:05 hrs". The minutes are
    // padded to two digits with '0', while the hours are not padded.
    return QStringLiteral("%1:%2 hrs")
        .arg(r.BcdNumFromBuf(buf, hoursAt, uint8_t(hoursLen), false))
        .arg(r.BcdNumFromBuf(buf, minutesAt, 1, false), 2, 10, QLatin1Char('0'));
}

// ---- combo and check track ---------------------------------------------------------

// Tags: 'C' a combo record ("3"), 'D' its discount ("1").
const TecColumn kComboDtlColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long},
    {"Detail Amount", F::Money, 0, "C", 5, 6, true, 100},
    {"Detail Count", F::Long, 0, "C", 11, 5, true, 1},
    {"Detail Disc Amount", F::Money, 0, "D", 5, 6, true, 100},
    {"Data Type", F::Long},
};

// Every record alike ('H'); the block's first also carries the hour.
const TecColumn kComboHrColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Hour", F::Time},
    {"Amount", F::Long, 0, "H", 6, 5, true, 1},
    {"Counter", F::Long, 0, "H", 12, 4, true, 1},
};

// Tags: 'Q' the combo total, 'R' the combo discount, '6' the register number.
const TecColumn kComboTLColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Amount", F::Money, 0, "Q", 5, 6, true, 1},
    {"Counter", F::Long, 0, "Q", 11, 5, true, 1},
    {"Combo Disc", F::Money, 0, "R", 5, 6, true, 1},
    {"Reg No", F::Long, 0, "6", 13, 3, true, 1},
};

// Tags: 'U' an upper name line (with the code), 'W' a lower one, '1' sales,
// '6' the reset counter.
const TecColumn kChkwithSalesColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "U", 4, 1, false, 1},
    {"Upper Name", F::Alpha, 6},
    {"Lower Name", F::Alpha, 6},
    {"GS", F::Money, 0, "1", 6, 5, true, 1},
    {"Reset Ctr", F::Long, 0, "6", 9, 2, true, 1},
    {"Data Type", F::Long},
};

// The same as kChkwithSalesColumns without Reset Ctr; for this type, tEcrRptTecFs2600Chk gives '6'
// records no tag.
const TecColumn kChkwoSalesColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "U", 4, 1, false, 1},
    {"Upper Name", F::Alpha, 6},
    {"Lower Name", F::Alpha, 6},
    {"GS", F::Money, 0, "1", 6, 5, true, 1},
    {"Data Type", F::Long},
};

// Both name lines of a check-track record keep their six characters at offset 5.
constexpr int kNameAt = 5, kNameLen = 6;

// ---- credit card, customer, day part ------------------------------------------------------

// Tags: 'C' a card line (any record but "6"), '6' the closing line.
const TecColumn kCrdtCardColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "C", 4, 1, false, 1},
    {"GS Amt", F::Money, 0, "C", 6, 5, true, 100},
    {"GS Ctr", F::Long, 0, "C", 12, 4, true, 1},
    {"Reset Cnt", F::Long, 0, "6", 9, 2, true, 1},
    {"Reg No", F::Long, 0, "6", 13, 3, true, 1},
    {"Data Type", F::Long},
};

// Tags: '4' a customer line, '1' its sales line.
const TecColumn kCustomerColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "4", 10, 6, false, 1},
    {"GS Amt", F::Money, 0, "1", 5, 6, true, 100},
    {"Counter", F::Number, 0, "1", 11, 5, true, 1},
    {"Data Type", F::Number},
};

// Tag '4' an hour line; the reset and sales lines are total items.
const TecColumn kDayPartColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"CodeNumber", F::Long, 0, "4", 15, 1, false, 1},
    {"Hour", F::Time},
    {"Code", F::Long},
    {"GS Amount", F::Money},
    {"GS Count", F::Number},
    {"Reset Count", F::Long},
    {"Reset Amount", F::Long},
};

// The 16-byte record length that Day Part uses outside D-S blocks, for its record count and for
// the bound in its BufToRec.
constexpr int kRecLen = 16;

} // namespace

// Daily and weekly share register code "l"; the daily type alone sets a Table name.
const Fs2600RptDesc kClkDaily{
    .Tec = {.Class = "tEcrRptTecFs2600ClkDaily", .Name = "Emp Clock In/Out Daily", .RptCode = kStar, .Code = "l",
            .RecSize = 16, .MaxRecs = 13, .QrForm = "TQrEcrRptTecFs2600ClkDaily",
            .OptForms = {nullptr, "TfmEcrRptOptTecDailyMaster"},
            .DefineTable = DefineFs2600Columns<kClkDailyColumns, 1, 2>, .NamesProgram = "tEcrPrgTecFs2600Emply",
            .Columns = kClkDailyColumns, .ColumnRecSize = 16},
    .Table = "tEcrRptTecFs2600ClkDay",
};
// The weekly and monthly types read through the same kClkPeriodColumns and the same period
// BufToRec.
const Fs2600RptDesc kClkWkly{
    .Tec = {.Class = "tEcrRptTecFs2600ClkWkly", .Name = "Emp Clock In/Out Weekly", .RptCode = kStar, .Code = "l",
            .RecSize = 16, .MaxRecs = 13, .QrForm = "TQrEcrRptTecFs2600ClkWkly",
            .OptForms = {nullptr, "TfmEcrRptOptTecGTMaster"},
            .DefineTable = DefineFs2600Columns<kClkPeriodColumns, 1, 2>, .NamesProgram = "tEcrPrgTecFs2600Emply",
            .Columns = kClkPeriodColumns, .ColumnRecSize = 16},
};
const Fs2600RptDesc kClkPrdc{
    .Tec = {.Class = "tEcrRptTecFs2600ClkPrdc", .Name = "Emp Clock In/Out Monthly", .RptCode = kStar, .Code = "n",
            .RecSize = 16, .MaxRecs = 13, .QrForm = "TQrEcrRptTecFs2600ClkPrdc",
            .OptForms = {nullptr, "TfmEcrRptOptTecGTMaster"},
            .DefineTable = DefineFs2600Columns<kClkPeriodColumns, 1, 2>, .NamesProgram = "tEcrPrgTecFs2600Emply",
            .Columns = kClkPeriodColumns, .ColumnRecSize = 16},
};
// MaxRecs 14 matches the block stride in ComboDtl's numbering, 14 * (BlockNo - 2).
const Fs2600RptDesc kComboDtl{
    .Tec = {.Class = "tEcrRptTecFs2600ComboDtl", .Name = "Combo Detail", .RptCode = kStar, .Code = "U",
            .RecSize = 16, .MaxRecs = 14, .QrForm = "TQrEcrRptTecFs2600ComboDtl",
            .OptForms = {nullptr, "TfmEcrRptOptTecDaily"},
            .DefineTable = DefineFs2600Columns<kComboDtlColumns, 1, 2, 3>, .CountWidth = 5, .AmountWidth = 6,
            .Columns = kComboDtlColumns, .ColumnRecSize = 16},
    .Table = "tEcrRptTecFs2600CmbDtl",
};
// MaxRecs 13 matches the stride 13 * (BlockNo - 2) in ComboHr's numbering.
const Fs2600RptDesc kComboHr{
    .Tec = {.Class = "tEcrRptTecFs2600ComboHr", .Name = "Combo Hourly Range", .RptCode = kStar, .Code = "s",
            .RecSize = 16, .MaxRecs = 13, .QrForm = "TQrEcrRptTecFs2600ComboHr",
            .OptForms = {nullptr, "TfmEcrRptOptTec"}, .DefineTable = DefineFs2600Columns<kComboHrColumns, 1, 2>,
            .Columns = kComboHrColumns, .ColumnRecSize = 16},
};
const Fs2600RptDesc kComboTL{
    .Tec = {.Class = "tEcrRptTecFs2600ComboTL", .Name = "Combo Total", .RptCode = kStar, .Code = "T", .RecSize = 16,
            .MaxRecs = 0, .QrForm = "TQrEcrRptTecFs2600ComboTL", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = DefineFs2600Columns<kComboTLColumns, 1, 2>, .Columns = kComboTLColumns, .ColumnRecSize = 16},
};
// Check track with and without sales differ in code, column table and the m_withSales flag given
// to tEcrRptTecFs2600Chk.
const Fs2600RptDesc kChkwithSales{
    .Tec = {.Class = "tEcrRptTecFs2600ChkwithSales", .Name = "Check Track with Sales", .RptCode = kStar,
            .Code = "K", .RecSize = 16, .MaxRecs = 14, .QrForm = "TQrEcrRptTecFs2600ChkwithSales",
            .OptForms = {nullptr, "TfmEcrRptOptTecDaily"},
            .DefineTable = DefineFs2600Columns<kChkwithSalesColumns, 1, 2>, .Columns = kChkwithSalesColumns,
            .ColumnRecSize = 16},
};
const Fs2600RptDesc kChkwoSales{
    .Tec = {.Class = "tEcrRptTecFs2600ChkwoSales", .Name = "Check Track without Sales", .RptCode = kStar,
            .Code = "L", .RecSize = 16, .MaxRecs = 14, .QrForm = "TQrEcrRptTecFs2600ChkwoSales",
            .OptForms = {nullptr, "TfmEcrRptOptTecDaily"},
            .DefineTable = DefineFs2600Columns<kChkwoSalesColumns, 1, 2>, .Columns = kChkwoSalesColumns,
            .ColumnRecSize = 16},
};
// Unlike the other types here, it sets its own group, field and sum lists.
const Fs2600RptDesc kCrdtCard{
    .Tec = {.Class = "tEcrRptTecFs2600CrdtCard", .Name = "Credit", .RptCode = kStar, .Code = "F", .RecSize = 16,
            .MaxRecs = 0, .QrForm = "TQrEcrRptTecCrdtCard", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = DefineFs2600Columns<kCrdtCardColumns, 1, 2, 3>, .GroupList = "Number;Code;Data Type",
            .FieldsList = "Number;Code;GS Amt;GS Ctr;Reset Cnt;Reg No;Data Type",
            .SumList = "GS Amt;GS Ctr;Reset Cnt;Reg No", .NamesProgram = "tEcrPrgTecFs2600CrdtCrdName",
            .Columns = kCrdtCardColumns, .ColumnRecSize = 16},
    .Table = "tEcrRptTecFs2600Credit",
};
const Fs2600RptDesc kCustomer{
    .Tec = {.Class = "tEcrRptTecFs2600Customer", .Name = "Customer", .RptCode = kStar, .Code = "W", .RecSize = 16,
            .MaxRecs = 14, .QrForm = "TQrEcrRptTecFs2600Customer", .OptForms = {nullptr, "TfmEcrRptOptTecCustomer"},
            .DefineTable = DefineFs2600Columns<kCustomerColumns, 1, 2, 3>, .NamesProgram = "tEcrPrgTecFs2600Cstmr",
            .Columns = kCustomerColumns, .ColumnRecSize = 16},
    .Table = "tEcrRptTecFs2600Cstmr",
};
// ColumnRecSize 25 matches the size Day Part's PrgRecSize gives D-S records.
const Fs2600RptDesc kDayPart{
    .Tec = {.Class = "tEcrRptTecFs2600DayPart", .Name = "Day Part", .RptCode = kStar, .Code = "M", .RecSize = 16,
            .MaxRecs = 0, .QrForm = "TQrEcrRptTecFs2600DayPart", .OptForms = {nullptr, "TfmEcrRptOptTecDaily"},
            .DefineTable = DefineFs2600Columns<kDayPartColumns, 1, 2, 3, 4>, .CountWidth = 5, .AmountWidth = 6,
            .Columns = kDayPartColumns, .ColumnRecSize = 25},
    .KindChars = 5,
};

} // namespace TecFs2600

// ---- employee clock -----------------------------------------------------------------

void tEcrRptTecFs2600Clock::BeginSave(TableCursor& table)
{
    // EmplOpen starts false on every save, so the first '3' record is read as an employee line.
    tEcrRptTecFs2600::BeginSave(table);
    EmplOpen = false;
}

void tEcrRptTecFs2600Clock::ReadHours(TableCursor& table, const TEcrBlockBuf& buf, int pos) const
{
    table.FieldByName("WrkHrs").SetAsString(TecFs2600::hoursText(*this, buf, pos + 8, 2, pos + 10));
    table.FieldByName("Overwrk").SetAsString(TecFs2600::hoursText(*this, buf, pos + 13, 2, pos + 15));
}

tEcrRptTecFs2600ClkDaily::tEcrRptTecFs2600ClkDaily() : tEcrRptTecFs2600Clock(TecFs2600::kClkDaily) {}

void tEcrRptTecFs2600ClkDaily::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600Clock::BeginSave(table);
    // SlotNo restarts at 1 and supplies the Data Type of each clock-in line, counting up within an
    // employee.
    SlotNo = 1;
}

void tEcrRptTecFs2600ClkDaily::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // A block whose byte 4 is not '1' is never passed on to the base. If its byte 15 is 'N' and
    // option 6 is still 0, option 6 is set to 2; the length check keeps byte 15 inside the block.
    if (char(buf[4]) != '1') {
        // The register refuses the report while employees are clocked in.
        if (BlockLen > 15 && char(buf[15]) == 'N' && GetOpt(6) == 0)
            SetOpt(6, 2);
        return;
    }
    tEcrRptTecFs2600Clock::ProcessBlock(table, buf);
}

// Data Types: 0 for an employee line with the mark, 10 for one without, 1, 2, ... for clock-ins in
// order, 4 for clock-outs, 5 for totals, 6 for job lines, and 7 for anything else. Example:
// employee, in, out, in gives 0, 1, 4, 2.
void tEcrRptTecFs2600ClkDaily::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    NumberRow(table, PlacedNumber(recIndex));
    const char type = char(buf[p]);
    // Byte 4 splits clock-in from clock-out on '4' records, and totals from job lines on '3'
    // records.
    const bool event = buf[p + 4] != 0;
    // Status is "Yes" when the BCD byte at offset 3 is non-zero.
    const auto status = [&] {
        table.FieldByName("Status").SetAsString(BcdNumFromBuf(buf, p + 3, 1, false) != 0 ? QStringLiteral("Yes")
                                                                                            : QStringLiteral("No"));
    };
    char tag = '\0';
    int dataType = 7;
    // The order of the tests matters: while no employee is open, any '3' record is an employee
    // line, whatever its byte 4.
    if (type == '3' && !EmplOpen) {
        tag = 'E';
        dataType = 10;
        // Only a marked employee line opens an employee and restarts SlotNo. An unmarked one
        // leaves EmplOpen false, so the next '3' record is again taken for an employee line.
        if (buf[p + 1] == TecFs2600::kEmployeeMark) {
            EmplOpen = true;
            SlotNo = 1;
            dataType = 0;
        }
        ReadHours(table, buf, p);
    } else if (type == '4') {
        status();
        DateToField(table.FieldByName("Date"), buf, p + 7);
        TimeToField(table.FieldByName("Time"), buf, p + 14);
        if (event) {
            tag = 'I';
            dataType = SlotNo++;
        } else {
            tag = 'O';
            dataType = 4;
        }
    } else if (type == '3' && !event) {
        tag = 'T';
        dataType = 5;
        status();
        table.FieldByName("BrkTimeTl").SetAsString(TecFs2600::hoursText(*this, buf, p + 9, 1, p + 10));
        table.FieldByName("WrkTl").SetAsString(TecFs2600::hoursText(*this, buf, p + 14, 1, p + 15));
    } else if (type == '3') {
        tag = 'J';
        dataType = 6;
        ReadHours(table, buf, p);
        // A job line whose byte 1 is 0 closes the employee, so the next '3' record starts a new
        // one.
        if (buf[p + 1] == 0)
            EmplOpen = false;
    }
    // With tag '\0', as for a record of any other type, no column tagged for a kind is read.
    ReadColumns(table, buf, p, TecFs2600::kClkDailyColumns, tag);
    table.FieldByName("Data Type").SetAsInteger(dataType);
}

// Records other than '3' get Data Type 2 and no tag. Every '3' record, whether employee or job
// line, fills WrkHrs and Overwrk.
void tEcrRptTecFs2600ClkPeriod::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    NumberRow(table, PlacedNumber(recIndex));
    char tag = '\0';
    int dataType = 2;
    if (char(buf[p]) == '3') {
        ReadHours(table, buf, p);
        if (!EmplOpen) {
            tag = 'E';
            dataType = 0;
            // Unlike the daily report, an unmarked employee line still gets Data Type 0.
            EmplOpen = buf[p + 1] == TecFs2600::kEmployeeMark;
        } else {
            tag = 'J';
            dataType = 1;
            // A job line keeps the employee open unless its byte 1 is 0.
            EmplOpen = buf[p + 1] != 0;
        }
    }
    ReadColumns(table, buf, p, TecFs2600::kClkPeriodColumns, tag);
    table.FieldByName("Data Type").SetAsInteger(dataType);
}

tEcrRptTecFs2600ClkWkly::tEcrRptTecFs2600ClkWkly() : tEcrRptTecFs2600ClkPeriod(TecFs2600::kClkWkly) {}

tEcrRptTecFs2600ClkPrdc::tEcrRptTecFs2600ClkPrdc() : tEcrRptTecFs2600ClkPeriod(TecFs2600::kClkPrdc) {}

// ---- combo ----------------------------------------------------------------------------

tEcrRptTecFs2600ComboDtl::tEcrRptTecFs2600ComboDtl() : tEcrRptTecFs2600(TecFs2600::kComboDtl) {}

void tEcrRptTecFs2600ComboDtl::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    // Rows before the first '3' record of a save get Code 0.
    ComboCode = 0;
}

void tEcrRptTecFs2600ComboDtl::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    // Example: block 2 with recIndex 1 gives 0, and block 3 with recIndex 1 gives 14.
    NumberRow(table, 14 * (BlockNo - 2) + recIndex - 1);
    const char type = char(buf[p]);
    if (type == '3') {
        // The code read here stays in ComboCode, and every later row carries it until the next '3'
        // record.
        ComboCode = BcdNumFromBuf(buf, p + 4, 1, false);
        ReadColumns(table, buf, p, TecFs2600::kComboDtlColumns, 'C');
        // Each row has both kinds' columns, so the columns the other kind fills are zeroed; a '1'
        // row gets its zeros below.
        table.FieldByName("Detail Disc Amount").SetAsInteger(0);
    } else if (type == '1') {
        ReadColumns(table, buf, p, TecFs2600::kComboDtlColumns, 'D');
        table.FieldByName("Detail Amount").SetAsInteger(0);
        table.FieldByName("Detail Count").SetAsInteger(0);
    }
    // Records of other types set no Data Type, though they still get Number and Code.
    if (type == '3' || type == '1')
        table.FieldByName("Data Type").SetAsInteger(0);
    table.FieldByName("Code").SetAsInteger(ComboCode);
}

tEcrRptTecFs2600ComboHr::tEcrRptTecFs2600ComboHr() : tEcrRptTecFs2600(TecFs2600::kComboHr) {}

void tEcrRptTecFs2600ComboHr::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    // Example: block 2 with recIndex 0 gives 1, and block 3 with recIndex 0 gives 14.
    NumberRow(table, 13 * (BlockNo - 2) + recIndex + 1);
    // Only the block's first record sets Hour, read from offset 3.
    if (recIndex == 0)
        TimeToField(table.FieldByName("Hour"), buf, pos + 3);
    ReadColumns(table, buf, pos, TecFs2600::kComboHrColumns, 'H');
}

tEcrRptTecFs2600ComboTL::tEcrRptTecFs2600ComboTL() : tEcrRptTecFs2600(TecFs2600::kComboTL) {}

void tEcrRptTecFs2600ComboTL::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const char type = char(buf[pos]);
    const char function = char(buf[pos + 4]);
    char tag = '\0';
    // A '1' record with a function other than 'Q' or 'R', or a record of any type but '1' and '6',
    // gets tag '\0'.
    if (type == '1' && (function == 'Q' || function == 'R'))
        tag = function;
    else if (type == '6')
        tag = '6';
    NumberRow(table, CountedNumber());
    ReadColumns(table, buf, pos, TecFs2600::kComboTLColumns, tag);
}

// ---- check track -----------------------------------------------------------------------

void tEcrRptTecFs2600Chk::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    // The first '5' line of each save is read as an upper name.
    LowerNext = false;
}

void tEcrRptTecFs2600Chk::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    NumberRow(table, PlacedNumber(recIndex));
    const char type = char(buf[p]);
    char tag = '\0';
    // '5' lines alternate between upper ('U', which also reads Code) and lower ('W') across all
    // blocks of the save. Example: the 1st and 3rd are upper, the 2nd and 4th lower.
    if (type == '5') {
        tag = LowerNext ? 'W' : 'U';
        table.FieldByName(LowerNext ? "Lower Name" : "Upper Name")
            .SetAsString(TextAt(buf, p + TecFs2600::kNameAt, TecFs2600::kNameLen));
        LowerNext = !LowerNext;
        table.FieldByName("Data Type").SetAsInteger(0);
    } else if (type == '1') {
        tag = '1';
        table.FieldByName("Data Type").SetAsInteger(1);
    } else if (type == '6' && m_withSales) {
        tag = '6';
        table.FieldByName("Data Type").SetAsInteger(2);
    }
    ReadColumns(table, buf, p, m_withSales ? TecColumns(TecFs2600::kChkwithSalesColumns)
                                           : TecColumns(TecFs2600::kChkwoSalesColumns),
                tag);
}

tEcrRptTecFs2600ChkwithSales::tEcrRptTecFs2600ChkwithSales() : tEcrRptTecFs2600Chk(TecFs2600::kChkwithSales, true) {}

tEcrRptTecFs2600ChkwoSales::tEcrRptTecFs2600ChkwoSales() : tEcrRptTecFs2600Chk(TecFs2600::kChkwoSales, false) {}

// ---- credit card -------------------------------------------------------------------------

tEcrRptTecFs2600CrdtCard::tEcrRptTecFs2600CrdtCard() : tEcrRptTecFs2600(TecFs2600::kCrdtCard) {}

void tEcrRptTecFs2600CrdtCard::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // Every record but '6' is a card line with Data Type 1 and tag 'C'; a '6' record is the
    // closing line with Data Type 0.
    const bool closing = char(buf[pos]) == '6';
    NumberRow(table, CountedNumber());
    table.FieldByName("Data Type").SetAsInteger(closing ? 0 : 1);
    ReadColumns(table, buf, pos, TecFs2600::kCrdtCardColumns, closing ? '6' : 'C');
}

// ---- record pairs: customer and day part ------------------------------------------------------

void tEcrRptTecFs2600Paired::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // Two records in a row form one table row: an even index appends (or edits the zero row) and
    // an odd index posts.
    if (!BeginFs2600Block(table, buf)) {
        // A block without records opens the zero row only as block 1 of an accepted poll with a
        // Poll Id, passing ZeroRowSkips.
        if (BlockNo == 1 && PollId != 0 && AcceptBlock(buf))
            AppendZeroRow(table, ZeroRowSkips());
        return;
    }
    const int16_t size = PrgRecSize();
    const uint16_t n = RecsInThisBlock(BlockLen, size, GetMaxRecsInBlk());
    // Example: a block of 5 records posts the rows for records 0 and 1 and for 2 and 3, and leaves
    // record 4's row open; record 0 of the next block posts it through PostOpenRow before
    // appending.
    for (int i = 0; i < n; ++i) {
        int16_t pos = int16_t(HeaderLen + i * size);
        if (i % 2 == 0) {
            PostOpenRow(table); // a row the block before left open
            // When FirstPairFillsZeroRow is set, block 2's first pair writes into the zero row
            // opened at block 1.
            if (FirstPairFillsZeroRow() && BlockNo == 2 && i == 0)
                EditZeroRow(table);
            else
                table.Append();
        }
        BufToRec(table, buf, int16_t(i), pos);
        // Every record is counted, both halves of a pair alike.
        CountRecord();
        if (i % 2 == 1)
            table.Post();
    }
}

// Posting before the base EndSave keeps an unpaired last record.
void tEcrRptTecFs2600Paired::EndSave(TableCursor& table)
{
    PostOpenRow(table); // the poll's last record had no partner
    tEcrRptTecFs2600::EndSave(table);
}

tEcrRptTecFs2600Customer::tEcrRptTecFs2600Customer() : tEcrRptTecFs2600Paired(TecFs2600::kCustomer) {}

void tEcrRptTecFs2600Customer::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const char type = char(buf[pos]);
    NumberRow(table, PlacedNumber(recIndex));
    if (type == '4' || type == '1')
        table.FieldByName("Data Type").SetAsInteger(type == '1' ? 1 : 0);
    ReadColumns(table, buf, pos, TecFs2600::kCustomerColumns, type);
}

tEcrRptTecFs2600DayPart::tEcrRptTecFs2600DayPart() : tEcrRptTecFs2600Paired(TecFs2600::kDayPart) {}

int16_t tEcrRptTecFs2600DayPart::PrgRecSize() const
{
    // A D-S block holds one 25-byte record; other blocks hold 16-byte records.
    return IsDsBlock() ? 25 : int16_t(TecFs2600::kRecLen);
}

int16_t tEcrRptTecFs2600DayPart::GetMaxRecsInBlk() const
{
    // Example: if BlockLen - FrameLen is 224, a block counts up to 224 / 16 = 14 records.
    return IsDsBlock() ? 1 : int16_t((BlockLen - FrameLen) / TecFs2600::kRecLen);
}

// A single call may fill the reset, hour and sales columns of one row; Number is set by whichever
// of the three lines is read.
void tEcrRptTecFs2600DayPart::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    const int number = CountedNumber();
    // A reset line is read with the record after it (hour or sales), as far
    // as the block's records go.
    const int end = BlockLen - TrailerLen;
    // True only when a whole 16-byte record at pos ends before the trailer and its type byte
    // matches.
    const auto at = [&](char type) { return pos + TecFs2600::kRecLen <= end && char(buf[pos]) == type; };
    if (at('6')) {
        table.FieldByName("Number").SetAsInteger(number);
        // Reset is read with a count divisor of 1 and an amount divisor of 100; the sales line
        // below uses 100 for both.
        AmtCntFromBuf(table, buf, pos, QStringLiteral("Reset"), 0, CountWidth, AmountWidth, 1, 100);
    }
    if (at('4')) {
        table.FieldByName("Number").SetAsInteger(number);
        TimeToField(table.FieldByName("Hour"), buf, pos + 3);
        ReadColumns(table, buf, pos, TecFs2600::kDayPartColumns, '4');
    }
    if (at('1')) {
        table.FieldByName("Number").SetAsInteger(number);
        AmtCntFromBuf(table, buf, pos, QStringLiteral("GS"), 0, CountWidth, AmountWidth, 100, 100);
    }
}
