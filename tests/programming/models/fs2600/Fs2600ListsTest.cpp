// The FS 2600's lists of one or two values a record: names and messages,
// function keys, key status, media warnings, limits, the drawer warning and
// the Canada tax rates; their records, their blocks, the running numbers of
// a receive and the tables keyed on a value.

#include "Fs2600PrgHome.h"

namespace {

class Fs2600Lists : public Fs2600PrgHome {
protected:
    // n records of a text list, record i holding "NAME i" in its width.
    static QByteArray names(int from, int n, int width)
    {
        QByteArray a;
        for (int i = from; i < from + n; ++i)
            a += QByteArray("NAME ") + QByteArray::number(i).leftJustified(width - 5, ' ');
        return a;
    }
};

} // namespace

TEST_F(Fs2600Lists, CanadaTaxRowsAreAllKeptAndSentInRateOrder)
{
    tEcrPrg& tax = Prg("tEcrPrgTecFs2600CaTaxGrat");
    SetRows(tax, 1, [](TableCursor& t, int) {
        t.FieldByName("Canada Tax").SetAsFloat(7.00);
        t.FieldByName("Gratuity").SetAsFloat(0.15);
    });
    EXPECT_EQ(HexOf(SendBlocks(tax).front()), "07 00 00 15 00");

    // The register's own default: two records of 0.00, one a block.
    Receive(tax, {Zeros(5), Zeros(5)});
    EXPECT_EQ(Rows(tax), std::vector<PrgRow>({{"0", "0"}, {"0", "0"}}));
    EXPECT_EQ(SentCounts(tax), std::vector<int>({1, 1}));
    // A higher rate received before a lower one is kept after it.
    Receive(tax, {Hex("07 50 00 15 00"), Hex("05 00 00 00 00") + Hex("07 50 00 15 00")});
    EXPECT_EQ(ColumnOf(tax, "Canada Tax"), QStringList({"5", "7.5", "7.5"}));
    const std::vector<QByteArray> blocks = SendBlocks(tax);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(HexOf(blocks[0]), "05 00 00 00 00");
    EXPECT_EQ(HexOf(blocks[1]), "07 50 00 15 00 07 50 00 15 00");
}

TEST_F(Fs2600Lists, TheDrawerWarningTimeIsOneBcdByteKeptAsReceived)
{
    tEcrPrg& drawer = Prg("tEcrPrgTecFs2600DrwrWarng");
    EXPECT_TRUE(SendBlocks(drawer).empty()); // a new table is empty
    Receive(drawer, {Hex("30"), Hex("30 05")});
    EXPECT_EQ(ColumnOf(drawer, "Time"), QStringList({"5", "30", "30"}));
    EXPECT_EQ(SentCounts(drawer), std::vector<int>({1, 2}));
    EXPECT_EQ(HexOf(SendBlocks(drawer)[1]), "30 30");
}

TEST_F(Fs2600Lists, KeyStatusBitsFunctionKeysAndMediaWarningsHaveTheirBytes)
{
    tEcrPrg& status = Prg("tEcrPrgTecFs2600KeyStatus");
    Receive(status, {Hex("81 04")});
    const std::vector<PrgRow> rows = Rows(status);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], PrgRow({"1", "True", "False", "False", "False", "False", "False", "False", "True"}));
    EXPECT_EQ(rows[1], PrgRow({"2", "False", "False", "True", "False", "False", "False", "False", "False"}));
    EXPECT_EQ(HexOf(SendBlocks(status).front()), "81 04");

    tEcrPrg& keys = Prg("tEcrPrgTecFs2600FuncKey");
    EditNumbered(keys, 1, [](TableCursor& t) {
        t.FieldByName("Key1").SetAsInteger(255);
        t.FieldByName("Key2").SetAsInteger(1);
    });
    const std::vector<QByteArray> keyBlocks = SendBlocks(keys);
    ASSERT_EQ(keyBlocks.size(), 1u); // 20 rows, the first block's 21 - 1
    EXPECT_EQ(HexOf(keyBlocks[0].left(10)), "FF 01 00 00 00 00 00 00 00 00");
    Receive(keys, {keyBlocks[0].left(10)});
    EXPECT_EQ(Rows(keys).front(), PrgRow({"1", "255", "1", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EditNumbered(keys, 1, [](TableCursor& t) { t.FieldByName("Key10").SetAsInteger(256); });
    EXPECT_EQ(FailureOf([&] { SendBlocks(keys); }), "Got Exception Converting Data, Aborting");

    tEcrPrg& media = Prg("tEcrPrgTecFs2600MediaWarng");
    EditNumbered(media, 2, [](TableCursor& t) { t.FieldByName("Amount").SetAsFloat(250.00); });
    const std::vector<QByteArray> mediaBlocks = SendBlocks(media);
    ASSERT_EQ(mediaBlocks.size(), 1u);
    EXPECT_EQ(HexOf(mediaBlocks[0].mid(4, 4)), "00 02 50 00");

    tEcrPrg& limits = Prg("tEcrPrgTecFs2600DiscLmt");
    EXPECT_TRUE(SendBlocks(limits).empty());
    SetRows(limits, 1, [](TableCursor& t, int n) {
        t.FieldByName("Number").SetAsInteger(n);
        t.FieldByName("Limit").SetAsFloat(1234.56);
    });
    EXPECT_EQ(HexOf(SendBlocks(limits).front()), "12 34 56");
}

TEST_F(Fs2600Lists, NewListsGoOutOneShortInTheFirstBlockThenFull)
{
    struct Case {
        const char* cls;
        std::vector<int> counts;
    };
    std::vector<int> names(36, 14);
    names.front() = 13;
    names.back() = 11;
    const Case cases[] = {
        {"tEcrPrgTecFs2600DsplyUpRow", names},
        {"tEcrPrgTecFs2600FinRptItem", {17, 18, 18, 18, 18, 18, 18, 5}},
        {"tEcrPrgTecFs2600GuideMsg", {5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5}},
        {"tEcrPrgTecFs2600InvComMsg", {3}},
        {"tEcrPrgTecFs2600KeyStatus", {100}},
        {"tEcrPrgTecFs2600MajorGrp", {10}},
        {"tEcrPrgTecFs2600MinorGrp", {17, 13}},
        {"tEcrPrgTecFs2600CrdtCrdName", {12}},
        {"tEcrPrgTecFs2600DsplyMsg", {4}},
        {"tEcrPrgTecFs2600ErrorMsg", {13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(SentCounts(Prg(c.cls)), c.counts);
    }
}

TEST_F(Fs2600Lists, AReceiveNumbersTheNamesByTheirRunningCount)
{
    // Report items: up to 19 a block received; a first block of 17 leaves no gap.
    tEcrPrg& items = Prg("tEcrPrgTecFs2600FinRptItem");
    Receive(items, {names(1, 17, 12), names(18, 19, 12), names(37, 2, 12)});
    const std::vector<PrgRow> rows = Rows(items);
    ASSERT_EQ(rows.size(), 38u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], PrgRow({QString::number(i + 1), QStringLiteral("NAME %1").arg(i + 1).leftJustified(12)}));
    EXPECT_EQ(FailureOf([&] { Receive(items, {names(1, 20, 12)}); }), "Block Size Mismatch, got: 240  expecting: 228");

    // Messages of 36 and 40 characters, '~' as 0x0E both ways.
    tEcrPrg& guide = Prg("tEcrPrgTecFs2600GuideMsg");
    QByteArray msg = names(1, 1, 36);
    msg[35] = 0x0E;
    Receive(guide, {msg});
    EXPECT_EQ(Rows(guide).front()[1], QStringLiteral("NAME 1").leftJustified(35) + QLatin1Char('~'));
    EXPECT_EQ(SendBlocks(guide).front(), msg);
    tEcrPrg& invoice = Prg("tEcrPrgTecFs2600InvComMsg");
    Receive(invoice, {names(1, 4, 40), names(5, 1, 40)});
    EXPECT_EQ(ColumnOf(invoice, "Number"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(ColumnOf(invoice, "Message").back(), QStringLiteral("NAME 5").leftJustified(40));
}
