// The financial report: nine blocks replayed into one row, the item layout,
// short, long and repeated polls, the table and the type's declarations.

#include "EcrRptTecFinancial.h"
#include "SchemaEngine.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecReportHome.h"

#include <QSet>
#include <functional>

namespace {

// What item k (1 to 100) sends: amount (cents) and count.
using FinancialItemValues = std::function<std::pair<int64_t, int64_t>(int k)>;

// Distinct values everywhere: amount k * 101 cents (negative for every
// seventh item), count 1000 + k.
std::pair<int64_t, int64_t> distinctFinancial(int k)
{
    return {k % 7 == 0 ? -k * 101 : k * 101, 1000 + k};
}

// The 100 items as the register sends them: GT and Net GT with a 9-byte
// amount and a 2-byte count, the others with 6 and 5 bytes.
QByteArray itemBuffer(const FinancialItemValues& values)
{
    QByteArray b;
    for (int k = 1; k <= 100; ++k) {
        const auto [amount, count] = values(k);
        b += k <= 2 ? totalItem(amount, count % 100, char(k), 9, 2) : totalItem(amount, count, char(k));
    }
    return b;
}

// The header block and the data blocks: blocks 2 to 8 with 14 items each,
// block 9 with items 99 and 100; block 9 the end block.
QList<QByteArray> financialPoll(const FinancialItemValues& values, int zCounter = 0)
{
    const QByteArray items = itemBuffer(values);
    QList<QByteArray> blocks{headerBlock({})};
    for (int b = 2; b <= 9; ++b)
        blocks << dataBlock({items.mid((b - 2) * 224, 224)}, b == 9 ? 'E' : 'D', zCounter);
    return blocks;
}

using FinancialTest = TecReportHome<tEcrRptTecFinancial>;

} // namespace

TEST_F(FinancialTest, NineBlocksReplayIntoOneRowOfThePoll)
{
    const QList<QByteArray> blocks = financialPoll(distinctFinancial, 3141);
    ASSERT_EQ(blocks[8].size(), 30 + 32 + 3) << "block 9 carries items 99 and 100 only";
    rpt->SaveFromWorkFile(writeFile(blocks));
    ASSERT_NE(rpt->PollId, 0);
    EXPECT_EQ(rows("SELECT \"Poll Id\" FROM tEcrRptTecFinancial"), QStringList{QString::number(rpt->PollId)});
    EXPECT_EQ(pollRow(rpt->PollId).FieldByName("Z Counter").AsInteger(), 3141);
    EXPECT_EQ(pollRow(rpt->PollId).FieldByName("Report Name").AsString(), "Financial");

    TableCursor t(Data(), "tEcrRptTecFinancial");
    t.Open();
    ASSERT_TRUE(t.FindKey({rpt->PollId}));
    struct Place {
        const char* field;
        double value;
    };
    const Place places[] = {
        {"GT Amount", 1.01},           {"Net GT Amount", 2.02},       {"GS Amount", 3.03},
        {"GS Count", 10.03},           {"Prct1 Count", 1004},         {"GST Amount", -7.07},
        {"Hash Count", 10},            {"Neg Hash Count", 10},        {"BR Count", 10.21},
        {"Crdt Id04 Count", 1045},     {"FdStmp Chg Amount", 47.47},  {"Rtn Count", 10.6},
        {"PBtl Count", 1066},          {"EX CUS Count", 1074},        {"GST Ex Amount", 75.75},
        {"Cur05 Amount", 88.88},       {"NS Item/Cus Count", 10.9},   {"NSwoTx/Cus Amount", -91.91},
        {"Tray Count", 1094},          {"TRF Gt Neg Amount", 97.97},  {"PB PO Amount", 99.99},
        {"Reset Count", 1100},
    };
    for (const Place& p : places)
        EXPECT_DOUBLE_EQ(t.FieldByName(p.field).AsFloat(), p.value) << p.field;

    // Every field but the five currency counts is filled, each amount with
    // a value of its own.
    TableDef def;
    DefineTecFinancialTable(def);
    QStringList empty;
    QSet<double> amounts;
    int moneyFields = 0;
    for (int i = 1; i < def.Fields.size(); ++i) {
        const TableField& f = t.FieldByName(def.Fields[i].Name);
        moneyFields += def.Fields[i].Type == FieldType::Money;
        if (f.IsNull())
            empty << def.Fields[i].Name;
        else if (def.Fields[i].Type == FieldType::Money)
            amounts.insert(f.AsFloat());
    }
    EXPECT_EQ(empty, (QStringList{"Cur01 Count", "Cur02 Count", "Cur03 Count", "Cur04 Count", "Cur05 Count"}));
    EXPECT_EQ(moneyFields, 94) << "all items but the six counters";
    EXPECT_EQ(amounts.size(), 94) << "each amount from an item of its own";
}

TEST_F(FinancialTest, WideGrandTotalsCountsInHundredthsAndSigns)
{
    const FinancialItemValues values = [](int k) -> std::pair<int64_t, int64_t> {
        switch (k) {
        case 1: return {12345678901234567, 99}; // 17 digits
        case 2: return {-5, 0};
        case 3: return {0, 1250};               // GS: a number field
        case 15: return {0, 1250};              // Hash: a long integer field
        case 16: return {0, 1350};              // Neg Hash
        case 17: return {-1, 0};
        default: return {0, 0};
        }
    };
    rpt->SaveFromWorkFile(writeFile(financialPoll(values)));
    TableCursor t(Data(), "tEcrRptTecFinancial");
    t.Open();
    ASSERT_TRUE(t.FindKey({rpt->PollId}));
    EXPECT_DOUBLE_EQ(t.FieldByName("GT Amount").AsFloat(), 12345678901234567 / 100.0);
    EXPECT_DOUBLE_EQ(t.FieldByName("Net GT Amount").AsFloat(), -0.05);
    EXPECT_EQ(t.FindField("GT Count"), nullptr);
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Count").AsFloat(), 12.5);
    EXPECT_EQ(t.FieldByName("Hash Count").AsInteger(), 12) << "12.50 rounds half to even";
    EXPECT_EQ(t.FieldByName("Neg Hash Count").AsInteger(), 14);
    EXPECT_DOUBLE_EQ(t.FieldByName("ST01 Amount").AsFloat(), -0.01);
}

TEST_F(FinancialTest, ShortAndLongPolls)
{
    // Eight blocks: the header row alone, which prints "No Data Available".
    QList<QByteArray> blocks = financialPoll(distinctFinancial);
    rpt->SaveFromWorkFile(writeFile(blocks.mid(0, 8)));
    ASSERT_NE(rpt->PollId, 0);
    EXPECT_EQ(rows("SELECT count(*) FROM tEcrRptTecFinancial"), QStringList{"0"});
    {
        KeptForms kept;
        rpt->Present(true, rpt->PollId);
        EXPECT_TRUE(kept.Docs.empty());
        EXPECT_EQ(ui.Messages, QStringList{"No Data Available"});
    }

    // A ninth block without a record: no row either.
    blocks[8] = dataBlock({}, 'E');
    rpt->SaveFromWorkFile(writeFile(blocks));
    EXPECT_EQ(rows("SELECT count(*) FROM tEcrRptTecFinancial"), QStringList{"0"});

    // Thirty blocks: one row from blocks 2 to 9; the data after it is not
    // kept, however much comes.
    blocks = financialPoll(distinctFinancial);
    blocks[8][12] = 'D';
    for (int b = 10; b <= 30; ++b)
        blocks << dataBlock({QByteArray(224, '\x99')}, b == 30 ? 'E' : 'D', 77);
    rpt->SaveFromWorkFile(writeFile(blocks));
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Reset Count\" FROM tEcrRptTecFinancial WHERE \"Poll Id\" = %1")
                       .arg(rpt->PollId)),
              QStringList{"1100"});
    EXPECT_EQ(pollRow(rpt->PollId).FieldByName("Z Counter").AsInteger(), 77);

    // A data block shorter than its frame.
    blocks = financialPoll(distinctFinancial);
    blocks[3] = blocks[3].left(30);
    EXPECT_THROW(rpt->SaveFromWorkFile(writeFile(blocks)), ERecMismatch);
    EXPECT_EQ(rpt->PollId, 0);

    // A reset that only clears the register's data stores nothing.
    const int polls = rows("SELECT count(*) FROM AllPolls").value(0).toInt();
    rpt->SetOpt(2, 1);
    rpt->SetOpt(5, 1);
    rpt->SaveFromWorkFile(writeFile(financialPoll(distinctFinancial)));
    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls"), QStringList{QString::number(polls)});
    EXPECT_EQ(rows("SELECT count(*) FROM tEcrRptTecFinancial"), QStringList{"1"});
}

TEST_F(FinancialTest, ASecondPollKeepsNothingOfTheFirst)
{
    rpt->SaveFromWorkFile(writeFile(financialPoll(distinctFinancial)));
    const int first = rpt->PollId;

    // The next poll on the same report object sends short records: one item
    // in each of blocks 2 to 8 but block 4, which has none, and the two of
    // block 9.
    const QByteArray items = itemBuffer([](int k) { return std::pair<int64_t, int64_t>{k * 3, k}; });
    QList<QByteArray> blocks{headerBlock({})};
    for (int b = 2; b <= 8; ++b)
        blocks << dataBlock(b == 4 ? QList<QByteArray>{} : QList<QByteArray>{items.mid((b - 2) * 224, 16)});
    blocks << dataBlock({items.mid(7 * 224, 32)}, 'E');
    rpt->SaveFromWorkFile(writeFile(blocks));
    ASSERT_NE(rpt->PollId, first);

    TableCursor t(Data(), "tEcrRptTecFinancial");
    t.Open();
    ASSERT_TRUE(t.FindKey({rpt->PollId}));
    EXPECT_DOUBLE_EQ(t.FieldByName("GT Amount").AsFloat(), 0.03);
    EXPECT_DOUBLE_EQ(t.FieldByName("Hash Amount").AsFloat(), 0.45) << "item 15, the first of block 3";
    EXPECT_DOUBLE_EQ(t.FieldByName("Net GT Amount").AsFloat(), 0) << "not the first poll's 2.02";
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Count").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(t.FieldByName("Credit02 Amount").AsFloat(), 0) << "item 29, block 4's first";
    EXPECT_DOUBLE_EQ(t.FieldByName("Void Amount").AsFloat(), 0) << "item 52, in block 5 after its first";
    EXPECT_DOUBLE_EQ(t.FieldByName("PB PO Amount").AsFloat(), 2.97);
    EXPECT_EQ(t.FieldByName("Reset Count").AsInteger(), 100);
    ASSERT_TRUE(t.FindKey({first}));
    EXPECT_DOUBLE_EQ(t.FieldByName("Net GT Amount").AsFloat(), 2.02);
}

TEST_F(FinancialTest, TableKeepsTheDataExchangeNamesAndTheRenamedField)
{
    TableDef def;
    rpt->DefineTable(def);
    ASSERT_EQ(def.Fields.size(), 160);
    EXPECT_EQ(def.Fields[0].Name, "Poll Id");
    EXPECT_EQ(def.Fields[150].Name, "NSwoTx/Cus Amount");
    EXPECT_EQ(def.Fields[150].OldName, "NS wo Tax/Cus Amount");
    EXPECT_EQ(def.Fields[159].Name, "Reset Count");
    ASSERT_EQ(def.Indexes.size(), 1);
    EXPECT_TRUE(def.Indexes[0].IsPrimary());
    EXPECT_EQ(def.Indexes[0].Fields, QStringList{"Poll Id"});

    // The names the register data exchange reads from this table.
    const char* const exchanged[] = {
        "GT Amount", "Net GT Amount", "GS Amount", "Prct1 Amount", "Prct2 Amount", "NS Amount", "GST Amount",
        "Tax01 Amount", "Tax02 Amount", "Tax03 Amount", "Tax04 Amount", "Tax05 Amount", "NS tax Amount",
        "Chg Tip Amount", "Hash Amount", "Neg Hash Amount", "ST01 Amount", "ST02 Amount", "Vcpn Amount",
        "DolDisc Amount", "BR Amount", "Media Amount", "Cash Amount", "Check Amount", "Chg Amount", "Misc Amount",
        "CPN Amount", "Credit01 Amount", "Credit02 Amount", "Credit03 Amount", "Credit04 Amount", "FdStmp Amount",
        "RA Amount", "PO Amount", "Loan Amount", "Pickup Amount", "Cash Id Amount", "Check Id Amount",
        "Chg Id Amount", "Misc Id Amount", "CPN Id Amount", "Crdt Id01 Amount", "Crdt Id02 Amount",
        "Crdt Id03 Amount", "Crdt Id04 Amount", "FdStmp Id Amount", "FdStmp Chg Amount", "Tip Pd Amount",
        "EatIn Amount", "TakeOut Amount", "Corr Amount", "Void Amount", "Misc Vd Amount", "All Vd Amount",
        "Prct Itm01 Amount", "Prct Itm02 Amount", "DolDisc Itm Amount", "Scpn Amount", "Neg DP Amount",
        "Rtn Amount", "Neg Tax Amount", "Neg Sales Amount", "Reg Minus Amount", "Trf Amount", "Trf Neg Amount",
        "PBtl Amount", "GST Txbl Amount", "TXBL01 Amount", "TXBL02 Amount", "TXBL03 Amount", "TXBL04 Amount",
        "SI1 Amount", "SI2 Amount", "EX CUS Count", "GST Ex Amount", "EX01 Amount", "EX02 Amount", "EX03 Amount",
        "EX04 Amount", "Fs EX01 Amount", "Fs EX02 Amount", "Fs EX03 Amount", "Fs EX04 Amount", "Cur01 Amount",
        "Cur02 Amount", "Cur03 Amount", "Cur04 Amount", "Cur05 Amount", "SP Round Amount", "NSwoTx/Cus Amount",
        "TRF Tl Amount", "TRF Gt Amount", "TRF Gt Neg Amount", "PB RA Amount", "PB PO Amount",
    };
    for (const char* name : exchanged)
        EXPECT_GE(def.FieldIndex(QLatin1String(name)), 0) << name;

    // A table of the former field name keeps that field's values under the new one.
    TableDef old = def;
    old.Name = QStringLiteral("tEcrRptTecFinancial");
    old.Fields[150].Name = QStringLiteral("NS wo Tax/Cus Amount");
    old.Fields[150].OldName.clear();
    SchemaEngine::CheckTable(Data(), old);
    Data().Exec(QStringLiteral("INSERT INTO tEcrRptTecFinancial (\"Poll Id\", \"NS wo Tax/Cus Amount\") "
                               "VALUES (9, 4.5)"));
    TableCursor t;
    rpt->OpenRptTable(t);
    ASSERT_TRUE(t.FindKey({9}));
    EXPECT_DOUBLE_EQ(t.FieldByName("NSwoTx/Cus Amount").AsFloat(), 4.5);
}

TEST_F(FinancialTest, TypeDeclarations)
{
    EXPECT_EQ(rpt->RptName(), "Financial");
    EXPECT_EQ(rpt->RptCode(), 42);
    EXPECT_EQ(rpt->GetMaxRecsInBlk(), 1);
    EXPECT_EQ(rpt->CountWidth, 5);
    EXPECT_EQ(rpt->AmountWidth, 6);
    rpt->SetOpt(1, 1);
    rpt->SetOpt(2, 0);
    EXPECT_EQ(rpt->RequestLetter() + rpt->TecRptCode(), "RA");
    rpt->BlockLen = 257;
    EXPECT_EQ(rpt->PrgRecSize(), 224);
    EXPECT_EQ(rpt->GetQrClass()->ClassName(), "TQrEcrRptTecFinanc");
    EXPECT_EQ(rpt->DataTableName(), "tEcrRptTecFinancial");
    // Consolidated by summing every numeric field: no column lists.
    EXPECT_FALSE(rpt->SQLGroupList.has_value());
    EXPECT_FALSE(rpt->SQLSumFieldsList.has_value());
    EXPECT_FALSE(rpt->SQLFieldsList.has_value());
    // The same option dialog on every model.
    std::unique_ptr<tEcr> fs1450 = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    for (tEcr* m : {model.get(), fs1450.get()}) {
        std::unique_ptr<tEcrRpt> r = CreateEcrRpt(QStringLiteral("tEcrRptTecFinancial"), m);
        EXPECT_EQ(r->GetOptFrmClass()->ClassName(), "TfmEcrRptOptTec");
    }
    std::unique_ptr<tEcrRpt> copy = CloneAs<tEcrRpt>(static_cast<tEcrRpt*>(rpt));
    EXPECT_NE(As<tEcrRptTecFinancial>(copy.get()), nullptr);
}
