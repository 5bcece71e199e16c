// The SL 9000 PLU programs (sale prices, stamps, the changes-only sends)
// and the PLU delete queue.

#include "EcrPrgTecSL9000Dm.h"

#include "EcrModelUnit.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

#include <algorithm>

namespace EcrPrgTecSL9000Plu {

const QString kSaleClass = QStringLiteral("tEcrPrgTecSL9000PLUSale");
const QString kPluNumber = QStringLiteral("PLU_Number");
const QString kDeptNumber = QStringLiteral("Dept_Number");

// The sale lists of the model's PLU Sale program, read through a cursor of
// their own (a screen may stand on the program's table); none when the
// model has no such program or its table was never made.
std::optional<PluSale::Lists> saleLists(const tEcrPrg& plu)
{
    const tEcrPrg* sale = tEcr::FindPrgByClass(As<tEcr>(plu.Owner()), kSaleClass);
    if (!sale)
        return std::nullopt;
    TableCursor t(sale->DataBaseName(), sale->DataTableName());
    if (!t.Exists())
        return std::nullopt;
    t.Open();
    PluSale::Lists lists(PluSale::BeyondCents::Dropped);
    lists.Load(t);
    if (lists.Empty())
        return std::nullopt;
    return lists;
}

} // namespace EcrPrgTecSL9000Plu

// ---- the PLU programs -------------------------------------------------------------------

void tEcrPrgTecSL9000PLU::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    tEcrPrgTecDescribed::BufToRec(table, buf, recIndex, pos);
    const TDateTime at = now();
    table.FieldByName(QStringLiteral("DtAdded")).SetAsDateTime(at);
    table.FieldByName(QStringLiteral("DtModified")).SetAsDateTime(at);
}

void tEcrPrgTecSL9000PLU::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // A send begins: the lists that run at its time are read once for all its PLUs.
    if (blockNo == FirstDataBlk() - 1) {
        m_sendTime = now();
        m_sales.reset();
        if (m_saleLookup)
            m_sales = EcrPrgTecSL9000Plu::saleLists(*this);
    }
    tEcrPrgTecDescribed::FillSendBlock(buf, blockNo, dataSet, len);
}

void tEcrPrgTecSL9000PLU::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos)
{
    const int record = pos;
    tEcrPrgTecDescribed::RecToBuf(buf, table, recIndex, pos);
    if (!m_sales)
        return;
    TableField& plu = table.FieldByName(EcrPrgTecSL9000Plu::kPluNumber);
    const std::optional<int64_t> cents = m_sales->SalePrice(PluSale::PluText(plu.AsFloat()), m_sendTime);
    if (!cents)
        return;
    TecPrgCodec::BinNumToBuf(buf, record + kPriceAt, kPriceDigits, *cents);
    // Taken again by the first changes-only send after the list has ended.
    table.Edit();
    const TDateTime stamp = PluChangeBuilder::SaleStamp(m_sendTime, PluSaleStamp::Exact);
    table.FieldByName(QStringLiteral("DtModified")).SetAsDateTime(stamp);
    table.Post();
}

void tEcrPrgTecSL9000PLU::WriteSendFile(const QString& fileName, bool isNew)
{
    const TDateTime written = now();
    struct Forget {
        std::optional<PluSale::Lists>& sales;
        ~Forget() { sales.reset(); }
    } forget{m_sales};
    tEcrPrgTecDescribed::WriteSendFile(fileName, isNew);
    m_written = written;
}

void tEcrPrgTecSL9000PLU::MarkSent()
{
    LastSnt = m_written != 0 ? m_written : now();
    m_written = 0;
}

// ---- the delete queue -------------------------------------------------------------------

TClassRef tEcrPrgTecSL9000PLUDeleteIndiv::NextPrgToSend() const
{
    return GetOpt(1) == 1 ? ClassType() : nullptr;
}

void tEcrPrgTecSL9000PLUDeleteIndiv::WriteSendFile(const QString& fileName, bool isNew)
{
    QList<int64_t> queued;
    TableCursor& t = OpenPrgTable();
    for (t.First(); !t.Eof(); t.Next())
        queued << t.FieldByName(EcrPrgTecSL9000Plu::kPluNumber).AsInteger();
    m_sent.clear();
    tEcrPrgTecDescribed::WriteSendFile(fileName, isNew);
    m_sent = queued;
}

void tEcrPrgTecSL9000PLUDeleteIndiv::MarkSent()
{
    tEcrPrgTecDescribed::MarkSent();
    // The model's queue, whichever copy went: the PLUs that went leave it.
    tEcrPrg* queue = tEcr::FindPrgByClass(As<tEcr>(Owner()), ClassName());
    if (!queue)
        queue = this;
    TableCursor& t = queue->OpenPrgTable();
    for (int64_t plu : std::as_const(m_sent))
        if (t.FindKey({QVariant::fromValue<qint64>(plu)}))
            t.Delete();
    t.Close();
    m_sent.clear();
}

bool tEcrPrgTecSL9000PLUDeleteIndiv::Queue(const tEcr* model, int64_t plu, int64_t dept)
{
    tEcrPrg* queue = tEcr::FindPrgByClass(model, QStringLiteral("tEcrPrgTecSL9000PLUDeleteIndiv"));
    if (!queue)
        throw Exception(QStringLiteral("This scale has no PLU Delete Indiv program."));
    if (plu < 0 || plu > 999999)
        throw Exception(QStringLiteral("PLU %1 cannot be deleted on the scale: its PLU numbers run from 0 to 999999.")
                            .arg(plu));
    if (dept < 0 || dept > 9999)
        throw Exception(
            QStringLiteral("Department %1 cannot be named to the scale: its departments run from 0 to 9999.").arg(dept));
    TableCursor& t = queue->OpenPrgTable();
    if (t.FindKey({QVariant::fromValue<qint64>(plu)}))
        return false;
    t.Append();
    try {
        t.FieldByName(EcrPrgTecSL9000Plu::kPluNumber).SetAsInteger(plu);
        t.FieldByName(EcrPrgTecSL9000Plu::kDeptNumber).SetAsInteger(dept);
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
    return true;
}
