// What a row says besides its fields and framing: registration and its
// refusals, the layout check, the default rows, a receive that updates rows
// by their number, fields made by a builder, and the PLU change build a
// family configures.

#include "tec/TecPrgDesc.h"

#include "models/tec1350/EcrPrgTec1350Dm.h"

#include "BlockFile.h"
#include "Failure.h"
#include "PluChangeBuilder.h"
#include "PluSaleList.h"
#include "PrgFieldSet.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "WallClock.h"

#include <QDir>
#include <cmath>

namespace {

using namespace PrgLayout;
using F = FieldType;
// The capability set that the key, key map and discount rows share, and that the registration and
// layout rows below reuse.
constexpr tEcrPrgCapSet kRowsAll = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

// ---- a receive that updates rows by their number, and default rows ---------------------

const PrgField kKeyFields[] = {Position(), Bcd("Code", 0, 1), Kept("Title", F::Alpha, 10), Kept("Color", F::Long)};
// The colour 0xFFFFFF shows in every default row as "16777215". "Code" has no default here, so it
// stays 0.
const PrgDefault kKeyDefaults[] = {
    {.Field = "Color", .Value = 0xFFFFFF},
    {.Field = "Title", .Text = "Key"},
};
// Each record is one BCD byte. Because the row loads with UpdateByNumber, a receive writes record
// n into the row at position n of the six default rows rather than replacing the table.
const PrgTypeRow kKeys{.Class = "tEcrPrgTecTestKeys", .Name = "Keys", .Code = "PA", .RecSize = 1, .SendCap = 4,
                       .RecvCap = 4, .Caps = kRowsAll, .Fields = kKeyFields, .DefaultRows = 6,
                       .Defaults = kKeyDefaults, .Load = PrgLoad::UpdateByNumber};

// These are per-row values of "Key" for rows 1 to 3. Row 4 falls back to the plain value 0, so the
// defaults read 129, 1, 9, 0.
const int32_t kKeyMap[] = {129, 1, 9};
// Only rows 1 and 2 get their own names; rows 3 and 4 take the plain text "Spare".
const char* const kKeyNames[] = {"Cash", "Void"};
// There is no Position field here, so the first field, "Limit", is 0 in every default row, while
// "Number" takes the row number from its default.
const PrgField kMapFields[] = {Bcd("Limit", 0, 2), Kept("Number", F::Long), Kept("Key", F::Long), Kept("Bold", F::Logical),
                               Kept("Name", F::Alpha, 8)};
const PrgDefault kMapDefaults[] = {
    {.Field = "Number", .RowNumber = true},
    {.Field = "Key", .Value = 0, .PerRow = kKeyMap},
    {.Field = "Bold", .Value = 1},
    {.Field = "Name", .Text = "Spare", .PerRowText = kKeyNames},
};
const PrgTypeRow kMap{.Class = "tEcrPrgTecTestKeyMap", .Name = "Key Map", .Code = "PM", .RecSize = 2, .SendCap = 2,
                      .RecvCap = 2, .Caps = kRowsAll, .Fields = kMapFields, .DefaultRows = 4, .Defaults = kMapDefaults,
                      .Key = PrgKey::None};

// A codec that reads another column: the discount in tenths when "Tenths"
// is set, else in hundredths (ASCII digits).
void readByRef(const PrgFieldIO& io)
{
    // Gathers the field's Width bytes as characters. "00002" in hundredths reads as 2 / 100 = 0.01
    // * 2 = 0.02.
    QString digits;
    for (int i = 0; i < io.Field.Width; ++i)
        digits += QChar(io.Buf[io.At + i]);
    io.Column.SetAsFloat(digits.toDouble() / (io.Ref().AsBoolean() ? 10 : 100));
}
// Scales by 10 or 100 as the referenced column says and rounds to the nearest integer. The result
// is zero-padded on the left to the field width: 12.5 in tenths gives 125 and then "00125".
void writeByRef(const PrgFieldIO& io)
{
    const qint64 v = std::llround(io.Column.AsFloat() * (io.Ref().AsBoolean() ? 10 : 100));
    const QByteArray digits = QByteArray::number(v).rightJustified(io.Field.Width, '0');
    for (int i = 0; i < io.Field.Width; ++i)
        io.Buf[io.At + i] = uint8_t(digits[i]);
}

// The number counts from 0. "Discount" covers the record's five bytes through the "test.byref"
// codec and names "Tenths" as the column that codec reads. "Tenths" is kept only in the table, so
// a received row has it empty and reads hundredths.
const PrgField kDiscountFields[] = {
    Position("Number", F::Long, 0),
    Kept("Tenths", F::Logical),
    Field("Discount", F::Number, "test.byref", 0, 5, 0, 1, "Tenths"),
    Kept("DtAdded", F::Timestamp),
};
// The single default row is stamped with the time it is made; the test below checks the stamp
// against the clock around its creation.
const PrgDefault kDiscountDefaults[] = {{.Field = "DtAdded", .Now = true}};
const PrgTypeRow kDiscount{.Class = "tEcrPrgTecTestDiscount", .Name = "Discount", .Code = "PD", .RecSize = 5,
                           .SendCap = 4, .RecvCap = 4, .Caps = kRowsAll, .Fields = kDiscountFields,
                           .DefaultRows = 1, .Defaults = kDiscountDefaults};

// ---- the PLU change build ------------------------------------------------------------

const PrgField kPluFields[] = {
    Kept("PLU Code", F::Number), Kept("Number", F::Long), Kept("Preset Price", F::Money),
    Kept("DtModified", F::Timestamp),
};
// This row has no record and only the maintenance capability. Its rows are told apart by code and
// number together, so two PLUs may share a code.
const PrgTypeRow kPlu{.Class = "tEcrPrgTecTestPlu", .Name = "PLU", .Code = "", .RecSize = 0, .SendCap = 0,
                      .RecvCap = 0, .Caps = EcrPrgMaint, .Fields = kPluFields, .KeyFields = "PLU Code;Number"};
const PrgField kSaleFields[] = {
    Kept("List Num", F::Long), Kept("List Name", F::Alpha, 20), Kept("List Begin Date", F::Timestamp),
    Kept("List End Date", F::Timestamp), Kept("List Items", F::Blob),
};
// Each sale list keeps its items in one blob column, written by PluSale::WriteItems in the tests
// below.
const PrgTypeRow kSale{.Class = "tEcrPrgTecTestPluSale", .Name = "PLU Sale", .Code = "", .RecSize = 0,
                       .SendCap = 0, .RecvCap = 0, .Caps = EcrPrgMaint, .Fields = kSaleFields};
// The change record is 10 bytes: a 7-byte BCD code at offset 0 and a 3-byte BCD price at offset 7.
// "Number" lives only in the table.
const PrgField kChangeFields[] = {Bcd("Code", 0, 7, F::Number), Bcd("Price", 7, 3, F::Money, 100), Kept("Number", F::Long)};

// Ignores its argument and names the one program whose PLUs the change build reads.
QStringList testPluPrograms(const QString&)
{
    return {QStringLiteral("tEcrPrgTecTestPlu")};
}
// Copies each PLU's "PLU Code" into the change table's "Code".
const PluChangeColumn kChangeColumns[] = {{"PLU Code", "Code"}};
// This spec leaves the rule at its default. Its build sends the PLUs changed since the last send,
// and any PLU on a running sale list at the list's price.
const PluChangeSpec kEverySend{.Programs = testPluPrograms, .SaleClass = "tEcrPrgTecTestPluSale",
                               .Code = "PLU Code", .Price = "Preset Price", .ChangePrice = "Price",
                               .Columns = kChangeColumns};
// The same spec under the once rule: a listed PLU goes out at the sale price when its list begins
// and at its own price when the list ends.
const PluChangeSpec kOnce{.Programs = testPluPrograms, .SaleClass = "tEcrPrgTecTestPluSale", .Code = "PLU Code",
                          .Price = "Preset Price", .ChangePrice = "Price", .Columns = kChangeColumns,
                          .Rule = PluSaleRule::OnceAtBeginAndEnd};

// The builder is bound to the program itself and to its spec. The tests reach it by casting the
// program that FindPrgByClass returns.
class tEcrPrgTecTestPluChange : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecTestPluChange)
    explicit tEcrPrgTecTestPluChange(const PrgTypeRow& row) : tEcrPrgTecDescribed(row), Changes(*this, kEverySend) {}
    PluChangeBuilder Changes;
};
// The same as above, but the builder follows the once rule.
class tEcrPrgTecTestPluOnce : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecTestPluOnce)
    explicit tEcrPrgTecTestPluOnce(const PrgTypeRow& row) : tEcrPrgTecDescribed(row), Changes(*this, kOnce) {}
    PluChangeBuilder Changes;
};
// Make builds the subclass, so the program found by this class really is a tEcrPrgTecTestPluChange
// and the static_cast in the tests holds. Both change rows share the name and code "QN".
const PrgTypeRow kPluChange{.Class = "tEcrPrgTecTestPluChange", .Name = "PLU Changes Only", .Code = "QN",
                            .RecSize = 10, .SendCap = 1, .RecvCap = 1, .Caps = EcrPrgSend | EcrPrgNotSendAll,
                            .Fields = kChangeFields, .KeyFields = "Code;Number",
                            .Make = &PrgClass<tEcrPrgTecTestPluChange>};
const PrgTypeRow kPluOnce{.Class = "tEcrPrgTecTestPluOnce", .Name = "PLU Changes Only", .Code = "QN", .RecSize = 10,
                          .SendCap = 1, .RecvCap = 1, .Caps = EcrPrgSend | EcrPrgNotSendAll, .Fields = kChangeFields,
                          .KeyFields = "Code;Number", .Make = &PrgClass<tEcrPrgTecTestPluOnce>};

// All seven rows are registered together in SetUp. The registration test registers this same array
// again to show a repeat does nothing.
const PrgTypeRow* const kRowTypes[] = {&kKeys, &kMap, &kDiscount, &kPlu, &kSale, &kPluChange, &kPluOnce};

// A test model whose description lists every program class above, so a machine made from it
// carries all seven programs.
class tEcrTecEngineTestModel : public tEcrTec {
    RUV_CLASS(tEcrTecEngineTestModel, tEcrTec)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgTecTestKeys", "tEcrPrgTecTestKeyMap", "tEcrPrgTecTestDiscount",
                                           "tEcrPrgTecTestPlu",
                                           "tEcrPrgTecTestPluSale", "tEcrPrgTecTestPluChange",
                                           "tEcrPrgTecTestPluOnce"};
        static const TEcrModelDesc desc{"Tec", "EngineTest", "", -1, EcrDriver::Tec, {}, prgs, {}};
        return desc;
    }
};

// Builds a day of the one month the PLU tests use, plus a time of day.
TDateTime day(int d, int hour, int minute, int second = 0)
{
    return EncodeDate(2026, 3, d) + EncodeTime(hour, minute, second, 0);
}

class PrgRowsTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        // Registration is process-wide and outlives each test. A codec registered a second time
        // throws "registered twice", so the codec, types and model are registered only on the
        // first SetUp.
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterPrgCodec({.Name = "test.byref", .Read = readByRef, .Write = writeByRef});
            RegisterPrgTypes(kRowTypes);
            RegisterStreamable<tEcrTecEngineTestModel>({ReadEcr}, {WriteEcr});
        }
        // The machine is made only after registration, because its model names the program classes
        // registered above.
        machine = TecTestMachine(QStringLiteral("tEcrTecEngineTestModel"));
    }
    void TearDown() override
    {
        machine.reset();
        StorageHome::TearDown();
    }
    // Dereferences the lookup directly, so the class must be one of the model's programs.
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)); }
    QString File(const char* name) const { return QDir(Home()).filePath(QLatin1String(name)); }
    // Frames each record as a stored block, with 27 bytes of header before the first record and 21
    // before each later one. The blocks are written to work.ecr and loaded from there: record
    // "112233" becomes a 30-byte first block.
    void Receive(tEcrPrg& p, const std::vector<QByteArray>& records)
    {
        std::vector<QByteArray> blocks;
        for (size_t i = 0; i < records.size(); ++i)
            blocks.push_back(TecFrame::Stored(QByteArray(i == 0 ? 27 : 21, ' ') + records[i]));
        WriteBlockFile(File("work.ecr"), blocks);
        p.SaveFromWorkFile(File("work.ecr"));
    }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
};

} // namespace

// ---- registration ------------------------------------------------------------------------

TEST_F(PrgRowsTest, AClassRegisteredTwiceStopsStartUpNamingIt)
{
    // The same rows again: nothing happens.
    RegisterPrgTypes(kRowTypes);
    RegisterTec1350Programs();

    // This row has a class that kKeys already holds, under a different row.
    static const PrgTypeRow other{.Class = "tEcrPrgTecTestKeys", .Name = "Keys again", .Code = "PA", .RecSize = 1,
                                  .SendCap = 4, .RecvCap = 4, .Caps = kRowsAll, .Fields = kKeyFields};
    // Names a parent family that no one registered.
    static const PrgTypeRow orphan{.Class = "tEcrPrgTecTestOrphan", .Name = "Orphan", .Code = "PO", .RecSize = 1,
                                   .SendCap = 4, .RecvCap = 4, .Caps = kRowsAll, .Fields = kKeyFields,
                                   .Parent = "tEcrPrgTecNoSuchFamily"};
    // A field whose codec name was never registered.
    static const PrgField badCodec[] = {Field("Code", F::Long, "no.such.codec", 0, 1)};
    static const PrgTypeRow uncoded{.Class = "tEcrPrgTecTestUncoded", .Name = "Uncoded", .Code = "PU", .RecSize = 1,
                                    .SendCap = 4, .RecvCap = 4, .Caps = kRowsAll, .Fields = badCodec};
    // A family that takes a program class already registered as a type.
    static const PrgFamilyRow family{.Class = "tEcrPrgTecTestKeys"};
    const struct {
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {[] { RegisterPrgTypes(std::array{&other}); }, "The program class tEcrPrgTecTestKeys is registered twice"},
        {[] { RegisterPrgFamily(family); }, "The program class tEcrPrgTecTestKeys is registered twice"},
        {[] { RegisterPrgTypes(std::array{&orphan}); },
         "tEcrPrgTecTestOrphan derives from tEcrPrgTecNoSuchFamily, which is not registered (register its family "
         "first)"},
        {[] { RegisterPrgTypes(std::array{&uncoded}); },
         "The field \"Code\" of tEcrPrgTecTestUncoded names the codec \"no.such.codec\", which is not registered"},
        {[] { RegisterPrgCodec({.Name = "bcd", .Read = [](const PrgFieldIO&) {}, .Write = [](const PrgFieldIO&) {}}); },
         "The field codec \"bcd\" is registered twice"},
    };
    // Each case must throw EPrgRegistration with exactly its message; a case that returns normally
    // is itself a failure.
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.message;
        } catch (const EPrgRegistration& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
    }
    // The refused registrations leave the first kKeys in place and add no orphan.
    EXPECT_EQ(FindPrgType("tEcrPrgTecTestKeys"), &kKeys);
    EXPECT_EQ(FindPrgType("tEcrPrgTecTestOrphan"), nullptr);
}

TEST_F(PrgRowsTest, ARowWhoseFieldsOverlapOrPassTheRecordIsNoSoundLayout)
{
    // Builds a row that varies only in its fields and record size, so each case tests nothing but
    // the layout.
    const auto row = [](std::span<const PrgField> fields, int recSize) {
        return PrgTypeRow{.Class = "tEcrPrgTecTestLayout", .Name = "", .Code = "", .RecSize = int16_t(recSize),
                          .SendCap = 1, .RecvCap = 1, .Caps = 0, .Fields = fields};
    };
    // Flags may share a byte on different bits, bit ranges may sit side by side (bits 0–1 and 2–4
    // of byte 3), and bitset fields may share byte 5. Bytes 0 to 5 fill the 6-byte record.
    const PrgField sound[] = {Position(), Bcd("A", 0, 2), Flag("B", 2, 0), Flag("C", 2, 7), Bits("D", 3, 0, 2),
                              Bits("E", 3, 2, 3), Field("F", F::Logical, "ma1535.bitset", 5, 1, 0),
                              Field("G", F::Logical, "ma1535.bitset", 5, 1, 4)};
    // Byte 1 belongs to both fields.
    const PrgField overlap[] = {Bcd("A", 0, 2), Bcd("B", 1, 1)};
    // "B" covers bytes 2 to 9, but a record of 9 ends at byte 8.
    const PrgField past[] = {Bcd("A", 0, 2), Text("B", 2, 8)};
    const PrgField sameBit[] = {Flag("A", 0, 3), Flag("B", 0, 3)};
    // A flag may not sit on a byte that a number fills.
    const PrgField flagOnNumber[] = {Bcd("A", 0, 1), Flag("B", 0, 3)};
    // A plain flag and a bitset field may not share a byte, even on different bits.
    const PrgField mixedShares[] = {Flag("A", 0, 0), Field("B", F::Logical, "ma1535.bitset", 0, 1, 1)};
    // Bits 0–2 and bits 2–3 share bit 2.
    const PrgField bitsOverBits[] = {Bits("A", 0, 0, 3), Bits("B", 0, 2, 2)};
    const PrgField negative[] = {Bcd("A", -1, 2)};
    const PrgField noCodec[] = {Field("A", F::Long, "no.such.codec", 0, 1)};
    static const char* const texts[] = {"Fixed Price", "Whole Group Dollar Discount"};
    static const PrgChoices choices{.Texts = texts};
    // The longest choice text has 27 characters, so a width of 20 cannot hold it and a width of 27
    // can.
    const PrgField shortChoice[] = {Choice("A", 0, choices, 20)};
    const PrgField wholeChoice[] = {Choice("A", 0, choices, 27)};
    // An empty string means the layout is sound.
    EXPECT_EQ(PrgLayoutFault(row(sound, 6)), QString());
    EXPECT_EQ(PrgLayoutFault(row(wholeChoice, 1)), QString());
    const struct {
        std::span<const PrgField> fields;
        int recSize;
        const char* fault;
    } cases[] = {
        {overlap, 2, "B overlaps another field"},
        {past, 9, "B lies outside the record"},
        {sameBit, 1, "B overlaps another field"},
        {flagOnNumber, 1, "B overlaps another field"},
        {mixedShares, 1, "B overlaps another field"},
        {bitsOverBits, 2, "B overlaps another field"},
        {negative, 2, "A lies outside the record"},
        {noCodec, 1, "A names the codec \"no.such.codec\", which is not registered"},
        {shortChoice, 1, "A cannot hold \"Whole Group Dollar Discount\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrgLayoutFault(row(c.fields, c.recSize)), QLatin1String(c.fault)) << c.fault;
    // Every name in KeyFields must be a field of the row; "A" is, "Z" is not.
    PrgTypeRow keyed = row(sound, 6);
    keyed.KeyFields = "A;Z";
    EXPECT_EQ(PrgLayoutFault(keyed), "the index field Z is no field of the row");
}

// ---- default rows and the update load -----------------------------------------------------

TEST_F(PrgRowsTest, DefaultRowsTakeTheirNumbersAndTheRowsValues)
{
    // Positions run 1 to 6, "Code" stays 0, and "Title" and "Color" take the row defaults.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgTecTestKeys")),
              std::vector<PrgRow>({{"1", "0", "Key", "16777215"},
                                   {"2", "0", "Key", "16777215"},
                                   {"3", "0", "Key", "16777215"},
                                   {"4", "0", "Key", "16777215"},
                                   {"5", "0", "Key", "16777215"},
                                   {"6", "0", "Key", "16777215"}}));
    // A first field that is no position number is 0 like the rest; values per row, then beyond them.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgTecTestKeyMap")), std::vector<PrgRow>({{"0", "1", "129", "True", "Cash"},
                                                                         {"0", "2", "1", "True", "Void"},
                                                                         {"0", "3", "9", "True", "Spare"},
                                                                         {"0", "4", "0", "True", "Spare"}}));
}

TEST_F(PrgRowsTest, AnUpdatingReceiveChangesTheRowsOfItsNumbersAndKeepsTheRest)
{
    // Gives row 6 a title of its own before any receive, to show that a receive leaves the kept
    // columns alone.
    tEcrPrg& keys = Prg("tEcrPrgTecTestKeys");
    TableCursor& t = keys.OpenPrgTable();
    t.Last();
    t.Edit();
    t.FieldByName("Title").SetAsString(QStringLiteral("Sixth"));
    t.Post();
    t.Close();
    // Records for keys 1 to 3; the rows 4 to 6 keep theirs, every row its title and colour.
    Receive(keys, {QByteArray::fromHex("112233")});
    // The one-byte records 0x11, 0x22 and 0x33 update the codes of rows 1 to 3 to "11", "22" and
    // "33".
    std::vector<PrgRow> rows = PrgRows(keys);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], PrgRow({"1", "11", "Key", "16777215"}));
    EXPECT_EQ(rows[2], PrgRow({"3", "33", "Key", "16777215"}));
    EXPECT_EQ(rows[5], PrgRow({"6", "0", "Sixth", "16777215"}));
    // Eight records in two blocks: the last two have no row and are skipped.
    Receive(keys, {QByteArray::fromHex("01020304"), QByteArray::fromHex("05060708")});
    rows = PrgRows(keys);
    ASSERT_EQ(rows.size(), 6u);
    // Record 6 is 0x06 and lands in row 6, which keeps its title "Sixth".
    EXPECT_EQ(rows[5], PrgRow({"6", "6", "Sixth", "16777215"}));
    // A failing block leaves every row as it was.
    EXPECT_EQ(FailureOf([&] { Receive(keys, {QByteArray::fromHex("99"), QByteArray::fromHex("9999999999")}); }),
              "Block Size Mismatch, got: 5  expecting: 4");
    // The comparison is with the rows read after the second receive, so the failed receive changed
    // nothing.
    EXPECT_EQ(PrgRows(keys), rows);
}

TEST_F(PrgRowsTest, AFieldMayNumberFromZeroReadAnotherColumnAndStampItsCreation)
{
    tEcrPrg& p = Prg("tEcrPrgTecTestDiscount");
    // The stamp may fall up to one second before this reading: 1.0 / 86400 is one second in days.
    const TDateTime before = Now();
    std::vector<PrgRow> rows = PrgRows(p);
    ASSERT_EQ(rows.size(), 1u);
    TableCursor& t = p.OpenPrgTable();
    EXPECT_GE(t.FieldByName("DtAdded").AsDateTime(), before - 1.0 / 86400);
    EXPECT_LE(t.FieldByName("DtAdded").AsDateTime(), Now());
    // The scale of the discount comes from the row's "Tenths".
    const auto pack = [&](bool tenths, double discount) {
        t.Edit();
        t.FieldByName("Tenths").SetAsBoolean(tenths);
        t.FieldByName("Discount").SetAsFloat(discount);
        t.Post();
        TEcrBlockBuf buf;
        int16_t pos = 0;
        p.RecToBuf(buf, t, 0, pos);
        return buf.Left(5);
    };
    // 12.5 in tenths is 125.
    EXPECT_EQ(pack(true, 12.5), "00125");
    // 1.5 in hundredths is 150.
    EXPECT_EQ(pack(false, 1.5), "00150");
    t.Close();
    // Received rows are numbered from 0; without "Tenths" they read hundredths.
    Receive(p, {"0000100002"});
    // This load replaces rather than updates, so the two 5-byte records "00001" and "00002" become
    // rows 0 and 1. Their "Tenths" is empty, so they read 0.01 and 0.02.
    rows = PrgRows(p);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mid(0, 3), PrgRow({"0", "", "0.01"}));
    EXPECT_EQ(rows[1].mid(0, 3), PrgRow({"1", "", "0.02"}));
}

// ---- fields from a builder -------------------------------------------------------------

TEST_F(PrgRowsTest, ABuilderNamesSeriesAndChangesABaseLayout)
{
    PrgFieldSet set;
    // Fields BP1 to BP99 follow "Tax No" at offsets 1 + 2 × (n − 1): BP99 starts at 1 + 196 = 197,
    // and the set holds 100 fields.
    set.Add(Bcd("Tax No", 0, 1)).Series("BP", 1, 99, [](const char* name, int n) { return Bcd(name, 1 + 2 * (n - 1), 2); });
    const std::span<const PrgField> fields = set;
    ASSERT_EQ(fields.size(), 100u);
    EXPECT_STREQ(fields[1].Name, "BP1");
    EXPECT_STREQ(fields[99].Name, "BP99");
    EXPECT_EQ(fields[99].Offset, 197);

    // A model's layout: the base, one field renamed, one dropped, one added.
    const PrgField base[] = {Bcd("Code", 0, 2), Text("Name", 2, 12), Bcd("Price", 14, 3), Flag("Open", 17, 0)};
    PrgFieldSet model(base);
    // "Descriptor" takes the place of "Name" with width 16, "Open" goes, and "Group" is placed
    // right after "Code". That gives the order Code, Group, Descriptor, Price.
    model.Replace(Text("Descriptor", 2, 16), "Name").Drop("Open").InsertAfter("Code", Bcd("Group", 18, 1));
    QStringList names;
    for (const PrgField& f : model.Fields())
        names << QLatin1String(f.Name);
    EXPECT_EQ(names, QStringList({"Code", "Group", "Descriptor", "Price"}));
    EXPECT_EQ(model.Fields()[2].Width, 16);
    // "Open" is already dropped, so a second drop finds no such field and fails.
    EXPECT_EQ(FailureOf([&] { model.Drop("Open"); }), "The layout has no field Open to change");
    // The names live as long as the set, wherever it moved.
    PrgFieldSet moved(std::move(set));
    EXPECT_STREQ(moved.Fields()[50].Name, "BP50");
}

// ---- the PLU change build -------------------------------------------------------------

namespace {

struct PluRow {
    int64_t Code;
    int Number;
    int64_t Price; // cents
    // 0 means the PLU has no modification stamp; setPlus then leaves "DtModified" unset.
    TDateTime Modified = 0;
};

// Replaces the whole PLU table with the given rows, turning the price in cents into money by
// dividing by 100.
void setPlus(tEcrPrg& plu, const std::vector<PluRow>& rows)
{
    TableCursor& t = plu.OpenPrgTable();
    t.EmptyTable();
    for (const PluRow& r : rows) {
        t.Append();
        t.FieldByName("PLU Code").SetAsFloat(double(r.Code));
        t.FieldByName("Number").SetAsInteger(r.Number);
        t.FieldByName("Preset Price").SetAsFloat(double(r.Price) / 100);
        if (r.Modified != 0)
            t.FieldByName("DtModified").SetAsDateTime(r.Modified);
        t.Post();
    }
    t.Close();
}

// Replaces the sale table with a single list numbered 1 that runs from begin to end.
void setList(tEcrPrg& sale, TDateTime begin, TDateTime end, const std::vector<PluSale::Item>& items)
{
    TableCursor& t = sale.OpenPrgTable();
    t.EmptyTable();
    t.Append();
    t.FieldByName("List Num").SetAsInteger(1);
    t.FieldByName("List Begin Date").SetAsDateTime(begin);
    t.FieldByName("List End Date").SetAsDateTime(end);
    t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(items));
    t.Post();
    t.Close();
}

// The change table: "code number price" per row.
QStringList changeRows(tEcrPrg& p)
{
    // The change fields are Code, Price, Number, so r[0], r[2] and r[1] give the order code,
    // number, price.
    QStringList out;
    for (const PrgRow& r : PrgRows(p))
        out << QStringLiteral("%1 %2 %3").arg(r[0], r[2], r[1]);
    return out;
}

} // namespace

TEST_F(PrgRowsTest, EveryChangeBuildCopiesTheNumberAndStampsThroughMidnight)
{
    // The cast holds because the row's Make builds this class.
    auto& change = static_cast<tEcrPrgTecTestPluChange&>(Prg("tEcrPrgTecTestPluChange"));
    TDateTime now = day(14, 23, 57, 30);
    change.Changes.SetClock([&] { return now; });
    // Two PLUs of one code (their numbers tell them apart) and one on a list.
    setPlus(Prg("tEcrPrgTecTestPlu"), {{5, 1, 100, day(14, 9, 0)}, {5, 2, 150, day(14, 9, 0)}, {7, 3, 200}});
    setList(Prg("tEcrPrgTecTestPluSale"), day(1, 0, 0), day(31, 0, 0), {{"7", "BREAD", "$2.00", "$1.25"}});
    // Both code-5 PLUs were modified at 9:00, after this last send, so they go out at their own
    // prices. PLU 7 has no stamp but sits on a list running the whole month, so it goes out at the
    // list's 1.25.
    change.LastSnt = day(14, 8, 0);
    change.Changes.Build();
    EXPECT_EQ(changeRows(change), QStringList({"5 1 1", "5 2 1.5", "7 3 1.25"}));
    TableCursor& t = Prg("tEcrPrgTecTestPlu").OpenPrgTable();
    ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {3}));
    // The build stamps the PLU it sent at the sale price: it expects midnight plus two seconds of
    // the next day, while the clock reads 23:57:30.
    EXPECT_EQ(DateTimeMs(t.FieldByName("DtModified").AsDateTime()), DateTimeMs(day(15, 0, 2)));
    t.Close();
    change.Changes.MarkSent();
    // MarkSent takes the builder's clock, not the wall clock, as the new last send.
    EXPECT_EQ(DateTimeMs(change.LastSnt), DateTimeMs(now));
}

TEST_F(PrgRowsTest, TheOnceRuleSendsASalePriceAtItsBeginAndTheOwnPriceAtItsEnd)
{
    auto& change = static_cast<tEcrPrgTecTestPluOnce&>(Prg("tEcrPrgTecTestPluOnce"));
    TDateTime now = day(14, 10, 0);
    change.Changes.SetClock([&] { return now; });
    // PLU 8 was last stamped long before the last send and is on no list, so no build sends it.
    setPlus(Prg("tEcrPrgTecTestPlu"), {{7, 1, 200, day(1, 0, 0)}, {8, 2, 300, day(1, 0, 0)}});
    setList(Prg("tEcrPrgTecTestPluSale"), day(14, 9, 0), day(14, 18, 0), {{"7", "BREAD", "$2.00", "$1.00"}});
    change.LastSnt = day(14, 8, 0);
    const struct {
        TDateTime at;
        QStringList rows;
    } builds[] = {
        {day(14, 10, 0), {"7 1 1"}}, // the list began since the last send
        {day(14, 11, 0), {}},        // once only
        {day(14, 19, 0), {"7 1 2"}}, // it ended since: the own price
        {day(14, 20, 0), {}},
    };
    // Each build runs at its own clock time and is marked as sent before the next, so each build
    // compares with the one before.
    for (const auto& b : builds) {
        now = b.at;
        change.Changes.Build();
        EXPECT_EQ(changeRows(change), b.rows) << DateTimeMs(b.at);
        change.Changes.MarkSent();
    }
    // The listed PLU was changed by the build that sent it last; the other keeps its stamp.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgTecTestPlu"))[0][3], "3/14/2026 7:00:00 PM");
    EXPECT_EQ(PrgRows(Prg("tEcrPrgTecTestPlu"))[1][3], "3/1/2026");
}
