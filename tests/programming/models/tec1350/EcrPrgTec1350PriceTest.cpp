// The 1350's PLU prices while sale lists run: the PLU program sends the sale
// price of the first active list, and the price change program is rebuilt
// before each send from the lists and the PLUs changed since the last sends,
// on a clock the test moves.

#include "Tec1350Home.h"

#include "PluSaleList.h"

namespace {

struct Plu {
    int code;
    double price;
    TDateTime modified;
};

class Tec1350PriceTest : public Tec1350Home {
protected:
    tEcrPrg& Plus() { return Prg("tEcrPrgTec1350PLU"); }
    tEcrPrgTec1350PLUPrice& Changes() { return dynamic_cast<tEcrPrgTec1350PLUPrice&>(Prg("tEcrPrgTec1350PLUPrice")); }
    tEcrPrg& Sales() { return Prg("tEcrPrgTec1350PLUSale"); }

    void SetPlus(const std::vector<Plu>& plus)
    {
        Fill(Plus(), int(plus.size()), [&](TableCursor& t, int i) {
            const Plu& p = plus[size_t(i - 1)];
            t.FieldByName("Code").SetAsInteger(p.code);
            t.FieldByName("Name").SetAsString(QStringLiteral("PLU %1").arg(p.code));
            t.FieldByName("Price").SetAsFloat(p.price);
            t.FieldByName("Link Dept").SetAsInteger(1);
            t.FieldByName("DtModified").SetAsDateTime(p.modified);
        });
    }
    // A list: its number, begin and end, and items "code" -> sale price text.
    void AddList(int number, TDateTime begin, TDateTime end, const std::vector<std::pair<QString, QString>>& items)
    {
        std::vector<PluSale::Item> list;
        for (const auto& [code, sale] : items)
            list.push_back({code, QStringLiteral("PLU"), QStringLiteral("$9.99"), sale});
        TableCursor& t = Sales().OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(number);
        t.FieldByName("List Name").SetAsString(QStringLiteral("List %1").arg(number));
        t.FieldByName("List Begin Date").SetAsDateTime(begin);
        t.FieldByName("List End Date").SetAsDateTime(end);
        t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(list));
        t.Post();
        t.Close();
    }
    // The change table after a build: "code price" per row.
    QStringList Build()
    {
        Changes().BuildChangeTable();
        QStringList out;
        TableCursor& t = Changes().OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1 %2").arg(t.FieldByName("Code").AsInteger()).arg(t.FieldByName("Price").AsFloat());
        t.Close();
        return out;
    }
    TDateTime ModifiedOf(int code)
    {
        TableCursor& t = Plus().OpenPrgTable();
        const TDateTime m = t.Locate("Code", {code}) ? t.FieldByName("DtModified").AsDateTime() : -1;
        t.Close();
        return m;
    }
    static TDateTime At(int day, int hour, int minute, int second = 0)
    {
        return EncodeDate(2024, 7, day) + EncodeTime(hour, minute, second, 0);
    }
};

} // namespace

TEST_F(Tec1350PriceTest, APluGoesAtTheSalePriceOfTheFirstActiveList)
{
    SetPlus({{123, 2.50, 0}, {7, 1.00, 0}, {8, 3.00, 0}});
    // Both lists hold PLU 123: list 1 gives its price. List 3 writes 00123 and 8 as "08".
    AddList(2, At(1, 0, 0), At(30, 0, 0), {{"123", "$1.99"}, {"7", "$0.50"}});
    AddList(1, At(1, 0, 0), At(5, 18, 0), {{"123", "$1.49"}});
    AddList(3, At(1, 0, 0), At(30, 0, 0), {{"00123", "$0.01"}, {"08", "$0.02"}});
    clock.AdvanceTo(At(5, 18, 0));
    std::vector<QByteArray> sent = SendFile(Plus());
    ASSERT_EQ(sent.size(), 1u);
    // (July.) The records are in "Code" order: 7, 8, 123; the price is at 16.
    EXPECT_EQ(sent[0].mid(16, 3), Hex("00 00 50"));
    EXPECT_EQ(sent[0].mid(36, 3), Hex("00 03 00"));
    EXPECT_EQ(sent[0].mid(56, 3), Hex("00 01 49"));
    // List 1 ended with 18:00.
    clock.Advance(1000);
    sent = SendFile(Plus());
    EXPECT_EQ(sent[0].mid(56, 3), Hex("00 01 99"));
    // The table keeps the PLUs' own prices.
    TableCursor& t = Plus().OpenPrgTable();
    QList<double> prices;
    for (t.First(); !t.Eof(); t.Next())
        prices << t.FieldByName("Price").AsFloat();
    t.Close();
    EXPECT_EQ(prices, QList<double>({1.0, 3.0, 2.5}));

    // A sale price that is no amount stops the send.
    AddList(4, At(1, 0, 0), At(30, 0, 0), {{"8", "1,49 EUR"}});
    EXPECT_EQ(FailureOf([&] { SendFile(Plus()); }), "Got Exception Converting Data, Aborting");
}

TEST_F(Tec1350PriceTest, TheChangeTableHoldsSalePricesAndPlusChangedSinceTheLastSends)
{
    // Never sent: every PLU goes, at its own price.
    SetPlus({{1, 1.10, At(1, 9, 0)}, {2, 2.20, At(3, 9, 0)}, {3, 3.30, At(5, 9, 0)}});
    clock.AdvanceTo(At(4, 12, 0));
    EXPECT_EQ(Build(), QStringList({"1 1.1", "2 2.2", "3 3.3"}));
    Changes().MarkSent();
    EXPECT_DOUBLE_EQ(Changes().LastSnt, At(4, 12, 0));
    // Sent since: PLU 3 was changed after it (5 June), PLU 1 and 2 before.
    clock.AdvanceTo(At(5, 10, 0));
    EXPECT_EQ(Build(), QStringList({"3 3.3"}));
    // A later send of the PLU program counts too.
    Plus().LastSnt = At(5, 9, 30);
    EXPECT_EQ(Build(), QStringList());
    // Changed exactly at the last send: it goes.
    Plus().LastSnt = At(5, 9, 0);
    EXPECT_EQ(Build(), QStringList({"3 3.3"}));
    // A failed send stamps nothing: the next build finds the same PLUs.
    EXPECT_DOUBLE_EQ(Changes().LastSnt, At(4, 12, 0));
    EXPECT_EQ(Changes().PrgRecordCount(), 1);
}

TEST_F(Tec1350PriceTest, APluOnSaleGoesEveryTimeAndAgainAtItsOwnPriceWhenItsListEnds)
{
    SetPlus({{1, 1.10, At(1, 9, 0)}, {2, 2.20, At(1, 9, 0)}});
    AddList(1, At(5, 8, 0), At(5, 23, 59), {{"2", "$1.75"}});
    Plus().LastSnt = At(2, 0, 0);
    Changes().LastSnt = At(2, 0, 0);
    // On sale at 23:57: the sale price, and "DtModified" five minutes on, into the next day.
    clock.AdvanceTo(At(5, 23, 57, 41));
    EXPECT_EQ(Build(), QStringList({"2 1.75"}));
    EXPECT_DOUBLE_EQ(ModifiedOf(2), At(6, 0, 2));
    EXPECT_DOUBLE_EQ(ModifiedOf(1), At(1, 9, 0));
    Changes().MarkSent();
    EXPECT_DOUBLE_EQ(Changes().LastSnt, At(5, 23, 57, 41));
    // After the list: the PLU goes again at its own price.
    clock.AdvanceTo(At(6, 0, 1));
    EXPECT_EQ(Build(), QStringList({"2 2.2"}));
    Changes().MarkSent();
    // Its stamp (00:02) is still after that send: once more, then no more.
    clock.AdvanceTo(At(6, 9, 0));
    EXPECT_EQ(Build(), QStringList({"2 2.2"}));
    Changes().MarkSent();
    clock.AdvanceTo(At(6, 10, 0));
    EXPECT_EQ(Build(), QStringList());
}

TEST_F(Tec1350PriceTest, TheChangeTableGoesFortyFiveToABlock)
{
    std::vector<Plu> plus;
    for (int i = 1; i <= 46; ++i)
        plus.push_back({i * 100, i + 0.05, 0});
    SetPlus(plus);
    Changes().BeforeSendPass();
    const std::vector<QByteArray> sent = SendFile(Changes());
    EXPECT_EQ(RecordsPerBlock(sent, 5), std::vector<int>({45, 1}));
    EXPECT_EQ(sent[0].left(10), Hex("01 00 00 01 05 02 00 00 02 05"));
    EXPECT_EQ(sent[1], Hex("46 00 00 46 05"));
}
