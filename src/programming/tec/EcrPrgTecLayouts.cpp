/*
 * Describes the byte layout of each generic TEC program record as a constant TecPrgField array and
 * publishes each one through a span, so a described program type can convert rows to and from
 * records from the layout alone. The rounding tables use the one-byte codec "tec.bcdlimit", whose
 * read, write and range functions RegisterTecGenericCodecs registers under that name. Types whose
 * record needs more than its fields get small classes that override the conversion: Date/Time
 * takes its values from the row or the clock, Hourly Range writes an inactive marker, Endorsement
 * adds a closing byte, and the print line item picks its editor by model. The Date/Time clock is a
 * file-level pointer set by SetTecDateTimeClock.
 */
#include "EcrPrgTecLayouts.h"
#include "EcrModelUnit.h"
#include "PrgTypes.h"

#include "TableCursor.h"
#include "WallClock.h"

#include <QDate>

namespace TecGeneric {

using namespace TecLayout;
using F = FieldType;

namespace {

// Offsets and lengths count bytes of the record: the code is byte 0, the status is bit 0 of byte
// 4, and the name fills bytes 6 to 17; no field covers bytes 1 to 3 or byte 5.
const TecPrgField kCashierNameArr[] = {
    Bcd("Cashier Code", 0, 1),
    Text("Cashier Name", 6, 12),
    Flag("Status Code", 4, 0),
};
// Position() takes no bytes of the record, since the first report code starts at offset 0; the
// five codes are one BCD byte each at offsets 0 to 4.
const TecPrgField kComboRptArr[] = {
    Position(), Bcd("Rpt1", 0, 1), Bcd("Rpt2", 1, 1), Bcd("Rpt3", 2, 1), Bcd("Rpt4", 3, 1), Bcd("Rpt5", 4, 1),
};
const TecPrgField kNumberedNameArr[] = {Position(), Text("Name", 0, 12)};
// Every field is Kept and has no offset, so none of them is read from or written to a record.
const TecPrgField kPluSaleArr[] = {
    Kept("List Num", FieldType::Long),
    Kept("List Name", FieldType::Alpha, 20),
    Kept("List Begin Date", FieldType::Timestamp),
    Kept("List End Date", FieldType::Timestamp),
    Kept("List Items", FieldType::Blob),
};
const TecPrgField kPLUGrpArr[] = {Position(), Text("Name", 0, 16)};
const TecPrgField kStrComMsgArr[] = {Position(), Text("Message", 0, 24)};
const TecPrgField kSalesPersonArr[] = {Position(), Bcd("Code", 0, 1), Text("Name", 1, 12)};
// The three fields run without gaps: the code takes bytes 0 to 5, the name 6 to 21, and the signed
// amount 22 to 27.
const TecPrgField kCstmrFileArr[] = {
    Bcd("Code", 0, 6, F::Number),
    Text("Name", 6, 16),
    SignedBcd("Amount", 22, 6, F::Money, 100),
};
// "Computer" is not in the record: 1 sends the row, anything else the PC's clock.
const TecPrgField kDateTimeArr[] = {
    Bcd("Era", 0, 2),   Bcd("Year", 2, 2),   Bcd("Month", 4, 1),  Bcd("Day", 5, 1),       Bcd("Day of Week", 6, 1),
    Bcd("Hour", 7, 1),  Bcd("Minute", 8, 1), Bcd("Second", 9, 1), Kept("Computer", F::Long),
};
// The Price flag is bit 7 of byte 4, the byte after the three-byte unit price at bytes 1 to 3.
const TecPrgField kDptPrstPrcArr[] = {
    Bcd("Code", 0, 1),
    Bcd("Unit Price", 1, 3, F::Money, 100),
    Flag("Price", 4, 7),
};
const TecPrgField kDrwrWarngArr[] = {Bcd("Time", 0, 1)};
// The three names take bytes 0 to 89; tEcrPrgTecEndorsmt writes its end byte at 90.
const TecPrgField kEndorsmtArr[] = {Text("Name 1", 0, 30), Text("Name 2", 30, 30), Text("Name 3", 60, 30)};
// One byte per key, from Key1 at offset 0 to Key10 at offset 9.
const TecPrgField kFuncKeyArr[] = {
    Position(),           Byte("Key1", 0, F::Long), Byte("Key2", 1, F::Long), Byte("Key3", 2, F::Long),
    Byte("Key4", 3, F::Long),  Byte("Key5", 4, F::Long), Byte("Key6", 5, F::Long), Byte("Key7", 6, F::Long),
    Byte("Key8", 7, F::Long),  Byte("Key9", 8, F::Long), Byte("Key10", 9, F::Long),
};
// A rounding value: one BCD byte, FF at or above the table's limit.
constexpr TecPrgField Rounding(const char* name, int offset, FieldType type, int limit)
{
    // The limit goes into the field's Arg, which writeBcdLimit compares against.
    return PrgLayout::Field(name, type, "tec.bcdlimit", offset, 1, limit);
}
// Twenty one-byte fields at offsets 0 to 19, each maximum followed by its rounding value.
template <int Limit> constexpr TecPrgField kFrCurRdArr[] = {
    Position(),
    Rounding("Max 1", 0, F::Long, Limit),   Rounding("Rounding Value 1", 1, F::Number, Limit),
    Rounding("Max 2", 2, F::Long, Limit),   Rounding("Rounding Value 2", 3, F::Number, Limit),
    Rounding("Max 3", 4, F::Long, Limit),   Rounding("Rounding Value 3", 5, F::Number, Limit),
    Rounding("Max 4", 6, F::Long, Limit),   Rounding("Rounding Value 4", 7, F::Number, Limit),
    Rounding("Max 5", 8, F::Long, Limit),   Rounding("Rounding Value 5", 9, F::Number, Limit),
    Rounding("Max 6", 10, F::Long, Limit),  Rounding("Rounding Value 6", 11, F::Number, Limit),
    Rounding("Max 7", 12, F::Long, Limit),  Rounding("Rounding Value 7", 13, F::Number, Limit),
    Rounding("Max 8", 14, F::Long, Limit),  Rounding("Rounding Value 8", 15, F::Number, Limit),
    Rounding("Max 9", 16, F::Long, Limit),  Rounding("Rounding Value 9", 17, F::Number, Limit),
    Rounding("Max 10", 18, F::Long, Limit), Rounding("Rounding Value 10", 19, F::Number, Limit),
};
// "Active" is not a field of its own on the line: an inactive range is FF FF.
const TecPrgField kHrRangeArr[] = {Position(), Time("Time", 0, 2), Position("Active", F::Logical)};
const TecPrgField kInlineTransArr[] = {Position(), Bcd("RTV", 0, 2)};
// All eight flags share byte 0, from Bit1 on bit 0 to Bit8 on bit 7.
const TecPrgField kKeyStatusArr[] = {
    Position(),          Flag("Bit1", 0, 0), Flag("Bit2", 0, 1), Flag("Bit3", 0, 2), Flag("Bit4", 0, 3),
    Flag("Bit5", 0, 4),  Flag("Bit6", 0, 5), Flag("Bit7", 0, 6), Flag("Bit8", 0, 7),
};
// Ten four-byte BCD amounts fill bytes 0 to 39; HALO and LALO follow as single ExpNum bytes at 40
// and 41.
const TecPrgField kLimitFuncArr[] = {
    Bcd("AT/TL", 0, 4, F::Money, 100),     Bcd("CHK TEND", 4, 4, F::Money, 100), Bcd("CHG", 8, 4, F::Money, 100),
    Bcd("MISC TEND", 12, 4, F::Money, 100), Bcd("CPN", 16, 4, F::Money, 100),     Bcd("CREDIT 1", 20, 4, F::Money, 100),
    Bcd("CREDIT 2", 24, 4, F::Money, 100),  Bcd("CREDIT 3", 28, 4, F::Money, 100), Bcd("CREDIT 4", 32, 4, F::Money, 100),
    Bcd("FSTL TEND", 36, 4, F::Money, 100), ExpNum("HALO", 40, F::Money, 100),     ExpNum("LALO", 41, F::Money, 100),
};
// PLU codes of 14 digits: kept as numbers, which hold every one of them exactly.
const TecPrgField kLinkPLUArr[] = {Position("Number", F::Number), Bcd("Code", 0, 7, F::Number)};
// Eight seven-byte codes placed back to back, from offset 0 to 55.
const TecPrgField kSetMenuArr[] = {
    Position(),
    Bcd("PLU Code1", 0, 7, F::Number),  Bcd("PLU Code2", 7, 7, F::Number),  Bcd("PLU Code3", 14, 7, F::Number),
    Bcd("PLU Code4", 21, 7, F::Number), Bcd("PLU Code5", 28, 7, F::Number), Bcd("PLU Code6", 35, 7, F::Number),
    Bcd("PLU Code7", 42, 7, F::Number), Bcd("PLU Code8", 49, 7, F::Number),
};
const TecPrgField kMediaWarngArr[] = {Position(), Bcd("Amount", 0, 4, F::Money, 100)};
const TecPrgField kNegAmtLimitArr[] = {Position(), Bcd("Negative Amt", 0, 3, F::Money, 100)};
const TecPrgField kNonTaxQtyArr[] = {Bcd("Amount", 0, 2, F::Money, 100)};
const TecPrgField kRptPrtItemArr[] = {Position(), Flag("Status", 0, 0)};
const TecPrgField kSlipPrtArr[] = {Bcd("Feed Lines", 0, 1), Bcd("Max Print", 1, 1)};
// Nine two-byte weights at the even offsets 0 to 16, then the one-byte code at 18.
const TecPrgField kTareWghtArr[] = {
    Bcd("Weight 1", 0, 2, F::Number, 100),  Bcd("Weight 2", 2, 2, F::Number, 100),
    Bcd("Weight 3", 4, 2, F::Number, 100),  Bcd("Weight 4", 6, 2, F::Number, 100),
    Bcd("Weight 5", 8, 2, F::Number, 100),  Bcd("Weight 6", 10, 2, F::Number, 100),
    Bcd("Weight 7", 12, 2, F::Number, 100), Bcd("Weight 8", 14, 2, F::Number, 100),
    Bcd("Weight 9", 16, 2, F::Number, 100), Bcd("Code", 18, 1),
};
// The three-byte register number comes right after the one-byte in-line address.
const TecPrgField kTermConctArr[] = {Position(), Bcd("InLine Add", 0, 1), Bcd("Register No", 1, 3)};

} // namespace

// constinit makes each span constant-initialized over its static array, so code in other files can
// use it during their own static initialization without depending on initialization order.
constinit const std::span<const TecPrgField> kCashierNameFields = kCashierNameArr;
constinit const std::span<const TecPrgField> kComboRptFields = kComboRptArr;
constinit const std::span<const TecPrgField> kNumberedNameFields = kNumberedNameArr;
constinit const std::span<const TecPrgField> kPluSaleFields = kPluSaleArr;
constinit const std::span<const TecPrgField> kCstmrFileFields = kCstmrFileArr;
constinit const std::span<const TecPrgField> kDateTimeFields = kDateTimeArr;
constinit const std::span<const TecPrgField> kDptPrstPrcFields = kDptPrstPrcArr;
constinit const std::span<const TecPrgField> kDrwrWarngFields = kDrwrWarngArr;
constinit const std::span<const TecPrgField> kEndorsmtFields = kEndorsmtArr;
constinit const std::span<const TecPrgField> kFuncKeyFields = kFuncKeyArr;
// The two rounding tables share one layout and differ only in the limit, 10 here and 100 below.
constinit const std::span<const TecPrgField> kFrCurRd1Fields = kFrCurRdArr<10>;
constinit const std::span<const TecPrgField> kFrCurRd2Fields = kFrCurRdArr<100>;
constinit const std::span<const TecPrgField> kHrRangeFields = kHrRangeArr;
constinit const std::span<const TecPrgField> kInlineTransFields = kInlineTransArr;
constinit const std::span<const TecPrgField> kKeyStatusFields = kKeyStatusArr;
constinit const std::span<const TecPrgField> kLimitFuncFields = kLimitFuncArr;
constinit const std::span<const TecPrgField> kLinkPLUFields = kLinkPLUArr;
constinit const std::span<const TecPrgField> kMediaWarngFields = kMediaWarngArr;
constinit const std::span<const TecPrgField> kNegAmtLimitFields = kNegAmtLimitArr;
constinit const std::span<const TecPrgField> kNonTaxQtyFields = kNonTaxQtyArr;
constinit const std::span<const TecPrgField> kPLUGrpFields = kPLUGrpArr;
constinit const std::span<const TecPrgField> kRptPrtItemFields = kRptPrtItemArr;
constinit const std::span<const TecPrgField> kSalesPersonFields = kSalesPersonArr;
constinit const std::span<const TecPrgField> kSetMenuFields = kSetMenuArr;
constinit const std::span<const TecPrgField> kSlipPrtFields = kSlipPrtArr;
constinit const std::span<const TecPrgField> kStrComMsgFields = kStrComMsgArr;
constinit const std::span<const TecPrgField> kTareWghtFields = kTareWghtArr;
constinit const std::span<const TecPrgField> kTermConctFields = kTermConctArr;

// ---- the family's codec and the types with behaviour of their own ------------------

namespace EcrPrgTecLayouts {

// "tec.bcdlimit": one BCD byte; a value at or above the limit Arg is FF, and
// FF reads 100.
void readBcdLimit(const PrgFieldIO& io)
{
    // A byte of FF reads as 100 whatever the table's limit; any other byte is read as one unsigned
    // BCD byte.
    io.SetNumber(io.Buf[io.At] == 0xFF ? 100 : io.Prg.BcdNumFromBuf(io.Buf, io.At, 1, false));
}
void writeBcdLimit(const PrgFieldIO& io)
{
    const int64_t v = io.Number();
    // With limit 10, a 9 goes out as BCD 09, but every value from 10 to 99 goes out as FF and
    // reads back as 100. With limit 100, only values of 100 or more become FF.
    if (v >= io.Field.Arg)
        io.Buf[io.At] = 0xFF;
    else
        io.Prg.BcdNumToBuf(io.Buf, io.At, 1, false, v);
}
// The bounds do not depend on the limit: both tables get 0 to 100.
void rangeBcdLimit(const PrgField& f, QVariant& hi, QVariant& lo)
{
    // A value at the limit goes as FF and comes back as 100.
    hi = PrgColumnValue(f, 100);
    lo = PrgColumnValue(f, 0);
}

// The clock set through SetTecDateTimeClock; null selects the system clock.
const WallClock* gClock = nullptr;

TDateTime clockNow()
{
    // While no clock is set, each call builds a new SystemWallClock and asks it for the time.
    return (gClock ? *gClock : SystemWallClock()).Now();
}

// The PC's date and time as the eight fields of the Date/Time record, Era left out.
struct ClockFields {
    // Filled by clockFields. Era has no place here, so the Date/Time record always takes it from
    // the row.
    int Year, Month, Day, DayOfWeek, Hour, Minute, Second;
};

ClockFields clockFields()
{
    const TDateTime now = clockNow();
    ClockFields c{};
    // DecodeTime needs a place for the milliseconds, which are then discarded.
    int ms = 0;
    DecodeDate(now, c.Year, c.Month, c.Day);
    DecodeTime(now, c.Hour, c.Minute, c.Second, ms);
    // QDate numbers the days Monday 1 to Sunday 7; % 7 turns Sunday into 0 and leaves Monday 1 to
    // Saturday 6.
    c.DayOfWeek = DateTimeToQDate(now).dayOfWeek() % 7; // Sunday 0
    return c;
}

} // namespace EcrPrgTecLayouts

// The end byte is written right after the three 30-byte names.
class tEcrPrgTecEndorsmt : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecEndorsmt)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;
    static constexpr int EndByte = 90;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override
    {
        // The start is saved first because the base conversion moves pos past the record.
        const int at = pos;
        tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
        buf[at + EndByte] = 0x14;
    }
};

class tEcrPrgTecDateTime : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecDateTime)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    // Writes every field itself at the offsets of kDateTimeArr without calling the base, so it
    // advances pos by the record size at the end.
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos) override
    {
        const auto row = [&](const char* name) { return int64_t(table.FieldByName(QLatin1String(name)).AsInteger()); };
        BcdNumToBuf(buf, pos, 2, false, row("Era"));
        // Era always comes from the row. The other seven fields come from the row only when
        // Computer is 1; any other value sends the clock's time at the moment of sending.
        if (row("Computer") == 1) {
            BcdNumToBuf(buf, pos + 2, 2, false, row("Year"));
            BcdNumToBuf(buf, pos + 4, 1, false, row("Month"));
            BcdNumToBuf(buf, pos + 5, 1, false, row("Day"));
            BcdNumToBuf(buf, pos + 6, 1, false, row("Day of Week"));
            BcdNumToBuf(buf, pos + 7, 1, false, row("Hour"));
            BcdNumToBuf(buf, pos + 8, 1, false, row("Minute"));
            BcdNumToBuf(buf, pos + 9, 1, false, row("Second"));
        } else {
            const EcrPrgTecLayouts::ClockFields c = EcrPrgTecLayouts::clockFields();
            BcdNumToBuf(buf, pos + 2, 2, false, c.Year);
            BcdNumToBuf(buf, pos + 4, 1, false, c.Month);
            BcdNumToBuf(buf, pos + 5, 1, false, c.Day);
            BcdNumToBuf(buf, pos + 6, 1, false, c.DayOfWeek);
            BcdNumToBuf(buf, pos + 7, 1, false, c.Hour);
            BcdNumToBuf(buf, pos + 8, 1, false, c.Minute);
            BcdNumToBuf(buf, pos + 9, 1, false, c.Second);
        }
        pos = int16_t(pos + PrgRecSize());
    }
    // One row: the clock's date and time, "Computer" empty (it sends the clock).
    void FillDefaults(TableCursor& table) override
    {
        // After the base fill, the table's last row is edited to hold the clock's date and time,
        // read once before that fill.
        const EcrPrgTecLayouts::ClockFields c = EcrPrgTecLayouts::clockFields();
        tEcrPrgTecDescribed::FillDefaults(table);
        table.Last();
        table.Edit();
        const auto set = [&](const char* name, int v) { table.FieldByName(QLatin1String(name)).SetAsInteger(v); };
        set("Year", c.Year);
        set("Month", c.Month);
        set("Day", c.Day);
        set("Day of Week", c.DayOfWeek);
        set("Hour", c.Hour);
        set("Minute", c.Minute);
        set("Second", c.Second);
        table.Post();
    }
};

// The byte written after FF for an inactive range depends on the register, and each subclass fixes
// it.
TecHourlyRanges::TecHourlyRanges(const PrgTypeRow& row, uint8_t inactiveSecondByte)
    : tEcrPrgTecDescribed(row), m_inactive(inactiveSecondByte)
{
}

void TecHourlyRanges::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos)
{
    // An active range writes its Time field as two bytes; an inactive one writes FF followed by
    // the register's second byte.
    if (table.FieldByName(QStringLiteral("Active")).AsBoolean()) {
        TimeToBuf(buf, pos, 2, table.FieldByName(QStringLiteral("Time")).AsDateTime());
    } else {
        buf[pos] = 0xFF;
        buf[pos + 1] = m_inactive;
    }
    pos = int16_t(pos + PrgRecSize());
}

// Number is the record's place in the receive from RecvNumber: 1 for the first record of the first
// data block.
void TecHourlyRanges::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName(QStringLiteral("Number")).SetAsInteger(RecvNumber());
    // Only the first byte decides: FF means inactive, and the Time is set to 0.0 whatever the
    // second byte holds.
    const bool active = buf[pos] != 0xFF;
    table.FieldByName(QStringLiteral("Time")).SetAsDateTime(active ? TimeFromBuf(buf, pos, 2) : 0.0);
    table.FieldByName(QStringLiteral("Active")).SetAsBoolean(active);
    pos = int16_t(pos + PrgRecSize());
}

// The register whose inactive range goes out as FF FF.
class tEcrPrgTecHrRange : public TecHourlyRanges {
    RUV_PRG_CLASS(tEcrPrgTecHrRange)
    explicit tEcrPrgTecHrRange(const PrgTypeRow& row) : TecHourlyRanges(row, 0xFF) {}
};

class tEcrPrgTecPrtLineItem : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecPrtLineItem)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    // The model name is compared against three names without regard to case, and the form name
    // uses the list's spelling, so a model named MA1650 gets TfrmEcrPrgTecMa1650PrtLineItem. Any
    // other name, or an owner that is not a tEcr, gets the FS 1450 form.
    TClassRef MaintFormClass() const override
    {
        const auto* model = As<tEcr>(Owner());
        const QString name = model ? model->ModelName() : QString();
        for (const char* own : {"Ma1650", "Ma1450", "Fs1650"})
            if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
                return PrgFormClass(QStringLiteral("TfrmEcrPrgTec%1PrtLineItem").arg(QLatin1String(own)).toLatin1().constData());
        return PrgFormClass("TfrmEcrPrgTecFs1450PrtLineItem");
    }
};

// Makers for the four classes the type rows refer to.
constinit const PrgClassMaker kDateTimeClass = PrgClass<tEcrPrgTecDateTime>;
constinit const PrgClassMaker kPrtLineItemClass = PrgClass<tEcrPrgTecPrtLineItem>;
constinit const PrgClassMaker kHrRangeClass = PrgClass<tEcrPrgTecHrRange>;
constinit const PrgClassMaker kEndorsmtClass = PrgClass<tEcrPrgTecEndorsmt>;

void RegisterTecGenericCodecs()
{
    // Binds the name that Rounding() uses to the read, write and range functions above; Bytes 1
    // matches the single byte each of them reads or writes.
    RegisterPrgCodec({.Name = "tec.bcdlimit",
                      .Bytes = 1,
                      .Read = EcrPrgTecLayouts::readBcdLimit,
                      .Write = EcrPrgTecLayouts::writeBcdLimit,
                      .Range = EcrPrgTecLayouts::rangeBcdLimit});
}

void SetTecDateTimeClock(const WallClock* clock)
{
    // Only the pointer is kept, so the clock must outlive its use; passing nullptr goes back to
    // the system clock.
    EcrPrgTecLayouts::gClock = clock;
}

} // namespace TecGeneric
