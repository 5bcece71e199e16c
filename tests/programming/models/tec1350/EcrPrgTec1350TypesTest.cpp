// The 1350's program types: the catalogue of the model, the blocks of the
// 1350, its character set through a real type, the setting programs, the
// name tables, departments and PLUs.

#include "Tec1350Home.h"

#include "EcrCatalogue.h"
#include "PrgTypes.h"

namespace {

// Send, receive and maintenance together, the capability set that most of the types below have.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

class Tec1350TypesTest : public Tec1350Home {};

} // namespace

TEST_F(Tec1350TypesTest, TheModelListsTwentyOneRealTypesOfTheCatalogue)
{
    // One expected row per type: class, name, block code as the hex of its Latin-1 bytes, record
    // size, records per block each way, capabilities, and the three form class names, empty where
    // the type has none.
    struct Case {
        const char* cls;
        const char* name;
        const char* code;
        int recSize, sendCap, recvCap;
        tEcrPrgCapSet caps;
        const char *print, *detail, *maint;
    };
    const Case cases[] = {
        {"tEcrPrgTec1350Cash", "Cash Key Price", "92", 9, 1, 1, kSRM, "TFrmEcrPrgTec1350CashQr", "",
         "TfrmEcrPrgTec1350Cash"},
        {"tEcrPrgTec1350CaTax", "Non-Taxable Amount Limit", "86", 2, 1, 1, kSRM, "TFrmEcrPrgTec1350CaTaxQr", "",
         "TfrmEcrPrgTec1350CaTax"},
        {"tEcrPrgTec1350Clerk", "Clerk", "4b", 10, 8, 8, kSRM, "TFrmEcrPrgTec1350ClerkQr", "",
         "TfrmEcrPrgTec1350Clerk"},
        {"tEcrPrgTec1350DateTime", "Date/Time", "02", 6, 1, 1, EcrPrgSend | EcrPrgMaint,
         "TFrmEcrPrgTec1350DateTimeQr", "", "TfrmEcrPrgTec1350DateTime"},
        {"tEcrPrgTec1350DP", "Department", "1a", 18, 12, 12, kSRM, "TFrmEcrPrgTec1350DPQr", "TfrmEcrPrgTec1350DP",
         "TFrmEcrPrgMntGrd"},
        {"tEcrPrgTec1350Financial", "Financial Report Name", "0e", 8, 28, 29, kSRM, "TFrmEcrPrgTec1350FinancialQr",
         "", "TfrmEcrPrgTec1350Financial"},
        {"tEcrPrgTec1350FrCur", "Foreign Currency", "58", 5, 4, 4, kSRM, "TFrmEcrPrgTec1350FrCurQr", "",
         "TfrmEcrPrgTec1350FrCur"},
        {"tEcrPrgTec1350GP", "Group", "10", 9, 15, 15, kSRM, "TFrmEcrPrgTec1350GPQr", "", "TfrmEcrPrgTec1350GP"},
        {"tEcrPrgTec1350HrRange", "Hourly Range Table", "4c", 2, 24, 24, kSRM, "TFrmEcrPrgTec1350HrRangeQr", "",
         "TfrmEcrPrgTec1350HrRange"},
        {"tEcrPrgTec1350Other", "Other", "79", 15, 1, 1, kSRM, "TFrmEcrPrgTec1350OtherQr", "",
         "TfrmEcrPrgTec1350Other"},
        {"tEcrPrgTec1350PLU", "PLU", "6d", 20, 10, 11, kSRM, "TfrmEcrPrgTec1350PLUQr", "TfrmEcrPrgTec1350PLU",
         "TfrmEcrPrgTec1350PluGrd"},
        {"tEcrPrgTec1350PLUPreset", "PLU Preset Code", "1e", 2, 111, 116, 0, "", "", "TfrmEcrPrgTec1350Keyboard"},
        {"tEcrPrgTec1350PLUPrice", "PLU Price Change", "0a", 5, 45, 45, EcrPrgSend | EcrPrgNotSendAll, "", "",
         "TfrmEcrPrgTec1350PLUPrice"},
        {"tEcrPrgTec1350PrctRate", "Percent Rate", "5b", 3, 2, 2, kSRM, "TFrmEcrPrgTec1350PrctRateQr", "",
         "TfrmEcrPrgTec1350PrctRate"},
        {"tEcrPrgTec1350PLUSale", "PLU Sale", "", 0, 0, 0, EcrPrgMaint, "", "TfrmEcrPrgTec1350PLUSale",
         "TFrmEcrPrgMntGrd"},
        {"tEcrPrgTec1350PrtLine", "Print Line Item Name", "0f", 8, 25, 25, kSRM, "TFrmEcrPrgTec1350PrtLineQr", "",
         "TfrmEcrPrgTec1350PrtLine"},
        {"tEcrPrgTec1350Sfkc", "Keyboard", "5e", 1, 129, 129, kSRM, "", "", "TfrmEcrPrgTec1350Keyboard"},
        {"tEcrPrgTec1350StrComMsg", "Store/Commercial Message", "23", 24, 7, 7, kSRM,
         "TFrmEcrPrgTec1350StrComMsgQr", "", "TfrmEcrPrgTec1350StrComMsg"},
        {"tEcrPrgTec1350SystemOpt", "System Options", "31", 1, 30, 30, kSRM, "TFrmEcrPrgTec1350SystemOptQr", "",
         "TfrmEcrPrgTec1350SytemOpt"},
        {"tEcrPrgTec1350Tax", "Tax Table", "85", 160, 1, 1, kSRM, "TFrmEcrPrgTec1350TaxQr", "",
         "TfrmEcrPrgTec1350Tax"},
    };
    // A null class reference gives an empty name, which matches the empty strings of types without
    // that form.
    const auto formName = [](TClassRef c) { return c ? c->ClassName() : QString(); };
    QStringList registered;
    // Tec1350::Types() must list exactly the cases, in the same order.
    for (const PrgTypeRow* row : Tec1350::Types())
        registered << QLatin1String(row->Class);
    QStringList expected;
    for (const Case& c : cases)
        expected << QLatin1String(c.cls);
    EXPECT_EQ(registered, expected) << "registered in the catalogue's order";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        auto* p = dynamic_cast<tEcrPrgTecDescribed*>(&Prg(c.cls));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(IsCatalogueClass(QLatin1String(c.cls)));
        EXPECT_EQ(p->ClassName(), QLatin1String(c.cls));
        EXPECT_EQ(p->PrgName(), QLatin1String(c.name));
        // The code string's Latin-1 bytes in hex: the tax table's code is the one byte 0x85, and
        // the sale list's code is empty.
        EXPECT_EQ(p->GetTecPrgCode().toLatin1().toHex(), QByteArray(c.code));
        EXPECT_EQ(p->PrgRecSize(), c.recSize);
        // Send and receive counts differ for some types: PLUs send 10 records a block and take 11,
        // financial names send 28 and take 29.
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Send), c.sendCap);
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Receive), c.recvCap);
        EXPECT_EQ(p->PrgCapSet(), c.caps);
        EXPECT_EQ(formName(p->PrintFormClass()), QLatin1String(c.print));
        EXPECT_EQ(formName(p->DetailFormClass()), QLatin1String(c.detail));
        EXPECT_EQ(formName(p->MaintFormClass()), QLatin1String(c.maint));
        // Every type but the sale lists is a 1350 type, with the 1350's blocks.
        const bool sale = QLatin1String(c.cls) == QLatin1String("tEcrPrgTec1350PLUSale");
        // The sale list derives straight from tEcrPrgTec; every other listed type derives from
        // tEcrPrgTec1350.
        EXPECT_EQ(p->ClassType()->ClassParent()->ClassName(), sale ? "tEcrPrgTec" : "tEcrPrgTec1350");
        // The keyboard type, like the sale list, is left out of the framing check.
        if (!sale && QLatin1String(c.cls) != QLatin1String("tEcrPrgTec1350Sfkc")) {
            EXPECT_EQ(&p->Framing(), &PrgFramings::Tec1350);
        }
    }
    // The model's own list: the logon type and the twenty, none of the catalogue.
    ASSERT_EQ(Model().PrgCount(), 21);
    // The model's programs are indexed from 1 to PrgCount.
    for (int i = 1; i <= Model().PrgCount(); ++i)
        EXPECT_FALSE(IsCatalogueClass(Model().Prg(i)->ClassName())) << Model().Prg(i)->ClassName().toStdString();
    // Sending the keyboard is followed by the PLU preset codes, a type with no capabilities of its
    // own in the table above.
    EXPECT_EQ(Prg("tEcrPrgTec1350Sfkc").NextPrgToSend()->ClassName(), "tEcrPrgTec1350PLUPreset");
}

TEST_F(Tec1350TypesTest, AClerkBlockOfThe1350ReplacesTheDefaults)
{
    tEcrPrg& clerk = Prg("tEcrPrgTec1350Clerk");
    // A new clerk table holds the eight defaults.
    EXPECT_EQ(PrgRows(clerk).size(), 8u);
    // One 10-byte record: the number as 00 05, then eight name bytes in which 0B 0C read as A B
    // and A9 as blanks.
    Receive(clerk, {Block('K', Hex("00 05 0B 0C A9 A9 A9 A9 A9 A9"))});
    // The block replaces the table: one row is left, not nine.
    EXPECT_EQ(PrgRows(clerk), std::vector<PrgRow>({{"5", "AB      "}}));
    // 28 bytes carry no record; 29 a byte that is none (the table stays).
    ASSERT_EQ(Block('K', {}).size(), 28);
    // 80 is 8 records of 10 bytes, the clerk's per-block count times its record size; the failed
    // receive leaves the one row in place.
    EXPECT_EQ(FailureOf([&] { Receive(clerk, {Block('K', Hex("00"))}); }),
              "Block Size Mismatch, got: 1  expecting: 80");
    EXPECT_EQ(PrgRows(clerk).size(), 1u);
    // An empty block is accepted and empties the table.
    Receive(clerk, {Block('K', {})});
    EXPECT_TRUE(PrgRows(clerk).empty());
    // Nine records are more than a block holds.
    EXPECT_EQ(FailureOf([&] { Receive(clerk, {Block('K', QByteArray(90, '\0'))}); }),
              "Block Size Mismatch, got: 90  expecting: 80");
}

TEST_F(Tec1350TypesTest, EveryBlockSentIsFullButTheLast)
{
    struct Case {
        const char* cls;
        int rows;
        std::vector<int> blocks;
    };
    // Twice the sending count and one: the PLUs send 10 (and take 11).
    const Case cases[] = {
        {"tEcrPrgTec1350Clerk", 17, {8, 8, 1}},
        {"tEcrPrgTec1350PLU", 21, {10, 10, 1}},
        {"tEcrPrgTec1350DP", 25, {12, 12, 1}},
        {"tEcrPrgTec1350PLUPrice", 91, {45, 45, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        // Each row gets i in its first field; RecordsPerBlock then divides each block's size by
        // the record size.
        Fill(p, c.rows, [](TableCursor& t, int i) { t.FieldByName(t.FieldNames().front()).SetAsInteger(i); });
        // For rows = 2·cap + 1 the blocks hold cap, cap and 1 records, e.g. 17 clerks go as 8, 8,
        // 1.
        EXPECT_EQ(RecordsPerBlock(SendFile(p), p.PrgRecSize()), c.blocks);
        Fill(p, 0, {});
        EXPECT_TRUE(SendFile(p).empty()) << "an empty table sends no block";
    }
}

TEST_F(Tec1350TypesTest, TextGoesInTheRegistersCharacterSet)
{
    tEcrPrg& clerk = Prg("tEcrPrgTec1350Clerk");
    struct Case {
        QString name;
        const char* bytes;
        QString readBack;
    };
    // Each name goes out as bytes and comes back as readBack, padded to eight with blanks; a slash
    // comes back as a backslash and the apostrophe as ’.
    const Case cases[] = {
        {"Ab/c's", "0B 70 68 71 67 81 A9 A9", QStringLiteral("Ab\\c\u2019s  ")},
        // No code for the euro: the rest moves up.
        {QStringLiteral("A\u20acB"), "0B 0C A9 A9 A9 A9 A9 A9", "AB      "},
        {QStringLiteral("\u00e9(~) \u0152\u0153\u2019"), "A3 AA E0 AB A9 90 9A 67", QStringLiteral("\u00e9(~) \u0152\u0153\u2019")},
        {"", "A9 A9 A9 A9 A9 A9 A9 A9", "        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Fill replaces the table with one row, so each case starts from a single clerk 3.
        Fill(clerk, 1, [&](TableCursor& t, int) {
            t.FieldByName("Number").SetAsInteger(3);
            t.FieldByName("Name").SetAsString(c.name);
        });
        const std::vector<QByteArray> sent = SendFile(clerk);
        ASSERT_EQ(sent.size(), 1u);
        // A record is the number as 00 03, then the eight name bytes.
        EXPECT_EQ(sent[0], Hex("00 03") + Hex(c.bytes));
        // The sent block is fed back as received, to check the round trip.
        Receive(clerk, {Block('K', sent[0])});
        EXPECT_EQ(ColumnOf(clerk, "Name"), QStringList{c.readBack});
    }
    // Zero bytes read as the digit 0, the register's blank 169 as blanks.
    Receive(clerk, {Block('K', Hex("00 01") + QByteArray(8, '\0') + Hex("00 02") + QByteArray(8, char(0xA9)))});
    EXPECT_EQ(ColumnOf(clerk, "Name"), QStringList({"00000000", "        "}));
}

TEST_F(Tec1350TypesTest, NewTablesHoldTheRegistersDefaults)
{
    // The eight default clerks: numbers 1 to 8, names with a leading blank.
    EXPECT_EQ(ColumnOf(Prg("tEcrPrgTec1350Clerk"), "Name"),
              QStringList({" CL1", " CL2", " CL3", " CL4", " CL5", " CL6", " CL7", " CL8"}));
    EXPECT_EQ(ColumnOf(Prg("tEcrPrgTec1350Clerk"), "Number"), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    const QStringList groups = ColumnOf(Prg("tEcrPrgTec1350GP"), "Name");
    // Fifteen default groups, coded 1 to 15.
    ASSERT_EQ(groups.size(), 15);
    EXPECT_EQ(groups.front(), "~G~P01");
    EXPECT_EQ(groups.back(), "~G~P15");
    EXPECT_EQ(ColumnOf(Prg("tEcrPrgTec1350GP"), "Code").back(), "15");
    // '~' is the register's 224.
    EXPECT_EQ(SendFile(Prg("tEcrPrgTec1350GP"))[0].left(9), Hex("01 E0 11 E0 1A 00 01 A9 A9"));
    // The Other table's one default row; the 15 in its tenth field is the Drawer Wrng value that
    // RatesGoAsBcdOfTheirScale finds the row by.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgTec1350Other")),
              std::vector<PrgRow>({{"0", "0", "0", "0", "0", "0", "0", "0", "0", "15", "0"}}));
    struct Count {
        const char* cls;
        size_t rows;
    };
    // Row counts of the other new tables; departments, price changes and sale lists start empty.
    for (const Count& c : {Count{"tEcrPrgTec1350Cash", 1}, {"tEcrPrgTec1350CaTax", 1}, {"tEcrPrgTec1350DP", 0},
                           {"tEcrPrgTec1350Financial", 77}, {"tEcrPrgTec1350FrCur", 4}, {"tEcrPrgTec1350HrRange", 24},
                           {"tEcrPrgTec1350PrctRate", 2}, {"tEcrPrgTec1350PrtLine", 25},
                           {"tEcrPrgTec1350StrComMsg", 7}, {"tEcrPrgTec1350SystemOpt", 30},
                           {"tEcrPrgTec1350PLUPrice", 0}, {"tEcrPrgTec1350PLUSale", 0}})
        EXPECT_EQ(PrgRows(Prg(c.cls)).size(), c.rows) << c.cls;
    // System options are numbered up to 30.
    EXPECT_EQ(ColumnOf(Prg("tEcrPrgTec1350SystemOpt"), "Number").back(), "30");
}

TEST_F(Tec1350TypesTest, HourlyRangesAreFF00WhenInactive)
{
    tEcrPrg& hours = Prg("tEcrPrgTec1350HrRange");
    // A new table: 24 inactive ranges.
    EXPECT_EQ(SendFile(hours), std::vector<QByteArray>({QByteArray::fromHex(QByteArray("ff00").repeated(24))}));
    // Three ranges: the first and third start with FF and read as inactive at 00:00, whatever
    // their second byte holds.
    Receive(hours, {Block('L', Hex("FF 00 13 45 FF 12"))});
    QStringList ranges;
    TableCursor& t = hours.OpenPrgTable();
    for (t.First(); !t.Eof(); t.Next())
        ranges << QStringLiteral("%1 %2 %3")
                      .arg(t.FieldByName("Number").AsInteger())
                      .arg(DateTimeToQDateTime(t.FieldByName("Time").AsDateTime()).toString("HH:mm"))
                      .arg(t.FieldByName("Active").AsBoolean());
    t.Close();
    EXPECT_EQ(ranges, QStringList({"1 00:00 0", "2 13:45 1", "3 00:00 0"}));
    // Edit finds the row whose Number is 3 and sets only its time.
    Edit(hours, "Number", 3, [](TableCursor& t) { t.FieldByName("Time").SetAsDateTime(EncodeTime(9, 30, 0, 0)); });
    // Range 3 is still inactive, so its new 09:30 is not sent and it goes as FF 00 again; range 2
    // keeps 13 45.
    EXPECT_EQ(SendFile(hours), std::vector<QByteArray>({Hex("FF 00 13 45 FF 00")}));
}

TEST_F(Tec1350TypesTest, RatesGoAsBcdOfTheirScale)
{
    tEcrPrg& percent = Prg("tEcrPrgTec1350PrctRate");
    Edit(percent, "Number", 1, [](TableCursor& t) { t.FieldByName("Rate").SetAsFloat(7.25); });
    // Two records of three bytes: 7.25 as 07 25 00, and the second rate zero.
    EXPECT_EQ(SendFile(percent)[0], Hex("07 25 00 00 00 00"));
    tEcrPrg& currency = Prg("tEcrPrgTec1350FrCur");
    Edit(currency, "Number", 2, [](TableCursor& t) { t.FieldByName("Rate").SetAsFloat(1.5); });
    // The second currency record, bytes 5 to 9.
    EXPECT_EQ(SendFile(currency)[0].mid(5, 5), Hex("00 01 50 00 00"));
    Receive(currency, {Block('X', Hex("00 01 50 00 00 12 34 56 78 90"))});
    TableCursor& t = currency.OpenPrgTable();
    EXPECT_DOUBLE_EQ(t.FieldByName("Rate").AsFloat(), 1.5);
    t.Next();
    // Ten BCD digits with four before the point: 00 01 50 00 00 is 0001.500000 and 12 34 56 78 90
    // is 1234.567890.
    EXPECT_DOUBLE_EQ(t.FieldByName("Rate").AsFloat(), 1234.56789);
    t.Close();
    tEcrPrg& other = Prg("tEcrPrgTec1350Other");
    // The row found by Drawer Wrng 15 is the default row.
    Edit(other, "Drawer Wrng", 15, [](TableCursor& t) {
        t.FieldByName("Reg No").SetAsInteger(123456);
        t.FieldByName("VCPN").SetAsFloat(12.34);
        t.FieldByName("GST Rate").SetAsFloat(7.5);
    });
    // Reg No 123456 goes as 12 34 56, VCPN 12.34 as 12 34, Drawer Wrng as 15 and GST Rate 7.5 as
    // 07 50; the first seven bytes stay 0.
    EXPECT_EQ(SendFile(other)[0], Hex("00 00 00 00 00 00 00 12 34 56 12 34 15 07 50"));
}

TEST_F(Tec1350TypesTest, NamesNumberedByPlaceGoAsFullBlocks)
{
    tEcrPrg& financial = Prg("tEcrPrgTec1350Financial");
    Fill(financial, 77, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Name").SetAsString(QStringLiteral("F%1").arg(i));
    });
    const std::vector<QByteArray> sent = SendFile(financial);
    // 77 records go 28 to a block, the send count: 28, 28 and 21.
    EXPECT_EQ(RecordsPerBlock(sent, 8), std::vector<int>({28, 28, 21}));
    // They come back in blocks of up to 29, numbered by their place.
    const QByteArray all = sent[0] + sent[1] + sent[2];
    // Received in blocks of the receive count: 29, 29 and 19 records.
    Receive(financial, {Block('\x0E', all.left(29 * 8)), Block('\x0E', all.mid(29 * 8, 29 * 8)),
                        Block('\x0E', all.mid(58 * 8))});
    const std::vector<PrgRow> rows = PrgRows(financial);
    ASSERT_EQ(rows.size(), 77u);
    // Names come back padded to eight characters.
    EXPECT_EQ(rows[0], PrgRow({"1", "F1      "}));
    EXPECT_EQ(rows[76], PrgRow({"77", "F77     "}));
    // A second receive of options leaves exactly what came.
    tEcrPrg& options = Prg("tEcrPrgTec1350SystemOpt");
    // Five one-byte records replace the 30 default options.
    Receive(options, {Block('1', Hex("01 80 FF 00 05"))});
    EXPECT_EQ(ColumnOf(options, "Number"), QStringList({"1", "2", "3", "4", "5"}));
    // 0x80 sets only the last of the eight flags of option 2.
    EXPECT_EQ(PrgRows(options)[1], PrgRow({"2", "False", "False", "False", "False", "False", "False", "False", "True"}));
    EXPECT_EQ(SendFile(options), std::vector<QByteArray>({Hex("01 80 FF 00 05")}));
}

TEST_F(Tec1350TypesTest, DateAndTimeSendTheClockWhenComputerIsZero)
{
    tEcrPrg& dt = Prg("tEcrPrgTec1350DateTime");
    // A new table holds the moment it was made, "Computer" empty: it sends that moment.
    EXPECT_EQ(PrgRows(dt), std::vector<PrgRow>({{"2024", "6", "5", "17", "58", ""}}));
    // Three minutes pass after the table was made.
    clock.Advance(3 * MsPerMinute);
    // With Computer empty, the row's stored moment goes out, not the advanced clock.
    EXPECT_EQ(SendFile(dt)[0], Hex("20 24 06 05 17 58"));
    // "Computer" 0: the clock as the send file is written, seconds dropped.
    Edit(dt, "Year", 2024, [](TableCursor& t) { t.FieldByName("Computer").SetAsInteger(0); });
    // The clock at send time: the stored 17:58 plus three minutes, sent as 18 01.
    EXPECT_EQ(SendFile(dt)[0], Hex("20 24 06 05 18 01"));
    // 1: the row.
    Edit(dt, "Year", 2024, [](TableCursor& t) {
        t.FieldByName("Computer").SetAsInteger(1);
        t.FieldByName("Year").SetAsInteger(1999);
        t.FieldByName("Minute").SetAsInteger(7);
    });
    // Year 1999 as 19 99 and minute 07 come from the row; the other fields keep their stored
    // values.
    EXPECT_EQ(SendFile(dt)[0], Hex("19 99 06 05 17 07"));
}

TEST_F(Tec1350TypesTest, DepartmentsKeepTheirFlagsAndSendByteFourAsZero)
{
    tEcrPrg& dept = Prg("tEcrPrgTec1350DP");
    // One 18-byte department record; byte 4 is 0x55, and the price bytes 01 23 45 read as 123.45.
    const QByteArray rec = Hex("07 95 12 03 55 12 50 01 23 45 1C 7D 81 A3 A9 A9 A9 A9");
    Receive(dept, {Block('\x1A', rec)});
    EXPECT_EQ(PrgRows(dept), std::vector<PrgRow>({{"7", "Rosé    ", "123.45", "True", "False", "False", "True",
                                                  "False", "True", "False", "True", "12.5", "12", "3"}}));
    QByteArray back = rec;
    back[4] = 0;
    // What goes out matches what came in, except byte 4, which goes as 0 though 0x55 came.
    EXPECT_EQ(SendFile(dept), std::vector<QByteArray>({back}));
}

TEST_F(Tec1350TypesTest, PlusKeepTheirTwoFlagsAndAreStampedWhenReceived)
{
    tEcrPrg& plu = Prg("tEcrPrgTec1350PLU");
    // The new table's row, made now: DtDeleted is that moment too.
    std::vector<PrgRow> rows = PrgRows(plu);
    ASSERT_EQ(rows.size(), 1u);
    // The default PLU: code 1, name PLU00001.
    EXPECT_EQ(rows[0].mid(0, 7), PrgRow({"1", "1", "PLU00001", "False", "True", "0", "0"}));
    EXPECT_FALSE(rows[0][8].isEmpty());
    // Code 12 34 reads as 1234, price 12 99 as 12.99, flag byte 15 is FF and the split quantity
    // 03.
    const QByteArray rec = Hex("12 34 05 1A 0F 0B 1C A9 A9 A9 A9 A9 A9 A9 A9 FF 00 12 99 03");
    // One minute later, in milliseconds.
    clock.Advance(60000);
    Receive(plu, {Block('m', rec)});
    TableCursor& t = plu.OpenPrgTable();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 1234);
    EXPECT_EQ(t.FieldByName("Name").AsString(), "PEAR        ");
    EXPECT_TRUE(t.FieldByName("Split Price").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Preset").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("Price").AsFloat(), 12.99);
    EXPECT_EQ(t.FieldByName("Split Price Qn").AsInteger(), 3);
    // TDateTime counts days, so 1/1440 is the one minute advanced.
    const TDateTime first = Tec1350TestMoment() + 1.0 / 1440;
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), first);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), first);
    // The zero date-time is a value, not a blank.
    EXPECT_FALSE(t.FieldByName("DtDeleted").IsNull());
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0.0);
    t.Close();
    // Bits 0 to 5 of the flag byte are not kept.
    QByteArray back = rec;
    back[15] = char(0xC0);
    // Of FF only bits 6 and 7 remain, 0xC0.
    EXPECT_EQ(SendFile(plu), std::vector<QByteArray>({back}));
    // A second receive stamps again.
    clock.Advance(60000);
    Receive(plu, {Block('m', rec)});
    // DtAdded moves to the second receive's minute, two minutes after the test moment.
    EXPECT_DOUBLE_EQ(plu.OpenPrgTable().FieldByName("DtAdded").AsDateTime(), first + 1.0 / 1440);
    plu.Table->Close();
}
