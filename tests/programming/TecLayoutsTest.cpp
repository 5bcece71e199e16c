// The record layouts of the generic TEC programs: rows to bytes for the
// cases that matter, whole send files of new tables, receives (numbering,
// inactive ranges, the rounding tables' FF, value-keyed tables that keep
// equal records), the terminal map the driver sends, and two programs
// received from and sent back to the simulated register.

#include "tec/EcrPrgTecLayouts.h"
#include "tec/EcrPrgTecTypes.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "EcrCatalogue.h"
#include "Failure.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "WallClock.h"

#include <QDir>
#include <QFile>

namespace {

using Row = QStringList;
using Values = std::vector<std::pair<const char*, QVariant>>;

// Removes the spaces first, so the expected bytes can be written in groups such as "00 12 34" and
// still be read as plain hex.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Picks the setter by the value's type, except that any non-text, non-bool value goes to a
// date/time field as a day count; for example, nine30 on the "Time" field uses SetAsDateTime,
// while 1999 on "Year" uses SetAsInteger.
void setValue(TableField& field, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        field.SetAsString(v.toString());
    else if (v.typeId() == QMetaType::Bool)
        field.SetAsBoolean(v.toBool());
    else if (IsDateTimeType(field.DataType()))
        field.SetAsDateTime(v.toDouble());
    else if (v.typeId() == QMetaType::Double)
        field.SetAsFloat(v.toDouble());
    else
        field.SetAsInteger(v.toLongLong());
}

// Each row is returned as a list of strings in table order, so a whole table can be compared with
// one EXPECT_EQ.
std::vector<Row> rowsOf(tEcrPrg& p)
{
    return PrgRows(p);
}

// A received block as the driver stores it (records at 29 in block 1, 23 after).
QByteArray storedBlock(bool first, const QByteArray& records)
{
    // The first block's header is 6 bytes longer than the header of the blocks after it.
    return TecFrame::Stored(QByteArray(first ? 27 : 21, '\x20') + records);
}

// Fixture on a fresh Fs1650 machine, with the TEC test types registered and the date/time programs
// reading the fixture's manual clock instead of the real time.
class TecLayoutsTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        TecGeneric::SetTecDateTimeClock(&clock);
        machine = TecTestMachine(QStringLiteral("tEcrTecFs1650"));
    }
    void TearDown() override
    {
        // The clock is a member of the fixture, so TecGeneric must forget it before the fixture is
        // destroyed, or it would keep a pointer to a dead object.
        TecGeneric::SetTecDateTimeClock(nullptr);
        machine.reset();
        StorageHome::TearDown();
    }
    // Returns the machine's own program of that class if the model holds one; otherwise it creates
    // one once and keeps it in extra. The reference stays valid for the whole test.
    tEcrPrg& Prg(const char* cls)
    {
        // Every generic type, whichever models hold it.
        auto& slot = extra[cls];
        // The map entry is made before this lookup, so a class the model holds leaves an empty
        // slot behind, and that slot is never used.
        if (tEcrPrg* p = tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)))
            return *p;
        if (!slot)
            slot = CreateEcrPrg(QLatin1String(cls), machine->GetEcr());
        return *slot;
    }
    // Every file lives in the test's home folder, so tests never share files.
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }

    // One row of the values (the table emptied first), packed as the block builder does.
    QByteArray Pack(tEcrPrg& p, const Values& values)
    {
        // Fields that the case does not name keep the values Append gives them.
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        t.Append();
        for (const auto& [name, v] : values)
            setValue(t.FieldByName(QLatin1String(name)), v);
        t.Post();
        TEcrBlockBuf buf;
        int16_t pos = 0;
        // Packs the single row at offset 0; only the first PrgRecSize bytes of the buffer belong
        // to the record.
        p.RecToBuf(buf, t, 0, pos);
        t.Close();
        return buf.Left(p.PrgRecSize());
    }
    // Each call overwrites the same "send.ecr", so the blocks it returns belong to the latest
    // program only.
    std::vector<QByteArray> SendFile(tEcrPrg& p)
    {
        const QString f = File("send.ecr");
        p.WriteSendFile(f, true);
        return ReadBlockFile(f);
    }
    // Only the first block gets the longer header, matching what the driver stores for block 1.
    void Receive(tEcrPrg& p, const std::vector<QByteArray>& recordsPerBlock)
    {
        std::vector<QByteArray> blocks;
        for (size_t i = 0; i < recordsPerBlock.size(); ++i)
            blocks.push_back(storedBlock(i == 0, recordsPerBlock[i]));
        WriteBlockFile(File("work.ecr"), blocks);
        // The receive goes through the program's own work-file path, the same one the driver uses.
        p.SaveFromWorkFile(File("work.ecr"));
    }

    // Sunday 7 March 2027, 14:05:09.
    ManualWallClock clock{EncodeDate(2027, 3, 7) + EncodeTime(14, 5, 9, 300)};
    // Collects any message shown to the user; the last test expects none.
    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    // Owns the programs of classes that the Fs1650 model does not hold.
    std::map<std::string, std::unique_ptr<tEcrPrg>> extra;
};

} // namespace

TEST_F(TecLayoutsTest, RowsAreSentAsTheRegistersBytes)
{
    // EncodeTime gives a fraction of a day, which setValue passes to the date/time field.
    const double nine30 = EncodeTime(9, 30, 0, 0);
    // Only the bytes from "at" onward, as many as "bytes" lists, are compared, so one case can
    // check a single field inside a long record.
    struct Case {
        const char* cls;
        Values row;
        int at;            // first byte compared
        const char* bytes; // expected from there on
    };
    // With Computer 0 the date and time come from the manual clock (2027-03-07 14:05:09, a Sunday,
    // so day 0) and Year 1999 is ignored; with Computer 1 the row's own values are packed.
    const Case cases[] = {
        {"tEcrPrgTecDateTime", {{"Era", 0}, {"Year", 1999}, {"Computer", 0}}, 0, "00 00 20 27 03 07 00 14 05 09"},
        {"tEcrPrgTecDateTime", {{"Era", 12}, {"Year", 1999}}, 0, "00 12 20 27 03 07 00 14 05 09"},
        {"tEcrPrgTecDateTime",
         {{"Era", 1}, {"Year", 2001}, {"Month", 2}, {"Day", 3}, {"Day of Week", 6}, {"Hour", 23}, {"Minute", 59},
          {"Second", 58}, {"Computer", 1}},
         0, "00 01 20 01 02 03 06 23 59 58"},
        {"tEcrPrgTecHrRange", {{"Number", 1}, {"Time", nine30}, {"Active", false}}, 0, "FF FF"},
        {"tEcrPrgTecHrRange", {{"Number", 1}, {"Time", nine30}, {"Active", true}}, 0, "09 30"},
        {"tEcrPrgTecCashierName", {{"Cashier Code", 7}, {"Status Code", true}, {"Cashier Name", "ANN"}}, 0,
         "07 00 00 00 01 00 41 4E 4E 20 20 20 20 20 20 20 20 20"},
        {"tEcrPrgTecCashierName", {{"Cashier Code", 1}, {"Cashier Name", "ABCDEFGHIJKLMN"}}, 6,
         "41 42 43 44 45 46 47 48 49 4A 4B 4C"},
        {"tEcrPrgTecLimitFunc", {{"AT/TL", 0}, {"CHK TEND", 1234.56}, {"HALO", 500.0}, {"LALO", 0}}, 4, "00 12 34 56"},
        {"tEcrPrgTecLimitFunc", {{"AT/TL", 0}, {"HALO", 500.0}, {"LALO", 0}}, 40, "45 00"},
        {"tEcrPrgTecLimitFunc", {{"AT/TL", 0}, {"HALO", 523.0}}, 40, "45"},
        {"tEcrPrgTecCstmrFile", {{"Code", 123456789012.0}, {"Name", "SMITH"}, {"Amount", -12.50}}, 0,
         "12 34 56 78 90 12 53 4D 49 54 48 20 20 20 20 20 20 20 20 20 20 20 00 00 00 01 25 0D"},
        {"tEcrPrgTecFrCurRd1", {{"Number", 1}, {"Max 1", 5}, {"Rounding Value 1", 12}}, 0, "05 FF"},
        {"tEcrPrgTecFrCurRd2", {{"Number", 1}, {"Max 1", 5}, {"Rounding Value 1", 12}}, 0, "05 12"},
        {"tEcrPrgTecFrCurRd1", {{"Number", 1}, {"Max 10", 100}, {"Rounding Value 10", 9}}, 18, "FF 09"},
        {"tEcrPrgTecFrCurRd2", {{"Number", 1}, {"Max 10", 100}, {"Rounding Value 10", 99}}, 18, "FF 99"},
        {"tEcrPrgTecDptPrstPrc", {{"Code", 3}, {"Unit Price", 12.34}, {"Price", true}}, 0, "03 00 12 34 80"},
        {"tEcrPrgTecKeyStatus", {{"Number", 1}, {"Bit1", true}, {"Bit8", true}}, 0, "81"},
        {"tEcrPrgTecSystemOpt", {{"Number", 1}, {"Bit2", true}, {"Bit3", true}}, 0, "06"},
        {"tEcrPrgTecRptPrtItem", {{"Number", 1}, {"Status", true}}, 0, "01"},
        {"tEcrPrgTecFuncKey", {{"Number", 1}, {"Key1", 255}, {"Key10", 7}}, 0, "FF 00 00 00 00 00 00 00 00 07"},
        {"tEcrPrgTecComboRpt", {{"Number", 1}, {"Rpt1", 12}, {"Rpt5", 99}}, 0, "12 00 00 00 99"},
        {"tEcrPrgTecInlineTrans", {{"Number", 1}, {"RTV", 9876}}, 0, "98 76"},
        {"tEcrPrgTecLinkPLU", {{"Number", 1}, {"Code", 99999999999999.0}}, 0, "99 99 99 99 99 99 99"},
        {"tEcrPrgTecTermConct", {{"Number", 2}, {"InLine Add", 2}, {"Register No", 123456}}, 0, "02 12 34 56"},
        {"tEcrPrgTecSetMenu", {{"Number", 1}, {"PLU Code1", 123}, {"PLU Code2", 77}}, 0,
         "00 00 00 00 00 01 23 00 00 00 00 00 00 77"},
        {"tEcrPrgTecTareWght", {{"Weight 1", 1.5}, {"Code", 2}}, 0,
         "01 50 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02"},
        {"tEcrPrgTecMediaWarng", {{"Number", 1}, {"Amount", 1500.0}}, 0, "00 15 00 00"},
        // Amounts are rounded half to even on their decimal value.
        {"tEcrPrgTecMediaWarng", {{"Number", 1}, {"Amount", 0.125}}, 0, "00 00 00 12"},
        {"tEcrPrgTecMediaWarng", {{"Number", 1}, {"Amount", 1.015}}, 0, "00 00 01 02"},
        {"tEcrPrgTecMediaWarng", {{"Number", 1}, {"Amount", 2.675}}, 0, "00 00 02 68"},
        {"tEcrPrgTecNegAmtLimit", {{"Number", 1}, {"Negative Amt", 99.95}}, 0, "00 99 95"},
        {"tEcrPrgTecNonTaxQty", {{"Amount", 0}}, 0, "00 00"},
        {"tEcrPrgTecSlipPrt", {{"Feed Lines", 5}, {"Max Print", 40}}, 0, "05 40"},
        {"tEcrPrgTecDrwrWarng", {{"Time", 45}}, 0, "45"},
        {"tEcrPrgTecSalesPerson", {{"Number", 1}, {"Code", 7}, {"Name", "MARIA"}}, 0,
         "07 4D 41 52 49 41 20 20 20 20 20 20 20"},
        {"tEcrPrgTecStrComMsg", {{"Number", 1}, {"Message", "THANK~YOU"}}, 0, "54 48 41 4E 4B 0E 59 4F 55 20"},
        {"tEcrPrgTecEndorsmt", {{"Name 1", "PAID"}}, 88, "20 20 14"},
    };
    // For each case, packs one row and compares the chosen window of bytes; toHex(' ') makes a
    // failure show grouped bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        const QByteArray bytes = Pack(p, c.row);
        EXPECT_EQ(bytes.mid(c.at, hex(c.bytes).size()).toHex(' '), hex(c.bytes).toHex(' '));
    }
}

// Each row holds a value its field cannot encode: a negative HALO, 256 in a one-byte key,
// 1000000.00 in eight BCD digits whose largest value is 999999.99, a negative Max, and 100 in the
// two digits of one byte.
TEST_F(TecLayoutsTest, ValuesTheRecordCannotHoldAbortTheSend)
{
    struct Case {
        const char* cls;
        Values row;
    };
    const Case cases[] = {
        {"tEcrPrgTecLimitFunc", {{"AT/TL", 0}, {"HALO", -5.0}}},
        {"tEcrPrgTecFuncKey", {{"Number", 1}, {"Key3", 256}}},
        {"tEcrPrgTecMediaWarng", {{"Number", 1}, {"Amount", 1000000.0}}},
        {"tEcrPrgTecFrCurRd2", {{"Number", 1}, {"Max 1", -1}}},
        {"tEcrPrgTecDrwrWarng", {{"Time", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        // The bad row is then built by hand, not through Pack, because Pack calls RecToBuf and
        // would meet the bad value before WriteSendFile does.
        Pack(p, {}); // a table of one row
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        t.Append();
        for (const auto& [name, v] : c.row)
            setValue(t.FieldByName(QLatin1String(name)), v);
        t.Post();
        t.Close();
        // The send must fail with the conversion message and must not leave a partial file behind.
        EXPECT_EQ(FailureOf([&] { p.WriteSendFile(File("bad.ecr"), true); }), "Got Exception Converting Data, Aborting");
        EXPECT_FALSE(QFile::exists(File("bad.ecr")));
    }
}

TEST_F(TecLayoutsTest, NewTablesAreSentInTheirBlocks)
{
    // Block sizes in bytes, to compare the number and length of blocks in one assertion.
    auto sizes = [](const std::vector<QByteArray>& blocks) {
        QList<int> out;
        for (const QByteArray& b : blocks)
            out << int(b.size());
        return out;
    };
    const std::vector<QByteArray> keys = SendFile(Prg("tEcrPrgTecKeyStatus"));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], QByteArray(50, '\0'));
    // Function-key records are 10 bytes, so a block of 100 bytes holds ten of them.
    EXPECT_EQ(sizes(SendFile(Prg("tEcrPrgTecFuncKey"))), QList<int>({100, 100}));
    // Twelve-byte records: 17 in the first block, 19 in each of the next five and 8 in the last,
    // which makes 120 records in all.
    EXPECT_EQ(sizes(SendFile(Prg("tEcrPrgTecFinRptItem"))),
              QList<int>({17 * 12, 19 * 12, 19 * 12, 19 * 12, 19 * 12, 19 * 12, 8 * 12}));
    const std::vector<QByteArray> ranges = SendFile(Prg("tEcrPrgTecHrRange"));
    ASSERT_EQ(ranges.size(), 1u);
    // 24 new ranges are all inactive, so each sends FF FF: 48 bytes of FF.
    EXPECT_EQ(ranges[0], QByteArray(48, '\xFF'));
    const std::vector<QByteArray> majors = SendFile(Prg("tEcrPrgTecMajorGrp"));
    EXPECT_EQ(sizes(majors), QList<int>({120}));
    // Ten blank group names of 12 spaces each.
    EXPECT_EQ(majors[0], QByteArray(120, ' '));

    // A new tare table: one record of zeros with the code 1.
    const std::vector<QByteArray> tare = SendFile(Prg("tEcrPrgTecTareWght"));
    ASSERT_EQ(tare.size(), 1u);
    EXPECT_EQ(tare[0], QByteArray(18, '\0') + '\x01');

    // The whole send file of a slip row, byte for byte.
    Pack(Prg("tEcrPrgTecSlipPrt"), {{"Feed Lines", 5}, {"Max Print", 40}});
    Prg("tEcrPrgTecSlipPrt").WriteSendFile(File("slip.ecr"), true);
    QFile f(File("slip.ecr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared, so the block file's bytes before the record's 05 40 are fixed as
    // well.
    EXPECT_EQ(f.readAll().toHex(' '), QByteArray("01 00 00 00 02 00 00 00 05 40"));
}

// New tables are numbered from 1, so for any table with more than one row, the last row's first
// column equals the row count.
TEST_F(TecLayoutsTest, NewTablesHoldTheirDefaultRows)
{
    struct Case {
        const char* cls;
        size_t count;
        Row first;
    };
    // The new Date/Time row takes its values from the manual clock, with Computer 0; Cashier and
    // Link-PLU start with no rows.
    const Case cases[] = {
        {"tEcrPrgTecDateTime", 1, {"0", "2027", "3", "7", "0", "14", "5", "9", "0"}},
        {"tEcrPrgTecHrRange", 24, {"1", "12:00:00 AM", "False"}},
        {"tEcrPrgTecDrwrWarng", 1, {"0"}},
        {"tEcrPrgTecCashierName", 0, {}},
        {"tEcrPrgTecCrdtCrdName", 12, {"1", ""}},
        {"tEcrPrgTecEndorsmt", 1, {"", "", ""}},
        {"tEcrPrgTecLimitFunc", 1, Row(12, "0")},
        {"tEcrPrgTecFrCurRd1", 5, Row({"1"}) + Row(20, "0")},
        {"tEcrPrgTecTermConct", 16, {"1", "0", "0"}},
        {"tEcrPrgTecSetMenu", 30, Row({"1"}) + Row(8, "0")},
        {"tEcrPrgTecTareWght", 1, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}},
        {"tEcrPrgTecNonTaxQty", 1, {"0"}},
        {"tEcrPrgTecSlipPrt", 1, {"0", "0"}},
        {"tEcrPrgTecSalesPerson", 99, {"1", "0", ""}},
        {"tEcrPrgTecRptPrtItem", 120, {"1", "False"}},
        {"tEcrPrgTecLinkPLU", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const std::vector<Row> rows = rowsOf(Prg(c.cls));
        ASSERT_EQ(rows.size(), c.count);
        // An empty table has no first row to compare.
        if (c.count == 0)
            continue;
        EXPECT_EQ(rows.front(), c.first);
        if (c.count > 1) {
            EXPECT_EQ(rows.back()[0].toInt(), int(c.count));
        }
    }
}

TEST_F(TecLayoutsTest, ReceivedRecordsFillTheirRows)
{
    // System Options: a first block of 35 bytes carries three records.
    tEcrPrg& opts = Prg("tEcrPrgTecSystemOpt");
    // 2 framing bytes before the header, the 27-byte header, 3 one-byte records and 3 framing
    // bytes after them make 35.
    ASSERT_EQ(storedBlock(true, hex("81 06 00")).size(), 35);
    Receive(opts, {hex("81 06 00")});
    const std::vector<Row> o = rowsOf(opts);
    ASSERT_EQ(o.size(), 3u);
    // Bit1 is the low bit, so 81 sets Bit1 and Bit8, 06 sets Bit2 and Bit3, and 00 sets nothing.
    EXPECT_EQ(o[0], Row({"1", "True", "False", "False", "False", "False", "False", "False", "True"}));
    EXPECT_EQ(o[1], Row({"2", "False", "True", "True", "False", "False", "False", "False", "False"}));
    EXPECT_EQ(o[2], Row({"3", "False", "False", "False", "False", "False", "False", "False", "False"}));

    // Report print items read bit 0 only.
    tEcrPrg& items = Prg("tEcrPrgTecRptPrtItem");
    // FE has bit 0 clear and reads False, even though all its other bits are set.
    Receive(items, {hex("FE 01")});
    EXPECT_EQ(rowsOf(items), std::vector<Row>({{"1", "False"}, {"2", "True"}}));

    // Hourly ranges: FF 00 is inactive at midnight, 09 30 active.
    tEcrPrg& ranges = Prg("tEcrPrgTecHrRange");
    Receive(ranges, {hex("FF 00 09 30")});
    EXPECT_EQ(rowsOf(ranges), std::vector<Row>({{"1", "12:00:00 AM", "False"}, {"2", "9:30:00 AM", "True"}}));
    // The inactive range is sent back as FF FF, not as the FF 00 that was received.
    EXPECT_EQ(SendFile(ranges)[0], hex("FF FF 09 30"));
    // A time no clock has fails the receive and keeps the rows.
    EXPECT_NE(FailureOf([&] { Receive(ranges, {hex("24 00")}); }), "");
    // The failed receive left the two rows of the previous receive, so rows are only replaced when
    // the whole receive succeeds.
    EXPECT_EQ(rowsOf(ranges).size(), 2u);

    // The rounding tables: FF reads 100 and goes back as FF.
    for (const char* cls : {"tEcrPrgTecFrCurRd1", "tEcrPrgTecFrCurRd2"}) {
        SCOPED_TRACE(cls);
        // Twenty-byte records: the four bytes under test, then zeros.
        QByteArray rec = hex("05 FF 09 FF");
        rec += QByteArray(16, '\0');
        Receive(Prg(cls), {rec});
        const Row r = rowsOf(Prg(cls)).at(0);
        EXPECT_EQ(r.mid(0, 5), Row({"1", "5", "100", "9", "100"}));
        EXPECT_EQ(SendFile(Prg(cls))[0].left(4), hex("05 FF 09 FF"));
    }

    // Date/Time: the register's values, "Computer" empty (so the PC's clock goes back).
    tEcrPrg& dt = Prg("tEcrPrgTecDateTime");
    Receive(dt, {hex("00 00 20 24 10 03 04 14 30 00")});
    EXPECT_EQ(rowsOf(dt).at(0), Row({"0", "2024", "10", "3", "4", "14", "30", "0", ""}));
    // The received row has an empty Computer field, so the send packs the manual clock's 2027
    // date, not the register's 2024 one.
    EXPECT_EQ(SendFile(dt)[0], hex("00 00 20 27 03 07 00 14 05 09"));

    // A link PLU code of 14 digits is kept whole.
    tEcrPrg& link = Prg("tEcrPrgTecLinkPLU");
    // Fourteen digits fit exactly in a double, whose integers are exact up to about 9e15, so the
    // last digit 8 survives the round trip.
    Receive(link, {hex("99 99 99 99 99 99 98")});
    EXPECT_EQ(SendFile(link)[0], hex("99 99 99 99 99 99 98"));

    // A cashier's key comes from the record; bytes 1 to 3 and 5 are not read.
    tEcrPrg& cashier = Prg("tEcrPrgTecCashierName");
    // Byte 4 is FF and reads as status True; the 12 name bytes are kept with their trailing
    // spaces.
    Receive(cashier, {hex("42 FF FF FF FF FF") + QByteArray("BOB         ")});
    EXPECT_EQ(rowsOf(cashier).at(0), Row({"42", "BOB         ", "True"}));
}

TEST_F(TecLayoutsTest, EqualRecordsOfAValueKeyedTableAreKeptInTheirOrder)
{
    // Two equal endorsements between two others: four rows, kept and sent in
    // the order of their first line.
    tEcrPrg& e = Prg("tEcrPrgTecEndorsmt");
    // Three 30-byte lines plus one final byte make the 91-byte endorsement record.
    const auto line = [](const char* a, const char* b) {
        return QByteArray(a).leftJustified(30, ' ') + QByteArray(b).leftJustified(30, ' ') + QByteArray(30, ' ') +
               '\x14';
    };
    const QByteArray a = line("THANK YOU", "ZZ"), b = line("DEPOSIT", "ONLY");
    // Block 1 holds a and b, block 2 holds b again and "CHECK": four records, two of them equal.
    Receive(e, {a + b, b + line("CHECK", "")});
    const std::vector<Row> rows = rowsOf(e);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0].trimmed(), "CHECK");
    EXPECT_EQ(rows[1][0].trimmed(), "DEPOSIT");
    EXPECT_EQ(rows[2][0].trimmed(), "DEPOSIT");
    EXPECT_EQ(rows[3][0].trimmed(), "THANK YOU");
    const std::vector<QByteArray> sent = SendFile(e);
    ASSERT_EQ(sent.size(), 2u); // 1, then 3
    EXPECT_EQ(sent[0], line("CHECK", ""));
    // Rows go out in table order, sorted by first line, and the two equal records are both sent.
    EXPECT_EQ(sent[1], b + b + a);

    // Two equal slip and non-taxable records, and two tare records of the same first weight.
    Receive(Prg("tEcrPrgTecSlipPrt"), {hex("05 40 05 40")});
    EXPECT_EQ(rowsOf(Prg("tEcrPrgTecSlipPrt")).size(), 2u);
    Receive(Prg("tEcrPrgTecNonTaxQty"), {hex("12 50 12 50")});
    // The BCD digits 1250 read with two decimals as 12.5.
    EXPECT_EQ(rowsOf(Prg("tEcrPrgTecNonTaxQty")), std::vector<Row>({{"12.5"}, {"12.5"}}));
    // Both tare records start with the weight 01 50 but differ after it; they must come back in
    // the order they were received.
    QByteArray t1 = hex("01 50") + QByteArray(16, '\0') + '\x01', t2 = hex("01 50") + QByteArray(16, '\x11') + '\x02';
    Receive(Prg("tEcrPrgTecTareWght"), {t1, t2});
    const std::vector<QByteArray> tare = SendFile(Prg("tEcrPrgTecTareWght"));
    ASSERT_EQ(tare.size(), 1u);
    EXPECT_EQ(tare[0], t1 + t2);
}

// Each record's number is its 1-based place among all received records, whatever the size of each
// block.
TEST_F(TecLayoutsTest, ReceivedRowsAreNumberedByTheirPlaceInTheReceive)
{
    struct Case {
        const char* cls;
        QList<int> perBlock; // records in each block
        int block, index;    // the record looked at (0-based)
        int number;
    };
    // For example, Link-PLU {32, 33} with block 1, index 32 is the 32 + 32 + 1 = 65th record.
    const Case cases[] = {
        {"tEcrPrgTecMinorGrp", {19, 19}, 1, 3, 23},
        {"tEcrPrgTecSalesPerson", {17, 18, 18}, 1, 0, 18},
        {"tEcrPrgTecSalesPerson", {17, 18, 18}, 2, 0, 36},
        {"tEcrPrgTecSetMenu", {4, 4}, 1, 0, 5},
        {"tEcrPrgTecMediaWarng", {11, 11}, 1, 0, 12},
        {"tEcrPrgTecLinkPLU", {32, 33}, 0, 31, 32},
        {"tEcrPrgTecLinkPLU", {32, 33}, 1, 0, 33},
        {"tEcrPrgTecLinkPLU", {32, 33}, 1, 32, 65},
        {"tEcrPrgTecSystemOpt", {50, 1}, 1, 0, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        std::vector<QByteArray> blocks;
        int total = 0;
        for (int n : c.perBlock) {
            QByteArray recs;
            for (int i = 0; i < n; ++i, ++total) {
                QByteArray r(p.PrgRecSize(), '\0');
                // Every record is zero bytes except the first, so every layout can read it and any
                // received record is valid.
                r[0] = char(total % 10); // a BCD digit every layout reads
                recs += r;
            }
            blocks.push_back(recs);
        }
        Receive(p, blocks);
        const std::vector<Row> rows = rowsOf(p);
        // Every received record must become a row, with none merged or dropped.
        ASSERT_EQ(int(rows.size()), total);
        // The record's 0-based place in the whole receive: its index plus the record counts of all
        // earlier blocks.
        int at = c.index;
        for (int b = 0; b < c.block; ++b)
            at += c.perBlock[b];
        EXPECT_EQ(rows[size_t(at)][0].toInt(), c.number);
    }
}

TEST_F(TecLayoutsTest, TheTerminalMapComesFromRowsTwoToSixteen)
{
    tEcrPrg& terms = Prg("tEcrPrgTecTermConct");
    // A new table: no in-line terminal.
    TecTerminals t = ReadTecTerminals(machine->GetEcr());
    // The first entry of the map is "@" even in a new table; the other 15 entries are zero.
    EXPECT_EQ(t.Map, QByteArray("@") + QByteArray(15, '\0'));
    EXPECT_EQ(t.InLine, 0);

    TableCursor& table = terms.OpenPrgTable();
    for (table.First(); !table.Eof(); table.Next()) {
        const int n = table.FieldByName("Number").AsInteger();
        table.Edit();
        // Row 1 gets 9, which the map ignores; rows 3 and 5 get non-zero values, so positions 2
        // and 4 become "@" and two in-line terminals are counted.
        table.FieldByName("InLine Add").SetAsInteger(n == 1 ? 9 : n == 3 ? 2 : n == 5 ? 4 : 0);
        table.Post();
    }
    table.Close();
    t = ReadTecTerminals(machine->GetEcr());
    EXPECT_EQ(t.Map, QByteArray("@\0@\0@", 5) + QByteArray(11, '\0'));
    EXPECT_EQ(t.InLine, 2);

    // A model without in-line terminals.
    std::unique_ptr<tEcr> fs1450 = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    t = ReadTecTerminals(fs1450.get());
    EXPECT_EQ(t.Map, QByteArray("@") + QByteArray(15, '\0'));
    EXPECT_EQ(t.InLine, 0);
}

TEST_F(TecLayoutsTest, KeyStatusAndSetMenuRoundTripThroughTheRegister)
{
    // Replaces the Fs1650 machine with an FS 1450; the programs kept in extra are not used in this
    // test.
    machine = TecTestMachine(QStringLiteral("tEcrTecFs1450"));
    TecDriverLine link;
    link.Attach(*machine, Home());
    link.reg.AnswerCommands(true);
    // The register must answer the opening Date/Time request, and the start must succeed before
    // any program action is performed.
    link.reg.SetProgram("P0", TecProgramReply("P0", {hex("00 00 20 24 10 03 04 14 30 00")}, 1));
    link.driver.Start();
    ASSERT_EQ(link.Run(), MpmSuccessfull);

    // Performs one program action of the given kind for p through the driver and returns the
    // driver's result.
    const auto perform = [&](TClassRef kind, tEcrPrg& p) {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(p);
        link.driver.PerformAction(*a);
        return link.Run();
    };
    struct Case {
        const char* cls;
        const char* code;
        QList<QByteArray> records;
        int perBlock;
        std::vector<int> sentSizes;
    };
    QList<QByteArray> keyRecords, menuRecords;
    // 53 one-byte records with varied values, i * 37 % 256.
    for (int i = 0; i < 53; ++i)
        keyRecords << QByteArray(1, char(i * 37 % 256));
    for (int i = 0; i < 9; ++i) {
        QByteArray r;
        for (int k = 0; k < 8; ++k) {
            TEcrBlockBuf b;
            // Eight 7-byte BCD codes per 56-byte record; record i, code k holds i * 10^10 + k *
            // 111 + 1.
            PackBcd(b, 0, 7, false, int64_t(i) * 10000000000LL + k * 111 + 1);
            r += b.Left(7);
        }
        menuRecords << r;
    }
    const Case cases[] = {
        {"tEcrPrgTecKeyStatus", "Ps", keyRecords, 51, {50, 3}},
        {"tEcrPrgTecSetMenu", "Q9", menuRecords, 4, {2 * 56, 4 * 56, 3 * 56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = *tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(c.cls));
        link.reg.SetProgram(c.code, TecProgramReply(c.code, c.records, c.perBlock));
        ASSERT_EQ(perform(tActnPrgRec::StaticClass(), p), MpmSuccessfull);
        ASSERT_EQ(rowsOf(p).size(), size_t(c.records.size()));

        const std::vector<QByteArray> blocks = SendFile(p);
        ASSERT_EQ(blocks.size(), c.sentSizes.size());
        QByteArray all;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(int(blocks[i].size()), c.sentSizes[i]);
            all += blocks[i];
        }
        // Joined, the send blocks must give back exactly the received records in the same order.
        EXPECT_EQ(all, c.records.join());

        ASSERT_EQ(perform(tActnPrgSnd::StaticClass(), p), MpmSuccessfull);
        const QList<QByteArray> data = link.reg.DataReceived(c.code);
        ASSERT_EQ(size_t(data.size()), blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_TRUE(data[qsizetype(i)].endsWith(blocks[i])) << i;
    }
    // The whole round trip must run without showing the user any message.
    EXPECT_TRUE(ui.Messages.isEmpty());
}
