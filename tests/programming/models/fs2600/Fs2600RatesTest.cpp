// The FS 2600's percent, SI, exchange rate and tax table: one row as a
// rates block and an amounts block, both ways.

#include "Fs2600PrgHome.h"

#include "tec/TecPrgDesc.h"

namespace {

class Fs2600Rates : public Fs2600PrgHome {
protected:
    tEcrPrg& rates() { return Prg("tEcrPrgTecFs2600PercentRate"); }
    void change(const std::function<void(TableCursor&)>& f) { EditFirst(rates(), f); }
    double value(const char* field)
    {
        TableCursor& t = rates().OpenPrgTable();
        t.First();
        const double v = t.FieldByName(QLatin1String(field)).AsFloat();
        t.Close();
        return v;
    }
};

} // namespace

TEST_F(Fs2600Rates, TheDefaultRowGoesOutAsTwoBlocksOfZeros)
{
    const std::vector<QByteArray> blocks = SendBlocks(rates());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], Zeros(99));
    EXPECT_EQ(blocks[1], Zeros(198));
    // The driver announces 1 rates record and 99 amounts, 100 in all, however
    // often the program was read before.
    auto& tec = dynamic_cast<tEcrPrgTecDescribed&>(rates());
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(blocks[0].size() / tec.SendRecSize(1), 1);
        EXPECT_EQ(blocks[1].size() / tec.SendRecSize(2), 99);
        EXPECT_EQ(tec.PrgRecordCount(), 100);
    }
}

TEST_F(Fs2600Rates, RatesAmountsAndTaxTablesHaveTheirPlaces)
{
    change([](TableCursor& t) {
        t.FieldByName("Prct 1").SetAsFloat(8.25);
        t.FieldByName("Prct 8").SetAsFloat(99.9999);
        t.FieldByName("SI 2").SetAsFloat(1.5);
        t.FieldByName("Exchange1").SetAsFloat(1.234567);
        t.FieldByName("Acntr1").SetAsInteger(12);
        t.FieldByName("Bcntr1").SetAsInteger(16);
        t.FieldByName("DollAmt2").SetAsInteger(5);
        t.FieldByName("CentAmt2").SetAsInteger(50);
        t.FieldByName("Aamt4").SetAsInteger(1234);
        t.FieldByName("Prct4").SetAsFloat(0.0825);
        t.FieldByName("Amount1").SetAsFloat(12.34);
        t.FieldByName("Amount99").SetAsFloat(99.99);
    });
    const std::vector<QByteArray> blocks = SendBlocks(rates());
    ASSERT_EQ(blocks.size(), 2u);
    const QByteArray& r = blocks[0];
    EXPECT_EQ(HexOf(r.left(3)), "08 25 00");
    EXPECT_EQ(HexOf(r.mid(21, 3)), "99 99 99");
    EXPECT_EQ(HexOf(r.mid(27, 3)), "01 50 00");
    EXPECT_EQ(HexOf(r.mid(30, 5)), "00 01 23 45 67");
    EXPECT_EQ(HexOf(r.mid(55, 2)), "0C 10");
    EXPECT_EQ(HexOf(r.mid(68, 4)), "00 05 00 50");
    EXPECT_EQ(HexOf(r.mid(94)), "12 34 00 08 25");
    EXPECT_EQ(HexOf(blocks[1].left(2)), "12 34");
    EXPECT_EQ(HexOf(blocks[1].mid(196)), "99 99");

    // Received as the register sends them: blocks of 131 and 224 bytes.
    ASSERT_EQ(StoredBlock(true, blocks[0]).size(), 131);
    ASSERT_EQ(StoredBlock(false, blocks[1]).size(), 224);
    const std::vector<PrgRow> sent = Rows(rates());
    Receive(rates(), {blocks[0], blocks[1]});
    EXPECT_EQ(Rows(rates()), sent);
    EXPECT_DOUBLE_EQ(value("Prct 1"), 8.25);
    EXPECT_DOUBLE_EQ(value("Amount1"), 12.34);
    // Break counters are one binary byte both ways: 16 comes back as 16.
    EXPECT_DOUBLE_EQ(value("Bcntr1"), 16);
    // 256 is no byte: nothing is sent.
    change([](TableCursor& t) { t.FieldByName("Acntr3").SetAsInteger(256); });
    EXPECT_EQ(FailureOf([&] { SendBlocks(rates()); }), "Got Exception Converting Data, Aborting");
}

TEST_F(Fs2600Rates, TheRatesOfTheFirstBlockAreKeptWithoutTheSecond)
{
    QByteArray r = Zeros(99);
    r[0] = 0x08;
    r[1] = 0x25;
    Receive(rates(), {r});
    const std::vector<PrgRow> rows = Rows(rates());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(value("Prct 1"), 8.25);
    EXPECT_DOUBLE_EQ(value("Amount1"), 0);

    // Lengths that are not one rates record, or whole amount records, are refused.
    EXPECT_EQ(FailureOf([&] { Receive(rates(), {Zeros(98)}); }), "Block Size Mismatch, got: 98  expecting: 99");
    EXPECT_EQ(FailureOf([&] { Receive(rates(), {r, Zeros(197)}); }), "Block Size Mismatch, got: 197  expecting: 19800");
    EXPECT_DOUBLE_EQ(value("Prct 1"), 8.25);
}
