// What the PLU and PLU change programs of the four models do beyond their
// rows (EcrPrgTec1450Types.h): sale prices and stamps, the change table and
// its one record a transmission.

#include "EcrPrgTec1450Types.h"

#include "EcrModelUnit.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"
#include "WallClock.h"

namespace Tec1450PluUnit {

constexpr int kPriceAt = 24; // the preset price in the PLU record, BCD 3 in cents

// The table of a program that a build or a send opens for a moment: closed
// again unless it was open before (a screen may have it open).
class OpenedFor {
public:
    explicit OpenedFor(tEcrPrg& prg) : m_prg(prg), m_wasOpen(prg.Table && prg.Table->Active()) {}
    ~OpenedFor()
    {
        if (!m_wasOpen && m_prg.Table && m_prg.Table->Active())
            m_prg.Table->Close();
    }
    OpenedFor(const OpenedFor&) = delete;
    OpenedFor& operator=(const OpenedFor&) = delete;
    TableCursor& Table() { return m_prg.OpenPrgTable(); }

private:
    tEcrPrg& m_prg;
    bool m_wasOpen;
};

} // namespace Tec1450PluUnit

namespace Tec1450 {

// ---- PluProgram ----------------------------------------------------------------------

TDateTime PluProgram::now() const
{
    return m_now ? m_now() : Now();
}

TDateTime PluProgram::SaleStamp(TDateTime at) const
{
    // Date-time arithmetic: 23:57 gives 00:02 of the next day.
    const bool exact = QLatin1String(Row().Class) == QLatin1String("tEcrPrgTecMa1650PLU");
    return PluChangeBuilder::SaleStamp(at, exact ? PluSaleStamp::Exact : PluSaleStamp::WholeMinute);
}

PluProgram::Sale PluProgram::loadSale() const
{
    // A sale price's digits beyond the cent are cut off.
    Sale sale{PluSale::Lists(PluSale::BeyondCents::Dropped)};
    sale.Now = now();
    const auto* model = As<tEcr>(Owner());
    if (tEcrPrg* lists = model ? tEcr::FindPrgByClass(model, QStringLiteral("tEcrPrgTecPLUSale")) : nullptr) {
        Tec1450PluUnit::OpenedFor open(*lists);
        sale.Lists.Load(open.Table());
    }
    return sale;
}

void PluProgram::WriteSendFile(const QString& fileName, bool isNew)
{
    m_sale = loadSale();
    struct Done {
        std::optional<Sale>& sale;
        ~Done() { sale.reset(); }
    } done{m_sale};
    tEcrPrgTecDescribed::WriteSendFile(fileName, isNew);
}

void PluProgram::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos)
{
    const int start = pos;
    tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
    const Sale sale = m_sale ? Sale{PluSale::Lists()} : loadSale();
    const Sale& s = m_sale ? *m_sale : sale;
    if (s.Lists.Empty())
        return;
    const QString code = PluSale::PluText(table.FieldByName("PLU Code").AsFloat());
    const std::optional<int64_t> cents = s.Lists.SalePrice(code, s.Now);
    if (!cents)
        return;
    TecPrgCodec::BcdNumToBuf(buf, start + Tec1450PluUnit::kPriceAt, 3, false, *cents);
    // Sent again by the first change build after the list has ended.
    table.Edit();
    table.FieldByName("DtModified").SetAsDateTime(SaleStamp(s.Now));
    table.Post();
}

void PluProgram::BeginReceive(TableCursor& table)
{
    m_recv = now();
    tEcrPrgTecDescribed::BeginReceive(table);
}

void PluProgram::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    tEcrPrgTecDescribed::BufToRec(table, buf, recIndex, pos);
    const TDateTime at = m_recv ? *m_recv : now();
    table.FieldByName("DtModified").SetAsDateTime(at);
    table.FieldByName("DtAdded").SetAsDateTime(at);
    table.FieldByName("DtDeleted").SetAsDateTime(0);
}

// ---- PluChangeProgram --------------------------------------------------------------

PluChangeProgram::PluChangeProgram(const PrgTypeRow& row, const PluChangeSpec& spec, bool stampsPlu)
    : tEcrPrgTecDescribed(row), m_changes(*this, spec), m_spec(spec), m_stampsPlu(stampsPlu)
{
}

void PluChangeProgram::BeforeSendPass()
{
    if (GetOpt(6) != 0)
        return;
    BuildChangeTable();
    SetOpt(6, OpenPrgTable().RecordCount());
}

bool PluChangeProgram::AnotherSendPass()
{
    SetOpt(6, GetOpt(6) - 1);
    return GetOpt(6) >= 1;
}

void PluChangeProgram::SendEnded(bool)
{
    SetOpt(6, 0);
}

void PluChangeProgram::MarkSent()
{
    m_changes.MarkSent();
    if (!m_stampsPlu)
        return;
    const auto* model = As<tEcr>(Owner());
    const QStringList programs = m_spec.Programs(model ? model->ClassName() : QString());
    if (tEcrPrg* plu = programs.isEmpty() ? nullptr : tEcr::FindPrgByClass(model, programs.front()))
        plu->LastSnt = LastSnt;
}

void PluChangeProgram::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // A send file of one block: the row due, counted from the first in key order.
    if (blockNo > 0 || !BeginSendBlock(blockNo, dataSet, len)) {
        len = 0;
        return;
    }
    const int32_t rows = dataSet.RecordCount();
    const int32_t due = rows - GetOpt(6);
    if (due > 0)
        dataSet.MoveBy(due);
    if (due >= rows || dataSet.Eof()) {
        len = 0;
        return;
    }
    len = RecOffset();
    try {
        int16_t pos = int16_t(len);
        RecToBuf(buf, dataSet, 0, pos);
    } catch (const std::exception& e) {
        len = 0;
        RaisePackError(dataSet, e);
    }
    ++blockNo;
    len += PrgRecSize();
}

} // namespace Tec1450
