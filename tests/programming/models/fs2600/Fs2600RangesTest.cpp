// The FS 2600's hourly ranges, menus, job codes and amount limits: records
// byte for byte, the coded texts of the job codes, the tables keyed on a
// value, and the amount limits in the generic TEC blocks.

#include "Fs2600PrgHome.h"

namespace {

class Fs2600Ranges : public Fs2600PrgHome {
protected:
    tEcrPrg& hourly() { return Prg("tEcrPrgTecFs2600HrRange"); }
    tEcrPrg& menu() { return Prg("tEcrPrgTecFs2600Menu"); }
    tEcrPrg& jobs() { return Prg("tEcrPrgTecFs2600JobCdWrkTm"); }
    tEcrPrg& limits() { return Prg("tEcrPrgTecFs2600LimitFunc"); }
};

} // namespace

TEST_F(Fs2600Ranges, AnHourlyRangeGoesOutAsItsTimeAndLevels)
{
    EditNumbered(hourly(), 1, [](TableCursor& t) {
        t.FieldByName("Time").SetAsDateTime(EncodeTime(14, 30, 0, 0));
        t.FieldByName("SunPrc").SetAsInteger(2);
        t.FieldByName("SunMenu").SetAsInteger(1);
    });
    // Once every time is entered the 48 ranges go out: 13 + 2 x 14 + 7.
    TableCursor& t = hourly().OpenPrgTable();
    for (t.Next(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("Time").SetAsDateTime(0.0);
        t.Post();
    }
    t.Close();
    const std::vector<QByteArray> blocks = SendBlocks(hourly());
    EXPECT_EQ(HexOf(blocks[0].left(16)), "14 30 02 00 00 00 00 00 00 01 00 00 00 00 00 00");
    EXPECT_EQ(SentCounts(hourly()), std::vector<int>({13, 14, 14, 7}));
    EXPECT_EQ(HexOf(blocks[0].mid(16, 2)), "00 00");

    // A first byte FF reads 00:00 and the levels as they are; 24:00 is no time.
    Receive(hourly(), {Hex("FF 99 01 02 03 04 05 06 07 11 12 13 14 15 16 17") + blocks[0].left(16)});
    const std::vector<PrgRow> rows = Rows(hourly());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], PrgRow({"1", "12:00:00 AM", "1", "2", "3", "4", "5", "6", "7", "11", "12", "13", "14", "15", "16",
                               "17"}));
    EXPECT_EQ(rows[1].mid(0, 3), PrgRow({"2", "2:30:00 PM", "2"}));
    EXPECT_EQ(FailureOf([&] { Receive(hourly(), {Hex("24 00") + Zeros(14)}); }), "Invalid argument to time encode");
    EXPECT_EQ(Rows(hourly()).size(), 2u);
}

TEST_F(Fs2600Ranges, AMenuIsItsStatusBitAndTwentyPluCodes)
{
    EditNumbered(menu(), 1, [](TableCursor& t) {
        t.FieldByName("Status").SetAsBoolean(true);
        t.FieldByName("PLU Code1").SetAsInteger(123456);
        t.FieldByName("PLU Code20").SetAsInteger(999999);
    });
    const std::vector<QByteArray> blocks = SendBlocks(menu());
    ASSERT_EQ(blocks.size(), 34u); // 2 + 32 x 3 + 1
    EXPECT_EQ(blocks.front().size(), 2 * 61);
    EXPECT_EQ(blocks.back().size(), 61);
    EXPECT_EQ(HexOf(blocks[0].left(4)), "02 12 34 56");
    EXPECT_EQ(HexOf(blocks[0].mid(58, 3)), "99 99 99");

    // Any byte with bit 1 set is prohibited; numbered on from block to block.
    Receive(menu(), {Hex("FF") + Zeros(60) + Hex("01") + Zeros(60) + Hex("02") + Zeros(60), Zeros(61)});
    EXPECT_EQ(ColumnOf(menu(), "Status"), QStringList({"True", "False", "True", "False"}));
    EXPECT_EQ(ColumnOf(menu(), "Number"), QStringList({"1", "2", "3", "4"}));
}

TEST_F(Fs2600Ranges, JobCodesCodeTheirStatusesAndUnit)
{
    SetRows(jobs(), 1, [](TableCursor& t, int) {
        t.FieldByName("Name1").SetAsString("WAITING");
        t.FieldByName("Status1").SetAsString("Server");
        t.FieldByName("Name2").SetAsString("CHIEF");
        t.FieldByName("Status2").SetAsString("Chief Clerk");
        t.FieldByName("Status3").SetAsString("Normal");
        t.FieldByName("Status4").SetAsString("server"); // letter case counts
        t.FieldByName("Daily Time").SetAsInteger(8);
        t.FieldByName("Weekly").SetAsInteger(40);
        t.FieldByName("Unit Time").SetAsString("15 minutes");
    });
    const QByteArray r = SendBlocks(jobs()).front();
    ASSERT_EQ(r.size(), 133);
    EXPECT_EQ(r.left(13), QByteArray("WAITING     \x02"));
    EXPECT_EQ(r.mid(13, 13), QByteArray("CHIEF       \x01"));
    EXPECT_EQ(HexOf(r.mid(38, 1) + r.mid(51, 1) + r.mid(129, 4)), "00 03 03 08 40 02");

    const auto unitOf = [&](const char* text) {
        SetRows(jobs(), 1, [&](TableCursor& t, int) { t.FieldByName("Unit Time").SetAsString(QLatin1String(text)); });
        return int(uint8_t(SendBlocks(jobs()).front()[132]));
    };
    EXPECT_EQ(unitOf("No Correction"), 0);
    EXPECT_EQ(unitOf("5 minutes"), 1);
    EXPECT_EQ(unitOf("30 minutes"), 3);
    EXPECT_EQ(unitOf("60 minutes"), 4);
    EXPECT_EQ(unitOf(""), 4);

    // Codes past the tables read as their last texts.
    QByteArray in = r;
    in[12] = 9;
    in[132] = 7;
    Receive(jobs(), {in});
    const PrgRow back = Rows(jobs()).front();
    EXPECT_EQ(back[0], "WAITING     ");
    EXPECT_EQ(back[1], "ECR is unavailable");
    EXPECT_EQ(back[3], "Chief Clerk");
    EXPECT_EQ(back[5], "Normal");
    EXPECT_EQ(back[22], "60 minutes");
}

TEST_F(Fs2600Ranges, JobCodeRecordsOfOneFirstNameAreAllKept)
{
    EXPECT_TRUE(SendBlocks(jobs()).empty()); // a new table is empty
    QByteArray blank = Spaces(12) + Hex("03");
    blank = blank.repeated(10) + Hex("00 00 04");
    Receive(jobs(), {blank, blank + blank});
    EXPECT_EQ(Rows(jobs()).size(), 3u);
    EXPECT_EQ(SentCounts(jobs()), std::vector<int>({1, 2}));
}

TEST_F(Fs2600Ranges, AmountLimitsTakeTheGenericBlocks)
{
    // A new table: one row of zeros, one block of 46 zero bytes.
    std::vector<QByteArray> blocks = SendBlocks(limits());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], Zeros(46));

    EditFirst(limits(), [](TableCursor& t) {
        t.FieldByName("AT/TL").SetAsFloat(1234.56);
        t.FieldByName("CustLimit").SetAsFloat(99.99);
        t.FieldByName("HALO").SetAsFloat(150.00);
        t.FieldByName("LALO").SetAsFloat(250.00);
    });
    blocks = SendBlocks(limits());
    EXPECT_EQ(HexOf(blocks[0].left(4)), "00 12 34 56");
    EXPECT_EQ(HexOf(blocks[0].mid(40)), "00 00 99 99 15 15");
    Receive(limits(), {blocks[0]});
    const PrgRow back = Rows(limits()).front();
    EXPECT_EQ(back[0].toDouble(), 1234.56);
    EXPECT_EQ(back[10].toDouble(), 99.99);
    EXPECT_EQ(back[11].toDouble(), 200.0);
    EXPECT_EQ(back[12].toDouble(), 200.0);

    // Generic blocks: one record in the first, three in each later one; equal
    // limits are all kept.
    SetRows(limits(), 5, [](TableCursor& row, int) { row.FieldByName("AT/TL").SetAsFloat(10); });
    EXPECT_EQ(SentCounts(limits()), std::vector<int>({1, 3, 1}));
    Receive(limits(), {Zeros(46), Zeros(92)});
    EXPECT_EQ(Rows(limits()).size(), 3u);
}
