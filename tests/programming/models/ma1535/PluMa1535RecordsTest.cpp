// The MA 1535's PLU record and its side tables as the register sees them, the
// sale price in a full PLU send, and the change table "PLU Changes Only"
// builds from the PLUs and their sale lists on a clock of the test's own.

#include "Ma1535ProgramHome.h"

#include "EcrPrgTecDm.h"
#include "PluSaleList.h"
#include "WallClock.h"
#include "models/ma1535/EcrPrgTecMA1535Plu.h"

namespace {

// Times fall in the fixture's fixed month; the default day is 14, so at(10, 0) is the moment the
// clock starts.
TDateTime at(int hour, int minute, int day = 14)
{
    return EncodeDate(2026, 12, day) + EncodeTime(hour, minute, 0, 0);
}

// The full block expected for the row the first test stores: 7 code bytes, an 18-byte name and 22
// more bytes, 47 in all.
const QByteArray kMilk = Hex("00 00 00 00 00 01 23") + QByteArray("MILK").leftJustified(18, ' ') +
                         Hex("00 00 12 34  00 00 00 00  00 00 00 00  31 02 04 11 37 00 00 00 00 01");

// The PLU clock is replaced by a manual clock, so sale list activity and the times stamped on rows
// follow only the test's Advance calls; TearDown detaches it before the base teardown.
class PluMa1535 : public Ma1535ProgramHome {
protected:
    void SetUp() override
    {
        Ma1535ProgramHome::SetUp();
        Ma1535::SetPluClock(&clock);
    }
    void TearDown() override
    {
        Ma1535::SetPluClock(nullptr);
        Ma1535ProgramHome::TearDown();
    }
    tEcrPrg& plu() { return Prg("tEcrPrgTecMa1535PLU"); }
    tEcrPrgTecMa1535PLUChange& change()
    {
        return dynamic_cast<tEcrPrgTecMa1535PLUChange&>(Prg("tEcrPrgTecMa1535PLUChange"));
    }
    // PLUs by code (Number 1, 2, ... in that order) at 2.50, changed at `changed`.
    void setPlus(const QList<double>& codes, TDateTime changed)
    {
        std::vector<std::function<void(TableCursor&)>> rows;
        for (int i = 0; i < codes.size(); ++i)
            rows.push_back([=](TableCursor& t) {
                t.FieldByName("PLU Code").SetAsFloat(codes[i]);
                t.FieldByName("Number").SetAsInteger(i + 1);
                t.FieldByName("PLU Name").SetAsString(QStringLiteral("ITEM %1").arg(i + 1));
                t.FieldByName("Price1").SetAsFloat(2.50);
                t.FieldByName("DtModified").SetAsDateTime(changed);
            });
        SetRows(plu(), rows);
    }
    // A sale list, number 1, of PLU 1234 at `price`.
    void setList(TDateTime begin, TDateTime end, const char* price)
    {
        // SetRows replaces the sale table, so a second setList call supersedes the first list
        // rather than adding to it.
        SetRows(Prg("tEcrPrgTecMA1535PLUSale"), {[=](TableCursor& t) {
                    t.FieldByName("List Num").SetAsInteger(1);
                    t.FieldByName("List Begin Date").SetAsDateTime(begin);
                    t.FieldByName("List End Date").SetAsDateTime(end);
                    t.FieldByName("List Items")
                        .SetAsBytes(PluSale::WriteItems({{"1234", "ITEM 1", "$2.50", QLatin1String(price)}}));
                }});
    }
    // The change table: "code@price#number" per row.
    QStringList built()
    {
        // Each call rebuilds the change table from the current PLUs, lists and clock before
        // reading it, and closes the cursor afterwards.
        change().BuildChangeTable();
        QStringList out;
        TableCursor& t = change().OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1@%2#%3")
                       .arg(t.FieldByName("PLU Code").AsString(), t.FieldByName("Price1").AsString(),
                            t.FieldByName("Number").AsString());
        t.Close();
        return out;
    }
    qint64 stampOf(double code)
    {
        TableCursor& t = plu().OpenPrgTable();
        // With two rows of the same code, this reads whichever row Locate finds; the test at 591
        // gives both rows the same stamp.
        EXPECT_TRUE(t.Locate("PLU Code", {code}));
        const qint64 s = DateTimeMs(t.FieldByName("DtModified").AsDateTime());
        t.Close();
        return s;
    }

    ManualWallClock clock{at(10, 0)};
};

} // namespace

TEST_F(PluMa1535, APluIsItsFortySevenBytesAndReadsBackWithEveryFlag)
{
    SetRows(plu(), {[](TableCursor& t) {
                t.FieldByName("PLU Code").SetAsFloat(123);
                t.FieldByName("Number").SetAsInteger(1);
                t.FieldByName("PLU Name").SetAsString(QStringLiteral("MILK"));
                t.FieldByName("Price1").SetAsFloat(12.34);
                for (const char* f : {"Tax1", "Tax2", "Tax3", "Tax4", "Food Stamp", "Negative", "Scale"})
                    t.FieldByName(f).SetAsBoolean(true);
                t.FieldByName("Group No").SetAsInteger(2);
                t.FieldByName("Link Dept No").SetAsInteger(4);
                t.FieldByName("Halo").SetAsInteger(3);
                t.FieldByName("Lalo").SetAsInteger(7);
                t.FieldByName("Wt Code").SetAsInteger(1);
            }});
    // The row sets every tax and flag field, and sending it must produce exactly kMilk.
    EXPECT_EQ(Sent(plu()), std::vector<QByteArray>{kMilk});

    // The flag byte's digits are bit sets: 0x45 is MandM, Scale and FS Print;
    // 0x50 Negative and MandM. Three blocks are rows 1 to 3, stamped.
    QByteArray flags45 = kMilk, flags50 = kMilk;
    flags45[40] = char(0x45);
    flags50[40] = char(0x50);
    // The first block keeps kMilk's own flag byte, which reads back as Negative and Scale, the
    // flags set at 495.
    Receive(plu(), {kMilk, flags45, flags50});
    TableCursor& t = plu().OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 3);
    const char* const flagNames[] = {"Negative", "HiCone", "MandM", "Scale", "Manual Tare", "FS Print"};
    const QList<QList<bool>> expected = {{true, false, false, true, false, false},
                                         {false, false, true, true, false, true},
                                         {true, false, true, false, false, false}};
    int n = 0;
    for (t.First(); !t.Eof(); t.Next(), ++n) {
        EXPECT_EQ(t.FieldByName("Number").AsInteger(), n + 1);
        // Receiving stamps each row with the clock's 10:00 and leaves DtAdded null; Number follows
        // the order of the blocks.
        EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), at(10, 0));
        EXPECT_TRUE(t.FieldByName("DtAdded").IsNull());
        EXPECT_EQ(t.FieldByName("PLU Code").AsFloat(), 123.0);
        EXPECT_EQ(t.FieldByName("Price1").AsFloat(), 12.34);
        for (const char* f : {"Tax1", "Tax2", "Tax3", "Tax4", "Food Stamp"})
            EXPECT_TRUE(t.FieldByName(f).AsBoolean()) << f;
        EXPECT_EQ(t.FieldByName("Halo").AsInteger(), 3);
        EXPECT_EQ(t.FieldByName("Lalo").AsInteger(), 7);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.FieldByName(flagNames[i]).AsBoolean(), expected[n][i]) << n << flagNames[i];
    }
    t.Close();
}

TEST_F(PluMa1535, AHaloOrLaloAboveNineAbortsTheSend)
{
    for (const char* field : {"Halo", "Lalo"}) {
        SetRows(plu(), {[=](TableCursor& t) {
                    t.FieldByName("PLU Code").SetAsFloat(1);
                    t.FieldByName("Number").SetAsInteger(1);
                    // 10 is one above the largest value, 9, that a send accepts, so the send
                    // throws instead of writing a block.
                    t.FieldByName(field).SetAsInteger(10);
                }});
        EXPECT_THROW(Sent(plu()), ETecPackError) << field;
    }
}

TEST_F(PluMa1535, AFullSendCarriesTheActiveSalePriceAndStampsThePlu)
{
    setPlus({1234, 1235}, at(8, 0));
    // The list ends at 10:00, which is exactly the clock's time; the end is inclusive, so 9.99 is
    // sent.
    setList(at(9, 0), at(10, 0), "$9.99"); // ends exactly now: still active
    const std::vector<QByteArray> blocks = Sent(plu());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].mid(25, 4), Hex("00 00 09 99"));
    EXPECT_EQ(blocks[1].mid(25, 4), Hex("00 00 02 50"));
    // Sending at a sale price stamps that PLU 10:05, five minutes after now, while 1235 keeps its
    // 8:00 stamp.
    EXPECT_EQ(stampOf(1234), DateTimeMs(at(10, 5)));
    EXPECT_EQ(stampOf(1235), DateTimeMs(at(8, 0)));

    // One second after its end the list is over; one yet to begin is ignored too.
    clock.Advance(1000);
    EXPECT_EQ(Sent(plu())[0].mid(25, 4), Hex("00 00 02 50"));
    // A list from 11:00 to 12:00 has not begun at 10:00:01, so it is not used either.
    setList(at(11, 0), at(12, 0), "$9.99");
    EXPECT_EQ(Sent(plu())[0].mid(25, 4), Hex("00 00 02 50"));
}

TEST_F(PluMa1535, TheChangeTableTakesWhatChangedSinceTheLastSendsAndEveryPluOnSale)
{
    // 1234 is on sale; 1235 changed before the last PLU send, 1236 after it.
    setPlus({1234, 1235, 1236}, at(8, 0));
    TableCursor& t = plu().OpenPrgTable();
    t.Last();
    t.Edit();
    // Only the last row, 1236, is restamped 9:30, which is after the last send at 9:00; 1235 stays
    // at 8:00, before that send.
    t.FieldByName("DtModified").SetAsDateTime(at(9, 30));
    t.Post();
    t.Close();
    plu().LastSnt = at(9, 0);
    setList(at(9, 0), at(11, 0), "$1.99");

    // 1234 is built at its sale price because it is on sale; 1236 is built at its own price
    // because it changed after the last send.
    EXPECT_EQ(built(), QStringList({"1234@1.99#1", "1236@2.5#3"}));
    EXPECT_EQ(built(), QStringList({"1234@1.99#1", "1236@2.5#3"})) << "built twice without a send";
    EXPECT_EQ(change().LastSnt, 0.0) << "building stamps nothing";

    // Sent at 10:00: LastSnt is the build's time; the sale PLU stays changed
    // until 10:05 and goes again; 1236 does not.
    change().MarkSent();
    // MarkSent records the build's time, still 10:00 because the clock has not moved.
    EXPECT_EQ(change().LastSnt, at(10, 0));
    // Advancing 1 h 1 s gives 11:00:01, past the 11:00 end; 1234's 10:05 stamp is after 10:00 and
    // goes again at 2.50, while 1236's 9:30 stamp is before it.
    clock.Advance(60 * 60 * 1000 + 1000); // the list has ended
    EXPECT_EQ(built(), QStringList({"1234@2.5#1"}));
    change().MarkSent();
    // After this send no stamp is newer than LastSnt, so nothing is built.
    EXPECT_EQ(built(), QStringList());
}

TEST_F(PluMa1535, TheSaleStampCarriesIntoTheNextDayAndTwoRowsOfOneCodeBothBuild)
{
    // 10:00 plus 13 h 57 min is 23:57.
    clock.Advance(qint64(13 * 60 + 57) * 60 * 1000); // 23:57
    setPlus({1234, 1234}, at(8, 0));
    setList(at(9, 0), at(23, 59), "$1.99");
    EXPECT_EQ(built(), QStringList({"1234@1.99#1", "1234@1.99#2"}));
    // 23:57 plus five minutes is 00:02 on the 15th, so the stamp crosses into the next day.
    EXPECT_EQ(stampOf(1234), DateTimeMs(at(0, 2, 15)));
    change().MarkSent();
    // After midnight the list is over, and both go back at their own price.
    clock.Advance(5 * 60 * 1000);
    EXPECT_EQ(built(), QStringList({"1234@2.5#1", "1234@2.5#2"}));
}

TEST_F(PluMa1535, TheStockKeepsItsSignInTheFirstDigitAndRefusesWhatWouldComeBackChanged)
{
    tEcrPrg& stock = Prg("tEcrPrgTecMa1535PLUStock");
    const struct {
        double value;
        const char* bytes;
    } cases[] = {{-5.5, "10 00 55 00"}, {5.5, "00 00 55 00"}, {-0.001, "10 00 00 01"},
                 {0, "00 00 00 00"},   {9999.999, "09 99 99 99"}, {-9999.999, "19 99 99 99"}};
    for (const auto& c : cases) {
        SetRows(stock, {[&](TableCursor& t) {
                    t.FieldByName("PLU Code").SetAsFloat(12345678901234.0);
                    t.FieldByName("PLU Stock").SetAsFloat(c.value);
                }});
        const QByteArray record = Hex("12 34 56 78 90 12 34") + Hex(c.bytes);
        EXPECT_EQ(Sent(stock), std::vector<QByteArray>{record}) << c.value;
        Receive(stock, {record});
        // The stock is read back and compared as the number with ten significant digits, so each
        // case must survive the round trip unchanged.
        EXPECT_EQ(Rows(stock), (std::vector<PrgRow>{{"12345678901234", QString::number(c.value, 'g', 10)}})) << c.value;
    }
    // Each refused value is outside the plus or minus 9999.999 range of the widest cases above,
    // and its send throws.
    for (double refused : {12345.678, 10000.0, -10000.0}) {
        SetRows(stock, {[&](TableCursor& t) {
                    t.FieldByName("PLU Code").SetAsFloat(1);
                    t.FieldByName("PLU Stock").SetAsFloat(refused);
                }});
        EXPECT_THROW(Sent(stock), ETecPackError) << refused;
    }
}

TEST_F(PluMa1535, SideTablesAreNumberedByBlockAndSentInKeyOrderWithoutTheirNumbers)
{
    const struct {
        const char* cls;
        QList<QByteArray> records;
        QStringList values; // of the rows of the two records
    } cases[] = {
        {"tEcrPrgTecMA1535PLUGrp",
         {QByteArray("DAIRY").leftJustified(18, ' '), QByteArray("BREAD").leftJustified(18, ' ')},
         {QStringLiteral("DAIRY").leftJustified(18), QStringLiteral("BREAD").leftJustified(18)}},
        {"tEcrPrgTecMA1535PLUCshrRpt",
         {Hex("00 00 00 00 00 12 34"), Hex("10 00 00 00 00 00 07")},
         {"1234", "10000000000007"}},
        {"tEcrPrgTecMA1535PLULink", {Hex("00 00 00 00 00 00 05"), Hex("00 00 00 00 00 00 09")}, {"5", "9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        QList<QByteArray> seven = c.records;
        // Copies of the first record are put at the front until there are seven, so rows 1 to 6
        // hold the first record and row 7 the second.
        while (seven.size() < 7)
            seven.insert(0, c.records.front());
        Receive(p, seven);
        const std::vector<PrgRow> rows = Rows(p);
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows[0], (PrgRow{"1", c.values[0]}));
        EXPECT_EQ(rows[6], (PrgRow{"7", c.values[1]})) << "block 7 is row 7";
        const std::vector<QByteArray> sent = Sent(p);
        // The send yields the seven blocks in row order, without the row numbers that receiving
        // added.
        EXPECT_EQ(QList<QByteArray>(sent.begin(), sent.end()), seven);
    }
}
