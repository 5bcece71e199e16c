// The 1350 types with behaviour of their own (EcrPrgTec1350Types.h): the
// clock of Date/Time, the hourly ranges' FF 00, the PLUs' sale prices and
// receive stamps, the price change build and the keyboard's receive.

#include "EcrPrgTec1350Types.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecLayouts.h"
#include "PluSaleList.h"
#include "TableCursor.h"
#include "WallClock.h"

#include <optional>

namespace EcrPrgTec1350Records {

const WallClock* gClock = nullptr;

constexpr const char* kPluClass = "tEcrPrgTec1350PLU";
constexpr const char* kSaleClass = "tEcrPrgTec1350PLUSale";

QStringList pluPrograms(const QString&)
{
    return {QLatin1String(kPluClass)};
}

const PluChangeColumn kPriceChangeColumns[] = {{"Code", "Code"}};
const PluChangeSpec kPriceChangeSpec{.Programs = pluPrograms,
                                     .SaleClass = kSaleClass,
                                     .Code = "Code",
                                     .Price = "Price",
                                     .ChangePrice = "Price",
                                     .Columns = kPriceChangeColumns};

void closeIfOpen(tEcrPrg* p)
{
    if (p && p->Table && p->Table->Active())
        p->Table->Close();
}

} // namespace EcrPrgTec1350Records

namespace Tec1350 {

void SetClock(const WallClock* clock)
{
    EcrPrgTec1350Records::gClock = clock;
}

TDateTime ClockNow()
{
    return (EcrPrgTec1350Records::gClock ? *EcrPrgTec1350Records::gClock : SystemWallClock()).Now();
}

} // namespace Tec1350

class tEcrPrgTec1350DateTime : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTec1350DateTime)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    // "Computer" 0 sends the clock as the send file is written (seconds
    // dropped); any other value, or none, the row.
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override
    {
        const TableField& computer = table.FieldByName(QStringLiteral("Computer"));
        if (computer.IsNull() || computer.AsInteger() != 0) {
            tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
            return;
        }
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
        const TDateTime now = Tec1350::ClockNow();
        DecodeDate(now, year, month, day);
        DecodeTime(now, hour, minute, second, ms);
        BcdNumToBuf(buf, pos, 2, false, year);
        BcdNumToBuf(buf, pos + 2, 1, false, month);
        BcdNumToBuf(buf, pos + 3, 1, false, day);
        BcdNumToBuf(buf, pos + 4, 1, false, hour);
        BcdNumToBuf(buf, pos + 5, 1, false, minute);
        pos = int16_t(pos + PrgRecSize());
    }
    // One row: the moment the table is made, "Computer" empty (it sends that moment).
    void FillDefaults(TableCursor& table) override
    {
        tEcrPrgTecDescribed::FillDefaults(table);
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
        const TDateTime now = Tec1350::ClockNow();
        DecodeDate(now, year, month, day);
        DecodeTime(now, hour, minute, second, ms);
        table.Last();
        table.Edit();
        const auto set = [&](const char* name, int v) { table.FieldByName(QLatin1String(name)).SetAsInteger(v); };
        set("Year", year);
        set("Month", month);
        set("Day", day);
        set("Hour", hour);
        set("Minute", minute);
        table.FieldByName(QStringLiteral("Computer")).Clear();
        table.Post();
    }
};

// An inactive range is FF 00.
class tEcrPrgTec1350HrRange : public TecGeneric::TecHourlyRanges {
    RUV_PRG_CLASS(tEcrPrgTec1350HrRange)
    explicit tEcrPrgTec1350HrRange(const PrgTypeRow& row) : TecHourlyRanges(row, 0x00) {}
};

class tEcrPrgTec1350PLU : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTec1350PLU)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    // The sale lists as they stand when the send file is written.
    void WriteSendFile(const QString& fileName, bool isNew) override
    {
        using EcrPrgTec1350Records::closeIfOpen;
        PluSale::Lists lists;
        if (tEcrPrg* sale = tEcr::FindPrgByClass(As<tEcr>(Owner()), QLatin1String(EcrPrgTec1350Records::kSaleClass))) {
            lists.Load(sale->OpenPrgTable());
            closeIfOpen(sale);
        }
        m_lists = &lists;
        m_now = Tec1350::ClockNow();
        struct Reset {
            const PluSale::Lists*& lists;
            ~Reset() { lists = nullptr; }
        } reset{m_lists};
        tEcrPrgTecDescribed::WriteSendFile(fileName, isNew);
    }
    // A PLU an active list names goes at its sale price.
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override
    {
        const int at = pos;
        tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
        if (!m_lists || m_lists->Empty())
            return;
        const QString code = PluSale::PluText(table.FieldByName(QStringLiteral("Code")).AsFloat());
        if (const std::optional<int64_t> cents = m_lists->SalePrice(code, m_now))
            BcdNumToBuf(buf, at + kPriceAt, 3, false, *cents);
    }
    // A received PLU is new and changed now; it has not been deleted.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override
    {
        tEcrPrgTecDescribed::BufToRec(table, buf, recIndex, pos);
        const TDateTime now = Tec1350::ClockNow();
        table.FieldByName(QStringLiteral("DtModified")).SetAsDateTime(now);
        table.FieldByName(QStringLiteral("DtAdded")).SetAsDateTime(now);
        table.FieldByName(QStringLiteral("DtDeleted")).SetAsDateTime(0.0);
    }

private:
    static constexpr int kPriceAt = 16;
    const PluSale::Lists* m_lists = nullptr;
    TDateTime m_now = 0;
};

tEcrPrgTec1350PLUPrice::tEcrPrgTec1350PLUPrice(const PrgTypeRow& row)
    : tEcrPrgTecDescribed(row), m_changes(*this, EcrPrgTec1350Records::kPriceChangeSpec)
{
    m_changes.SetClock([] { return Tec1350::ClockNow(); });
}

class tEcrPrgTec1350Sfkc : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTec1350Sfkc)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    // The codes go in the order of the positions, whatever order a screen
    // left the table in.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override
    {
        if (blockNo == FirstDataBlk() - 1 && dataSet.Active() && !dataSet.IndexName().isEmpty())
            dataSet.SetIndexName(QString());
        tEcrPrgTecDescribed::FillSendBlock(buf, blockNo, dataSet, len);
    }

protected:
    // The row of the key position: a code other than its own clears its
    // title (the designer then shows the function's); the positions of keys
    // that span two take their cap type. A position without its row is skipped.
    void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int, int pos) override
    {
        const int position = RecvNumber();
        const int code = buf[pos];
        if (!FindRecvRow(table))
            return;
        table.Edit();
        TableField& own = table.FieldByName(QStringLiteral("Code"));
        if (own.IsNull() || own.AsInteger() != code) {
            own.SetAsInteger(code);
            table.FieldByName(QStringLiteral("Title")).Clear();
        }
        if (const std::optional<int> cap = Tec1350::KeyCapAt(position))
            table.FieldByName(QStringLiteral("BtnType")).SetAsInteger(*cap);
        table.Post();
    }
};

namespace Tec1350 {
constinit const PrgClassMaker kDateTimeClass = PrgClass<tEcrPrgTec1350DateTime>;
constinit const PrgClassMaker kHrRangeClass = PrgClass<tEcrPrgTec1350HrRange>;
constinit const PrgClassMaker kPluClass = PrgClass<tEcrPrgTec1350PLU>;
constinit const PrgClassMaker kPluPriceClass = PrgClass<tEcrPrgTec1350PLUPrice>;
constinit const PrgClassMaker kKeyboardClass = PrgClass<tEcrPrgTec1350Sfkc>;
} // namespace Tec1350
