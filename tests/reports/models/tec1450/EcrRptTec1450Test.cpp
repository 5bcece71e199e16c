// The cashier, financial and PLU reports of the FS 1450, MA 1450 and MA
// 1650: polls replayed into their tables, the item layout of every type, the
// blocks each type reads or ignores, polls that end early, and the tables.

#include "models/tec1450/EcrRptTec1450.h"
#include "Tec1450Blocks.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <QSet>

using namespace Tec1450Test;

namespace {

class Tec1450ReportTest : public Tec1450Home {
protected:
    // Builds "Number:Code" pairs for one poll's rows, ordered by Number and joined with spaces;
    // for example, three cashiers give "7:9 14:9 21:2".
    QString cashierNumbers(const QString& table, int pollId)
    {
        return rows(QStringLiteral("SELECT group_concat(\"Number\" || ':' || \"Code\", ' ') FROM (SELECT * FROM "
                                   "\"%1\" WHERE \"Poll Id\" = %2 ORDER BY \"Number\")")
                        .arg(table)
                        .arg(pollId))
            .value(0);
    }
    // Expects SaveFromWorkFile to throw ERecMismatch with exactly this message. PollId must be 0
    // in every outcome, so a failed poll keeps no poll id.
    void expectMismatch(const QList<QByteArray>& blocks, const char* message)
    {
        try {
            rpt->SaveFromWorkFile(writeFile(blocks));
            ADD_FAILURE() << "no mismatch";
        } catch (const ERecMismatch& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(rpt->PollId, 0);
    }
};

} // namespace

TEST_F(Tec1450ReportTest, Fs1450CashierPollsIntoHeaderAndCashierRows)
{
    use("tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk");
    // A cashier with code 5. values overrides the (amount, count) pair sent for two items, and
    // every other item keeps its distinct value from distinctItems.
    Tec1450Cashier c{5};
    c.values = [](int block, int slot) -> std::pair<int64_t, int64_t> {
        if (block == 1 && slot == 1)
            return {12345, 250}; // GS, count in hundredths
        if (block == 2 && slot == 7)
            return {700, 350}; // BR, hundredths kept whole
        return distinctItems(block, slot);
    };
    rpt->SaveFromWorkFile(
        writeFile(QList<QByteArray>{headerBlock({'X', 2024, 3, 5, 4, 0})} + cashierBlocks(Fs1450, c, true, 4321)));
    ASSERT_NE(rpt->PollId, 0);
    TableCursor& poll = pollRow(rpt->PollId);
    EXPECT_EQ(poll.FieldByName("EcrRptClass").AsString(), "tEvgXvxRcw3786Ctoeoqk");
    EXPECT_EQ(poll.FieldByName("Report Name").AsString(), "Cashier");
    EXPECT_EQ(poll.FieldByName("EcrClass").AsString(), "tEcrTecFs1450");
    EXPECT_EQ(poll.FieldByName("Poll Type").AsString(), "X");
    EXPECT_EQ(poll.FieldByName("Polled Area").AsString(), "AREA 1");
    EXPECT_EQ(poll.FieldByName("Ecr Date").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(poll.FieldByName("Z Counter").AsInteger(), 4321) << "26 bytes before the end of block 8";

    const QString row = QStringLiteral("\"Poll Id\" = %1 AND \"Number\" = 7").arg(rpt->PollId);
    const QString t = QStringLiteral("tEvgXvxRcw3786Ctoeoqk");
    EXPECT_EQ(value(t, row, "Code"), "5");
    // Names are stored with their padding.
    EXPECT_EQ(value(t, row, "Upper Name") + "|" + value(t, row, "Lower Name"), "ANN   |SMITH ");
    EXPECT_EQ(value(t, row, "GS Amount"), "123.45");
    EXPECT_EQ(value(t, row, "GS Count"), "2.5");
    EXPECT_EQ(value(t, row, "BR Count"), "4") << "3.5 rounds half to even";
    EXPECT_TRUE(rpt->SaveLog.isEmpty());

    // A name ends at its first zero byte.
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} +
                                    cashierBlocks(Fs1450, {3, QByteArray("BOB\0XY", 6), "   JON"})));
    EXPECT_EQ(value(t, QStringLiteral("\"Poll Id\" = %1").arg(rpt->PollId), "Upper Name"), "BOB");

    // k cashiers: "Number" 7, 14, ..., 7k, whatever their codes.
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + cashierBlocks(Fs1450, {9}) +
                                    cashierBlocks(Fs1450, {9}) + cashierBlocks(Fs1450, {2}, true)));
    EXPECT_EQ(cashierNumbers(t, rpt->PollId), "7:9 14:9 21:2");
}

TEST_F(Tec1450ReportTest, Fs1450BlocksOfTheWrongSizeFailThePoll)
{
    use("tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk");
    struct Case {
        int block; // within the cashier's seven
        int length; // of the whole block
        const char* message;
    };
    const Case cases[] = {
        {7, 257, "Block Size Mismatch, got: 224  expecting: 192"},
        {3, 225, "Block Size Mismatch, got: 192  expecting: 224"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QList<QByteArray> blocks = cashierBlocks(Fs1450, {});
        // dataBlock adds 33 bytes around its data, so a 257-byte block holds 224 data bytes. Block
        // 7 expects 192 data bytes and block 3 expects 224, so each case sends the other's size.
        blocks[c.block - 1] = dataBlock({QByteArray(c.length - 33, '\0')});
        expectMismatch(QList<QByteArray>{headerBlock({})} + blocks, c.message);
    }
    use("tEcrTecFs1450", "tEcrRptTec1450Financial");
    QList<QByteArray> blocks = financialBlocks(Fs1450, financialItem);
    // blocks[6] is block 7 of the financial poll, which expects 176 data bytes.
    blocks[6] = dataBlock({QByteArray(224, '\0')});
    expectMismatch(QList<QByteArray>{headerBlock({})} + blocks, "Block Size Mismatch, got: 224  expecting: 176");
    // The failed polls leave no row in AllPolls.
    EXPECT_EQ(count("SELECT count(*) FROM AllPolls"), 0);
}

// Every layout filled with distinct values: the places of its items,
// the columns that stay empty, and how many are filled.
TEST_F(Tec1450ReportTest, EveryItemTableReadsItsLayout)
{
    struct Place {
        const char* field;
        const char* value;
    };
    struct Case {
        const char* model;
        const char* rpt;
        const char* table;
        bool cashier;
        Shape shape;
        std::vector<Place> places;
        QStringList empty;
        int filled; // of the total columns
    };
    // Columns that both MA cashier tables leave null, because no item in the MA layout fills them.
    const QStringList maCashierEmpty{"FdStmp Chg Count", "Prct Itm01 Count", "Prct Itm02 Count", "GST Tl Amount",
                                     "Cur01 Count",      "Cur02 Count",      "Cur03 Count",      "Cur04 Count",
                                     "Cur05 Count",      "Combo Amount"};
    const QStringList maFinancialEmpty{"Cur01 Count", "Cur02 Count", "Cur03 Count", "Cur04 Count", "Cur05 Count"};
    // Cashier item (block, slot): amount block0slot cents, count block * 100 + slot.
    const Case cases[] = {
        {"tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk", "tEvgXvxRcw3786Ctoeoqk", true, Fs1450,
         {{"Chg Tip Count", "112"}, {"Hash Count", "2.01"}, {"Crdt Id01 Amount", "30.14"}, {"Crdt Id02 Count", "401"},
          {"Tip Pd Count", "4"}, {"EatIn Count", "4.07"}, {"TakeOut Count", "408"}, {"Prct Itm02 Count", "4"},
          {"Scpn Amount", "50.02"}, {"DolDisc Itm Amount", "50.01"}, {"Gst Ex Amount", "60.05"},
          {"EX01 Amount", "60.06"}, {"Cur01 Count", "614"}, {"NS Item/Cus Count", "7.06"},
          {"NSwoTx/Cus Amount", "70.07"}, {"Tray Count", "710"}, {"Reset Count", "711"}},
         {"FdStmp Chg Count", "GST Tl Amount", "Combo Amount", "Trf Tl Amount", "Trf Gt Amount",
          "Trf Neg Gt Amount", "PB RA Amount", "PB RO Amount"},
         152},
        {"tEcrTecMa1650", "tEkoNtlMmnDo3117Pdfawow", "tEkoNtlMmnDo3117Pdfawow", true, Ma,
         {{"Hash Amount", "10.12"}, {"Neg Hash Count", "2.01"}, {"BR Count", "2"}, {"Credit03 Amount", "-30.01"},
          {"Prct Itm02 Amount", "40.1"}, {"Scpn Count", "4"}, {"DolDisc Itm Count", "411"},
          {"Trf Tl Amount", "50.04"}, {"PB RO Amount", "50.11"}, {"TXBL03 Amount", "60.01"},
          {"Gst Ex Amount", "60.06"}, {"Cur05 Amount", "70.05"}, {"NS wo Tax/Cus Amount", "70.08"},
          {"Hold Count", "711"}, {"Reset Count", "712"}},
         maCashierEmpty, 142},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier", "tEcrRptTecMa1450Cashier", true, Ma,
         {{"NSwoTx/Cus Amount", "70.08"}, {"Hold Count", "711"}, {"Trf Gt Amount", "50.05"}}, maCashierEmpty, 142},
        {"tEcrTecFs1450", "tEcrRptTec1450Financial", "tEcrRptTec1450Financial", false, Fs1450,
         {{"GT Amount", "1.01"}, {"Net GT Amount", "2.02"}, {"GS Count", "0.35"}, {"Hash Count", "2"},
          {"BR Count", "2.15"}, {"Crdt Id02 Amount", "-43.43"}, {"Tip Pd Count", "485"},
          {"TakeOut Count", "5.05"}, {"Scpn Count", "585"}, {"Rtn Count", "6"}, {"PBtl Amount", "66.66"},
          {"EX CUS Count", "745"}, {"GST Ex Amount", "75.75"}, {"NSwoTx/Cus Amount", "91.91"},
          {"Tray Count", "945"}, {"Reset Count", "955"}},
         {}, 154},
        {"tEcrTecMa1650", "tEltBbhHdjHe1328Sagbvyqtq", "tEcrRptTecMa1650Financ", false, Ma,
         {{"GT Amount", "1.01"}, {"Hash Amount", "14.14"}, {"BR Count", "205"}, {"Crdt Id04 Amount", "-44.44"},
          {"Scpn Count", "5.45"}, {"Neg DP Count", "6"}, {"Rtn Count", "5.65"}, {"Trf Amount", "63.63"},
          {"PBtl Count", "655"}, {"GST Txbl Amount", "68.68"}, {"Cur01 Amount", "85.85"},
          {"NSwoTx/Cus Amount", "92.92"}, {"Hold Count", "955"}, {"TRF Tl Amount", "60.6"},
          {"TRF Gt Neg Amount", "62.62"}, {"PB RA Amount", "66.66"}, {"PB PO Amount", "67.67"},
          {"Reset Count", "965"}},
         maFinancialEmpty, 146},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Financial", "tEcrRptTecMa1450Financ", false, Ma,
         {{"Hold Count", "955"}, {"TRF Gt Amount", "61.61"}, {"Reset Count", "965"}}, maFinancialEmpty, 146},
    };
    // For each case, the listed columns must hold their expected values, exactly the listed
    // columns may stay null, and the filled count must match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt);
        use(c.model, c.rpt);
        // Cashier polls use the default cashier values with the last-cashier mark; financial polls
        // fill every item through financialItem.
        const QList<QByteArray> blocks = c.cashier ? cashierBlocks(c.shape, {}, true) : financialBlocks(c.shape, financialItem);
        rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + blocks));
        ASSERT_NE(rpt->PollId, 0);
        const QString where = QStringLiteral("\"Poll Id\" = %1").arg(rpt->PollId);
        for (const Place& p : c.places)
            EXPECT_EQ(value(QLatin1String(c.table), where, p.field), QLatin1String(p.value)) << p.field;
        TableDef def;
        rpt->DefineTable(def);
        QStringList empty;
        int filled = 0;
        // Cashier tables skip their first five columns and financial tables their first. Both
        // tables start with Poll Id, and the cashier select list begins with Code, Upper Name and
        // Lower Name, none of which come from item slots.
        for (int i = c.cashier ? 5 : 1; i < def.Fields.size(); ++i) {
            // value returns the text "null" for an SQL NULL.
            if (value(QLatin1String(c.table), where, def.Fields[i].Name.toLatin1().constData()) == "null")
                empty << def.Fields[i].Name;
            else
                ++filled;
        }
        EXPECT_EQ(empty, c.empty);
        EXPECT_EQ(filled, c.filled);
        // No two items read from one place: every amount is its own.
        QSet<QString> seen;
        int sent = 0;
        for (const FieldDef& f : def.Fields) {
            // Amount columns are found by name, including definitions with a ";" suffix; section()
            // keeps the part before ";" as the column name.
            if (!f.Name.endsWith(" Amount") && !f.Name.contains(" Amount;"))
                continue;
            const QString v = value(QLatin1String(c.table), where, f.Name.section(';', 0, 0).toLatin1().constData());
            if (v == "null")
                continue;
            ++sent;
            // The sign is dropped, so a stored negative such as Credit03 Amount -30.01 still
            // counts under its item's value. If two columns read one place, seen ends up smaller
            // than sent.
            seen.insert(v.startsWith('-') ? v.mid(1) : v);
        }
        EXPECT_EQ(seen.size(), sent);
    }
}

// For each report type: what a poll stores with options 2 and 5 set, and whether a poll is read
// once the marker byte is cleared.
TEST_F(Tec1450ReportTest, WhichBlocksEachTypeReads)
{
    struct Case {
        const char* model;
        const char* rpt;
        bool cashier;
        Shape shape;
        int clearDataOnlyPolls; // header rows a reset with "Clear Data Only" leaves
        bool readsWithoutMarker;
    };
    const Case cases[] = {
        {"tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk", true, Fs1450, 1, false},
        {"tEcrTecFs1450", "tEcrRptTec1450Financial", false, Fs1450, 1, true},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier", true, Ma, 0, false},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Financial", false, Ma, 0, false},
        {"tEcrTecMa1650", "tEkoNtlMmnDo3117Pdfawow", true, Ma, 0, false},
        {"tEcrTecMa1650", "tEltBbhHdjHe1328Sagbvyqtq", false, Ma, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt);
        use(c.model, c.rpt);
        const QString table = rpt->DataTableName();
        tEcrRpt::OpenAllPolls();
        const QList<QByteArray> blocks = QList<QByteArray>{headerBlock({})} +
                                         (c.cashier ? cashierBlocks(c.shape, {}) : financialBlocks(c.shape, financialItem));
        // With these two options set, the FS 1450 types store one poll row plus its data row, and
        // the MA types store neither.
        rpt->SetOpt(2, 1);
        rpt->SetOpt(5, 1);
        const int before = count("SELECT count(*) FROM AllPolls");
        rpt->SaveFromWorkFile(writeFile(blocks));
        EXPECT_EQ(count("SELECT count(*) FROM AllPolls") - before, c.clearDataOnlyPolls);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)), c.clearDataOnlyPolls)
            << "stored whole, or nothing at all";

        // Without the "1" at offset 4 (a reset that creates its report).
        rpt->SetOpt(5, 0);
        QList<QByteArray> unmarked = blocks;
        // Byte 4 is cleared in every block, the header block included. Only the FS 1450 financial
        // type still reads the poll.
        for (QByteArray& b : unmarked)
            b[4] = '0';
        rpt->SaveFromWorkFile(writeFile(unmarked));
        EXPECT_EQ(rpt->PollId != 0, c.readsWithoutMarker);
    }
}

TEST_F(Tec1450ReportTest, APollStartsFromNothingOfTheOneBefore)
{
    use("tEcrTecMa1650", "tEltBbhHdjHe1328Sagbvyqtq");
    // The MA 1650 financial poll carries Z counter 4321, marked as the last.
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + financialBlocks(Ma, financialItem, true, 4321)));
    EXPECT_EQ(zCounter(rpt->PollId), 4321) << "10 bytes before the end of block 8";
    // The item program's table is there for the printed form, with its rows.
    const tEcrPrg* items = tEcr::FindPrgByClass(model.get(), QStringLiteral("tEcrPrgTecFinRptItem"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(Column(OpenDatabase(items->DataBaseName()),
                     QStringLiteral("SELECT count(*) FROM \"%1\"").arg(items->DataTableName())),
              QStringList{"120"});
    // The second poll's block 5 (items 43 to 56) comes empty.
    QList<QByteArray> second = financialBlocks(Ma, financialItem);
    second[3] = dataBlock({});
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + second));
    const QString where = QStringLiteral("\"Poll Id\" = %1").arg(rpt->PollId);
    // The empty block gives 0, not null and not the earlier poll's value, while items from other
    // blocks, such as Neg Tax Amount, are still read.
    EXPECT_EQ(value("tEcrRptTecMa1650Financ", where, "Crdt Id03 Amount"), "0") << "nothing of the poll before";
    EXPECT_EQ(value("tEcrRptTecMa1650Financ", where, "Neg Tax Amount"), "57.57");

    // MA records longer than the layout: only the layout's bytes are read;
    // blocks after block 8 are passed over.
    QList<QByteArray> longer = financialBlocks(Ma, financialItem);
    // The first block's record keeps its first 224 layout bytes, followed by 100 bytes of 0x99.
    // Two more blocks of 0x55, one of them 3000 bytes, follow after the last block.
    longer[0] = dataBlock({financialRecord(Ma, financialItem).left(224) + QByteArray(100, '\x99')});
    longer << dataBlock({QByteArray(224, '\x55')}) << dataBlock({QByteArray(3000, '\x55')});
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + longer));
    // NS tax Count still reads 1.35, the value financialItem gives it, so neither the trailing
    // bytes nor the extra blocks changed the stored row.
    EXPECT_EQ(value("tEcrRptTecMa1650Financ", QStringLiteral("\"Poll Id\" = %1").arg(rpt->PollId), "NS tax Count"),
              "1.35");
}

TEST_F(Tec1450ReportTest, APollThatEndsEarlyStoresItsHeaderAndSaysSo)
{
    // A cashier cut off after four of its blocks, and an MA cashier whose
    // block 7 holds only two items.
    use("tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk");
    // Cashier 1 arrives whole and cashier 2 only as its first four blocks. The header and cashier
    // 1 are stored, cashier 2 is dropped, and SaveLog names it.
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + cashierBlocks(Fs1450, {1}) +
                                    cashierBlocks(Fs1450, {2}).mid(0, 4)));
    ASSERT_NE(rpt->PollId, 0);
    EXPECT_EQ(cashierNumbers("tEvgXvxRcw3786Ctoeoqk", rpt->PollId), "7:1");
    EXPECT_EQ(rpt->SaveLog,
              QStringList{QStringLiteral("Poll %1: cashier 2 was not stored: the report ended inside its blocks.")
                              .arg(rpt->PollId)});

    use("tEcrTecMa1650", "tEkoNtlMmnDo3117Pdfawow");
    QList<QByteArray> shortLast = cashierBlocks(Ma, {4});
    // Block 7 of the MA cashier keeps only the first 32 bytes of its record. Cur02 Amount still
    // lies inside those bytes, while Cur03 Amount lies beyond them.
    shortLast[6] = dataBlock({cashierRecord(Ma, {4}, 7).left(32)});
    rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({})} + shortLast));
    const QString where = QStringLiteral("\"Poll Id\" = %1").arg(rpt->PollId);
    EXPECT_EQ(value("tEkoNtlMmnDo3117Pdfawow", where, "Cur02 Amount"), "70.02");
    EXPECT_EQ(value("tEkoNtlMmnDo3117Pdfawow", where, "Cur03 Amount"), "null") << "beyond the record";
    // A short last record is not reported in SaveLog.
    EXPECT_TRUE(rpt->SaveLog.isEmpty());

    use("tEcrTecFs1450", "tEcrRptTec1450Financial");
    // Only six of the financial blocks are sent. The poll header is stored, but the financial row
    // is not.
    rpt->SaveFromWorkFile(
        writeFile(QList<QByteArray>{headerBlock({})} + financialBlocks(Fs1450, financialItem).mid(0, 6)));
    ASSERT_NE(rpt->PollId, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tEcrRptTec1450Financial WHERE \"Poll Id\" = %1")
                        .arg(rpt->PollId)),
              0);
    EXPECT_EQ(rpt->SaveLog, QStringList{QStringLiteral("Poll %1: the report ended before its financial totals were "
                                                       "complete (7 blocks); no financial row was stored.")
                                            .arg(rpt->PollId)});
}

TEST_F(Tec1450ReportTest, Ma1650PluQuantitiesFromThePresetPrice)
{
    use("tEcrTecMa1650", "tEbgDyxEucIG7241KEX");
    // PLU program rows give each code a name, a linked department and a preset price; the rows
    // below rely on the price and the department.
    programTable("tEcrPrgTecMa1650PLU",
                 {{"PLU Code", FieldType::Number},
                  {"PLU Name", FieldType::Alpha},
                  {"Link-Dept", FieldType::Long},
                  {"Preset Price", FieldType::Money}},
                 {{20000012345.0, "CHEESE", 12, 3.00},
                  {20000000007.0, "HAM", 4, 2.50},
                  {20000000008.0, "FREE", 4, 0.0},
                  {200000000012.0, "SOAP", 3, 2.00},
                  {2000000000099.0, "MILK", 5, 1.00}});
    struct Case {
        int64_t code;
        int64_t amount, items; // as sent, in hundredths
        const char* gsItem;
        int department;
    };
    // GS Item is the amount divided by the preset price, rounded to hundredths: 10.01 / 3.00 =
    // 3.3366 gives 3.34, and 10.00 / 3.00 gives 3.33. With a price of 0, an unknown code, or a
    // code beginning 0020 or 0200, the register's item count is used instead (900 hundredths give
    // 9). An unknown code gets department 0.
    const Case cases[] = {
        {20000012345, 1001, 100, "3.34", 12}, // 333.66.. rounds up
        {20000012345, 1000, 100, "3.33", 12},
        {20000000007, 750, 900, "3", 4},
        {20000000008, 750, 900, "9", 4},  // price 0: the register's count
        {20000000009, 750, 900, "9", 0},  // not in the program
        {200000000012, 400, 100, "1", 3},    // 0020...: counted by the register
        {2000000000099, 400, 100, "1", 5},   // 0200...
    };
    QList<QByteArray> records;
    // plu returns two records for each PLU, so the seven cases make 14 records.
    for (const Case& c : cases)
        records += plu(1, c.code, c.amount, c.items);
    // The first data block carries all 14 records. The second, marked 'E', repeats the last PLU's
    // two records, which makes an eighth row.
    const QList<QByteArray> blocks{headerBlock({}), dataBlock(records.mid(0, 14)), dataBlock(records.mid(12, 2), 'E')};
    for (const char* cls : {"tEbgDyxEucIG7241KEX", "tEbgDyxEucIG7241KEXByDept"}) {
        SCOPED_TRACE(cls);
        use("tEcrTecMa1650", cls);
        rpt->SaveFromWorkFile(writeFile(blocks));
        ASSERT_NE(rpt->PollId, 0);
        const bool byDept = QLatin1String(cls) == QLatin1String("tEbgDyxEucIG7241KEXByDept");
        for (int i = 0; i < 7; ++i) {
            const Case& c = cases[i];
            // The i-th case is stored with Number 15 + i.
            const QString where = QStringLiteral("\"Poll Id\" = %1 AND \"Number\" = %2").arg(rpt->PollId).arg(15 + i);
            EXPECT_EQ(value(QLatin1String(cls), where, "Code"), QString::number(c.code)) << i;
            EXPECT_EQ(value(QLatin1String(cls), where, "GS Item"), QLatin1String(c.gsItem)) << i;
            if (byDept) {
                EXPECT_EQ(value(QLatin1String(cls), where, "Department"), QString::number(c.department)) << i;
            }
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Poll Id\" = %2").arg(cls).arg(rpt->PollId)),
                  8);
    }

    // 13 records make 6 rows; the 13th is not read.
    use("tEcrTecMa1650", "tEbgDyxEucIG7241KEX");
    // Rows are built from record pairs, so 13 records make 6 rows and the 13th record is left
    // over.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock(records.mid(0, 13), 'E')}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tEbgDyxEucIG7241KEX WHERE \"Poll Id\" = %1").arg(rpt->PollId)),
              6);
}

TEST_F(Tec1450ReportTest, TypesTheirTablesAndDialogs)
{
    struct Case {
        const char* model;
        const char* rpt;
        const char* table;
        int fields;
        QStringList key;
        const char* code;
        const char* form;
        const char* dialog;
        int selectList; // names of the consolidation's select list (0: none)
    };
    const Case cases[] = {
        {"tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk", "tEvgXvxRcw3786Ctoeoqk", 165, {"Poll Id", "Number"}, "D",
         "TQrEcrRptTec1450Cashier", "TfmEcrRptOptTec1450", 161},
        {"tEcrTecFs1450", "tEcrRptTec1450Financial", "tEcrRptTec1450Financial", 155, {"Poll Id"}, "A",
         "TQrEcrRptTec1450Financ", "TfmEcrRptOptTec1450", 0},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier", "tEcrRptTecMa1450Cashier", 157, {"Poll Id", "Number", "Code"},
         "D", "TQrEcrRptTecMa1450Cashier", "TfmEcrRptOptTec1450", 0},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Financial", "tEcrRptTecMa1450Financ", 152, {"Poll Id"}, "A",
         "TQrEcrRptTecMa1450Financ", "TfmEcrRptOptTec1450", 0},
        {"tEcrTecMa1650", "tEkoNtlMmnDo3117Pdfawow", "tEkoNtlMmnDo3117Pdfawow", 157, {"Poll Id", "Number", "Code"},
         "D", "TQrEcrRptTecMa1650Cashier", "TfmEcrRptOptTecCash", 155},
        {"tEcrTecMa1650", "tEltBbhHdjHe1328Sagbvyqtq", "tEcrRptTecMa1650Financ", 152, {"Poll Id"}, "A",
         "TQrEcrRptTecMa1650Financ", "TfmEcrRptOptTec", 0},
        {"tEcrTecMa1650", "tEbgDyxEucIG7241KEX", "tEbgDyxEucIG7241KEX", 6, {"Poll Id", "Number", "Code", "LinkDp"},
         "7", "TQrEcrRptTecPLU", "TfmEcrRptOptTecPLU", 0},
        {"tEcrTecMa1650", "tEbgDyxEucIG7241KEXByDept", "tEbgDyxEucIG7241KEXByDept", 7,
         {"Poll Id", "Department", "Number", "Code"}, "7", "TQrEcrRptTecPLUByDept", "TfmEcrRptOptTecPLU", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt);
        use(c.model, c.rpt);
        // Every type shares report code 42. The types differ in their Tec code, table, form class,
        // options dialog and select list.
        EXPECT_EQ(rpt->RptCode(), 42);
        EXPECT_EQ(rpt->TecRptCode(), QLatin1String(c.code));
        EXPECT_EQ(rpt->DataTableName(), QLatin1String(c.table));
        EXPECT_EQ(rpt->GetQrClass()->ClassName(), QLatin1String(c.form));
        EXPECT_EQ(rpt->GetOptFrmClass()->ClassName(), QLatin1String(c.dialog));
        EXPECT_EQ(rpt->SQLFieldsList ? rpt->SQLFieldsList->size() : 0, c.selectList);
        TableDef def(rpt->DataTableName());
        rpt->DefineTable(def);
        EXPECT_EQ(def.Fields.size(), c.fields);
        ASSERT_NE(def.PrimaryIndex(), nullptr);
        EXPECT_EQ(def.PrimaryIndex()->Fields, c.key);
    }
    use("tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk");
    // The FS 1450 cashier select list starts with Code and the two name columns. The sum list is
    // the same list without those three, so only the item columns are summed.
    const QStringList select = *rpt->SQLFieldsList;
    EXPECT_EQ(select.mid(0, 3), (QStringList{"Code", "Upper Name", "Lower Name"}));
    EXPECT_EQ(select.mid(select.indexOf("Crdt Id04 Count"), 2), (QStringList{"Crdt Id04 Count", "Crdt Id04 Amount"}));
    EXPECT_EQ(select.mid(select.indexOf("Neg Tax Amount"), 4),
              (QStringList{"Neg Tax Amount", "Reg Minus Amount", "Neg Sales Amount", "Neg Sales Count"}));
    // These two columns stay null in the FS 1450 cashier layout, and they are also kept out of its
    // select list.
    EXPECT_FALSE(select.contains("GST Tl Amount") || select.contains("Trf Tl Amount"));
    EXPECT_EQ(*rpt->SQLSumFieldsList, select.mid(3));
}

TEST_F(Tec1450ReportTest, TablesOfTheEarlierLayoutKeepTheirRows)
{
    // The MA 1450 cashier table with the amount per customer under its old
    // name, and the MA 1650 financial table under the class's name.
    struct Case {
        const char* model;
        const char* rpt;
        const char* oldTable;
        const char* oldField;
        const char* newField;
    };
    const Case cases[] = {
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier", "tEcrRptTecMa1450Cashier", "NS wo Tax/Cus Amount",
         "NSwoTx/Cus Amount"},
        {"tEcrTecMa1650", "tEltBbhHdjHe1328Sagbvyqtq", "tEltBbhHdjHe1328Sagbvyqtq", "NS wo Tax/Cus Amount",
         "NSwoTx/Cus Amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt);
        use(c.model, c.rpt);
        // Builds the earlier table layout, with only Poll Id and the old column name, and inserts
        // poll 77 with 12.5. OpenRptTable must open a table where that row is found and its value
        // sits under the new column name. For the MA 1650 financial type, the old table name
        // differs from the class's current table name.
        TableDef old(QLatin1String(c.oldTable));
        old.AddField("Poll Id", FieldType::Long).AddField(QLatin1String(c.oldField), FieldType::Money);
        old.AddIndex(QString(), QStringLiteral("Poll Id"), IndexOption::Primary);
        SchemaEngine::CheckTable(Data(), old);
        Data().Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (77, 12.5)").arg(QLatin1String(c.oldTable)));
        TableCursor t;
        rpt->OpenRptTable(t);
        ASSERT_TRUE(t.Active());
        ASSERT_TRUE(t.Locate("Poll Id", {77}));
        EXPECT_DOUBLE_EQ(t.FieldByName(QLatin1String(c.newField)).AsFloat(), 12.5);
    }
}
