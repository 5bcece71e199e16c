// The framings of the register families, each on a type of the test written
// only as a row: the 1650 messages, the 1350, the FS 2600, the MA 1535 and
// the SL 9000, received from the blocks their registers send and written as
// the send files their drivers send; and the class tree the rows give.

#include "tec/TecPrgDesc.h"

#include "BlockFile.h"
#include "PrgBlockFiles.h"
#include "Failure.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <QDir>
#include <QFile>

namespace {

using namespace PrgLayout;
using F = FieldType;
// Every program type here sends, receives and takes maintenance.
constexpr tEcrPrgCapSet kAll = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

// Position() takes no bytes: the row number comes from the record's place in the received or sent
// sequence, so only the 16 message bytes travel.
const PrgField kMessageFields[] = {Position(), Text("Message", 0, 16)};
// Receives up to 14 records per block (see the 1650 test) and starts with 50 default rows.
const PrgTypeRow kErrorMsg{.Class = "tEcrPrgTecTestErrorMsg", .Name = "Error Message", .Code = "PG", .RecSize = 16,
                           .SendCap = 14, .RecvCap = 14, .Caps = kAll, .Fields = kMessageFields,
                           .DefaultRows = 50, .Parent = "tEcrPrgTec1650"};
// Same fields as the error messages, with a capacity of 5 and four default rows.
const PrgTypeRow kDsplyMsg{.Class = "tEcrPrgTecTestDsplyMsg", .Name = "Display Message", .Code = "Pz", .RecSize = 16,
                           .SendCap = 5, .RecvCap = 5, .Caps = kAll, .Fields = kMessageFields, .DefaultRows = 4,
                           .Parent = "tEcrPrgTec1650"};

// The clerk number is a two-byte BCD at offset 0; the name is eight bytes in the 1350 set from
// offset 2, making a 10-byte record.
const PrgField kClerkFields[] = {Bcd("Number", 0, 2), Field("Name", F::Alpha, "tec1350.text", 2, 8)};
const PrgTypeRow kClerk{.Class = "tEcrPrgTecTest1350Clerk", .Name = "Clerk", .Code = "K", .RecSize = 10,
                        .SendCap = 8, .RecvCap = 8, .Caps = kAll, .Fields = kClerkFields, .Parent = "tEcrPrgTec1350"};

// The fields cover bytes 0 to 26; the remaining 15 bytes of the 42-byte record are not read.
const PrgField kCustomerFields[] = {
    Bcd("Code", 0, 6, F::Number),
    Text("Name", 6, 16),
    Bcd("Amount Limit", 22, 4, F::Money, 100),
    Bcd("Price Level", 26, 1),
};
// The send capacity of 5 and receive capacity of 6 differ. The FS 2600 test shows 6 records
// received per block, and sends of 4, 5, 5, …
const PrgTypeRow kCustomer{.Class = "tEcrPrgTecTestFs2600Cstmr", .Name = "Customer", .Code = "pQ", .RecSize = 42,
                           .SendCap = 5, .RecvCap = 6, .Caps = kAll, .Fields = kCustomerFields,
                           .Parent = "tEcrPrgTecFs2600"};

const PrgField kGroupFields[] = {Position("PLU Group Num"), Text("PLU Group Name", 0, 18)};
// CodeByte 41 is what PrgCode() returns for this type.
const PrgTypeRow kGroup{.Class = "tEcrPrgTecTestMa1535Grp", .Name = "PLU Group Name", .Code = ")", .RecSize = 18,
                        .SendCap = 1, .RecvCap = 1, .Caps = kAll, .Fields = kGroupFields, .Parent = "tEcrPrgTecMA1535",
                        .CodeByte = 41};

// The 1.0 PLU of the scale.
const PrgField kScalePluFields[] = {
    BinNum("PLU_Number", 4, 6),   BinNum("UPC_Number", 10, 6),  BinNum("Dept_Number", 0, 4, F::Short),
    Text("Name1", 16, 32),        Kept("Bold1", F::Logical),    Text("Name2", 48, 32),
    Kept("Bold2", F::Logical),    Text("Name3", 80, 32),        Kept("Bold3", F::Logical),
    Text("Name4", 112, 32),       Kept("Bold4", F::Logical),    BinNum("Mode", 144, 2, F::Short),
    BinNum("Flag", 146, 2, F::Short), BinNum("Unit_Price", 148, 6, F::Money, 100),
    BinNum("Tare_Weight", 154, 6, F::Number, 1000), BinNum("Shelf", 160, 4, F::Short),
    BinNum("Pieces", 164, 2, F::Short), BinNum("Relish", 166, 4, F::Short),
    Kept("DtModified", F::Timestamp), Kept("DtDeleted", F::Timestamp), Kept("DtAdded", F::Timestamp),
};
// "721" is used while sending and "880", the RecvCode, otherwise; option 0 chooses between them,
// as the SL 9000 test shows.
const PrgTypeRow kScalePlu{.Class = "tEcrPrgTecTestSL9000PLU", .Name = "PLU", .Code = "721", .RecSize = 170,
                           .SendCap = 1, .RecvCap = 1, .Caps = kAll, .Fields = kScalePluFields,
                           .Parent = "tEcrPrgTecSL9000", .RecvCode = "880"};
const PrgField kVendorFields[] = {BinNum("Number", 0, 2), Text("Name", 2, 12)};
// Has no receive capability.
const PrgTypeRow kVendor{.Class = "tEcrPrgTecTestSL9000Vendor", .Name = "Vendor", .Code = "786", .RecSize = 14,
                         .SendCap = 10, .RecvCap = 10, .Caps = EcrPrgSend | EcrPrgMaint, .Fields = kVendorFields,
                         .Parent = "tEcrPrgTecSL9000"};

// A keyboard of the 1350's blocks that takes three codes, then two, and no more.
const int16_t kKeyBlocks[] = {3, 2};
// The listed blocks cap a send at 3 + 2 records, whatever the table holds.
constinit const PrgFraming kListedFraming{.Name = "listed", .FirstHeader = 25, .Header = 25, .Trailer = 3,
                                          .Send = PrgSendCount::Listed, .Blocks = kKeyBlocks};
// One byte per record, the code at offset 0; the row number comes from its position.
const PrgField kKeyCodeFields[] = {Position(), Byte("Code", 0, F::Long)};
const PrgTypeRow kKeyCodes{.Class = "tEcrPrgTecTestKeyCodes", .Name = "Keyboard", .Code = "^", .RecSize = 1,
                           .SendCap = 3, .RecvCap = 3, .Caps = kAll, .Fields = kKeyCodeFields, .DefaultRows = 9,
                           .Parent = "tEcrPrgTec1350", .Framing = &kListedFraming};

// Registered in SetUp, so CreateEcrPrg can build each test type from its Class name.
const PrgTypeRow* const kFramedTypes[] = {&kErrorMsg, &kDsplyMsg, &kClerk, &kCustomer, &kGroup, &kScalePlu, &kVendor,
                                          &kKeyCodes};

class PrgFramingsTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        RegisterPrgTypes(kFramedTypes);
        machine = TecTestMachine();
    }
    void TearDown() override
    {
        // The programs go first, then the machine whose ECR they were created on.
        programs.clear();
        machine.reset();
        StorageHome::TearDown();
    }
    // Creates one program per class name and reuses it, so later calls in a test see the table
    // left by earlier ones.
    tEcrPrg& Prg(const PrgTypeRow& row)
    {
        auto& p = programs[row.Class];
        if (!p)
            p = CreateEcrPrg(QLatin1String(row.Class), machine->GetEcr());
        return *p;
    }
    QString File(const char* name) const { return QDir(Home()).filePath(QLatin1String(name)); }
    // Receives the blocks through work.ecr in the test's home directory.
    void Receive(tEcrPrg& p, const std::vector<QByteArray>& blocks) { ReceivePrgBlocks(p, File("work.ecr"), blocks); }
    // Writes send.ecr and returns the blocks it holds.
    std::vector<QByteArray> SendFile(tEcrPrg& p) { return SentPrgBlocks(p, File("send.ecr")); }
    void Fill(tEcrPrg& p, int rows, const std::function<void(TableCursor&, int)>& set) { FillPrgTable(p, rows, set); }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::map<std::string, std::unique_ptr<tEcrPrg>> programs;
};

// A received TEC block as the driver stores it: DLE STX, a header of 27
// (block 1) or 21 payload bytes, the records, DLE ETX and the check byte.
QByteArray tecBlock(bool first, const QByteArray& records)
{
    // Stored adds five framing bytes to header plus records. For 14 messages: 27 + 224 + 5 = 256
    // in the first block, 21 + 224 + 5 = 250 in later ones.
    return TecFrame::Stored(QByteArray(first ? 27 : 21, ' ') + records);
}

QByteArray messages(int from, int count)
{
    // Message i, padded to 16 bytes, so row 50 reads "Message 50      ".
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += QStringLiteral("Message %1").arg(i).toLatin1().leftJustified(16, ' ');
    return out;
}

QList<int> numbers(tEcrPrg& p)
{
    QList<int> out;
    // The first column of each row, which for these types is the position number.
    for (const PrgRow& r : PrgRows(p))
        out << r[0].toInt();
    return out;
}

} // namespace

TEST_F(PrgFramingsTest, TheRowsGiveTheFamiliesClassTree)
{
    const struct {
        const PrgTypeRow* row;
        QStringList chain;
    } cases[] = {
        {&kErrorMsg, {"tEcrPrgTecTestErrorMsg", "tEcrPrgTec1650", "tEcrPrgTec", "tEcrPrg"}},
        {&kClerk, {"tEcrPrgTecTest1350Clerk", "tEcrPrgTec1350", "tEcrPrgTec", "tEcrPrg"}},
        {&kCustomer, {"tEcrPrgTecTestFs2600Cstmr", "tEcrPrgTecFs2600", "tEcrPrgTec", "tEcrPrg"}},
        {&kGroup, {"tEcrPrgTecTestMa1535Grp", "tEcrPrgTecMA1535", "tEcrPrgTec", "tEcrPrg"}},
        {&kScalePlu, {"tEcrPrgTecTestSL9000PLU", "tEcrPrgTecSL9000", "tEcrPrgTec", "tEcrPrg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row->Class);
        tEcrPrg& p = Prg(*c.row);
        QStringList chain;
        // Walks up at most four levels from the program's class, stopping early if a parent is
        // null.
        for (TClassRef k = p.ClassType(); k && chain.size() < 4; k = k->ClassParent())
            chain << k->ClassName();
        EXPECT_EQ(chain, c.chain);
        EXPECT_TRUE(p.Is<tEcrPrgTec>());
        // Streamed and read back by its exact name, as the same row.
        std::unique_ptr<TObject> back = UnstreamObject(StreamObject(&p));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassType(), p.ClassType());
        EXPECT_EQ(&dynamic_cast<tEcrPrgTecDescribed&>(*back).Row(), c.row);
    }
    // These four models hang directly under tEcrPrgTec, with no family class between.
    for (const char* model : {"tEcrPrgTecFs1450", "tEcrPrgTecMa1450", "tEcrPrgTecFs1650", "tEcrPrgTecMa1650"})
        EXPECT_EQ(PrgTypeClass(model)->ClassParent(), tEcrPrgTec::StaticClass()) << model;
    EXPECT_EQ(PrgFramingOf("tEcrPrgTecTest1350Clerk"), &PrgFramings::Tec1350);
    EXPECT_EQ(PrgFramingOf("tEcrPrgTecFs1450"), &PrgFramings::Tec);
    // Comes from the row's CodeByte.
    EXPECT_EQ(dynamic_cast<tEcrPrgTecDescribed&>(Prg(kGroup)).PrgCode(), 41);
}

TEST_F(PrgFramingsTest, The1650MessagesGoOneShortOfTheCapacityInEveryBlock)
{
    tEcrPrg& errors = Prg(kErrorMsg);
    // Blocks of 256, 250, 250 and 154 bytes: 14, 14, 14 and 8 messages.
    const std::vector<QByteArray> blocks = {tecBlock(true, messages(1, 14)), tecBlock(false, messages(15, 14)),
                                            tecBlock(false, messages(29, 14)), tecBlock(false, messages(43, 8))};
    ASSERT_EQ(blocks[0].size(), 256);
    ASSERT_EQ(blocks[1].size(), 250);
    ASSERT_EQ(blocks[3].size(), 154);
    Receive(errors, blocks);
    QList<int> expected;
    for (int i = 1; i <= 50; ++i)
        expected << i;
    EXPECT_EQ(numbers(errors), expected);
    EXPECT_EQ(PrgRows(errors)[49], PrgRow({"50", "Message 50      "}));
    // 15 messages in a block of 272 bytes are one more than it may hold.
    const QByteArray over = tecBlock(true, messages(1, 15));
    ASSERT_EQ(over.size(), 272);
    EXPECT_EQ(FailureOf([&] { Receive(errors, {over}); }), "Block Size Mismatch, got: 240  expecting: 224");
    // The rows from the earlier receive are still there.
    EXPECT_EQ(numbers(errors), expected) << "a failed receive keeps the table";

    // 50 messages go as 13, 13, 13 and 11.
    EXPECT_EQ(RecordsPerBlock(SendFile(errors), 16), std::vector<int>({13, 13, 13, 11}));
    // The four default display messages: one block of 64 blanks.
    tEcrPrg& display = Prg(kDsplyMsg);
    // Called only to write send.ecr, which is then read raw: the eight leading bytes shown, then
    // the four default rows as 64 spaces.
    SendFile(display);
    QFile f(File("send.ecr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Hex("01 00 00 00 40 00 00 00") + QByteArray(64, ' '));
}

TEST_F(PrgFramingsTest, The1350HasTheSameHeaderInEveryBlockAndSendsFullBlocks)
{
    tEcrPrg& clerk = Prg(kClerk);
    // A 25-byte header with the clerk's code 'K' at index 12, then the records, any extra zero
    // bytes, and three closing bytes.
    const auto block1350 = [](const QByteArray& records, int extra = 0) {
        QByteArray header(25, ' ');
        header[12] = 'K';
        return header + records + QByteArray(extra, '\0') + Hex("10 03 00");
    };
    // One 10-byte record, read back as number 5 and the name "AB" padded to eight.
    Receive(clerk, {block1350(Hex("00 05 0B 0C A9 A9 A9 A9 A9 A9"))});
    EXPECT_EQ(PrgRows(clerk), std::vector<PrgRow>({{"5", "AB      "}}));
    // The same header in a later block.
    Receive(clerk, {block1350(Hex("00 05 0B 0C A9 A9 A9 A9 A9 A9")), block1350(Hex("00 06 0C A9 A9 A9 A9 A9 A9 A9"))});
    EXPECT_EQ(PrgRows(clerk).size(), 2u);
    // 28 bytes: no record; 29: a byte that is no record.
    ASSERT_EQ(block1350({}).size(), 28);
    // A block of 28 bytes (25 + 3) holds no record, and the receive leaves the table empty in
    // place of the two rows before it.
    Receive(clerk, {block1350({})});
    EXPECT_TRUE(PrgRows(clerk).empty());
    // One stray byte is reported against the 80 bytes that 8 records of 10 would fill.
    EXPECT_EQ(FailureOf([&] { Receive(clerk, {block1350({}, 1)}); }), "Block Size Mismatch, got: 1  expecting: 80");

    // 2 x 8 + 1 rows go as 8, 8 and 1.
    Fill(clerk, 17, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Name").SetAsString(QStringLiteral("C%1").arg(i));
    });
    const std::vector<QByteArray> sent = SendFile(clerk);
    EXPECT_EQ(RecordsPerBlock(sent, 10), std::vector<int>({8, 8, 1}));
    // Row 17 as a BCD number "00 17", then "C17" in the 1350 set padded with A9.
    EXPECT_EQ(sent[2], Hex("00 17 0D 01 07 A9 A9 A9 A9 A9"));
}

TEST_F(PrgFramingsTest, AListedFramingSendsItsBlocksAndNoMore)
{
    tEcrPrg& keys = Prg(kKeyCodes);
    // Nine rows, but the listed blocks take 3 then 2.
    Fill(keys, 9, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Code").SetAsInteger(i);
    });
    // Rows 6 to 9 are not sent.
    EXPECT_EQ(SendFile(keys), std::vector<QByteArray>({Hex("01 02 03"), Hex("04 05")}));
    // With two rows a single block goes out, smaller than the 3 listed for it.
    Fill(keys, 2, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Code").SetAsInteger(i);
    });
    EXPECT_EQ(SendFile(keys), std::vector<QByteArray>({Hex("01 02")}));
    // SendEnds(2) is true for the two listed blocks and false for the 1350's own framing at 7.
    EXPECT_TRUE(kListedFraming.SendEnds(2));
    EXPECT_FALSE(PrgFramings::Tec1350.SendEnds(7));
}

TEST_F(PrgFramingsTest, TheFs2600SendsOneShortFirstThenTheCapacity)
{
    tEcrPrg& customer = Prg(kCustomer);
    // 42 bytes: five zero bytes, then the code's two decimal digits packed into one byte (42
    // becomes 0x42), a 16-byte name, the amount and price level, and 15 zero bytes. The BCD amount
    // "00 15 00 00" at scale 100 reads 1500, and byte 26 reads price level 3.
    const auto record = [](int code) {
        return Hex("00 00 00 00 00") + char((code / 10) << 4 | code % 10) + QByteArray("ACME").leftJustified(16, ' ') +
               Hex("00 15 00 00 03") + QByteArray(15, '\0');
    };
    const auto records = [&](int from, int count) {
        QByteArray out;
        for (int i = from; i < from + count; ++i)
            out += record(i);
        return out;
    };
    ASSERT_EQ(record(42).size(), 42);
    // 27 + 42 + 5 = 74.
    ASSERT_EQ(tecBlock(true, record(42)).size(), 74);
    Receive(customer, {tecBlock(true, record(42))});
    EXPECT_EQ(PrgRows(customer), std::vector<PrgRow>({{"42", "ACME            ", "1500", "3"}}));
    const QByteArray seven = tecBlock(true, records(1, 7));
    // 7 × 42 = 294 payload bytes against the 6 × 42 = 252 the receive capacity allows.
    ASSERT_EQ(seven.size(), 326);
    EXPECT_EQ(FailureOf([&] { Receive(customer, {seven}); }), "Block Size Mismatch, got: 294  expecting: 252");
    // Six a block received; later blocks with 23 header bytes.
    Receive(customer, {tecBlock(true, records(1, 6)), tecBlock(false, records(7, 6))});
    EXPECT_EQ(PrgRows(customer).size(), 12u);
    EXPECT_EQ(PrgRows(customer)[11][0], "12");

    // Eleven rows go out as 4, 5 and 2 records (168, 210 and 84 bytes): the first block is one
    // under the send capacity of 5.
    Fill(customer, 11, [](TableCursor& t, int i) {
        t.FieldByName("Code").SetAsFloat(i);
        t.FieldByName("Name").SetAsString(QStringLiteral("Customer %1").arg(i));
    });
    std::vector<int> bytes;
    for (const QByteArray& b : SendFile(customer))
        bytes.push_back(int(b.size()));
    EXPECT_EQ(bytes, std::vector<int>({168, 210, 84}));
}

TEST_F(PrgFramingsTest, TheMa1535CarriesOneBareRecordABlock)
{
    tEcrPrg& group = Prg(kGroup);
    for (int n : {0, 1, 3}) {
        Fill(group, n, [](TableCursor& t, int i) {
            t.FieldByName("PLU Group Num").SetAsInteger(i);
            t.FieldByName("PLU Group Name").SetAsString(QStringLiteral("Group %1").arg(i));
        });
        // The file starts with four bytes, the first of which is the row count, so zero rows give
        // four zero bytes. Each record follows as the four bytes shown and an 18-byte name.
        group.WriteSendFile(File("send.ecr"), true);
        QFile f(File("send.ecr"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        QByteArray expected(4, '\0');
        expected[0] = char(n);
        for (int i = 1; i <= n; ++i)
            expected += Hex("12 00 00 00") + QStringLiteral("Group %1").arg(i).toLatin1().leftJustified(18, ' ');
        EXPECT_EQ(file.toHex(' '), expected.toHex(' ')) << n;
    }
    // Received: one record a block at its start, the check bytes after it not read.
    std::vector<QByteArray> blocks;
    for (int i = 1; i <= 4; ++i)
        blocks.push_back(QStringLiteral("Name %1").arg(i).toLatin1().leftJustified(18, ' ') + Hex("AA BB"));
    blocks[2].chop(2); // a block of exactly the record
    Receive(group, blocks);
    EXPECT_EQ(numbers(group), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(PrgRows(group)[3], PrgRow({"4", "Name 4            "}));
    // A block shorter than one record fails and keeps the rows already there.
    EXPECT_EQ(FailureOf([&] { Receive(group, {QByteArray(17, 'x')}); }), "Block Size Mismatch, got: 17  expecting: 18");
    EXPECT_EQ(numbers(group), QList<int>({1, 2, 3, 4}));
}

TEST_F(PrgFramingsTest, TheSl9000ReadsItsFramesWithOrWithoutTheEndMark)
{
    tEcrPrg& plu = Prg(kScalePlu);
    // 170 ASCII digits and text. Dept "0001" is 1, PLU "000012" is 12 and UPC "000034" is 34. Mode
    // "00" is 0, Flag "10" is 10, price "000249" at scale 100 is 2.49 and tare "000015" at 1000 is
    // 0.015. Shelf "0007" is 7 and Pieces and Relish are 0. The Kept fields take no bytes and read
    // as empty.
    const QByteArray record = QByteArray("0001000012000034") + QByteArray("BREAD").leftJustified(32, ' ') +
                              QByteArray(96, ' ') + "0010" + "000249" + "000015" + "0007" + "00" + "0000";
    ASSERT_EQ(record.size(), 170);
    const QByteArray header(21, '\x02');
    const PrgRow bread = {"12", "34", "1", QByteArray("BREAD").leftJustified(32, ' '), "", QString(32, ' '), "",
                          QString(32, ' '), "", QString(32, ' '), "", "0", "10", "2.49", "0.015", "7", "0", "0",
                          "", "", ""};
    // The record with an end-mark byte after it and two trailing bytes: 21 + 170 + 1 + 2 = 194. It
    // reads the same as the 193-byte block without the mark.
    const QByteArray last = header + record + '\x19' + Hex("03 5A");
    ASSERT_EQ(last.size(), 194);
    Receive(plu, {last});
    EXPECT_EQ(PrgRows(plu), std::vector<PrgRow>({bread}));
    const QByteArray plain = header + record + Hex("03 5A");
    ASSERT_EQ(plain.size(), 193);
    Receive(plu, {plain});
    EXPECT_EQ(PrgRows(plu), std::vector<PrgRow>({bread}));
    // 171 bytes of records, no end mark.
    EXPECT_EQ(FailureOf([&] { Receive(plu, {header + record + "9" + Hex("03 5A")}); }),
              "Block Size Mismatch, got: 171  expecting: 170");

    // The sending code while option 0 is 1 (a send), the receiving one otherwise.
    auto& tec = dynamic_cast<tEcrPrgTec&>(plu);
    // Option 0 is not set to 1 yet, so the receiving code is given.
    EXPECT_EQ(tec.TecPrgCode(), "880");
    plu.SetOpt(0, 1);
    EXPECT_EQ(tec.TecPrgCode(), "721");
    const std::vector<QByteArray> sent = SendFile(plu);
    ASSERT_EQ(sent.size(), 1u);
    // The sent block is the bare record, with no header.
    EXPECT_EQ(sent[0], record);

    // Sent blocks hold the capacity: 25 vendors as 10, 10 and 5, each block under 1000 bytes.
    tEcrPrg& vendor = Prg(kVendor);
    Fill(vendor, 25, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Name").SetAsString(QStringLiteral("Vendor %1").arg(i));
    });
    std::vector<int> bytes;
    for (const QByteArray& b : SendFile(vendor))
        bytes.push_back(int(b.size()));
    // Capacity 10 and 14-byte records: 10 × 14 = 140, 140, then 5 × 14 = 70.
    EXPECT_EQ(bytes, std::vector<int>({140, 140, 70}));
    for (int b : bytes)
        EXPECT_LT(b, 1000);
}
