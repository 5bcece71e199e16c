#include "EcrRptTecMedia.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

#include <algorithm>

namespace {

using F = FieldType;

constexpr int kSlot = 224; // bytes of ReportBuffer per data block

const MediaItem kItems[] = {
    {"Media", true},      {"Cash", true},       {"Check", true},      {"Chg", true},
    {"Misc", true},       {"CPN", true},        {"Credit01", true},   {"Credit02", true},
    {"Credit03", true},   {"Credit04", true},   {"FdStmp", true},     {"Cash Id", false},
    {"Check Id", true},   {"Chg Id", true},     {"Misc Id", true},    {"CPN Id", true},
    {"Crdt Id01", true},  {"Crdt Id02", true},  {"Crdt Id03", true},  {"Crdt Id04", true},
    {"FdStmp Id", true},  {"FdStmp Chg", false}, {"PB tl", true},     {"Cur01", true},
    {"Cur02", true},      {"Cur03", true},      {"Cur04", true},      {"Cur05", true},
};

// The all-media record: tag 'A'.
const TecColumn kAllMediaColumns[] = {
    {"Poll Id", F::Long},
    {"Media Amount", F::Money, 0, "A", 5, 6, true, 100},
    {"Media Count", F::Number, 0, "A", 11, 5, true, 1},
    {"CashId Amount", F::Money, 0, "A", 21, 6, true, 100},
    {"Reg No", F::Long, 0, "A", 45, 3, true, 1},
};

} // namespace

std::span<const MediaItem> MediaItems()
{
    return kItems;
}

// ---- media ------------------------------------------------------------------

void tEcrRptTecMedia::Create(TComponent* owner)
{
    tEcrRptTec::Create(owner);
    CountWidth = 5;
    AmountWidth = 6;
}

TClassRef tEcrRptTecMedia::GetOptFrmClass() const
{
    return OptFormByModel("TfmEcrRptOptTec1450", "TfmEcrRptOptTecDailyX");
}

TClassRef tEcrRptTecMedia::GetQrClass() const
{
    return QrFormClass(QStringLiteral("TQrEcrRptTecMedia"));
}

void tEcrRptTecMedia::DefineTable(TableDef& def) const
{
    DefineTecMediaTable(def);
}

void DefineTecMediaTable(TableDef& def)
{
    def.AddField(QStringLiteral("Poll Id"), FieldType::Long);
    for (const MediaItem& item : kItems) {
        def.AddField(QLatin1String(item.Name) + QStringLiteral(" Amount"), FieldType::Money);
        if (item.HasCount)
            def.AddField(QLatin1String(item.Name) + QStringLiteral(" Count"), FieldType::Long);
    }
    def.AddIndex(QString(), {1}, 6); // primary
}

void tEcrRptTecMedia::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginBlock(table, buf) || BlockNo > 3)
        return; // the items are all in blocks 2 and 3
    if (RecsInThisBlock(BlockLen, BlockLen - 33, 1) == 0)
        return;
    int16_t pos = 30;
    if (BlockNo == 3)
        table.Append();
    BufToRec(table, buf, 0, pos);
    if (BlockNo == 3)
        table.Post();
}

void tEcrRptTecMedia::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const int slot = (BlockNo - 2) * kSlot;
    const int len = std::min(kSlot, int(BlockLen) - 33);
    for (int k = 0; k < kSlot; ++k)
        ReportBuffer[slot + k] = k < len ? buf[pos + k] : 0;
    if (BlockNo != 3)
        return;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    int16_t at = 0;
    for (const MediaItem& item : kItems)
        AmtCntFromBuf(table, ReportBuffer, at, QLatin1String(item.Name), item.HasCount ? 0 : SkipCount, CountWidth,
                      AmountWidth, 1, 100);
}

// ---- all media --------------------------------------------------------------

TClassRef tEcrRptTecAllMedia::GetOptFrmClass() const
{
    return OptFormByModel("TfmEcrRptOptTec1450", "TfmEcrRptOptTecDailyX");
}

TClassRef tEcrRptTecAllMedia::GetQrClass() const
{
    return QrFormClass(QStringLiteral("TQrEcrRptTecAllMedia"));
}

void tEcrRptTecAllMedia::DefineTable(TableDef& def) const
{
    DefineTecAllMediaTable(def);
}

void DefineTecAllMediaTable(TableDef& def)
{
    DefineTecColumns(def, kAllMediaColumns, {1});
}

void tEcrRptTecAllMedia::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginBlock(table, buf))
        return;
    if (RecsInThisBlock(BlockLen, BlockLen - 33, 1) == 0 || m_rowStored)
        return; // the poll's one row comes from its first data block
    AppendRows(table, buf, 1, 0);
    m_rowStored = true;
}

void tEcrRptTecAllMedia::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    ReadColumns(table, buf, pos, kAllMediaColumns, 'A');
}
