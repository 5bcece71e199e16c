#include "EcrPrgTecPrice.h"

#include "EcrModelUnit.h"
#include "PluSaleList.h"
#include "TableCursor.h"
#include "WallClock.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace EcrPrgTecPrice {

using namespace TecLayout;

constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// Where the records start in the first received block of a program and in the others.
constexpr int kFirstHeader = 29;
constexpr int kLaterHeader = 23;
// Received block 1 counts its record area on the length less these (the
// first header's 6 extra bytes), then less the framing RecsInThisBlock takes.
constexpr int kFirstExtra = kFirstHeader - kLaterHeader;

// Kept on the PC only: no field is in a record.
constexpr TecPrgField Kept(const char* name, FieldType type, int size = 0)
{
    return {name, type, TecCodec::Position, 0, 0, 0, 1, int16_t(size)};
}

const TecPrgField kSaleFields[] = {
    Kept("List Num", FieldType::Long),
    Kept("List Name", FieldType::Alpha, 20),
    Kept("List Begin Date", FieldType::Timestamp),
    Kept("List End Date", FieldType::Timestamp),
    Kept("List Items", FieldType::Blob),
};

const TecPrgField kPriceChangeFields[] = {
    Bcd("Code", 0, 7, FieldType::Number),
    Bcd("Preset Price", 7, 3, FieldType::Money, 100),
    Flag("Price Status", 10, 7),
    Bcd("Whole Pkg Qty", 11, 1),
};

// The rate record's fields then the amount record's, from offset 81.
std::vector<TecPrgField> makeRateFields()
{
    static std::deque<std::string> names; // the fields' names live as long as the program
    const auto name = [](const char* stem, int n) {
        return names.emplace_back(std::string(stem) + std::to_string(n)).c_str();
    };
    const auto byte = [](const char* n, int offset) {
        return TecPrgField{n, FieldType::Long, TecCodec::Byte, int16_t(offset), 1};
    };
    std::vector<TecPrgField> f = {
        Bcd("PosPrct", 0, 3, FieldType::Number, 10000),
        Bcd("NegPrct", 3, 3, FieldType::Number, 10000),
        Bcd("SI 1", 6, 3, FieldType::Number, 10000),
        Bcd("SI 2", 9, 3, FieldType::Number, 10000),
    };
    for (int n = 1; n <= 5; ++n)
        f.push_back(Bcd(name("Exchange", n), 12 + 5 * (n - 1), 5, FieldType::Number, 1000000));
    for (int n = 1; n <= 4; ++n) {
        const int at = 37 + 11 * (n - 1);
        f.push_back(byte(name("Acntr", n), at));
        f.push_back(byte(name("Bcntr", n), at + 1));
        f.push_back(Bcd(name("DollAmt", n), at + 2, 2));
        f.push_back(Bcd(name("CentAmt", n), at + 4, 2));
        f.push_back(Bcd(name("Aamt", n), at + 6, 2));
        f.push_back(Bcd(name("Prct", n), at + 8, 3, FieldType::Number, 10000));
    }
    constexpr int amounts = TecGeneric::tEcrPrgTecPercentRate::RateBytes;
    for (int n = 1; n <= 99; ++n)
        f.push_back(Bcd(name("Amount", n), amounts + 2 * (n - 1), 2, FieldType::Money, 100));
    f.push_back(Bcd("GST Rate", amounts + 198, 2, FieldType::Number, 100));
    return f;
}

const std::vector<TecPrgField> kRateFields = makeRateFields();

void closeIfOpen(tEcrPrg* p)
{
    if (p && p->Table && p->Table->Active())
        p->Table->Close();
}

} // namespace EcrPrgTecPrice

namespace TecGeneric {

// Class, PrgName, code, record bytes, records per block sent / received,
// capabilities, print / detail / maintenance form, fields.
const TecPrgDesc kPLUSale{"tEcrPrgTecPLUSale", "PLU Sale", "", 0, 0, 0, EcrPrgMaint,
                          "TFrmEcrPrgTecPLUSaleQr", "TfrmEcrPrgTecPLUSale", "TFrmEcrPrgMntGrd",
                          EcrPrgTecPrice::kSaleFields};
const TecPrgDesc kPLUPrstPrc{"tEcrPrgTecPLUPrstPrc", "PLU Price Change", "Pg", 12, 18, 18,
                             EcrPrgSend | EcrPrgNotSendAll, nullptr, nullptr, nullptr,
                             EcrPrgTecPrice::kPriceChangeFields};
const TecPrgDesc kPercentRate{"tEcrPrgTecPercentRate", "Percent/SI/Exchange Rate & Tax Table", "QX",
                              tEcrPrgTecPercentRate::RateBytes + tEcrPrgTecPercentRate::AmountBytes, 100, 100,
                              EcrPrgTecPrice::kSRM, nullptr, nullptr, "TfrmEcrPrgTecPercentRate",
                              EcrPrgTecPrice::kRateFields};

// ---- PLU Sale ---------------------------------------------------------------------

tEcrPrgTecPLUSale::tEcrPrgTecPLUSale() : tEcrPrgTecDescribed(kPLUSale) {}

void tEcrPrgTecPLUSale::BufToRec(TableCursor&, TEcrBlockBuf&, int16_t, int16_t&) {}

void tEcrPrgTecPLUSale::RecToBuf(TEcrBlockBuf&, TableCursor&, int16_t, int16_t&) {}

// ---- PLU Price Change ---------------------------------------------------------------

tEcrPrgTecPLUPrstPrc::tEcrPrgTecPLUPrstPrc() : tEcrPrgTecDescribed(kPLUPrstPrc), m_now([] { return Now(); }) {}

QString tEcrPrgTecPLUPrstPrc::PluClassOf(const QString& modelClass)
{
    if (modelClass == QLatin1String("tEcrTecMa1650"))
        return QStringLiteral("tEcrPrgTecMa1650PLU");
    if (modelClass == QLatin1String("tEcrTecFs1650"))
        return QStringLiteral("tEcrPrgTecFs1650PLU");
    if (modelClass == QLatin1String("tEcrTecMa1450"))
        return QStringLiteral("tEcrPrgTecMa1450PLU");
    return QStringLiteral("tEcrPrgTecFs1450PLU");
}

QString tEcrPrgTecPLUPrstPrc::PluChangeClassOf(const QString& modelClass)
{
    return PluClassOf(modelClass) + QStringLiteral("Change");
}

void tEcrPrgTecPLUPrstPrc::BuildChangeTable()
{
    using EcrPrgTecPrice::closeIfOpen;
    const TDateTime now = m_now();
    const auto* model = As<tEcr>(Owner());
    const QString modelClass = model ? model->ClassName() : QString();
    const auto program = [&](const QString& cls) {
        tEcrPrg* p = tEcr::FindPrgByClass(model, cls);
        if (!p)
            throw Exception(QStringLiteral("The register model has no program %1 for the PLU price change").arg(cls));
        return p;
    };
    tEcrPrg* plu = program(PluClassOf(modelClass));
    tEcrPrg* changes = program(PluChangeClassOf(modelClass));
    tEcrPrg* sale = tEcr::FindPrgByClass(model, QStringLiteral("tEcrPrgTecPLUSale"));

    TableCursor& own = OpenPrgTable();
    own.EmptyTable();
    // The latest send that carried PLU prices.
    const qint64 sinceMs = std::max({DateTimeMs(LastSnt), DateTimeMs(plu->LastSnt), DateTimeMs(changes->LastSnt)});
    const TDateTime since = MsDateTime(sinceMs);
    qint64 stampMs = DateTimeMs(now);
    stampMs = stampMs - stampMs % MsPerMinute + 5 * MsPerMinute;
    const TDateTime stamp = MsDateTime(stampMs);

    // The PLU and sale tables are closed again whatever happens.
    struct Closer {
        tEcrPrg* a;
        tEcrPrg* b;
        ~Closer()
        {
            closeIfOpen(a);
            closeIfOpen(b);
        }
    } closer{plu, sale};

    PluSale::Lists lists;
    if (sale)
        lists.Load(sale->OpenPrgTable());
    closeIfOpen(sale);

    TableCursor& t = plu->OpenPrgTable();
    TableField& code = t.FieldByName(QStringLiteral("PLU Code"));
    TableField& price = t.FieldByName(QStringLiteral("Preset Price"));
    TableField& status = t.FieldByName(QStringLiteral("Price Status"));
    TableField& qty = t.FieldByName(QStringLiteral("Whole Pkg Qty"));
    TableField& modified = t.FieldByName(QStringLiteral("DtModified"));
    TableField& ownCode = own.FieldByName(QStringLiteral("Code"));
    TableField& ownPrice = own.FieldByName(QStringLiteral("Preset Price"));
    TableField& ownStatus = own.FieldByName(QStringLiteral("Price Status"));
    TableField& ownQty = own.FieldByName(QStringLiteral("Whole Pkg Qty"));
    for (t.First(); !t.Eof(); t.Next()) {
        const QString text = PluSale::PluText(code.AsFloat());
        const std::optional<int64_t> salePrice = lists.Empty() ? std::nullopt : lists.SalePrice(text, now);
        const bool changed = DateTimeMs(modified.AsDateTime()) >= sinceMs;
        if (!salePrice && !changed && !lists.EndedSince(text, since, now))
            continue;
        own.Append();
        ownCode.SetAsFloat(code.AsFloat());
        ownPrice.SetAsFloat(salePrice ? double(*salePrice) / 100 : price.AsFloat());
        ownStatus.SetAsBoolean(status.AsBoolean());
        ownQty.SetAsInteger(qty.AsInteger());
        own.Post();
        if (salePrice) {
            // Taken again by the first build after the list has ended.
            t.Edit();
            modified.SetAsDateTime(stamp);
            t.Post();
        }
    }
    m_built = now;
    m_hasBuild = true;
    own.Close();
    OpenPrgTable();
}

void tEcrPrgTecPLUPrstPrc::MarkSent()
{
    // A PLU changed while the send ran goes with the next one.
    LastSnt = m_hasBuild ? m_built : m_now();
    m_hasBuild = false;
}

// ---- Percent/SI/Exchange Rate & Tax Table ------------------------------------------

tEcrPrgTecPercentRate::tEcrPrgTecPercentRate() : tEcrPrgTecDescribed(kPercentRate) {}

void tEcrPrgTecPercentRate::FillDefaults(TableCursor& table)
{
    table.Append();
    for (const TecPrgField& f : Desc().Fields)
        table.FieldByName(QLatin1String(f.Name)).SetAsInteger(0);
    table.Post();
}

void tEcrPrgTecPercentRate::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    if (FirstDataBlk() - 1 > blockNo) {
        ++blockNo;
        return;
    }
    if (FirstDataBlk() - 1 == blockNo)
        dataSet.First();
    if (dataSet.Eof()) {
        len = 0;
        return;
    }
    len = RecOffset();
    try {
        TEcrBlockBuf row;
        int16_t pos = 0;
        RecToBuf(row, dataSet, 0, pos);
        const bool rate = blockNo == 0;
        const int from = rate ? 0 : RateBytes;
        const int bytes = rate ? RateBytes : AmountBytes;
        TEcrBlockBuf::Check(len, bytes);
        std::memcpy(buf.Data() + len, row.Data() + from, size_t(bytes));
        if (!rate)
            dataSet.Next();
        ++blockNo;
        len += bytes;
    } catch (const std::exception&) {
        len = 0;
        throw ETecPackError(QStringLiteral("Got Exception Converting Data, Aborting"));
    }
}

void tEcrPrgTecPercentRate::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    using namespace EcrPrgTecPrice;
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    StartRecvBlock();
    const bool first = BlockNo == 1;
    const int n = first ? RecsInThisBlock(BlockLen - kFirstExtra - BlkExtraBytes(), RateBytes, 1)
                        : RecsInThisBlock(BlockLen - BlkExtraBytes(), AmountBytes, 100);
    if (n == 0)
        return;
    const int at = (first ? kFirstHeader : kLaterHeader) + RecOffset();
    TEcrBlockBuf::Check(at, first ? RateBytes : AmountBytes);
    if (first) {
        // A new row: its rates now, its amounts from the next block.
        m_received.Clear();
        std::memcpy(m_received.Data(), buf.Data() + at, RateBytes);
        table.Append();
    } else {
        // Only the first amount record has a place in the row.
        std::memcpy(m_received.Data() + RateBytes, buf.Data() + at, AmountBytes);
        if (table.IsEmpty()) {
            std::memset(m_received.Data(), 0, RateBytes);
            table.Append();
        } else {
            table.Last();
            table.Edit();
        }
    }
    int16_t pos = 0;
    BufToRec(table, m_received, 0, pos);
    table.Post();
}

void RegisterPriceTypes()
{
    RegisterTecPrgClass<tEcrPrgTecPLUSale>(kPLUSale);
    RegisterTecPrgClass<tEcrPrgTecPLUPrstPrc>(kPLUPrstPrc);
    RegisterTecPrgClass<tEcrPrgTecPercentRate>(kPercentRate);
}

} // namespace TecGeneric
