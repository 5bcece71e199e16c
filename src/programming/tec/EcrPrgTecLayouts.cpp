#include "EcrPrgTecLayouts.h"

#include "TableCursor.h"
#include "WallClock.h"

#include <QDate>

namespace TecGeneric {

using namespace TecLayout;
using F = FieldType;

namespace {

// A raw byte kept as a Long Integer.
constexpr TecPrgField LongByte(const char* name, int offset)
{
    return {name, F::Long, TecCodec::Byte, int16_t(offset), 1};
}

const TecPrgField kCashierNameArr[] = {
    Bcd("Cashier Code", 0, 1),
    Text("Cashier Name", 6, 12),
    Flag("Status Code", 4, 0),
};
const TecPrgField kComboRptArr[] = {
    Position(), Bcd("Rpt1", 0, 1), Bcd("Rpt2", 1, 1), Bcd("Rpt3", 2, 1), Bcd("Rpt4", 3, 1), Bcd("Rpt5", 4, 1),
};
const TecPrgField kNumberedNameArr[] = {Position(), Text("Name", 0, 12)};
const TecPrgField kPLUGrpArr[] = {Position(), Text("Name", 0, 16)};
const TecPrgField kStrComMsgArr[] = {Position(), Text("Message", 0, 24)};
const TecPrgField kSalesPersonArr[] = {Position(), Bcd("Code", 0, 1), Text("Name", 1, 12)};
const TecPrgField kCstmrFileArr[] = {
    Bcd("Code", 0, 6, F::Number),
    Text("Name", 6, 16),
    SignedBcd("Amount", 22, 6, F::Money, 100),
};
// "Computer" is not in the record: 1 sends the row, anything else the PC's clock.
const TecPrgField kDateTimeArr[] = {
    Bcd("Era", 0, 2),   Bcd("Year", 2, 2),   Bcd("Month", 4, 1),  Bcd("Day", 5, 1),       Bcd("Day of Week", 6, 1),
    Bcd("Hour", 7, 1),  Bcd("Minute", 8, 1), Bcd("Second", 9, 1), Position("Computer"),
};
const TecPrgField kDptPrstPrcArr[] = {
    Bcd("Code", 0, 1),
    Bcd("Unit Price", 1, 3, F::Money, 100),
    Flag("Price", 4, 7),
};
const TecPrgField kDrwrWarngArr[] = {Bcd("Time", 0, 1)};
const TecPrgField kEndorsmtArr[] = {Text("Name 1", 0, 30), Text("Name 2", 30, 30), Text("Name 3", 60, 30)};
const TecPrgField kFuncKeyArr[] = {
    Position(),           LongByte("Key1", 0), LongByte("Key2", 1), LongByte("Key3", 2),
    LongByte("Key4", 3),  LongByte("Key5", 4), LongByte("Key6", 5), LongByte("Key7", 6),
    LongByte("Key8", 7),  LongByte("Key9", 8), LongByte("Key10", 9),
};
const TecPrgField kFrCurRdArr[] = {
    Position(),
    Bcd("Max 1", 0, 1),   Bcd("Rounding Value 1", 1, 1, F::Number),
    Bcd("Max 2", 2, 1),   Bcd("Rounding Value 2", 3, 1, F::Number),
    Bcd("Max 3", 4, 1),   Bcd("Rounding Value 3", 5, 1, F::Number),
    Bcd("Max 4", 6, 1),   Bcd("Rounding Value 4", 7, 1, F::Number),
    Bcd("Max 5", 8, 1),   Bcd("Rounding Value 5", 9, 1, F::Number),
    Bcd("Max 6", 10, 1),  Bcd("Rounding Value 6", 11, 1, F::Number),
    Bcd("Max 7", 12, 1),  Bcd("Rounding Value 7", 13, 1, F::Number),
    Bcd("Max 8", 14, 1),  Bcd("Rounding Value 8", 15, 1, F::Number),
    Bcd("Max 9", 16, 1),  Bcd("Rounding Value 9", 17, 1, F::Number),
    Bcd("Max 10", 18, 1), Bcd("Rounding Value 10", 19, 1, F::Number),
};
// "Active" is not a field of its own on the line: an inactive range is FF FF.
const TecPrgField kHrRangeArr[] = {Position(), Time("Time", 0, 2), Position("Active", F::Logical)};
const TecPrgField kInlineTransArr[] = {Position(), Bcd("RTV", 0, 2)};
const TecPrgField kKeyStatusArr[] = {
    Position(),          Flag("Bit1", 0, 0), Flag("Bit2", 0, 1), Flag("Bit3", 0, 2), Flag("Bit4", 0, 3),
    Flag("Bit5", 0, 4),  Flag("Bit6", 0, 5), Flag("Bit7", 0, 6), Flag("Bit8", 0, 7),
};
const TecPrgField kLimitFuncArr[] = {
    Bcd("AT/TL", 0, 4, F::Money, 100),     Bcd("CHK TEND", 4, 4, F::Money, 100), Bcd("CHG", 8, 4, F::Money, 100),
    Bcd("MISC TEND", 12, 4, F::Money, 100), Bcd("CPN", 16, 4, F::Money, 100),     Bcd("CREDIT 1", 20, 4, F::Money, 100),
    Bcd("CREDIT 2", 24, 4, F::Money, 100),  Bcd("CREDIT 3", 28, 4, F::Money, 100), Bcd("CREDIT 4", 32, 4, F::Money, 100),
    Bcd("FSTL TEND", 36, 4, F::Money, 100), ExpNum("HALO", 40, F::Money, 100),     ExpNum("LALO", 41, F::Money, 100),
};
// PLU codes of 14 digits: kept as numbers, which hold every one of them exactly.
const TecPrgField kLinkPLUArr[] = {Position("Number", F::Number), Bcd("Code", 0, 7, F::Number)};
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
const TecPrgField kTareWghtArr[] = {
    Bcd("Weight 1", 0, 2, F::Number, 100),  Bcd("Weight 2", 2, 2, F::Number, 100),
    Bcd("Weight 3", 4, 2, F::Number, 100),  Bcd("Weight 4", 6, 2, F::Number, 100),
    Bcd("Weight 5", 8, 2, F::Number, 100),  Bcd("Weight 6", 10, 2, F::Number, 100),
    Bcd("Weight 7", 12, 2, F::Number, 100), Bcd("Weight 8", 14, 2, F::Number, 100),
    Bcd("Weight 9", 16, 2, F::Number, 100), Bcd("Code", 18, 1),
};
const TecPrgField kTermConctArr[] = {Position(), Bcd("InLine Add", 0, 1), Bcd("Register No", 1, 3)};

} // namespace

constinit const std::span<const TecPrgField> kCashierNameFields = kCashierNameArr;
constinit const std::span<const TecPrgField> kComboRptFields = kComboRptArr;
constinit const std::span<const TecPrgField> kNumberedNameFields = kNumberedNameArr;
constinit const std::span<const TecPrgField> kCstmrFileFields = kCstmrFileArr;
constinit const std::span<const TecPrgField> kDateTimeFields = kDateTimeArr;
constinit const std::span<const TecPrgField> kDptPrstPrcFields = kDptPrstPrcArr;
constinit const std::span<const TecPrgField> kDrwrWarngFields = kDrwrWarngArr;
constinit const std::span<const TecPrgField> kEndorsmtFields = kEndorsmtArr;
constinit const std::span<const TecPrgField> kFuncKeyFields = kFuncKeyArr;
constinit const std::span<const TecPrgField> kFrCurRdFields = kFrCurRdArr;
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

// ---- the types with behaviour of their own -----------------------------------

namespace EcrPrgTecLayouts {

const WallClock* gClock = nullptr;

TDateTime clockNow()
{
    return (gClock ? *gClock : SystemWallClock()).Now();
}

// The PC's date and time as the eight fields of the Date/Time record, Era left out.
struct ClockFields {
    int Year, Month, Day, DayOfWeek, Hour, Minute, Second;
};

ClockFields clockFields()
{
    const TDateTime now = clockNow();
    ClockFields c{};
    int ms = 0;
    DecodeDate(now, c.Year, c.Month, c.Day);
    DecodeTime(now, c.Hour, c.Minute, c.Second, ms);
    c.DayOfWeek = DateTimeToQDate(now).dayOfWeek() % 7; // Sunday 0
    return c;
}

// The row of a type's class, set when the class is registered.
template <class T> const TecPrgDesc* gRowOf = nullptr;

// The index on the first field of a value-keyed table: not unique, so equal
// records received are all kept, in the order they came.
void defineValueKeyed(const TecPrgDesc& desc, TableDef& def)
{
    for (const TecPrgField& f : desc.Fields)
        def.AddField(QLatin1String(f.Name), f.Type, f.Size);
    if (desc.Keyed)
        def.AddIndex(QStringLiteral("Value"), QLatin1String(desc.Fields.front().Name));
}

// One row of zeros, False and empty texts.
void appendZeroRow(const TecPrgDesc& desc, TableCursor& table)
{
    table.Append();
    for (const TecPrgField& f : desc.Fields) {
        TableField& field = table.FieldByName(QLatin1String(f.Name));
        if (f.Type == F::Alpha)
            field.SetAsString(QString());
        else if (f.Type == F::Logical)
            field.SetAsBoolean(false);
        else
            field.SetAsInteger(0);
    }
}

} // namespace EcrPrgTecLayouts

namespace {

// A table of one row, all zeros when new.
class TecOneRowPrg : public tEcrPrgTecDescribed {
public:
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;
    void FillDefaults(TableCursor& table) override
    {
        EcrPrgTecLayouts::appendZeroRow(Desc(), table);
        table.Post();
    }
};

// A table keyed on a value of its record (see defineValueKeyed).
class TecValueKeyedPrg : public TecOneRowPrg {
public:
    using TecOneRowPrg::TecOneRowPrg;
    void DefineTable(TableDef& def) const override { EcrPrgTecLayouts::defineValueKeyed(Desc(), def); }
};

} // namespace

class tEcrPrgTecDrwrWarng : public TecOneRowPrg {
    RUV_CLASS(tEcrPrgTecDrwrWarng, tEcrPrgTec)
    using TecOneRowPrg::TecOneRowPrg;
};

class tEcrPrgTecLimitFunc : public TecOneRowPrg {
    RUV_CLASS(tEcrPrgTecLimitFunc, tEcrPrgTec)
    using TecOneRowPrg::TecOneRowPrg;
};

class tEcrPrgTecNonTaxQty : public TecValueKeyedPrg {
    RUV_CLASS(tEcrPrgTecNonTaxQty, tEcrPrgTec)
    using TecValueKeyedPrg::TecValueKeyedPrg;
};

class tEcrPrgTecSlipPrt : public TecValueKeyedPrg {
    RUV_CLASS(tEcrPrgTecSlipPrt, tEcrPrgTec)
    using TecValueKeyedPrg::TecValueKeyedPrg;
};

class tEcrPrgTecTareWght : public TecValueKeyedPrg {
    RUV_CLASS(tEcrPrgTecTareWght, tEcrPrgTec)
    using TecValueKeyedPrg::TecValueKeyedPrg;
    void FillDefaults(TableCursor& table) override
    {
        EcrPrgTecLayouts::appendZeroRow(Desc(), table);
        table.FieldByName(QStringLiteral("Code")).SetAsInteger(1);
        table.Post();
    }
};

class tEcrPrgTecEndorsmt : public TecValueKeyedPrg {
    RUV_CLASS(tEcrPrgTecEndorsmt, tEcrPrgTec)
    using TecValueKeyedPrg::TecValueKeyedPrg;
    static constexpr int EndByte = 90;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override
    {
        const int at = pos;
        tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
        buf[at + EndByte] = 0x14;
    }
};

class tEcrPrgTecDateTime : public tEcrPrgTecDescribed {
    RUV_CLASS(tEcrPrgTecDateTime, tEcrPrgTec)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos) override
    {
        const auto row = [&](const char* name) { return int64_t(table.FieldByName(QLatin1String(name)).AsInteger()); };
        BcdNumToBuf(buf, pos, 2, false, row("Era"));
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
    // A received row leaves "Computer" empty: it sends the PC's clock.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override
    {
        tEcrPrgTecDescribed::BufToRec(table, buf, recIndex, pos);
        table.FieldByName(QStringLiteral("Computer")).Clear();
    }
    void FillDefaults(TableCursor& table) override
    {
        const EcrPrgTecLayouts::ClockFields c = EcrPrgTecLayouts::clockFields();
        EcrPrgTecLayouts::appendZeroRow(Desc(), table);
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

class tEcrPrgTecHrRange : public tEcrPrgTecDescribed {
    RUV_CLASS(tEcrPrgTecHrRange, tEcrPrgTec)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos) override
    {
        if (table.FieldByName(QStringLiteral("Active")).AsBoolean()) {
            TimeToBuf(buf, pos, 2, table.FieldByName(QStringLiteral("Time")).AsDateTime());
        } else {
            buf[pos] = 0xFF;
            buf[pos + 1] = 0xFF;
        }
        pos = int16_t(pos + PrgRecSize());
    }
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos) override
    {
        table.FieldByName(QStringLiteral("Number")).SetAsInteger(RecvNumber());
        const bool active = buf[pos] != 0xFF;
        table.FieldByName(QStringLiteral("Time")).SetAsDateTime(active ? TimeFromBuf(buf, pos, 2) : 0.0);
        table.FieldByName(QStringLiteral("Active")).SetAsBoolean(active);
        pos = int16_t(pos + PrgRecSize());
    }
    void FillDefaults(TableCursor& table) override
    {
        for (int n = 1; n <= Desc().DefaultRows; ++n) {
            table.Append();
            table.FieldByName(QStringLiteral("Number")).SetAsInteger(n);
            table.FieldByName(QStringLiteral("Time")).SetAsDateTime(0.0);
            table.FieldByName(QStringLiteral("Active")).SetAsBoolean(false);
            table.Post();
        }
    }
};

namespace {

// The two rounding tables: a digit at or above the table's limit is FF on
// the line, and FF reads as 100 in both.
class TecRoundingPrg : public tEcrPrgTecDescribed {
public:
    TecRoundingPrg(const TecPrgDesc& desc, int limit) : tEcrPrgTecDescribed(desc), m_limit(limit) {}

    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos) override
    {
        const auto fields = Desc().Fields;
        for (const TecPrgField& f : fields) {
            if (f.Codec == TecCodec::Position)
                continue;
            const double v = std::nearbyint(table.FieldByName(QLatin1String(f.Name)).AsFloat());
            if (v >= m_limit)
                buf[pos + f.Offset] = 0xFF;
            else
                BcdNumToBuf(buf, pos + f.Offset, 1, false, int64_t(v));
        }
        pos = int16_t(pos + PrgRecSize());
    }
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos) override
    {
        for (const TecPrgField& f : Desc().Fields) {
            TableField& field = table.FieldByName(QLatin1String(f.Name));
            if (f.Codec == TecCodec::Position)
                field.SetAsInteger(RecvNumber());
            else
                field.SetAsInteger(buf[pos + f.Offset] == 0xFF ? 100 : BcdNumFromBuf(buf, pos + f.Offset, 1, false));
        }
        pos = int16_t(pos + PrgRecSize());
    }

private:
    int m_limit;
};

} // namespace

class tEcrPrgTecFrCurRd1 : public TecRoundingPrg {
    RUV_CLASS(tEcrPrgTecFrCurRd1, tEcrPrgTec)
    explicit tEcrPrgTecFrCurRd1(const TecPrgDesc& desc) : TecRoundingPrg(desc, 10) {}
};

class tEcrPrgTecFrCurRd2 : public TecRoundingPrg {
    RUV_CLASS(tEcrPrgTecFrCurRd2, tEcrPrgTec)
    explicit tEcrPrgTecFrCurRd2(const TecPrgDesc& desc) : TecRoundingPrg(desc, 100) {}
};

namespace EcrPrgTecLayouts {

template <class T> void registerOwn(std::span<const TecPrgDesc* const> rows)
{
    for (const TecPrgDesc* d : rows) {
        if (T::StaticClass()->ClassName() != QLatin1String(d->Class))
            continue;
        gRowOf<T> = d;
        RegisterTecPrgClass(*d, T::StaticClass(), []() -> TObject* { return new T(*gRowOf<T>); });
    }
}

} // namespace EcrPrgTecLayouts

void RegisterTecLayoutClasses(std::span<const TecPrgDesc* const> rows)
{
    using EcrPrgTecLayouts::registerOwn;
    registerOwn<tEcrPrgTecDateTime>(rows);
    registerOwn<tEcrPrgTecHrRange>(rows);
    registerOwn<tEcrPrgTecFrCurRd1>(rows);
    registerOwn<tEcrPrgTecFrCurRd2>(rows);
    registerOwn<tEcrPrgTecDrwrWarng>(rows);
    registerOwn<tEcrPrgTecLimitFunc>(rows);
    registerOwn<tEcrPrgTecNonTaxQty>(rows);
    registerOwn<tEcrPrgTecSlipPrt>(rows);
    registerOwn<tEcrPrgTecTareWght>(rows);
    registerOwn<tEcrPrgTecEndorsmt>(rows);
}

void SetTecDateTimeClock(const WallClock* clock)
{
    EcrPrgTecLayouts::gClock = clock;
}

} // namespace TecGeneric
