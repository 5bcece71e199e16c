// The FS 2600's PLU table, its sale lists and PLU groups as the register
// sees them, and the change tables the two change programs build from them.

#include "Fs2600PrgHome.h"

#include "models/fs2600/EcrPrgTecFs2600Plu.h"
#include "PluSaleList.h"
#include "WallClock.h"

#include <numeric>

namespace {

// Times fall on the 14th unless a day is given; day 15 stands for just past midnight.
TDateTime at(int hour, int minute, int day = 14)
{
    return EncodeDate(2026, 12, day) + EncodeTime(hour, minute, 0, 0);
}

class Fs2600Plu : public Fs2600PrgHome {
protected:
    void SetUp() override
    {
        Fs2600PrgHome::SetUp();
        // The clock is set on Fs2600Prg for the whole fixture, and TearDown clears it so no later
        // test is left holding this fixture's destroyed clock.
        Fs2600Prg::SetClock(&clock);
    }
    void TearDown() override
    {
        Fs2600Prg::SetClock(nullptr);
        Fs2600PrgHome::TearDown();
    }
    tEcrPrg& plu() { return Prg("tEcrPrgTecFs2600PLU"); }
    // PLUs 1234, 1235, ... at 2.50, changed at `changed`.
    void setPlus(int n, TDateTime changed = 0)
    {
        SetRows(plu(), n, [&](TableCursor& t, int i) {
            // Rows are numbered from 1, so codes start at 1234.
            t.FieldByName("PLU Code").SetAsFloat(1233 + i);
            t.FieldByName("PLU Name").SetAsString(QStringLiteral("ITEM %1").arg(i));
            t.FieldByName("Price 1").SetAsFloat(2.50);
            t.FieldByName("DtModified").SetAsDateTime(changed);
        });
    }
    // One sale list per entry, numbered from 1: PLU 1234 at `price`.
    struct List {
        TDateTime begin, end;
        const char* price;
    };
    void setLists(const std::vector<List>& lists)
    {
        SetRows(Prg("tEcrPrgTecFs2600PLUSale"), int(lists.size()), [&](TableCursor& t, int i) {
            // Rows count from 1, hence the index i - 1.
            const List& l = lists[size_t(i - 1)];
            t.FieldByName("List Num").SetAsInteger(i);
            t.FieldByName("List Begin Date").SetAsDateTime(l.begin);
            t.FieldByName("List End Date").SetAsDateTime(l.end);
            t.FieldByName("List Items")
                .SetAsBytes(PluSale::WriteItems({{"1234", "ITEM 1", "$2.50", QLatin1String(l.price)}}));
        });
    }
    // Stamps the PLU of that code as changed at `changed`.
    void EditNumberedPlu(double code, TDateTime changed)
    {
        TableCursor& t = plu().OpenPrgTable();
        ASSERT_TRUE(t.Locate("PLU Code", {code}));
        t.Edit();
        t.FieldByName("DtModified").SetAsDateTime(changed);
        t.Post();
        t.Close();
    }
    qint64 stampOf1234()
    {
        TableCursor& t = plu().OpenPrgTable();
        EXPECT_TRUE(t.Locate("PLU Code", {1234.0}));
        // Stamps are compared as whole milliseconds rather than as raw dates.
        const qint64 s = DateTimeMs(t.FieldByName("DtModified").AsDateTime());
        t.Close();
        return s;
    }

    // Starts at 23:57 on the 14th; the sale-list cases place their bounds around this moment.
    ManualWallClock clock{at(23, 57)};
};

TEST_F(Fs2600Plu, ARecordHoldsEveryFieldInItsPlace)
{
    setPlus(1);
    EditFirst(plu(), [](TableCursor& t) {
        t.FieldByName("Link Dept").SetAsInteger(7);
        t.FieldByName("Price 5").SetAsFloat(0.05);
        t.FieldByName("Menu Table3").SetAsInteger(12);
        for (const char* f : {"SI 2", "Lock", "Combo", "Preset 1", "Status 2 Tax 4"})
            t.FieldByName(f).SetAsBoolean(true);
        t.FieldByName("PLU Group").SetAsInteger(3);
        t.FieldByName("Set Menu").SetAsInteger(4);
        t.FieldByName("Tare").SetAsInteger(5);
        t.FieldByName("Unit Wght").SetAsInteger(6);
        t.FieldByName("Stock Qty").SetAsFloat(-12.5);
        t.FieldByName("Min. Stock").SetAsFloat(12.5);
    });
    const std::vector<QByteArray> blocks = SendBlocks(plu());
    ASSERT_EQ(blocks.size(), 1u);
    const QByteArray r = blocks[0];
    // Codes and prices go two digits to a byte: 1234 fills the last two of the seven code bytes,
    // and 2.50 reads 02 50 after the department byte 07.
    ASSERT_EQ(r.size(), 67);
    EXPECT_EQ(HexOf(r.left(7)), "00 00 00 00 00 12 34");
    EXPECT_EQ(r.mid(7, 16), "ITEM 1          ");
    EXPECT_EQ(HexOf(r.mid(23, 4)), "07 00 02 50");
    EXPECT_EQ(HexOf(r.mid(36, 3)), "00 00 05");
    EXPECT_EQ(HexOf(r.mid(39, 5)), "00 00 12 00 00");
    EXPECT_EQ(HexOf(r.mid(44, 8)), "44 08 01 00 08 03 00 04");
    EXPECT_EQ(HexOf(r.mid(52, 15)), "00 00 00 00 00 05 06 00 01 25 0D 00 01 25 0C");

    // Read back as sent, the tare from 57, stamped with the receive's time.
    clock.AdvanceTo(at(23, 59));
    Receive(plu(), {r});
    const QStringList wanted = {"1234", "ITEM 1", "7", "2.5", "0.05", "12", "True", "True", "True",
                                "3",    "4",      "5", "6", "-12.5", "12.5"};
    QStringList got;
    TableCursor& t = plu().OpenPrgTable();
    for (const char* f : {"PLU Code", "PLU Name", "Link Dept", "Price 1", "Price 5", "Menu Table3", "SI 2", "Combo",
                          "Status 2 Tax 4", "PLU Group", "Set Menu", "Tare", "Unit Wght", "Stock Qty", "Min. Stock"})
        got << t.FieldByName(f).AsString().trimmed();
    EXPECT_EQ(got, wanted);
    EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), at(23, 59));
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), at(23, 59));
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0.0);
    t.Close();
}

TEST_F(Fs2600Plu, BlocksHoldTwoThenThreeAndAReceiveTakesFour)
{
    setPlus(10);
    EXPECT_EQ(SentCounts(plu()), (std::vector<int>{2, 3, 3, 2}));
    const std::vector<QByteArray> sent = SendBlocks(plu());
    const QByteArray all = sent[0] + sent[1] + sent[2] + sent[3];
    // Ten records sent as 2, 3, 3, 2 are received as 4, 4 and 2, so a receive block holds four
    // records at most.
    Receive(plu(), {all.left(4 * 67), all.mid(4 * 67, 4 * 67), all.mid(8 * 67)});
    EXPECT_EQ(ColumnOf(plu(), "PLU Code").size(), 10);
    // A block of five records is rejected with ERecMismatch.
    EXPECT_THROW(Receive(plu(), {all.left(5 * 67)}), ERecMismatch);
}

TEST_F(Fs2600Plu, AnActiveListSendsItsPriceCutToTheCentAndStampsThePlu)
{
    struct Case {
        std::vector<List> lists;
        const char* price;  // bytes 24 to 26
        bool stamped;
    };
    // Now is 23:57: a list ending at 23:56 has ended, one starting at 23:58 has not begun, and one
    // ending at 23:57 still applies; $0.299 is cut to 29, not rounded.
    const Case cases[] = {
        {{{at(8, 0), at(23, 59), "$1.99"}}, "00 01 99", true},
        {{{at(8, 0), at(23, 59), "$0.29"}}, "00 00 29", true},
        {{{at(8, 0), at(23, 59), "$0.299"}}, "00 00 29", true},
        // The first active list that names the PLU wins.
        {{{at(8, 0), at(23, 59), "$1.99"}, {at(8, 0), at(23, 59), "$1.49"}}, "00 01 99", true},
        {{{at(8, 0), at(23, 0), "$1.99"}, {at(8, 0), at(23, 59), "$1.49"}}, "00 01 49", true},
        // Ended, not begun, and ending now.
        {{{at(8, 0), at(23, 56), "$1.99"}}, "00 02 50", false},
        {{{at(23, 58), at(23, 59), "$1.99"}}, "00 02 50", false},
        {{{at(8, 0), at(23, 57), "$1.09"}}, "00 01 09", true},
        {{}, "00 02 50", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        setPlus(2, at(9, 0));
        setLists(c.lists);
        const QByteArray r = SendBlocks(plu())[0];
        // PLU 1235, named by no list, keeps 2.50 in every case.
        EXPECT_EQ(HexOf(r.mid(24, 3)), c.price);
        EXPECT_EQ(HexOf(r.mid(67 + 24, 3)), "00 02 50");
        // 23:57 plus five minutes is 00:02 of the next day.
        EXPECT_EQ(stampOf1234(), DateTimeMs(c.stamped ? at(0, 2, 15) : at(9, 0)));
    }
}

TEST_F(Fs2600Plu, ASalePriceThatIsNoAmountAbortsTheSend)
{
    setPlus(1);
    setLists({{at(8, 0), at(23, 59), "$1,9x"}});
    // A price that cannot be read as an amount stops the send with ETecPackError.
    EXPECT_THROW(SendBlocks(plu()), ETecPackError);
}

TEST_F(Fs2600Plu, GroupsAreNumberedByTheRunningCountOfTheirRecords)
{
    tEcrPrg& grp = Prg("tEcrPrgTecFs2600PLUGrp");
    EXPECT_EQ(ColumnOf(grp, "Number").size(), 99);
    // The table starts with 99 numbered groups and sends 13 records in its first block.
    EXPECT_EQ(SentCounts(grp).front(), 13);
    QByteArray names;
    for (int i = 1; i <= 16; ++i)
        names += QByteArray("GROUP ").append(QByteArray::number(i)).leftJustified(16, ' ');
    Receive(grp, {names.left(14 * 16), names.mid(14 * 16)});
    // Received groups are numbered by their running count across blocks, 14 and then 2 names
    // giving 1 to 16.
    EXPECT_EQ(ColumnOf(grp, "Number"), QString("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16").split(' '));
    EXPECT_EQ(ColumnOf(grp, "Name")[14].trimmed(), "GROUP 15");
    // A short first block leaves no gap.
    Receive(grp, {names.left(3 * 16), names.mid(3 * 16, 2 * 16)});
    EXPECT_EQ(ColumnOf(grp, "Number"), QString("1 2 3 4 5").split(' '));
}

TEST_F(Fs2600Plu, APriceChangeRecordHoldsCodePricesAndPresets)
{
    auto& change = dynamic_cast<tEcrPrgTecFs2600PLUPrstPrc&>(Prg("tEcrPrgTecFs2600PLUPrstPrc"));
    setPlus(1);
    EditFirst(plu(), [](TableCursor& t) {
        t.FieldByName("Price 3").SetAsFloat(10.00);
        t.FieldByName("Preset 2").SetAsBoolean(true);
        t.FieldByName("Preset 5").SetAsBoolean(true);
    });
    change.BuildChangeTable();
    const QByteArray r = SendBlocks(change)[0];
    // A price change record is 23 bytes: the code, Price 1 from byte 7, Price 3 from byte 13, and
    // the preset byte last.
    ASSERT_EQ(r.size(), 23);
    EXPECT_EQ(HexOf(r.left(7)), "00 00 00 00 00 12 34");
    EXPECT_EQ(HexOf(r.mid(7, 3)), "00 02 50");
    EXPECT_EQ(HexOf(r.mid(13, 3)), "00 10 00");
    EXPECT_EQ(uint8_t(r[22]), 0x12);
    setPlus(25);
    change.BuildChangeTable();
    // Twenty-five records go out as 9, 10 and 6.
    EXPECT_EQ(SentCounts(change), (std::vector<int>{9, 10, 6}));
}

TEST_F(Fs2600Plu, TheChangeTablesTakeWhatChangedSinceTheLatestSend)
{
    auto& change = dynamic_cast<tEcrPrgTecFs2600PLUChange&>(Prg("tEcrPrgTecFs2600PLUChange"));
    auto& price = dynamic_cast<tEcrPrgTecFs2600PLUPrstPrc&>(Prg("tEcrPrgTecFs2600PLUPrstPrc"));
    const auto codes = [&](tEcrPrg& p, const char* field) {
        QStringList out = ColumnOf(p, field);
        return out.join(' ');
    };
    // Never sent: every PLU.
    setPlus(3, at(9, 15));
    change.BuildChangeTable();
    // Neither program has been sent yet, so every PLU goes.
    EXPECT_EQ(codes(change, "PLU Code"), "1234 1235 1236");
    // The PLU program sent at 09:00, the change program at 09:30.
    plu().LastSnt = at(9, 0);
    change.LastSnt = at(9, 30);
    EditNumberedPlu(1235, at(10, 0));
    change.BuildChangeTable();
    // Only 1235 is stamped after the later of the two sends, 09:30; the others carry 09:15.
    EXPECT_EQ(codes(change, "PLU Code"), "1235");
    // The price change counts the change program's send as well.
    price.LastSnt = at(8, 0);
    price.BuildChangeTable();
    // Although the price program was sent at 08:00, the change program's 09:30 send also counts,
    // so 1234 and 1236 are left out.
    EXPECT_EQ(codes(price, "Code"), "1235");
    // An active list's PLU goes at its sale price whatever its stamp, and
    // its stamp moves to the build time plus five minutes.
    setLists({{at(8, 0), at(23, 59), "$1.99"}});
    change.BuildChangeTable();
    // 1234 joins at its sale price 1.99 despite its 09:15 stamp, and the change table leaves
    // DtModified empty.
    EXPECT_EQ(codes(change, "PLU Code"), "1234 1235");
    EXPECT_EQ(codes(change, "Price 1"), "1.99 2.5");
    EXPECT_EQ(ColumnOf(change, "DtModified"), QStringList({"", ""}));
    EXPECT_EQ(stampOf1234(), DateTimeMs(at(0, 2, 15)));
    // The send is stamped with the build's time, not the time it ended.
    clock.AdvanceTo(at(23, 59));
    change.MarkSent();
    // MarkSent takes the 23:57 build time, not the clock's 23:59.
    EXPECT_EQ(change.LastSnt, at(23, 57));
}

TEST_F(Fs2600Plu, ASendFileWrittenOutsideADriversSendCarriesOneBatchAndKeepsTheTable)
{
    auto& change = dynamic_cast<tEcrPrgTecFs2600PLUChange&>(Prg("tEcrPrgTecFs2600PLUChange"));
    setPlus(150);
    change.BuildChangeTable();
    const std::vector<int> counts = SentCounts(change);
    // Of the 150 PLUs, one batch of 100 goes out in 34 blocks starting with 2; the table keeps all
    // 150 and option 6 stays 0.
    EXPECT_EQ(counts.size(), 34u);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 100);
    EXPECT_EQ(counts.front(), 2);
    EXPECT_EQ(ColumnOf(change, "PLU Code").size(), 150);
    EXPECT_EQ(change.GetOpt(6), 0);
    EXPECT_EQ(change.PrgRecordCount(), 100);
}

} // namespace
