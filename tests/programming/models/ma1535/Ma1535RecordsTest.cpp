// The MA 1535 program types' records: each table row sent as one block of
// its record size and read back from the bytes the register sends, the
// digit-level encodings with their received digits 8 and 9, the send file
// and receive framing, the logon, the financial report captions and the
// tax table.

#include "Ma1535ProgramHome.h"

#include "EcrCatalogue.h"
#include "EcrPrgTecDm.h"
#include "Failure.h"
#include "PrgTypes.h"

#include <QVariant>

namespace {

using Values = QList<std::pair<const char*, QVariant>>;

// Tests that each MA 1535 program type sends and receives its records byte for byte, through the
// fixture's Prg, SetRows, Sent and Receive. setValues and valueOf move a case's values into and
// out of a table row, with the QVariant's type choosing the field setter or getter, so one Values
// list serves both directions. Send fills a single row and returns the one block it produces.
// ExpectReceived takes one record in and checks the single resulting row field by field. The tests
// cover round trips, flag digits 8 and 9, the send file layout, refused blocks and values, the
// logon, program codes and option chaining, the financial captions and tax table gathering.
void setValues(TableCursor& t, const Values& values)
{
    // Pairs are applied in list order, so a field named twice keeps its last value.
    for (const auto& [field, v] : values) {
        TableField& f = t.FieldByName(QLatin1String(field));
        // The variant's type picks the setter. Bool, Double and QString map directly, and every
        // other type, ints included, goes through toLongLong into SetAsInteger.
        switch (v.typeId()) {
        case QMetaType::Bool: f.SetAsBoolean(v.toBool()); break;
        case QMetaType::Double: f.SetAsFloat(v.toDouble()); break;
        case QMetaType::QString: f.SetAsString(v.toString()); break;
        default: f.SetAsInteger(v.toLongLong()); break;
        }
    }
}

// The row's value of a field in the form the case gives it.
QVariant valueOf(TableCursor& t, const char* field, const QVariant& like)
{
    TableField& f = t.FieldByName(QLatin1String(field));
    // The expected value's type picks the getter, not the field's type, so ExpectReceived compares
    // like with like. Integer fields always come back as qlonglong.
    switch (like.typeId()) {
    case QMetaType::Bool: return f.AsBoolean();
    case QMetaType::Double: return f.AsFloat();
    case QMetaType::QString: return f.AsString();
    default: return qlonglong(f.AsInteger());
    }
}

// Adds round-trip helpers on top of Ma1535ProgramHome; each helper works on the program object
// that Prg returns for a class name.
class Ma1535Records : public Ma1535ProgramHome {
protected:
    // The row's record as sent.
    QByteArray Send(const char* cls, const Values& values)
    {
        tEcrPrg& p = Prg(cls);
        // The table is given one row, filled by setValues from the case's values.
        SetRows(p, {[&](TableCursor& t) { setValues(t, values); }});
        const std::vector<QByteArray> blocks = Sent(p);
        // If there is not exactly one block, the result is a marker such as "blocks: 2" instead of
        // a record. The byte comparison then fails with the count visible, and no out-of-range
        // block is indexed.
        return blocks.size() == 1 ? blocks[0] : QByteArray("blocks: ") + QByteArray::number(int(blocks.size()));
    }
    // The table's only row after receiving one record, checked against values.
    void ExpectReceived(const char* cls, const QByteArray& record, const Values& values)
    {
        tEcrPrg& p = Prg(cls);
        // The record goes in as a one-block list.
        Receive(p, {record});
        TableCursor& t = p.OpenPrgTable();
        // ASSERT stops here when the receive made no row or several, before First and the field
        // reads run.
        ASSERT_EQ(t.RecordCount(), 1);
        t.First();
        // Field 0 is the place the record was received in, so a single record lands as 1.
        EXPECT_EQ(t.Fields(0).AsInteger(), 1) << "the record's place";
        for (const auto& [field, v] : values)
            EXPECT_EQ(valueOf(t, field, v), v) << field;
        // Closes the cursor that OpenPrgTable gave, so the caller can open the table again.
        t.Close();
    }
};

} // namespace

// Each case pairs a row's values with its exact record bytes, so one table proves both the encoder
// and the decoder.
TEST_F(Ma1535Records, EachTypesRowIsSentAsItsRecordAndReadBack)
{
    // The class name, the values set or expected, and the record as spaced hex text for Hex.
    struct Case {
        const char* cls;
        Values values;
        const char* bytes;
    };
    // Names are padded to their full width in the cases because received text keeps its blanks.
    // ANN plus 15 blanks fills 18 characters.
    const QString blanks15(15, QLatin1Char(' '));
    // Numbers go out as decimal digit pairs, zero-filled on the left: RegNo 9876 is 98 76, and the
    // tare weight 250 is 02 50.
    const Case cases[] = {
        {"tEcrPrgTecMA1535Cashier",
         {{"Cashier Name", QStringLiteral("ANN") + blanks15},
          {"Cashier Code", 123},
          {"HaloLalo", 45},
          {"Comm Rate", 2.5},
          {"Comm Factor", 1},
          {"ProhibRtn", true},
          {"ProhibDiscChg", false},
          {"ProhibNegPLUDept", false},
          {"ProhibTxExVCpSCp", false},
          {"ProhibLThanZero", false},
          {"ProhibPaidOut", true},
          {"Cashier Status", 1}},
         "41 4E 4E 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 01 23 45 02 50 01 14 01"},
        {"tEcrPrgTecMA1535Cashier",
         {{"Cashier Name", QString(18, QLatin1Char(' '))},
          {"ProhibRtn", true},
          {"ProhibDiscChg", true},
          {"ProhibNegPLUDept", true},
          {"ProhibTxExVCpSCp", true},
          {"ProhibLThanZero", true},
          {"ProhibPaidOut", true}},
         "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 00 00 00 00 00 00 77 00"},
        {"tEcrPrgTecMA1535Dept",
         {{"Dept Name", QStringLiteral("BREAD") + QString(13, QLatin1Char(' '))},
          {"Price1", 12.5},
          {"Tax1", true},
          {"Tax2", false},
          {"Tax3", false},
          {"Tax4", false},
          {"FS", true},
          {"Group No", 3.0},
          {"Halo", 2},
          {"Lalo", 1},
          {"Single", true},
          {"Sign", true},
          {"Hash", false},
          {"Age Restr", 2},
          {"Store Coupon", false},
          {"Gas", true},
          {"Scale", true},
          {"Tare2", false},
          {"FS Print", true},
          {"Zero Price Code", 0}},
         "42 52 45 41 44 20 20 20 20 20 20 20 20 20 20 20 20 20 00 00 12 50 17 03 21 32 25 00"},
        // Tax2 and Tax4: the decimal sum 10; Halo 7, Lalo 0; Single and Hash with age 3.
        {"tEcrPrgTecMA1535Dept",
         {{"Dept Name", QString(18, QLatin1Char(' '))},
          {"Tax2", true},
          {"Tax4", true},
          {"Tax1", false},
          {"Halo", 7},
          {"Lalo", 0},
          {"Single", true},
          {"Hash", true},
          {"Sign", false},
          {"Age Restr", 3}},
         "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 00 00 00 00 10 00 70 53 00 00"},
        {"tEcrPrgTecMA1535DeptGrp", {{"Group Name", QStringLiteral("PRODUCE") + QString(11, QLatin1Char(' '))}},
         "50 52 4F 44 55 43 45 20 20 20 20 20 20 20 20 20 20 20"},
        // Credit; manual entry and tendering allowed, nothing else.
        {"tEcrPrgTecMa1535MediaTenderKey2",
         {{"EFTStatus", 1},
          {"ManCardNoEntryOK", true},
          {"AuthOffLineOK", false},
          {"SignColPrnt", false},
          {"StoreRcptIssued", false},
          {"TenderOpOK", true}},
         "01 61"},
        {"tEcrPrgTecMa1535MediaTenderKey2",
         {{"EFTStatus", 2},
          {"ManCardNoEntryOK", false},
          {"AuthOffLineOK", false},
          {"SignColPrnt", false},
          {"StoreRcptIssued", false},
          {"TenderOpOK", false}},
         "02 73"},
        {"tEcrPrgTecMa1535MediaTenderKey",
         {{"Caption", QStringLiteral("CHECK       ")},
          {"Halo", 3},
          {"Lalo", 7},
          {"NoOverTend", true},
          {"NoShortTend", false},
          {"NoDrawerOpen", true},
          {"NonAddReq", false},
          {"STBfFinalReq", true},
          {"PriceTendReq", false}},
         "43 48 45 43 4B 20 20 20 20 20 20 20 37 52"},
        {"tEcrPrgTecMA1535ChgDiscPreset",
         {{"Price", 1234.5}, {"Halo", 3}, {"Tax1", false}, {"Tax2", true}, {"Tax3", false}, {"Tax4", true}},
         "00 12 34 50 03 21"},
        {"tEcrPrgTecMa1535PercentPresetRate",
         {{"Rate", 12.5}, {"Tax1", true}, {"Tax2", false}, {"Tax3", false}, {"Tax4", true}}, "12 50 11"},
        {"tEcrPrgTecMa1535FCXChange",
         {{"Caption", QStringLiteral("EURO        ")}, {"RateDecPt", 4}, {"AmtDecPt", 2}, {"Rate", 1.2345}},
         "45 55 52 4F 20 20 20 20 20 20 20 20 42 01 23 45"},
        {"tEcrPrgTecMa1535FCXChange",
         {{"Caption", QString(12, QLatin1Char(' '))}, {"RateDecPt", 0}, {"AmtDecPt", 0}, {"Rate", 150.0}},
         "20 20 20 20 20 20 20 20 20 20 20 20 00 00 01 50"},
        {"tEcrPrgTecMA1535CouponStatus", {{"Tax1", true}, {"Tax2", false}, {"Tax3", true}, {"Tax4", true}}, "51"},
        {"tEcrPrgTecMA1535AgeLimit", {{"AgeLimit", 7}}, "07"},
        {"tEcrPrgTecMA1535EFT",
         {{"Timer1", 30}, {"Timer2", 120}, {"Timer3", 255}, {"Timer4", 1}, {"NoPrntOnRcpt", false},
          {"NoPrntOnRcptJrnl", true}},
         "30 00 01 20 02 55 00 01 02"},
        // Flag 21, field 1 of 5 digits, "Weight", "With, x10, x1", "CUR2 Conversion".
        {"tEcrPrgTecMa1535InStoreBarCode",
         {{"Flag Code", 21}, {"Fld1Digit", 5}, {"Fld2Data", 3}, {"PriceChkDigit", 3}, {"FC Conv", 2}},
         "30 21 05 03 03 02"},
        {"tEcrPrgTecMa1535InStoreBarCode",
         {{"Flag Code", 0}, {"Fld1Digit", 1}, {"Fld2Data", 0}, {"PriceChkDigit", 7}, {"FC Conv", 4}},
         "00 00 01 00 07 04"},
        {"tEcrPrgTecMA1535DisplayMsg", {{"Line Text", QStringLiteral("SALE      ")}}, "53 41 4C 45 20 20 20 20 20 20"},
        {"tEcrPrgTecMa1535TareTable", {{"Tare Wt", 250}}, "02 50"},
        {"tEcrPrgTecMA1535MiscOpts", {{"FoodStamp", 2}}, "02"},
        {"tEcrPrgTecMA1535RoundOpts", {{"RoundOpt", 1}}, "01"},
        {"tEcrPrgTecMA1535RegNo", {{"RegNo", 9876}}, "98 76"},
        {"tEcrPrgTecMA1535LineFeed", {{"Line Feed No", 11}}, "11"},
        {"tEcrPrgTecMA1535GenWtUnit", {{"UnitWt", 10}}, "10"},
        {"tEcrPrgTecMA1535MgrPassCode", {{"PassCode", 123}}, "01 23"},
    };
    for (const Case& c : cases) {
        // The trace carries the class and the bytes, so a failing case names itself.
        SCOPED_TRACE(c.cls + std::string(" ") + c.bytes);
        const QByteArray record = Hex(c.bytes);
        // Compared as hex text, so a mismatch prints readable bytes.
        EXPECT_EQ(Send(c.cls, c.values).toHex(' '), record.toHex(' '));
        // The same bytes are then received, and every value set above must come back.
        ExpectReceived(c.cls, record, c.values);
    }
}

TEST_F(Ma1535Records, TextsFlagCodesAndDigitsAreReadAsTheRegisterHoldsThem)
{
    // A short text, a display line of four characters, goes out blank-filled.
    EXPECT_EQ(Send("tEcrPrgTecMA1535DisplayMsg", {{"Line Text", QStringLiteral("SALE")}}), Hex("53 41 4C 45 20 20 20 20 20 20"));
    // Group names come back as the register holds them, blanks and all.
    tEcrPrg& groups = Prg("tEcrPrgTecMA1535DeptGrp");
    // leftJustified pads each name to the 18 bytes a group record takes.
    Receive(groups, {QByteArray("PRODUCE").leftJustified(18, ' '), QByteArray("DAIRY").leftJustified(18, ' ')});
    // Rows gives each row as strings, number first; both names keep their trailing blanks.
    EXPECT_EQ(Rows(groups), (std::vector<PrgRow>{{"1", QStringLiteral("PRODUCE").leftJustified(18, QLatin1Char(' '))},
                                                 {"2", QStringLiteral("DAIRY").leftJustified(18, QLatin1Char(' '))}}));
    // A received bar code flag code keeps its last three digits.
    ExpectReceived("tEcrPrgTecMa1535InStoreBarCode", Hex("31 05 00 00 00 00"), {{"Flag Code", 105}});
    // The first digit pair is dropped: the digits 3105 read as 105, and 0021 reads as 21.
    ExpectReceived("tEcrPrgTecMa1535InStoreBarCode", Hex("00 21 00 00 00 00"), {{"Flag Code", 21}});
    // The store coupon and gasoline digit: 0 or 4 neither, 5 only the coupon, 6 only gasoline, 7 both.
    for (const auto& [digit, coupon, gas] : {std::tuple{0x40, false, false}, {0x50, true, false}, {0x60, false, true},
                                              std::tuple{0x70, true, true}}) {
        // A blank name and zero digits, so only the tested digit differs from record to record.
        QByteArray rec = QByteArray(18, ' ') + Hex("00 00 00 00 00 00 00 00 00 00");
        // Byte 26 is the ninth byte after the 18 name bytes. Its high digit carries the coupon and
        // gasoline code, and its low digit stays 0.
        rec[26] = char(digit);
        ExpectReceived("tEcrPrgTecMA1535Dept", rec, {{"Store Coupon", coupon}, {"Gas", gas}});
    }
}

// A flag digit of 8 or 9 has no meaning for a flag field, so the flags it covers stay null. The
// other fields of the record still decode.
TEST_F(Ma1535Records, AFlagDigitOf8Or9ChangesNoFlag)
{
    // One received record per case, with the flags that must stay null and the values that must
    // still be read.
    struct Case {
        const char* cls;
        QByteArray record;
        QStringList unset; // the flags left empty
        Values kept;       // fields of the same record read as usual
    };
    const Case cases[] = {
        {"tEcrPrgTecMA1535Dept", QByteArray(18, ' ') + Hex("00 00 00 00 00 00 00 93 95 00"),
         {"Single", "Sign", "Hash", "Store Coupon", "Gas"},
         {{"Age Restr", 3}, {"Scale", true}, {"Tare2", false}, {"FS Print", true}}},
        {"tEcrPrgTecMA1535EFT", Hex("05 00 00 10 00 10 00 10 79"), {"NoPrntOnRcpt", "NoPrntOnRcptJrnl"},
         {{"Timer1", 5}}},
        {"tEcrPrgTecMa1535MediaTenderKey2", Hex("01 83"), {"ManCardNoEntryOK", "AuthOffLineOK", "SignColPrnt"},
         {{"StoreRcptIssued", false}, {"TenderOpOK", false}}},
        {"tEcrPrgTecMA1535Cashier", QByteArray(18, ' ') + Hex("00 00 00 00 00 00 98 00"),
         {"ProhibRtn", "ProhibDiscChg", "ProhibNegPLUDept", "ProhibTxExVCpSCp", "ProhibLThanZero", "ProhibPaidOut"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // Checking the kept fields first shows the record still decodes around the refused digit.
        ExpectReceived(c.cls, c.record, c.kept);
        // ExpectReceived closed its cursor, so the table is opened again to read the null flags.
        TableCursor& t = Prg(c.cls).OpenPrgTable();
        t.First();
        for (const QString& f : c.unset)
            EXPECT_TRUE(t.FieldByName(f).IsNull()) << f.toStdString();
        t.Close();
    }
}

TEST_F(Ma1535Records, ATableOfNRowsIsASendFileOfNRecordBlocksAndNBlocksAreRowsOneToN)
{
    tEcrPrg& p = Prg("tEcrPrgTecMA1535Cashier");
    // Nothing to send: a file of no blocks.
    SetRows(p, {});
    // An empty table sends no blocks at all.
    EXPECT_TRUE(Sent(p).empty());
    std::vector<std::function<void(TableCursor&)>> rows;
    // Four cashiers numbered 1 to 4, with names C1 to C4 and codes 10 to 40.
    for (int i = 1; i <= 4; ++i)
        rows.push_back([i](TableCursor& t) {
            t.FieldByName("Cashier Num").SetAsInteger(i);
            t.FieldByName("Cashier Name").SetAsString(QStringLiteral("C%1").arg(i));
            t.FieldByName("Cashier Code").SetAsInteger(i * 10);
        });
    SetRows(p, rows);
    const std::vector<QByteArray> blocks = Sent(p);
    ASSERT_EQ(blocks.size(), 4u);
    QList<QByteArray> records;
    for (const QByteArray& b : blocks) {
        // Each cashier block is 26 bytes, the record size the round-trip cases show.
        EXPECT_EQ(b.size(), 26);
        records << b;
    }
    // The sent file's count and every length word.
    const QByteArray file = [&] {
        // Reads back whole the send.ecr that Sent left in the fixture's directory.
        QFile f(File(QStringLiteral("send.ecr")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The file opens with a four-byte little-endian block count, 4 here.
    EXPECT_EQ(file.left(4), Hex("04 00 00 00"));
    // Each block is preceded by its own four-byte length, 0x1A = 26.
    EXPECT_EQ(file.mid(4, 4), Hex("1A 00 00 00"));
    // 4 count bytes plus 4 blocks of 4 length bytes and 26 record bytes makes 124.
    EXPECT_EQ(file.size(), 4 + 4 * (4 + 26));

    // Received in reverse, the register's own numbering aside: rows 1 .. 4 in block order.
    std::reverse(records.begin(), records.end());
    // The blocks arrive as C4, C3, C2, C1, and rows are numbered by their position, so row 1 holds
    // C4.
    Receive(p, records);
    const std::vector<PrgRow> got = Rows(p);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Column 0 is the row number, 1 to 4 in block order.
        EXPECT_EQ(got[size_t(i)][0], QString::number(i + 1));
        // Column 1 is the blank-padded name; trimmed, it runs C4 down to C1.
        EXPECT_EQ(got[size_t(i)][1].trimmed(), QStringLiteral("C%1").arg(4 - i));
    }
}

TEST_F(Ma1535Records, ABlockShorterThanTheRecordIsRefusedAndTheTableKept)
{
    tEcrPrg& p = Prg("tEcrPrgTecMA1535AgeLimit");
    // Two age-limit records give the table two rows before the file is loaded.
    Receive(p, {Hex("18"), Hex("21")});
    const QString path = File(QStringLiteral("short.ecr"));
    // One one-byte block and one empty block.
    WriteBlockFile(path, {Hex("30"), QByteArray()}); // an empty block is skipped
    p.SaveFromWorkFile(path);
    // Only one row remains, holding 30, because the empty block adds no row.
    EXPECT_EQ(Rows(p), (std::vector<PrgRow>{{"1", "30"}}));
    // The cashier program is kept to read its save stamp after the refused load.
    const tEcrPrg& cashier = Prg("tEcrPrgTecMA1535Cashier");
    // 25 bytes, one short of the 26-byte cashier record.
    WriteBlockFile(path, {QByteArray(25, ' ')});
    EXPECT_THROW(Prg("tEcrPrgTecMA1535Cashier").SaveFromWorkFile(path), ERecMismatch);
    // LastSvd stays 0, so a refused file stamps no save.
    EXPECT_EQ(cashier.LastSvd, 0.0);
}

TEST_F(Ma1535Records, AValueTooWideForItsFieldAbortsTheWholeSend)
{
    tEcrPrg& p = Prg("tEcrPrgTecMA1535Cashier");
    // Row 1's code 12 fits its field, while row 2's 10000 is too wide for it.
    SetRows(p, {[](TableCursor& t) {
                    t.FieldByName("Cashier Num").SetAsInteger(1);
                    t.FieldByName("Cashier Code").SetAsInteger(12);
                },
                [](TableCursor& t) {
                    t.FieldByName("Cashier Num").SetAsInteger(2);
                    t.FieldByName("Cashier Code").SetAsInteger(10000);
                }});
    const QString path = File(QStringLiteral("send.ecr"));
    // The error aborts the whole table, even though row 1 packed.
    EXPECT_THROW(p.WriteSendFile(path, true), ETecPackError);
    // No partial send file is left behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(p.LastSnt, 0.0) << "the writer does not stamp";
}

TEST_F(Ma1535Records, TheLogonIsRealAndMovesNothing)
{
    tEcrPrg& logon = Prg("tEcrPrgTecMA1535Default");
    // The logon is a real type with its own name, no capabilities and a two-byte record.
    EXPECT_EQ(logon.PrgName(), QStringLiteral("Opening Communications"));
    EXPECT_EQ(logon.PrgCapSet(), 0);
    EXPECT_EQ(logon.PrgRecSize(), 2);
    EXPECT_EQ(dynamic_cast<ITecProgram&>(logon).GetTecPrgCode(), QStringLiteral("C"));
    // PrgCode is the byte value of the one-character code, 67 for C.
    EXPECT_EQ(logon.PrgCode(), 67);
    const QString path = File(QStringLiteral("logon.ecr"));
    // Writing the logon makes no file, and loading a missing file neither throws nor sets LastSvd.
    logon.WriteSendFile(path, true);
    EXPECT_FALSE(QFile::exists(path));
    logon.SaveFromWorkFile(File(QStringLiteral("missing.ecr")));
    EXPECT_EQ(logon.LastSvd, 0.0);
    // Every type of the issue is built: none is left to the catalogue.
    for (const PrgTypeRow* row : PrgTypes()) {
        const QString cls = QLatin1String(row->Class);
        // Each class with 1535 in its name, except PLU types and names ending in skfc, must be
        // built by this family rather than taken from the catalogue.
        if (cls.contains(QLatin1String("1535")) && !cls.contains(QLatin1String("PLU")) && !cls.endsWith("skfc")) {
            EXPECT_FALSE(IsCatalogueClass(cls)) << row->Class;
        }
    }
}

TEST_F(Ma1535Records, TheCodesAreOneCharacterAndTheOptionsChainInOrder)
{
    // The class, its one-character code, its expected PrgCapSet value and the class sent after it
    // (null ends the chain).
    struct Expected {
        const char* cls;
        char code;
        int caps;
        const char* next;
    };
    // The options chain runs MiscOpts, RoundOpts, RegNo, LineFeed, GenWtUnit and ends at
    // MgrPassCode. Several codes are non-printing characters.
    const Expected table[] = {
        {"tEcrPrgTecMA1535StoreMsg", '\x01', 7, nullptr},
        {"tEcrPrgTecMA1535AdMsg", '1', 7, nullptr},
        {"tEcrPrgTecMA1535ReportMsg", '2', 7, nullptr},
        {"tEcrPrgTecMA1535DisplayMsg", '\x17', 7, nullptr},
        {"tEcrPrgTecMA1535EndorseMsg", '"', 7, nullptr},
        {"tEcrPrgTecMA1535LineItemMsg", '\x10', 7, nullptr},
        {"tEcrPrgTecMA1535SysOpt", '\x18', 7, nullptr},
        {"tEcrPrgTecMA1535RptOpt", '\x11', 7, nullptr},
        {"tEcrPrgTecMA1535MiscOpts", 'T', 7, "tEcrPrgTecMA1535RoundOpts"},
        {"tEcrPrgTecMA1535RoundOpts", 'G', 0, "tEcrPrgTecMA1535RegNo"},
        {"tEcrPrgTecMA1535RegNo", 'C', 0, "tEcrPrgTecMA1535LineFeed"},
        {"tEcrPrgTecMA1535LineFeed", 'F', 0, "tEcrPrgTecMA1535GenWtUnit"},
        {"tEcrPrgTecMA1535GenWtUnit", 'W', 0, "tEcrPrgTecMA1535MgrPassCode"},
        {"tEcrPrgTecMA1535MgrPassCode", '9', 0, nullptr},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.cls);
        tEcrPrg& p = Prg(e.cls);
        // The code as a string and as a byte must be the same character.
        EXPECT_EQ(dynamic_cast<ITecProgram&>(p).GetTecPrgCode(), QString(QLatin1Char(e.code)));
        EXPECT_EQ(p.PrgCode(), uint8_t(e.code));
        EXPECT_EQ(p.PrgCapSet(), e.caps);
        // An empty TClassRef means this type sends nothing after it.
        const TClassRef next = p.NextPrgToSend();
        EXPECT_EQ(next ? next->ClassName() : QString(), e.next ? QLatin1String(e.next) : QString());
    }
    // The advertisement and report header are store messages with tables of their own.
    EXPECT_TRUE(Prg("tEcrPrgTecMA1535AdMsg").InheritsFrom(Prg("tEcrPrgTecMA1535StoreMsg").ClassType()));
    // Inheritance is checked, and so is having a separate data table.
    EXPECT_NE(Prg("tEcrPrgTecMA1535AdMsg").DataTableName(), Prg("tEcrPrgTecMA1535StoreMsg").DataTableName());
}

TEST_F(Ma1535Records, ANewFinancialReportTableHoldsThe99CaptionsAndAReceiveDropsHighBytes)
{
    tEcrPrg& p = Prg("tEcrPrgTecMa1535FinRptItems");
    const std::vector<PrgRow> rows = Rows(p);
    // A new table holds 99 rows before anything is received, one per caption.
    ASSERT_EQ(rows.size(), 99u);
    EXPECT_EQ(rows[0], (PrgRow{"1", "GT"}));
    // Unused captions are a single blank.
    EXPECT_EQ(rows[20], (PrgRow{"21", " "}));
    EXPECT_EQ(rows[29], (PrgRow{"30", "COUPON ID"}));
    EXPECT_EQ(rows[30], (PrgRow{"31", "CREDIT - 1 I"})) << "the register's twelve characters";
    EXPECT_EQ(rows[94], (PrgRow{"95", "MISC VOID"}));
    EXPECT_EQ(rows[98], (PrgRow{"99", " "}));
    // Of the 12 received bytes, three have the high bit set (80, FF, E9) and are dropped, leaving
    // 9 characters. The received row is then the table's only one.
    Receive(p, {Hex("47 80 54 FF 20 31 E9 20 20 20 20 20")});
    EXPECT_EQ(Rows(p), (std::vector<PrgRow>{{"1", "GT 1     "}}));
}

TEST_F(Ma1535Records, TaxTablesAreGatheredFromEvery101RecordsAndAPartialOneIsNotStored)
{
    tEcrPrg& p = Prg("tEcrPrgTecMa1535TaxTable");
    // Each tax record is 4 bytes.
    EXPECT_EQ(p.PrgRecSize(), 4);
    // The type has only the receive capability.
    EXPECT_EQ(p.PrgCapSet(), EcrPrgReceive);
    QList<QByteArray> records;
    // Each table is 101 records: the rate, the limit, then 99 break points.
    for (int table = 1; table <= 2; ++table) {
        records << Hex("00 00 06 25");                       // 6.25 %
        records << (table == 1 ? Hex("00 00 12 34") : Hex("00 00 56 78")); // the limit
        // Break point bp of table t is the decimal bp*100+t read as hex digits after two zero
        // bytes. So bp 3 of table 2 gives 0302, which becomes the bytes 00 00 03 02.
        for (int bp = 1; bp <= 99; ++bp)
            records << QByteArray(2, '\0') + QByteArray::fromHex(QByteArray::number(bp * 100 + table).rightJustified(4, '0'));
    }
    Receive(p, records);
    TableCursor& t = p.OpenPrgTable();
    // The fields are Tax No, Tax Rate, Limit Amt and BP1 to BP99, 102 in all.
    EXPECT_EQ(t.FieldCount(), 102);
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    // Tables are numbered in the order they were received.
    EXPECT_EQ(t.FieldByName("Tax No").AsInteger(), 1);
    // The rate record's 6.25 % is stored as the fraction 0.0625.
    EXPECT_DOUBLE_EQ(t.FieldByName("Tax Rate").AsFloat(), 0.0625);
    EXPECT_EQ(t.FieldByName("Limit Amt").AsFloat(), 1234);
    EXPECT_EQ(t.FieldByName("BP1").AsInteger(), 101);
    EXPECT_EQ(t.FieldByName("BP99").AsInteger(), 9901);
    t.Next();
    EXPECT_EQ(t.FieldByName("Tax No").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("BP99").AsInteger(), 9902);
    t.Close();
    // 150 records: the second table is never completed and not stored.
    Receive(p, records.mid(0, 150));
    EXPECT_EQ(Rows(p).size(), 1u);
}
