// PLU changes sent to the simulated TEC register over a real serial line (a
// pseudo-terminal) through the TEC driver: at most 100 records a
// transaction, option 6 carrying the batch state between them.

#include "Fs2600LineHome.h"

namespace {

// A data block as the register reads it: its kind ('S' first, 'M', 'E'
// last, 'O' only), the records it carries and, in a first block, the
// records the transaction announces.
struct DataBlock {
    char kind;
    int records;
    int announced;
};

DataBlock readBlock(const QByteArray& p, int recSize)
{
    const char kind = p[10];
    const bool first = kind == 'S' || kind == 'O';
    const int head = first ? 43 : 21;
    const int announced = first ? uint8_t(p[41]) * 256 + uint8_t(p[42]) : 0;
    return {kind, int((p.size() - head) / recSize), announced};
}

class Fs2600PluLine : public Fs2600LineHome {
protected:
    void SetUp() override
    {
        Fs2600LineHome::SetUp();
        // Option 6 as each transaction's first block reaches the register.
        link->reg.SetFrameHandler([this](const QByteArray& p) {
            if (p.size() > 10 && p.startsWith(QByteArray("\x01\xF0" "A", 3)) && (p[10] == 'S' || p[10] == 'O'))
                optionAtStart << change().GetOpt(6);
        });
    }
    tEcrPrg& change() { return Prg("tEcrPrgTecFs2600PLUChange"); }
    std::optional<tMpMessage> send(tEcrPrg& p) { return Perform(tActnPrgSnd::StaticClass(), p); }
    void setPlus(int n)
    {
        SetRows(Prg("tEcrPrgTecFs2600PLU"), n, [](TableCursor& t, int i) {
            t.FieldByName("PLU Code").SetAsFloat(1000 + i);
            t.FieldByName("PLU Name").SetAsString(QStringLiteral("ITEM"));
            t.FieldByName("Price 1").SetAsFloat(i / 100.0);
        });
    }
    // The transactions the register received: the blocks of each, the
    // records announced and carried.
    struct Transaction {
        int blocks = 0, announced = 0, records = 0;
    };
    std::vector<Transaction> transactions()
    {
        std::vector<Transaction> out;
        for (const QByteArray& p : link->reg.DataReceived("QN")) {
            const DataBlock b = readBlock(p, 68);
            if (b.kind == 'S' || b.kind == 'O')
                out.push_back({0, b.announced, 0});
            if (out.empty())
                continue;
            ++out.back().blocks;
            out.back().records += b.records;
        }
        return out;
    }

    QList<int> optionAtStart;
};

TEST_F(Fs2600PluLine, TwoHundredFiftyChangesGoAsThreeTransactions)
{
    setPlus(250);
    ASSERT_EQ(send(change()), MpmSuccessfull);
    const std::vector<Transaction> t = transactions();
    ASSERT_EQ(t.size(), 3u);
    const int blocks[] = {34, 34, 17}, records[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[size_t(i)].blocks, blocks[i]);
        EXPECT_EQ(t[size_t(i)].announced, records[i]);
        EXPECT_EQ(t[size_t(i)].records, records[i]);
    }
    EXPECT_EQ(optionAtStart, QList<int>({1, 1, 2}));
    EXPECT_EQ(change().GetOpt(6), 0);
    // Every PLU went once, in code order; the last batch stays in the table.
    QList<QByteArray> data = link->reg.DataReceived("QN");
    const DataBlock last = readBlock(data.last(), 68);
    EXPECT_EQ(last.kind, 'E');
    EXPECT_EQ(HexOf(data.last().right(68).left(7)), "00 00 00 00 00 12 50");
    EXPECT_EQ(ColumnOf(change(), "PLU Code").size(), 50);
    EXPECT_NE(change().LastSnt, 0.0);
}

TEST_F(Fs2600PluLine, ExactlyOneHundredChangesEmptyTheTable)
{
    setPlus(100);
    ASSERT_EQ(send(change()), MpmSuccessfull);
    const std::vector<Transaction> t = transactions();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].blocks, 34);
    EXPECT_EQ(t[0].announced, 100);
    EXPECT_EQ(optionAtStart, QList<int>({2}));
    EXPECT_EQ(change().GetOpt(6), 0);
    EXPECT_TRUE(ColumnOf(change(), "PLU Code").isEmpty());

    // Sent: the next send has nothing new.
    optionAtStart.clear();
    ASSERT_EQ(send(change()), MpmSuccessfull);
    EXPECT_EQ(transactions().size(), 1u);
}

} // namespace
