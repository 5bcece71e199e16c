// The FS 2600's departments, combos and day parts: their records byte for
// byte, the one-byte lock-out amounts, the coded texts both ways, the blocks
// of a send and the numbering of a receive.

#include "Fs2600PrgHome.h"

namespace {

class Fs2600Depts : public Fs2600PrgHome {
protected:
    // Finds each program by its class in the model's program list.
    tEcrPrg& dept() { return Prg("tEcrPrgTecFs2600Dept"); }
    tEcrPrg& combo() { return Prg("tEcrPrgTecFs2600Combo"); }
    tEcrPrg& dayPart() { return Prg("tEcrPrgTecFs2600DayPrt"); }
    // The record of the first row sent.
    QByteArray firstRecord(tEcrPrg& p) { return SendBlocks(p).front().left(p.PrgRecSize()); }
};

} // namespace

TEST_F(Fs2600Depts, ADepartmentGoesOutWithItsCodesNameAndFlagBytes)
{
    // Fills row 1, the row that the first record of a send carries.
    EditNumbered(dept(), 1, [](TableCursor& t) {
        t.FieldByName("Dept Code").SetAsInteger(12);
        t.FieldByName("Link MGP").SetAsInteger(3);
        t.FieldByName("Link GP").SetAsInteger(45);
        t.FieldByName("Name").SetAsString("PRODUCE~1");
        for (const char* f : {"Double", "Negative", "RKP 2", "EatIn 4", "TakeOut 1"})
            t.FieldByName(f).SetAsBoolean(true);
        t.FieldByName("HALO").SetAsFloat(50.00);
        t.FieldByName("LALO").SetAsFloat(0);
    });
    // A department record is 33 bytes.
    const QByteArray r = firstRecord(dept());
    ASSERT_EQ(r.size(), 33);
    // The department code and the two link codes go out as one BCD byte each: 12, 03 and 45.
    EXPECT_EQ(HexOf(r.left(3)), "12 03 45");
    // The name is padded with spaces to 16 bytes; "~" goes out as the byte 0x0E.
    EXPECT_EQ(r.mid(3, 16), QByteArray("PRODUCE\x0E" "1       ", 16));
    EXPECT_EQ(HexOf(r.mid(19)), "00 00 00 05 20 00 08 01 44 00 00 00 00 00");

    // Received back: the same row, the name in its full width.
    PrgRow sent = Rows(dept()).front();
    sent[4] = sent[4].leftJustified(16);
    Receive(dept(), {r});
    ASSERT_EQ(Rows(dept()).size(), 1u);
    EXPECT_EQ(Rows(dept()).front(), sent);
}

TEST_F(Fs2600Depts, LockOutAmountsKeepTheirLeadingDigitRoundedHalfToEven)
{
    struct Case {
        double halo;
        const char* byte;
        double back;
    };
    const Case cases[] = {
        {50.00, "44", 50.00},   {25.00, "14", 20.00},     {35.00, "34", 40.00}, {150.00, "15", 200.00},
        {250.00, "15", 200.00}, {950.00, "95", 1000.00},  {0.00, "00", 0.00},   {0.07, "61", 0.07},
        {9999999.99, "99", 10000000.00}, {20000000.00, "1A", 20000000.00},
    };
    // The amount at byte 27 keeps only its leading digit, rounded half to even. 25 and 250 fall to
    // 20 and 200, 35 and 150 rise to 40 and 200, and 950 and 9999999.99 carry to the next power of
    // ten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halo);
        EditNumbered(dept(), 1, [&](TableCursor& t) { t.FieldByName("HALO").SetAsFloat(c.halo); });
        const QByteArray r = firstRecord(dept());
        EXPECT_EQ(HexOf(r.mid(27, 1)), c.byte);
        Receive(dept(), {r});
        EXPECT_DOUBLE_EQ(Rows(dept()).front()[20].toDouble(), c.back);
    }
}

TEST_F(Fs2600Depts, ANewDepartmentTableGoesOutInFifteenBlocksAndComesBackNumbered)
{
    // A new table sends 6 rows in its first block, 7 in each of the next 13, and 2 in the last: 99
    // in all.
    EXPECT_EQ(SentCounts(dept()), std::vector<int>({6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2}));
    // The register sends seven a block; the numbers run on from block to block.
    QList<QByteArray> areas;
    // Three received blocks of 7, 7 and 3 records give 17 rows. Record b × 7 + i gets code 0x10 +
    // b × 7 + i, so the first record of the second block carries 0x17.
    for (int b = 0; b < 3; ++b) {
        QByteArray area;
        for (int i = 0; i < (b == 2 ? 3 : 7); ++i) {
            QByteArray r = Zeros(33);
            r[0] = char(0x10 + b * 7 + i); // a code that tells the records apart
            area += r;
        }
        areas << area;
    }
    Receive(dept(), areas);
    const QStringList numbers = ColumnOf(dept(), "Number");
    ASSERT_EQ(numbers.size(), 17);
    EXPECT_EQ(numbers.front(), "1");
    // The eighth row, the first of the second block, is numbered 8: numbering runs on across
    // blocks rather than restarting.
    EXPECT_EQ(numbers[7], "8");
    EXPECT_EQ(numbers.back(), "17");
    EXPECT_EQ(ColumnOf(dept(), "Dept Code")[7], "17"); // BCD 0x17
}

TEST_F(Fs2600Depts, AComboGoesOutWithItsDaysTimesRuleAndGroupings)
{
    EditNumbered(combo(), 1, [](TableCursor& t) {
        t.FieldByName("Code").SetAsInteger(4);
        t.FieldByName("Priority").SetAsInteger(2);
        t.FieldByName("Name").SetAsString("LUNCH");
        t.FieldByName("Monday").SetAsBoolean(true);
        t.FieldByName("Saturday").SetAsBoolean(true);
        t.FieldByName("Start Time").SetAsDateTime(EncodeTime(11, 30, 0, 0));
        t.FieldByName("End Time").SetAsDateTime(EncodeTime(18, 30, 0, 0));
        t.FieldByName("Process Status").SetAsString("%- Whole Group");
        t.FieldByName("Process Value").SetAsFloat(12.5);
        t.FieldByName("Grouping").SetAsInteger(3);
        t.FieldByName("Classification1").SetAsString("Dept");
        t.FieldByName("Grouping Code1").SetAsInteger(7);
        t.FieldByName("Classification3").SetAsString("PLU");
        t.FieldByName("Grouping Code3").SetAsInteger(123456);
    });
    // A combo record is 54 bytes: a code, a priority, a 16-byte name, then days, times, rule and
    // groupings.
    const QByteArray r = firstRecord(combo());
    ASSERT_EQ(r.size(), 54);
    EXPECT_EQ(HexOf(r.left(2)), "04 02");
    EXPECT_EQ(r.mid(2, 16), QByteArray("LUNCH           "));
    EXPECT_EQ(HexOf(r.mid(18, 12)), "42 11 30 18 30 02 00 12 50 00 00 03");
    EXPECT_EQ(HexOf(r.mid(30, 12)), "01 00 00 07 00 00 00 00 02 12 34 56");
    EXPECT_EQ(HexOf(r.mid(42)), "00 00 00 00 00 00 00 00 00 00 00 00");

    PrgRow sent = Rows(combo()).front();
    sent[3] = sent[3].leftJustified(16);
    Receive(combo(), {r});
    PrgRow back = Rows(combo()).front();
    // The classifications left empty come back as "None".
    for (int i : {18, 22, 24, 26}) {
        EXPECT_EQ(back[i], "None");
        back[i] = sent[i];
    }
    EXPECT_EQ(back, sent);
}

TEST_F(Fs2600Depts, ComboTextsAreCodedBothWays)
{
    struct Case {
        const char* status;
        const char* classification;
        int code, classCode;
    };
    // Status and classification match only letter for letter. An unknown status, or an empty one,
    // goes out as code 5, and an unknown classification as 0.
    const Case sent[] = {
        {"Fixed Price", "Dept", 0, 1},
        {"Free of Charge", "PLU", 1, 2},
        {"Whole Group Dollar Discount", "None", 3, 0},
        {"%- Group Item", "", 4, 0},
        {"Group Item Dollar Discount", "Plu", 5, 0}, // letter case counts
        {"fixed price", "anything", 5, 0},
        {"", "", 5, 0},
    };
    for (const Case& c : sent) {
        SCOPED_TRACE(c.status);
        EditNumbered(combo(), 1, [&](TableCursor& t) {
            t.FieldByName("Process Status").SetAsString(QLatin1String(c.status));
            t.FieldByName("Classification6").SetAsString(QLatin1String(c.classification));
        });
        const QByteArray r = firstRecord(combo());
        EXPECT_EQ(int(uint8_t(r[23])), c.code);
        EXPECT_EQ(int(uint8_t(r[50])), c.classCode);
    }
    // Received: codes past the table read as its last status and as "None".
    QByteArray r = Zeros(54);
    r[23] = 7;
    r[30] = 9;
    r[34] = 2;
    Receive(combo(), {r});
    const PrgRow back = Rows(combo()).front();
    EXPECT_EQ(back[13], "Group Item Dollar Discount");
    EXPECT_EQ(back[16], "None");
    EXPECT_EQ(back[18], "PLU");
}

TEST_F(Fs2600Depts, ComboGroupingIsOneBinaryByteBothWays)
{
    // The grouping goes out raw in byte 29 and comes back as the same number, up to 255.
    for (int g : {0, 9, 16, 255}) {
        EditNumbered(combo(), 1, [&](TableCursor& t) { t.FieldByName("Grouping").SetAsInteger(g); });
        const QByteArray r = firstRecord(combo());
        EXPECT_EQ(int(uint8_t(r[29])), g);
        Receive(combo(), {r});
        EXPECT_EQ(Rows(combo()).front()[15], QString::number(g));
    }
    // 256 is no byte: the whole send is given up.
    EditNumbered(combo(), 1, [](TableCursor& t) { t.FieldByName("Grouping").SetAsInteger(256); });
    // A grouping of 256 does not fit the byte, so the whole send fails rather than going out
    // without that row.
    EXPECT_EQ(FailureOf([&] { SendBlocks(combo()); }), "Got Exception Converting Data, Aborting");
}

TEST_F(Fs2600Depts, AComboReceiveWithAShortFirstBlockIsNumberedWithoutAGap)
{
    // Makes n zeroed combo records whose first byte is i; below 10, that byte is also i's BCD
    // form.
    const auto records = [&](int from, int n) {
        QByteArray a;
        for (int i = from; i < from + n; ++i) {
            QByteArray r = Zeros(54);
            r[0] = char(i); // BCD of i below 10
            a += r;
        }
        return a;
    };
    // A first block of 3 and a second of 4 are numbered 1 to 7 with no gap after the short block.
    Receive(combo(), {records(1, 3), records(4, 4)});
    EXPECT_EQ(ColumnOf(combo(), "Number"), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(ColumnOf(combo(), "Code"), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // A combo time that is no time stops the receive and keeps the table as it was.
    QByteArray bad = records(1, 1);
    // Byte 21 holds part of a combo time; 0xFF there is no time.
    bad[21] = char(0xFF);
    EXPECT_EQ(FailureOf([&] { Receive(combo(), {bad}); }), "Invalid argument to time encode");
    // The failed receive keeps the seven rows of the previous one.
    EXPECT_EQ(ColumnOf(combo(), "Number").size(), 7);
}

TEST_F(Fs2600Depts, ADayPartThatIsNotEnabledIsFFFF)
{
    // Three day parts at 6:30, 12:30 and 18:30; the second is disabled.
    SetRows(dayPart(), 3, [](TableCursor& t, int n) {
        t.FieldByName("Number").SetAsInteger(n);
        t.FieldByName("Time").SetAsDateTime(EncodeTime(6 * n, 30, 0, 0));
        t.FieldByName("Enabled").SetAsBoolean(n != 2);
    });
    const std::vector<QByteArray> blocks = SendBlocks(dayPart());
    ASSERT_EQ(blocks.size(), 1u);
    // Times go out as BCD hour and minute, and the disabled part goes out as FF FF in place of
    // 12:30.
    EXPECT_EQ(HexOf(blocks[0]), "06 30 FF FF 18 30");
    Receive(dayPart(), {blocks[0]});
    const std::vector<PrgRow> rows = Rows(dayPart());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], PrgRow({"1", "6:30:00 AM", "True"}));
    // FF FF comes back as a disabled part with the time 12:00:00 AM, not the time it had before it
    // was sent.
    EXPECT_EQ(rows[1], PrgRow({"2", "12:00:00 AM", "False"}));
    EXPECT_EQ(rows[2], PrgRow({"3", "6:30:00 PM", "True"}));
    // An hour of 24 is no time.
    EXPECT_EQ(FailureOf([&] { Receive(dayPart(), {Hex("24 00")}); }), "Invalid argument to time encode");
}
