// The programs of the FS 1450, MA 1450, FS 1650 and MA 1650 beyond their
// layouts (which the layout test walks): their names and codes, the 1650
// messages' blocks, the departments' records and defaults, the additional
// programs of the 1650s, and received blocks replayed from work files.

#include "Tec1450Home.h"

#include "EcrCatalogue.h"
#include "ObjPerst.h"
#include "PrgTypes.h"

namespace {

using namespace Tec1450Test;

// Every test here builds its programs through the shared family fixture and adds nothing of its
// own.
class Programs : public FamilyHome {};

// ---- the types ------------------------------------------------------------------------

TEST_F(Programs, EveryTypeIsRealStreamsByItsNameAndSitsBelowItsModelsBase)
{
    const struct {
        const char* model;
        const char* cls;
        const char* base;
        const char* name;
        const char* code;
        int recSize, sendCap, recvCap;
        // Each case gives the program's record size in bytes, its most records per block when
        // sending and when receiving, and its capability set as the program reports it.
        tEcrPrgCapSet caps;
    } types[] = {
        {"tEcrTecFs1450", "tErzOxeAjhLe2127Fkvz", "tEcrPrgTecFs1450", "Department", "P5", 32, 6, 7, 7},
        {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", "tEcrPrgTecFs1450", "PLU", "P7", 47, 4, 5, 7},
        {"tEcrTecFs1450", "tEcrPrgTecFs1450PLUChange", "tEcrPrgTecFs1450PLU", "PLU Changes Only", "QN", 47, 1, 1, 9},
        {"tEcrTecMa1450", "tErbOobEybZm8567Unyu", "tEcrPrgTecMa1450", "Department", "P5", 32, 6, 7, 7},
        {"tEcrTecMa1450", "tEcrPrgTecMa1450PLU", "tEcrPrgTecMa1450", "PLU", "P7", 47, 4, 5, 7},
        {"tEcrTecMa1450", "tEcrPrgTecMa1450PLUChange", "tEcrPrgTecMa1450PLU", "PLU Changes Only", "QN", 47, 1, 1, 9},
        {"tEcrTecFs1650", "tEcrPrgTecFs1650Dept", "tEcrPrgTecFs1650", "Department", "P5", 32, 6, 7, 7},
        {"tEcrTecFs1650", "tEcrPrgTecFs1650PLU", "tEcrPrgTecFs1650", "PLU", "P7", 47, 4, 5, 7},
        {"tEcrTecFs1650", "tEcrPrgTecFs1650PLUChange", "tEcrPrgTecFs1650PLU", "PLU Changes Only", "QN", 47, 1, 1, 9},
        {"tEcrTecFs1650", "tEuaKepRtdEd4094TJY", "tEcrPrgTecFs1650", "Remote Kitchen Printer", "QT", 1, 9, 9, 7},
        {"tEcrTecFs1650", "tEimCumQou4894VculhDcc", "tEcrPrgTec1650", "Display Message", "Pz", 16, 5, 5, 7},
        {"tEcrTecMa1650", "tEglYaqBva7793DdebqXmAat", "tEcrPrgTec1650", "Display Upper Row Message", "Pn", 16, 14, 14, 7},
        {"tEcrTecMa1650", "tEydSnlFpr7737GmpfqPmv", "tEcrPrgTec1650", "Error Message", "PG", 16, 14, 14, 7},
        {"tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf", "tEcrPrgTecMa1650", "Department", "P5", 32, 6, 7, 7},
        {"tEcrTecMa1650", "tEcrPrgTecMa1650PLU", "tEcrPrgTecMa1650", "PLU", "P7", 47, 4, 5, 7},
        {"tEcrTecMa1650", "tEcrPrgTecMa1650PLUChange", "tEcrPrgTecMa1650PLU", "PLU Changes Only", "QN", 47, 1, 1, 9},
        {"tEcrTecMa1650", "tEmdCorPjdDo4258PalWoeoa", "tEcrPrgTecMa1650", "Age Limit", "p<", 1, 3, 3, 7},
        {"tEcrTecMa1650", "tEakNmwXquZn5174MtqdaOugu", "tEcrPrgTecMa1650", "Barcode Flag", "QI", 1, 30, 30, 7},
        {"tEcrTecMa1650", "tEquAeiFfnCr1421GlzhCin", "tEcrPrgTecMa1650", "Comment Message", "Py", 24, 9, 9, 7},
        {"tEcrTecMa1650", "tEtgEukKmhNa4641AymInvZru", "tEcrPrgTecMa1650", "Negative Card Check", "PY", 11, 20, 20, 0},
        {"tEcrTecMa1650", "tEieCawFojCv1190QruInlCrk", "tEcrPrgTecMa1650", "Non-Taxable Amount Limit", "PN", 3, 1, 1, 7},
        {"tEcrTecMa1650", "tExoSmcDiaMq7806LpjKivmIrb", "tEcrPrgTecMa1650", "PLU Unit Price", "p;", 4, 54, 57, 0},
        {"tEcrTecMa1650", "tElaLxjIosOf6743VdbVgnqh", "tEcrPrgTecMa1650", "Ram Allocation", "!J", 73, 1, 1, 0},
    };
    // The table must list every type the family declares, so a new type fails here until it is
    // added.
    ASSERT_EQ(Tec1450::Tec1450Types().size(), std::size(types));
    for (const auto& t : types) {
        SCOPED_TRACE(t.cls);
        const QString cls = QLatin1String(t.cls);
        // None of these classes may be a catalogue class.
        EXPECT_FALSE(IsCatalogueClass(cls));
        tEcrPrg& p = prg(t.model, t.cls);
        EXPECT_EQ(p.ClassName(), cls);
        // The change programs sit below their model's PLU class. All other programs sit below the
        // model base or the shared 1650 base.
        EXPECT_EQ(p.ClassType()->ClassParent()->ClassName(), QLatin1String(t.base));
        EXPECT_TRUE(p.ClassType()->InheritsFrom(tEcrPrgTec::StaticClass()));
        auto& tec = dynamic_cast<tEcrPrgTec&>(p);
        EXPECT_EQ(p.PrgName(), QLatin1String(t.name));
        EXPECT_EQ(tec.GetTecPrgCode(), QLatin1String(t.code)); // "Py" and "PY" are two programs
        EXPECT_EQ(p.PrgRecSize(), t.recSize);
        EXPECT_EQ(p.MaxRecsInBlk(PrgDirection::Send), t.sendCap);
        EXPECT_EQ(p.MaxRecsInBlk(PrgDirection::Receive), t.recvCap);
        EXPECT_EQ(p.PrgCapSet(), t.caps);

        // Streamed by its exact class name and read back as itself.
        p.SetPrgId(QStringLiteral("Store4"));
        p.LastSnt = At(9, 30);
        // The stream must carry the exact class name so it can be read back as the same class with
        // its id and last-sent stamp.
        const QByteArray bytes = StreamObject(&p);
        EXPECT_TRUE(bytes.contains(QByteArray(t.cls)));
        std::unique_ptr<TObject> back = UnstreamObject(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName(), cls);
        EXPECT_EQ(static_cast<tEcrPrg*>(back.get())->PrgId, QStringLiteral("Store4"));
        EXPECT_EQ(static_cast<tEcrPrg*>(back.get())->LastSnt, At(9, 30));
    }
    // The FS 1450 and MA 1450 have no messages of the 1650s.
    for (const char* model : {"tEcrTecFs1450", "tEcrTecMa1450"})
        EXPECT_EQ(tEcr::FindPrgByClass(machine(model).GetEcr(), QStringLiteral("tEimCumQou4894VculhDcc")), nullptr);
    // The FS 1650 also holds the error messages, although the table above checks them only on the
    // MA 1650.
    EXPECT_NE(tEcr::FindPrgByClass(machine("tEcrTecFs1650").GetEcr(), QStringLiteral("tEydSnlFpr7737GmpfqPmv")),
              nullptr);
}

// ---- the 1650 messages -------------------------------------------------------------------

QByteArray messageRecords(int first, int count)
{
    QByteArray out;
    for (int i = first; i < first + count; ++i)
        out += QStringLiteral("ERROR %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().leftJustified(16, ' ');
    return out;
}

TEST_F(Programs, ErrorMessagesAreNumberedByTheirPlaceInTheReceive)
{
    tEcrPrg& p = prg("tEcrTecMa1650", "tEydSnlFpr7737GmpfqPmv");
    std::vector<QByteArray> blocks = {RecvBlock(true, messageRecords(1, 14)), RecvBlock(false, messageRecords(15, 14)),
                                      RecvBlock(false, messageRecords(29, 14)), RecvBlock(false, messageRecords(43, 8))};
    // Records in the first block begin at byte 29, so this replaces the blank at byte 5 of record
    // 1 with 0x0E, which is read back as "~".
    blocks[0][29 + 5] = 0x0E; // "ERROR~01"
    // 14 records of 16 bytes make 224 bytes. The first block adds 32 around them and later blocks
    // add 26, giving 256, 250 and, for 8 records, 154.
    ASSERT_EQ(blocks[0].size(), 256);
    ASSERT_EQ(blocks[1].size(), 250);
    ASSERT_EQ(blocks[3].size(), 154);
    receive(p, blocks);
    const QStringList got = rows(p, {"Number", "Message"});
    ASSERT_EQ(got.size(), 50);
    EXPECT_EQ(got.first(), "1|ERROR~01        ");
    EXPECT_EQ(got[13], "14|ERROR 14        ");
    EXPECT_EQ(got.last(), "50|ERROR 50        ");
    for (int n = 1; n <= 50; ++n)
        EXPECT_TRUE(got[n - 1].startsWith(QString::number(n) + "|")) << n;

    // A first block of fifteen records is refused whole; the rows stay.
    const QByteArray fifteen = RecvBlock(true, messageRecords(1, 15));
    ASSERT_EQ(fifteen.size(), 272);
    // Fifteen records make 240 bytes, but the first block may hold only 14 × 16 = 224.
    ExpectError<ERecMismatch>([&] { receive(p, {fifteen}); }, "Block Size Mismatch, got: 240  expecting: 224");
    EXPECT_EQ(rows(p, {"Number", "Message"}), got);

    // A short first block and a full one: the running count numbers them 1 to 27.
    receive(p, {RecvBlock(true, messageRecords(1, 13)), RecvBlock(false, messageRecords(14, 14))});
    const QStringList numbers = rows(p, {"Number"});
    ASSERT_EQ(numbers.size(), 27);
    EXPECT_EQ(numbers.last(), "27");
}

TEST_F(Programs, MessagesAreSentOneRecordLessThanTheirCapacityABlock)
{
    // The four default display messages: one block of 64 blanks.
    tEcrPrg& display = prg("tEcrTecFs1650", "tEimCumQou4894VculhDcc");
    // The four default messages of 16 blanks each make 64 bytes in the single block.
    EXPECT_EQ(sendFileBytes(display), Hex("01 00 00 00 40 00 00 00") + QByteArray(64, ' '));
    addRow(display, {{"Number", 5}, {"Message", "SALE~NOW"}});
    std::vector<QByteArray> blocks = sendFile(display);
    ASSERT_EQ(blocks.size(), 2u);
    // The fifth row starts a second block, since a block is sent with four records, one less than
    // the capacity of five. The "~" goes out as 0x0E.
    EXPECT_EQ(blocks[1], QByteArray("SALE\x0ENOW").leftJustified(16, ' '));

    // Upper-row messages: 100 default rows in blocks of 13; 13 rows make one block, 14 two.
    tEcrPrg& upper = prg("tEcrTecMa1650", "tEglYaqBva7793DdebqXmAat");
    blocks = sendFile(upper);
    // 100 rows in blocks of 13 give seven full blocks (91 rows) and one of 9.
    ASSERT_EQ(blocks.size(), 8u);
    EXPECT_EQ(blocks[0].size(), 13 * 16);
    EXPECT_EQ(blocks[7].size(), 9 * 16);
    for (int rowsCount : {13, 14}) {
        emptyTable(upper);
        for (int n = 1; n <= rowsCount; ++n)
            addRow(upper, {{"Number", n}, {"Message", QStringLiteral("M%1").arg(n)}});
        blocks = sendFile(upper);
        ASSERT_EQ(blocks.size(), rowsCount == 13 ? 1u : 2u);
        EXPECT_EQ(blocks[0].size(), 13 * 16);
    }
    // The error messages' 50 defaults: 13, 13, 13, 11; an empty table sends no block.
    tEcrPrg& errors = prg("tEcrTecMa1650", "tEydSnlFpr7737GmpfqPmv");
    EXPECT_EQ(rows(errors, {"Number"}).size(), 50);
    blocks = sendFile(errors);
    // The 50 rows go as 13 + 13 + 13 + 11.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[3].size(), 11 * 16);
    emptyTable(errors);
    // An empty table sends only this four-byte file.
    EXPECT_EQ(sendFileBytes(errors), Hex("00 00 00 00"));
}

// ---- departments ----------------------------------------------------------------------------

TEST_F(Programs, NinetyNineDefaultDepartmentsGoInFifteenBlocks)
{
    const std::pair<const char*, const char*> depts[] = {{"tEcrTecFs1450", "tErzOxeAjhLe2127Fkvz"},
                                                         {"tEcrTecMa1450", "tErbOobEybZm8567Unyu"},
                                                         {"tEcrTecFs1650", "tEcrPrgTecFs1650Dept"},
                                                         {"tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf"}};
    for (const auto& [model, cls] : depts) {
        SCOPED_TRACE(model);
        tEcrPrg& dept = prg(model, cls);
        const QStringList got = rows(dept, {"Number", "Code", "Name", "Unit Price", "Single", "HALO"});
        ASSERT_EQ(got.size(), 99);
        EXPECT_EQ(got.first(), "1|1||0|False|0");
        EXPECT_EQ(got.last(), "99|99||0|False|0");
        const std::vector<QByteArray> blocks = sendFile(dept);
        // 99 records go as 5, then thirteen blocks of 7 (91), then 3.
        ASSERT_EQ(blocks.size(), 15u);
        EXPECT_EQ(blocks.front().size(), 5 * 32);
        for (size_t b = 1; b < 14; ++b)
            EXPECT_EQ(blocks[b].size(), 7 * 32) << b;
        EXPECT_EQ(blocks.back().size(), 3 * 32);
        // The second record starts with its code, 2, as BCD.
        EXPECT_EQ(blocks.front().mid(32, 3), Hex("02 00 00"));
        // Department codes are looked up through an index of their own.
        TableCursor& t = dept.OpenPrgTable();
        bool codeIndex = false;
        for (const IndexDef& ix : t.IndexDefs())
            codeIndex |= ix.Name == "Code" && ix.Fields == QStringList{"Code"};
        EXPECT_TRUE(codeIndex);
        ASSERT_TRUE(FindByIndexedField(t, QStringLiteral("Code"), 42));
        EXPECT_EQ(t.IndexName(), "Code");
        EXPECT_EQ(t.FieldByName("Number").AsInteger(), 42);
        // Default codes run only from 1 to 99, so 100 is not found.
        EXPECT_FALSE(FindByIndexedField(t, QStringLiteral("Code"), 100));
        t.Close();
    }
}

TEST_F(Programs, ADepartmentRecordOfTheMa1650)
{
    tEcrPrg& dept = prg("tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf");
    emptyTable(dept);
    addRow(dept, {{"Number", 1}, {"Code", 12}, {"LinkMGP", 3}, {"LinkGP", 25}, {"Name", "DAIRY"},
                  {"Unit Price", 2.5}, {"Income", true}, {"Gasoline", true}, {"Scale Entry", true},
                  {"Tare 3", true}, {"Age 1", true}, {"Price", true}, {"Tax2", true},
                  {"HALO", 550.0}, {"LALO", 99999.99}, {"Sub Link", 42}});
    const std::vector<QByteArray> blocks = sendFile(dept);
    ASSERT_EQ(blocks.size(), 1u);
    const QByteArray r = blocks[0];
    ASSERT_EQ(r.size(), 32);
    // The record starts with code 12, LinkMGP 3 and LinkGP 25 as BCD, then the 16-byte name. The
    // unit price follows as 00 02 50 for 2.50, and the sub link 42 is the last byte.
    EXPECT_EQ(r, Hex("12 03 25 44 41 49 52 59 20 20 20 20 20 20 20 20 20 20 20 00 02 50 32 44 80 02 45 87 00 00 00 42"));

    // Back from the register: a limit keeps only its leading digit.
    receive(dept, {RecvBlock(true, r)});
    EXPECT_EQ(rows(dept, {"Number", "Code", "Name", "Unit Price", "Income", "Gasoline", "Tare 3", "Age 1", "Age 2",
                          "Tax2", "HALO", "LALO", "Sub Link"}),
              QStringList{"1|12|DAIRY           |2.5|True|True|True|True|False|True|500|90000|42"});
}

TEST_F(Programs, TheModelsDifferInTheirFlagsAndTheSubLink)
{
    // Byte 22 bits 4 and 5, byte 23 bits 2 to 7, byte 31: what each model reads of them.
    QByteArray record(32, '\0');
    record[22] = char(0x30);
    record[23] = char(0xFC);
    record[31] = char(0x42);
    const struct {
        const char* model;
        const char* cls;
        const char* columns;
        const char* read;
    } cases[] = {
        {"tEcrTecFs1450", "tErzOxeAjhLe2127Fkvz", "", ""},
        {"tEcrTecMa1450", "tErbOobEybZm8567Unyu", "Gasoline;Sub Link", "True|42"},
        {"tEcrTecFs1650", "tEcrPrgTecFs1650Dept", "Scale Entry;RKP 1;RKP 2;RKP 3;RKP 4", "True|True|True|True|True"},
        {"tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf",
         "Scale Entry;Gasoline;Tare 3;Tax Symbol;Canada;Age 2;Age 1;Sub Link", "True|True|True|True|True|True|True|42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        tEcrPrg& dept = prg(c.model, c.cls);
        // The same 32-byte record goes to each model, with every bit set that any model reads from
        // bytes 22, 23 and 31.
        receive(dept, {RecvBlock(true, record)});
        const QStringList columns = QString::fromLatin1(c.columns).split(';', Qt::SkipEmptyParts);
        if (!columns.isEmpty()) {
            EXPECT_EQ(rows(dept, columns), QStringList{QLatin1String(c.read)});
        }
        // Sent back: only the model's own bits and bytes.
        const QByteArray back = sendFile(dept).at(0);
        const std::string_view model = c.model;
        const bool fs1450 = model == "tEcrTecFs1450";
        const bool ma = model.starts_with("tEcrTecMa");
        const bool is1650 = model.ends_with("1650");
        // Byte 22 sends back 0x10 on the 1650s and 0x20 on the MA models, so the MA 1650 sends
        // 0x30 and the FS 1450 sends 0.
        EXPECT_EQ(uint8_t(back[22]), (is1650 ? 0x10 : 0) | (ma ? 0x20 : 0));
        // Both 1450s send byte 23 as 0. The MA 1650 keeps 0x7C of the 0xFC it received, and the FS
        // 1650 keeps 0xF0.
        EXPECT_EQ(uint8_t(back[23]), fs1450 || !is1650 ? 0 : ma ? 0x7C : 0xF0);
        EXPECT_EQ(uint8_t(back[31]), ma ? 0x42 : 0);
    }
    // The FS 1450 has no Gasoline, the MA 1450 no Scale Entry.
    EXPECT_EQ(prg("tEcrTecFs1450", "tErzOxeAjhLe2127Fkvz").OpenPrgTable().FindField("Gasoline"), nullptr);
    EXPECT_EQ(prg("tEcrTecMa1450", "tErbOobEybZm8567Unyu").OpenPrgTable().FindField("Scale Entry"), nullptr);
}

// ---- the additional programs of the 1650s -------------------------------------------------------

TEST_F(Programs, RemoteKitchenPrintersAreTheHighBitsOfAByte)
{
    tEcrPrg& rkp = prg("tEcrTecFs1650", "tEuaKepRtdEd4094TJY");
    // By default this is a single send of eight zero bytes.
    EXPECT_EQ(sendFile(rkp), std::vector<QByteArray>{QByteArray(8, '\0')});
    receive(rkp, {RecvBlock(true, Hex("A0 10"))});
    EXPECT_EQ(rows(rkp, {"Number", "RKP 1", "RKP 2", "RKP 3", "RKP 4"}),
              QStringList({"1|False|True|False|True", "2|True|False|False|False"}));
    EXPECT_EQ(sendFile(rkp), std::vector<QByteArray>{Hex("A0 10")});
}

TEST_F(Programs, AgeLimitsAndBarcodeFlagsAreNumberedFromZero)
{
    tEcrPrg& ages = prg("tEcrTecMa1650", "tEmdCorPjdDo4258PalWoeoa");
    EXPECT_EQ(rows(ages, {"Number", "Limit"}), QStringList({"1|18", "2|21"}));
    // The default limits 18 and 21 go out as one BCD byte each.
    EXPECT_EQ(sendFile(ages), std::vector<QByteArray>{Hex("18 21")});
    receive(ages, {RecvBlock(true, Hex("19 21 25")), RecvBlock(false, Hex("30"))});
    // A receive replaces the defaults, numbering the rows from 0 across both blocks.
    EXPECT_EQ(rows(ages, {"Number", "Limit"}), QStringList({"0|19", "1|21", "2|25", "3|30"}));

    tEcrPrg& flags = prg("tEcrTecMa1650", "tEakNmwXquZn5174MtqdaOugu");
    // The barcode flags have no default rows.
    EXPECT_EQ(rows(flags, {"Number"}), QStringList());
    receive(flags, {RecvBlock(true, Hex("01 02 03"))});
    EXPECT_EQ(rows(flags, {"Number", "Flag"}), QStringList({"0|1", "1|2", "2|3"}));
}

TEST_F(Programs, TheMa1650NonTaxableLimitHoldsAnAmountAndAQuantity)
{
    tEcrPrg& nonTax = prg("tEcrTecMa1650", "tEieCawFojCv1190QruInlCrk");
    EXPECT_EQ(rows(nonTax, {"Amount", "Qty"}), QStringList{"0|0"});
    emptyTable(nonTax);
    addRow(nonTax, {{"Amount", 12.34}, {"Qty", 5}});
    // The amount 12.34 is sent as two BCD bytes and the quantity 5 as one.
    EXPECT_EQ(sendFile(nonTax), std::vector<QByteArray>{Hex("12 34 05")});
    receive(nonTax, {RecvBlock(true, Hex("12 34 05"))});
    EXPECT_EQ(rows(nonTax, {"Amount", "Qty"}), QStringList{"12.34|5"});
}

TEST_F(Programs, CardNumbersCommentsUnitPricesAndTheRamAllocation)
{
    // A card number of twenty digits is kept whole, as text.
    tEcrPrg& cards = prg("tEcrTecMa1650", "tEtgEukKmhNa4641AymInvZru");
    // Each 11-byte record holds ten BCD bytes of card number and a status byte. Leading zero bytes
    // drop out of the text, so the second card reads "411111111111".
    receive(cards, {RecvBlock(true, Hex("12 34 56 78 90 12 34 56 78 91 03") + Hex("00 00 00 00 41 11 11 11 11 11 07"))});
    EXPECT_EQ(rows(cards, {"Card No", "Error Status"}),
              QStringList({"12345678901234567891|3", "411111111111|7"}));
    EXPECT_EQ(sendFile(cards).at(0).left(11), Hex("12 34 56 78 90 12 34 56 78 91 03"));

    tEcrPrg& comments = prg("tEcrTecMa1650", "tEquAeiFfnCr1421GlzhCin");
    addRow(comments, {{"Number", 1}, {"Message", "THANK~YOU"}});
    // The "~" goes out as 0x0E in a 24-byte record padded with blanks.
    EXPECT_EQ(sendFile(comments), std::vector<QByteArray>{QByteArray("THANK\x0EYOU").leftJustified(24, ' ')});

    // The unit price is read as it is sent: eight unsigned digits.
    tEcrPrg& prices = prg("tEcrTecMa1650", "tExoSmcDiaMq7806LpjKivmIrb");
    receive(prices, {RecvBlock(true, Hex("12 34 56 78 00 00 01 50"))});
    // Each four-byte record is one unsigned amount, and the rows are numbered from 1.
    EXPECT_EQ(rows(prices, {"Number", "Amount"}), QStringList({"1|12345678", "2|150"}));
    EXPECT_EQ(sendFile(prices), std::vector<QByteArray>{Hex("12 34 56 78 00 00 01 50")});

    // Nothing of the RAM allocation is decoded: a row a record, nothing sent in it.
    tEcrPrg& ram = prg("tEcrTecMa1650", "tElaLxjIosOf6743VdbVgnqh");
    receive(ram, {RecvBlock(true, QByteArray(73, '\x55'))});
    // Both the Number and the Message column stay empty on the received row.
    EXPECT_EQ(rows(ram, {"Number", "Message"}), QStringList{"|"});
    // Sending writes 73 zero bytes whatever was received.
    EXPECT_EQ(sendFile(ram), std::vector<QByteArray>{QByteArray(73, '\0')});
}

} // namespace
