/*
 * Puts sale prices into a PLU send and stamps times on rows during a send and a receive.
 * WriteSendFile loads the model's sale lists and one clock reading into m_lists and m_now, then
 * runs the base send. The base send calls RecToBuf once per record, and RecToBuf overwrites a
 * record's price bytes and restamps its row when a list prices that PLU. BeginReceive takes m_now
 * before the base receive, so BufToRec stamps every received row with that time.
 */
#include "PluSalePriced.h"

#include "EcrModelUnit.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

PluSalePriced::PluSalePriced(const PrgTypeRow& row, const PluSalePricing& pricing)
    : tEcrPrgTecDescribed(row), m_pricing(pricing)
{
}

void PluSalePriced::WriteSendFile(const QString& fileName, bool isNew)
{
    // The lists as they stand when the file is written.
    PluSale::Lists lists(m_pricing.SaleCents);
    lists.LoadOfModel(As<tEcr>(Owner()), QLatin1String(m_pricing.SaleClass));
    m_lists = &lists;
    m_now = m_pricing.Now();
    // The guard sets m_lists back to null on every exit, an exception from the base send included,
    // so m_lists never points at the local lists after they are destroyed.
    struct Reset {
        const PluSale::Lists*& lists;
        ~Reset() { lists = nullptr; }
    } reset{m_lists};
    tEcrPrgTecDescribed::WriteSendFile(fileName, isNew);
}

void PluSalePriced::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos)
{
    // The record's first byte, kept before the base call moves pos past the record; PriceAt counts
    // from here.
    const int at = pos;
    tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
    if (!m_lists || m_lists->Empty())
        return;
    const QString code = PluSale::PluText(table.FieldByName(QLatin1String(m_pricing.Code)).AsFloat());
    const std::optional<int64_t> cents = m_lists->SalePrice(code, m_now);
    if (!cents)
        return;
    TecPrgCodec::BcdNumToBuf(buf, at + m_pricing.PriceAt, m_pricing.PriceWidth, false, *cents);
    table.Edit();
    const TDateTime stamp = PluChangeBuilder::SaleStamp(m_now, m_pricing.Stamp);
    table.FieldByName(QLatin1String(m_pricing.Modified)).SetAsDateTime(stamp);
    table.Post();
}

void PluSalePriced::BeginReceive(TableCursor& table)
{
    m_now = m_pricing.Now();
    tEcrPrgTecDescribed::BeginReceive(table);
}

void PluSalePriced::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    tEcrPrgTecDescribed::BufToRec(table, buf, recIndex, pos);
    // A zero m_now reads the clock for this row instead.
    const TDateTime at = m_now != 0 ? m_now : m_pricing.Now();
    table.FieldByName(QLatin1String(m_pricing.Modified)).SetAsDateTime(at);
    if (m_pricing.Added)
        table.FieldByName(QLatin1String(m_pricing.Added)).SetAsDateTime(at);
    if (m_pricing.Deleted)
        table.FieldByName(QLatin1String(m_pricing.Deleted)).SetAsDateTime(0.0);
}
