// The cashier report: cashiers of eight blocks each replayed into one row
// each, the item layout, short and broken polls, the table and the type's
// declarations.

#include "EcrRptTecCashier.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecReportHome.h"

#include <QSet>
#include <functional>

namespace {

// What a cashier's item at part p, slot s sends: amount (cents) and count.
using ItemValues = std::function<std::pair<int64_t, int64_t>(int part, int slot)>;

// Distinct values everywhere: amount p0s cents (negative in odd slots of
// part 3), count p * 100 + s.
std::pair<int64_t, int64_t> distinct(int part, int slot)
{
    const int64_t amount = part * 1000 + slot;
    return {part == 3 && slot % 2 ? -amount : amount, part * 100 + slot};
}

std::pair<int64_t, int64_t> noTotals(int, int)
{
    return {0, 0};
}

struct Cashier {
    int code = 1;
    QByteArray upper = "ANN   ", lower = "SMITH ";
    ItemValues values = distinct;
};

// Part p of a cashier as its record: part 1 with code and name before 12
// items, parts 2 to 7 with 14 items, part 8 with 2 items and 16 bytes more.
QByteArray cashierRecord(const Cashier& c, int part)
{
    QByteArray r;
    int items = 14;
    if (part == 1) {
        r = QByteArray(4, '\x11') + bcd(1, false, c.code) + c.upper + QByteArray(10, '\x22') + c.lower +
            QByteArray(5, '\x33');
        items = 12;
    } else if (part == 8) {
        items = 2;
    }
    for (int s = 1; s <= items; ++s) {
        const auto [amount, count] = c.values(part, s);
        r += totalItem(amount, count, char(0x40 + s));
    }
    if (part == 8)
        r += QByteArray(16, '\x44');
    return r;
}

// The eight blocks of a cashier; the last one the end block when `end`.
QList<QByteArray> cashierBlocks(const Cashier& c, bool end = false, int zCounter = 0)
{
    QList<QByteArray> blocks;
    for (int p = 1; p <= 8; ++p)
        blocks << dataBlock({cashierRecord(c, p)}, end && p == 8 ? 'E' : 'D', zCounter, 26);
    return blocks;
}

class CashierTest : public TecReportHome<tEcrRptTecCashier> {
protected:
    QString cashierRows(int pollId)
    {
        return rows(QStringLiteral("SELECT group_concat(\"Number\" || ' ' || \"Code\" || ' [' || \"Upper Name\" || "
                                   "'|' || \"Lower Name\" || ']', ', ') FROM (SELECT * FROM tEcrRptTecCashier "
                                   "WHERE \"Poll Id\" = %1 ORDER BY \"Number\")")
                        .arg(pollId))
            .value(0);
    }
};

} // namespace

TEST_F(CashierTest, TwoCashiersReplayIntoTwoRowsWithTheEndBlocksCounter)
{
    Cashier ann;
    Cashier bob{17, QByteArray("BOB\0XY", 6), QByteArray("  \x80" "JO\x8a", 6), noTotals};
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({'X', 2024, 3, 5, 4, 0})} + cashierBlocks(ann) +
                                    cashierBlocks(bob, true, 7788)));
    ASSERT_NE(rpt->PollId, 0);
    EXPECT_EQ(cashierRows(rpt->PollId), QStringLiteral("8 1 [ANN   |SMITH ], 16 17 [BOB|  \u20acJO\u0160]"))
        << "names kept as sent, blanks included, in the Windows code page; a zero byte ends one";
    TableCursor& poll = pollRow(rpt->PollId);
    EXPECT_EQ(poll.FieldByName("Report Name").AsString(), "Cashier");
    EXPECT_EQ(poll.FieldByName("EcrRptClass").AsString(), "tEcrRptTecCashier");
    EXPECT_EQ(poll.FieldByName("Z Counter").AsInteger(), 7788) << "read 26 bytes before the end block's end";
}

TEST_F(CashierTest, EveryItemLandsInItsOwnField)
{
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + cashierBlocks(Cashier{})));
    TableCursor t(Data(), "tEcrRptTecCashier");
    t.Open();
    ASSERT_TRUE(t.FindKey({rpt->PollId, 8}));
    const auto value = [&](const char* field) { return t.FieldByName(field).AsFloat(); };

    struct Place {
        const char* field;
        double value; // amount p0s / 100, count p * 100 + s, or / 100 where kept in hundredths
    };
    const Place places[] = {
        {"GS Amount", 10.01},       {"GS Count", 1.01},           {"Prct1 Count", 102},
        {"Tax05 Amount", 10.10},    {"Chg Tip Count", 112},       {"Hash Count", 2.01},
        {"BR Count", 2},            {"Credit01 Amount", 20.14},   {"Credit02 Amount", -30.01},
        {"Loan Amount", -30.07},    {"Crdt Id01 Count", 314},     {"Crdt Id02 Amount", 40.01},
        {"FdStmp Chg Amount", 40.05}, {"Prct Itm02 Amount", 40.14}, {"DolDisc Itm Count", 501},
        {"Scpn Amount", 50.02},     {"Scpn Count", 5},            {"Neg DP Count", 5.03},
        {"Rtn Amount", 50.04},      {"TXBL03 Amount", 50.14},     {"TXBL04 Amount", 60.01},
        {"EX CUS Count", 604},      {"Gst Ex Amount", 60.05},     {"Fs EX04 Amount", 60.13},
        {"Cur01 Count", 614},       {"Cur05 Amount", 70.04},      {"NS Item/Cus Count", 7.06},
        {"NS wo Tax/Cus Amount", 70.07}, {"Tray Count", 710},     {"PB RA Amount", 70.14},
        {"PB RO Amount", 80.01},    {"Reset Count", 802},
    };
    for (const Place& p : places)
        EXPECT_DOUBLE_EQ(value(p.field), p.value) << p.field;

    // Every field the register sends is filled, each with a value of its own;
    // the five it never sends stay empty.
    TableDef def;
    DefineTecCashierTable(def);
    QStringList empty;
    QSet<double> seen;
    int filled = 0;
    for (int i = 5; i < def.Fields.size(); ++i) {
        const TableField& f = t.FieldByName(def.Fields[i].Name);
        if (f.IsNull()) {
            empty << def.Fields[i].Name;
            continue;
        }
        ++filled;
        seen.insert(std::abs(f.AsFloat()));
    }
    EXPECT_EQ(empty, (QStringList{"FdStmp Chg Count", "Prct Itm01 Count", "Prct Itm02 Count", "GST Tl Amount",
                                  "Combo Amount"}));
    EXPECT_EQ(filled, 155);
    // One value twice: the Scpn and Rtn counts (502, 504) both kept whole as 5.
    EXPECT_EQ(seen.size(), 154);
}

TEST_F(CashierTest, CountsAndAmountsAsTheRegisterSendsThem)
{
    // Part 1 slot 1 is GS (count in hundredths), slot 2 Prct1; part 2 slot 7
    // BR (hundredths, kept whole); part 1 slot 5 GST (amount only).
    Cashier c;
    c.values = [](int part, int slot) -> std::pair<int64_t, int64_t> {
        if (part == 1 && (slot == 1 || slot == 2))
            return {-1, 12345};
        if (part == 2 && slot == 7)
            return {0, 1250};
        if (part == 1 && slot == 5)
            return {99, 77};
        return distinct(part, slot);
    };
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + cashierBlocks(c)));
    TableCursor t(Data(), "tEcrRptTecCashier");
    t.Open();
    ASSERT_TRUE(t.FindKey({rpt->PollId, 8}));
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Count").AsFloat(), 123.45);
    EXPECT_EQ(t.FieldByName("Prct1 Count").AsInteger(), 12345);
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Amount").AsFloat(), -0.01) << "00 00 00 00 00 1D";
    EXPECT_EQ(t.FieldByName("BR Count").AsInteger(), 12) << "12.50 rounds half to even";
    EXPECT_DOUBLE_EQ(t.FieldByName("GST Amount").AsFloat(), 0.99);
    EXPECT_EQ(t.FindField("GST Count"), nullptr);
}

TEST_F(CashierTest, ACashierThatNeverCameWholeIsNotStored)
{
    // The poll stops after part 4 of the second cashier.
    QList<QByteArray> blocks = QList<QByteArray>{headerBlock({})} + cashierBlocks(Cashier{}) +
                               cashierBlocks(Cashier{2}).mid(0, 4);
    rpt->SaveFromWorkFile(writeFile(blocks));
    EXPECT_EQ(cashierRows(rpt->PollId), "8 1 [ANN   |SMITH ]");

    // Only the header block and four parts: a header row, no cashier.
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + cashierBlocks(Cashier{3}).mid(0, 4)));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM AllPolls WHERE \"Poll Id\" = %1").arg(rpt->PollId)),
              QStringList{"1"});
    EXPECT_EQ(cashierRows(rpt->PollId), "");

    // A part 8 without its record leaves the cashier unposted: the next
    // cashier starts a row of its own and the first is dropped, not merged.
    QList<QByteArray> first = cashierBlocks(Cashier{4});
    first[7] = dataBlock({});
    QList<QByteArray> second = cashierBlocks(Cashier{5, "EVE   ", "DOE   ", noTotals});
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + first + second));
    EXPECT_EQ(cashierRows(rpt->PollId), "16 5 [EVE   |DOE   ]");
    TableCursor t(Data(), "tEcrRptTecCashier");
    t.Open();
    ASSERT_TRUE(t.FindKey({rpt->PollId, 16}));
    EXPECT_DOUBLE_EQ(t.FieldByName("Credit01 Amount").AsFloat(), 0) << "nothing of cashier 4";

    // A second poll whose first cashier's part 1 is empty: its other parts
    // are not stored, and nothing of the poll before reaches its rows.
    QList<QByteArray> emptyStart = cashierBlocks(Cashier{6});
    emptyStart[0] = dataBlock({});
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + emptyStart + cashierBlocks(Cashier{7})));
    EXPECT_EQ(cashierRows(rpt->PollId), "16 7 [ANN   |SMITH ]");
}

TEST_F(CashierTest, PartsOfTheWrongSizeFailThePoll)
{
    struct Case {
        int block;   // 1-based within the cashier's eight
        int length;  // of the record
        const char* message;
    };
    const Case cases[] = {
        {1, 48, "Block Size Mismatch, got: 48  expecting: 224"},
        {8, 224, "Block Size Mismatch, got: 224  expecting: 48"},
        {5, 225, "Block Size Mismatch, got: 225  expecting: 224"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QList<QByteArray> blocks = cashierBlocks(Cashier{});
        blocks[c.block - 1] = dataBlock({QByteArray(c.length, '\0')});
        try {
            rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + blocks));
            FAIL() << "no mismatch";
        } catch (const ERecMismatch& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(rpt->PollId, 0);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM tEcrRptTecCashier"), QStringList{"0"});
}

TEST_F(CashierTest, TypeDeclarationsTableAndConsolidationLists)
{
    EXPECT_EQ(rpt->RptName(), "Cashier");
    EXPECT_EQ(rpt->RptCode(), 42);
    EXPECT_EQ(rpt->CountWidth, 5);
    EXPECT_EQ(rpt->AmountWidth, 6);
    EXPECT_EQ(rpt->GetMaxRecsInBlk(), 1);
    rpt->SetOpt(1, 0);
    rpt->SetOpt(2, 1);
    EXPECT_EQ(rpt->RequestLetter() + rpt->TecRptCode(), "ZD");
    for (auto [block, size] : {std::pair{2, 224}, std::pair{8, 224}, std::pair{9, 48}, std::pair{10, 224},
                               std::pair{17, 48}}) {
        rpt->BlockNo = block;
        EXPECT_EQ(rpt->PrgRecSize(), size) << block;
    }
    EXPECT_EQ(rpt->GetQrClass()->ClassName(), "TQrEcrRptTecCashier");
    EXPECT_EQ(rpt->GetOptFrmClass()->ClassName(), "TfmEcrRptOptTec");
    std::unique_ptr<tEcr> fs1450 = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    std::unique_ptr<tEcrRpt> on1450 = CreateEcrRpt(QStringLiteral("tEcrRptTecCashier"), fs1450.get());
    EXPECT_EQ(on1450->GetOptFrmClass()->ClassName(), "TfmEcrRptOptTec1450");

    TableDef def;
    rpt->DefineTable(def);
    ASSERT_EQ(def.Fields.size(), 165);
    const std::tuple<int, const char*, FieldType, int> fields[] = {
        {1, "Poll Id", FieldType::Long, 0},       {4, "Upper Name", FieldType::Alpha, 6},
        {5, "Lower Name", FieldType::Alpha, 6},   {7, "GS Count", FieldType::Number, 0},
        {37, "BR Count", FieldType::Long, 0},     {87, "FdStmp Chg Count", FieldType::Long, 0},
        {106, "Scpn Amount", FieldType::Money, 0}, {110, "DolDisc Itm Amount", FieldType::Money, 0},
        {113, "Neg DP Count", FieldType::Number, 0}, {119, "GST Tl Amount", FieldType::Money, 0},
        {142, "Gst Ex Amount", FieldType::Money, 0}, {154, "Combo Amount", FieldType::Money, 0},
        {155, "NS Item/Cus Count", FieldType::Number, 0}, {165, "Reset Count", FieldType::Long, 0},
    };
    for (auto [number, name, type, size] : fields) {
        SCOPED_TRACE(name);
        EXPECT_EQ(def.Fields[number - 1].Name, QLatin1String(name));
        EXPECT_EQ(def.Fields[number - 1].Type, type);
        EXPECT_EQ(def.Fields[number - 1].Size, size);
    }
    ASSERT_EQ(def.Indexes.size(), 1);
    EXPECT_TRUE(def.Indexes[0].IsPrimary());
    EXPECT_EQ(def.Indexes[0].Fields, (QStringList{"Poll Id", "Number"}));
    EXPECT_EQ(rpt->DataTableName(), "tEcrRptTecCashier");

    EXPECT_EQ(*rpt->SQLGroupList, (QStringList{"Code", "Upper Name", "Lower Name"}));
    QStringList items;
    for (int i = 5; i < def.Fields.size(); ++i)
        items << def.Fields[i].Name;
    EXPECT_EQ(*rpt->SQLSumFieldsList, items);
    EXPECT_EQ(rpt->SQLSumFieldsList->size(), 160);
    EXPECT_EQ(*rpt->SQLFieldsList, *rpt->SQLGroupList + items);

    // A stored report reads back as the real type.
    std::unique_ptr<tEcrRpt> copy = CloneAs<tEcrRpt>(static_cast<tEcrRpt*>(rpt));
    EXPECT_NE(As<tEcrRptTecCashier>(copy.get()), nullptr);
}
