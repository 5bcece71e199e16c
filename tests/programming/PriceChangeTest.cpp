// The PLU sale lists, the PLU price change build and the percent, SI,
// exchange rate and tax table program: the sale-list text and prices, the
// change table on a fixed clock, its blocks, the rate program's two records,
// and both programs sent to the simulated register through the real driver.

#include "tec/EcrPrgTecPrice.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "Failure.h"
#include "PluRows.h"
#include "PluSaleList.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "TecText.h"
#include "WallClock.h"

#include <QDir>
#include <cmath>

namespace {

using namespace TecGeneric;

// ---- the sale-list text and its prices --------------------------------------------

TEST(PluSaleListTest, ItemsAreFourLinesEachAfterTheirCount)
{
    // Each item is PLU, name, price and sale price; the second name has non-ASCII letters and must
    // be written as UTF-8.
    const std::vector<PluSale::Item> items = {{"1234", "COFFEE", "$1.99", "$1.49"},
                                              {"7", "Tée à 1 €", "$0.50", "$0.29"}};
    const QByteArray text = PluSale::WriteItems(items);
    // The text is the item count, then four CRLF-ended lines per item: two items give 1 + 8 = 9
    // lines.
    EXPECT_EQ(text, QByteArray("2\r\n1234\r\nCOFFEE\r\n$1.99\r\n$1.49\r\n7\r\n") + QString("Tée à 1 €").toUtf8() +
                        "\r\n$0.50\r\n$0.29\r\n");
    EXPECT_EQ(PluSale::ReadItems(text), items);
    // Lines ended by LF alone read the same; a text cut short keeps its whole items.
    EXPECT_EQ(PluSale::ReadItems(QByteArray(text).replace("\r", "")), items);
    // Cutting just before $0.50 leaves the second item without its prices, so only the first is
    // read.
    EXPECT_EQ(PluSale::ReadItems(text.left(text.indexOf("$0.50"))), std::vector<PluSale::Item>(items.begin(), items.begin() + 1));
    // Empty text, a zero count, a non-numeric count (x) and a negative count all read as no items.
    for (const char* none : {"", "0", "0\r\n", "x\r\n1\r\nA\r\n$1.00\r\n$0.50\r\n", "-1\r\n"})
        EXPECT_TRUE(PluSale::ReadItems(none).empty()) << none;
    // An empty list still writes its count line.
    EXPECT_EQ(PluSale::WriteItems({}), "0\r\n");
}

TEST(PluSaleListTest, PricesAreExactCentsWrittenInOneFormAndReadTolerantly)
{
    // FormatPrice turns cents into a dollar sign, whole units without grouping and exactly two
    // decimals: 123456 gives $1234.56, 0 gives $0.00.
    EXPECT_EQ(PluSale::FormatPrice(29), "$0.29");
    EXPECT_EQ(PluSale::FormatPrice(435), "$4.35");
    EXPECT_EQ(PluSale::FormatPrice(123456), "$1234.56");
    EXPECT_EQ(PluSale::FormatPrice(0), "$0.00");
    // ParsePrice accepts any leading currency sign with or without a space, no sign at all,
    // grouping commas, a bare .99, a third decimal only when it is zero ($12.340 is 1234 cents), a
    // minus after the sign, and surrounding blanks.
    const struct {
        const char* text;
        int64_t cents;
    } good[] = {{"$0.29", 29}, {"$4.35", 435}, {"$1.49", 149}, {"$1,234.50", 123450}, {"€2", 200},
                {"£ 0.5", 50}, {"1.49", 149}, {"$.99", 99}, {"$12.340", 1234}, {"$1,234,567.89", 123456789},
                {"$-1.00", -100}, {" $3.10 ", 310}};
    for (const auto& c : good) {
        EXPECT_EQ(PluSale::ParsePrice(QString::fromUtf8(c.text)), c.cents) << c.text;
        // Every accepted price also survives a round trip through FormatPrice, e.g. 123456789
        // cents to $1234567.89 and back.
        EXPECT_EQ(PluSale::ParsePrice(PluSale::FormatPrice(c.cents)), c.cents) << c.text;
    }
    // Rejected prices fail with the text after the leading sign quoted; "1.49 $" has no leading
    // sign and is quoted whole, and $1.495 fails because its third decimal is not zero.
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"$abc", "'abc' is not a valid floating point value"},
        {"$1,49", "'1,49' is not a valid floating point value"}, // a decimal comma is no grouping
        {"$1.495", "'1.495' is not a valid floating point value"},
        {"$", "'' is not a valid floating point value"},
        {"$1.2.3", "'1.2.3' is not a valid floating point value"},
        {"1.49 $", "'1.49 $' is not a valid floating point value"},
    };
    for (const auto& c : bad)
        EXPECT_EQ(FailureOf([&] { PluSale::ParsePrice(QString::fromUtf8(c.text)); }), c.message) << c.text;
    // PLU codes held as doubles print as whole digits, with no decimals or exponent even at 14
    // digits.
    EXPECT_EQ(PluSale::PluText(1234.0), "1234");
    EXPECT_EQ(PluSale::PluText(12345678901234.0), "12345678901234");
}

// ---- a model with a PLU table of its family's shape -----------------------------------

using namespace TecLayout;

// The PLU table of the four models, as the price change reads it.
const PrgField kPluFields[] = {
    Kept("PLU Code", FieldType::Number),     Kept("PLU Name", FieldType::Alpha, 16),
    Kept("Link-Dept", FieldType::Long),      Kept("Preset Price", FieldType::Money),
    Kept("Price Status", FieldType::Logical), Kept("Whole Pkg Qty", FieldType::Long),
    Kept("DtAdded", FieldType::Timestamp),   Kept("DtModified", FieldType::Timestamp),
    Kept("DtDeleted", FieldType::Timestamp),
};
const PrgTypeRow kPluFixture{.Class = "tEcrPrgTecFs1450PLU", .Name = "PLU", .Code = "P7", .RecSize = 0, .SendCap = 0,
                             .RecvCap = 0, .Caps = 7, .Fields = kPluFields};

// Stands in the model's list for the family's PLU program, under its class name.
class FixturePlu : public tEcrPrgTecDescribed {
public:
    // The description always comes from kPluFixture, but the class is looked up by the given name,
    // so the fixture takes the place of whichever model's PLU class useModel passes.
    explicit FixturePlu(const QString& cls) : tEcrPrgTecDescribed(kPluFixture, FindStreamableClass(cls)) {}
};

// A PLU row for setPlus; a Modified of 0 leaves DtModified unset.
struct Plu {
    int64_t Code;
    int64_t Price; // cents
    TDateTime Modified = 0;
    bool Status = false;
    int Qty = 0;
};

// A sale list for setLists; NullItems leaves List Items null instead of writing even an empty item
// text.
struct SaleList {
    int Num;
    TDateTime Begin;
    TDateTime End;
    std::vector<PluSale::Item> Items;
    bool NullItems = false;
};

// A change row: code, price in cents, status, package quantity.
struct Change {
    int64_t Code;
    int64_t Price;
    bool Status = false;
    int Qty = 0;
    // Defaulted equality lets whole vectors of changes be compared in one expectation.
    bool operator==(const Change&) const = default;
};

// googletest finds this overload by name to print a Change in failure messages.
void PrintTo(const Change& c, std::ostream* os)
{
    *os << "{" << c.Code << ", " << c.Price << ", " << c.Status << ", " << c.Qty << "}";
}

// A moment on the given day of one fixed month, so tests can compare times a day apart, as around
// midnight.
TDateTime At(int day, int hour, int minute, int second = 0)
{
    return EncodeDate(2026, 3, day) + EncodeTime(hour, minute, second, 0);
}

// Every listed item is named PLU n at $9.99; only the sale price, which the build takes, varies.
PluSale::Item Item(int64_t plu, const char* sale)
{
    return {QString::number(plu), QStringLiteral("PLU %1").arg(plu), QStringLiteral("$9.99"), QLatin1String(sale)};
}

class PriceChangeTest : public StorageHome {
protected:
    // Types and model libraries are registered before useModel builds the first machine, an Fs1450
    // unless a test switches model.
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        RegisterModelLibraries();
        useModel("tEcrTecFs1450");
    }
    void TearDown() override
    {
        machine.reset();
        StorageHome::TearDown();
    }

    void useModel(const char* modelClass)
    {
        // Assigning the new machine destroys any earlier one along with its programs.
        machine = TecTestMachine(QLatin1String(modelClass));
        tEcr* ecr = machine->GetEcr();
        const QString pluClass = tEcrPrgTecPLUPrstPrc::PluClassOf(QLatin1String(modelClass));
        // Program slots are numbered from 1; each slot holding the model's PLU class gets a
        // FixturePlu of the same class, so the change build reads the nine fixture fields.
        for (int i = 1; i <= ecr->PrgCount(); ++i)
            if (ecr->Prg(i)->ClassName() == pluClass) {
                auto* plu = new FixturePlu(pluClass);
                plu->Create(ecr);
                ecr->Prgs()->Put(i, plu);
            }
        // The change program reads time through this lambda, which captures this, so a test that
        // sets now before a build or MarkSent controls both.
        change().SetClock([this] { return now; });
    }
    // Finds a program by class and dereferences it unchecked, so the class must exist on the
    // current model.
    tEcrPrg& prg(const QString& cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), cls); }
    tEcrPrgTecPLUPrstPrc& change() { return static_cast<tEcrPrgTecPLUPrstPrc&>(prg("tEcrPrgTecPLUPrstPrc")); }
    // plu() and pluChanges() follow the current machine's model class, so they switch with
    // useModel.
    tEcrPrg& plu() { return prg(tEcrPrgTecPLUPrstPrc::PluClassOf(machine->GetEcr()->ClassName())); }
    tEcrPrg& pluChanges() { return prg(tEcrPrgTecPLUPrstPrc::PluChangeClassOf(machine->GetEcr()->ClassName())); }
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }

    // Empties the model's PLU table and writes one row per Plu; cents go in as a float, e.g. 149
    // as 1.49.
    void setPlus(const std::vector<Plu>& plus)
    {
        TableCursor& t = plu().OpenPrgTable();
        t.EmptyTable();
        for (const Plu& p : plus) {
            t.Append();
            t.FieldByName("PLU Code").SetAsFloat(double(p.Code));
            t.FieldByName("PLU Name").SetAsString(QStringLiteral("PLU %1").arg(p.Code));
            t.FieldByName("Preset Price").SetAsFloat(double(p.Price) / 100);
            t.FieldByName("Price Status").SetAsBoolean(p.Status);
            t.FieldByName("Whole Pkg Qty").SetAsInteger(p.Qty);
            if (p.Modified != 0)
                t.FieldByName("DtModified").SetAsDateTime(p.Modified);
            t.Post();
        }
        t.Close();
    }
    // Empties the sale list table and writes each list with its numbered name, dates and item
    // text.
    void setLists(const std::vector<SaleList>& lists)
    {
        TableCursor& t = prg("tEcrPrgTecPLUSale").OpenPrgTable();
        t.EmptyTable();
        for (const SaleList& l : lists) {
            t.Append();
            t.FieldByName("List Num").SetAsInteger(l.Num);
            t.FieldByName("List Name").SetAsString(QStringLiteral("List %1").arg(l.Num));
            t.FieldByName("List Begin Date").SetAsDateTime(l.Begin);
            t.FieldByName("List End Date").SetAsDateTime(l.End);
            if (!l.NullItems)
                t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(l.Items));
            t.Post();
        }
        t.Close();
    }
    // The three last-send stamps; the build goes by the latest of them, as
    // TheLatestOfTheThreeSendsCounts checks.
    void setStamps(TDateTime own, TDateTime pluSent, TDateTime changesSent)
    {
        change().LastSnt = own;
        plu().LastSnt = pluSent;
        pluChanges().LastSnt = changesSent;
    }
    // Reads the change table back in table order, rounding price times 100 to cents: 1.49 becomes
    // 149.
    std::vector<Change> changes()
    {
        std::vector<Change> out;
        TableCursor& t = change().OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out.push_back({std::llround(t.FieldByName("Code").AsFloat()),
                           std::llround(t.FieldByName("Preset Price").AsFloat() * 100),
                           t.FieldByName("Price Status").AsBoolean(), int(t.FieldByName("Whole Pkg Qty").AsInteger())});
        t.Close();
        return out;
    }
    TDateTime modifiedOf(int64_t code)
    {
        // The PLU table is closed again through its Table member once the date is read.
        const TDateTime out = PluModified(plu().OpenPrgTable(), code);
        plu().Table->Close();
        return out;
    }

    RecordingUi ui;
    // The clock every build and MarkSent sees unless a test moves it.
    TDateTime now = At(14, 10, 30, 42);
    std::unique_ptr<tMachine> machine;
};

// ---- the change build --------------------------------------------------------------

TEST_F(PriceChangeTest, TheModelClassChoosesThePluPrograms)
{
    const struct {
        const char* model;
        const char* plu;
    } cases[] = {{"tEcrTecMa1650", "tEcrPrgTecMa1650PLU"}, {"tEcrTecFs1650", "tEcrPrgTecFs1650PLU"},
                 {"tEcrTecMa1450", "tEcrPrgTecMa1450PLU"}, {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU"},
                 {"tEcrTecFs2600", "tEcrPrgTecFs1450PLU"}, {"", "tEcrPrgTecFs1450PLU"}};
    // Fs2600 and an empty class fall back to the Fs1450 PLU; in every case the change class is the
    // PLU class plus Change.
    for (const auto& c : cases) {
        EXPECT_EQ(tEcrPrgTecPLUPrstPrc::PluClassOf(c.model), c.plu) << c.model;
        EXPECT_EQ(tEcrPrgTecPLUPrstPrc::PluChangeClassOf(c.model), QLatin1String(c.plu) + "Change") << c.model;
    }
    // Each of the four models builds from its own PLU table.
    for (const char* model : {"tEcrTecMa1650", "tEcrTecFs1650", "tEcrTecMa1450"}) {
        // Each call replaces the machine; with no stamp set by the test, the lone PLU 5 is taken
        // at its own $1.00.
        useModel(model);
        setPlus({{5, 100}});
        change().BuildChangeTable();
        EXPECT_EQ(changes(), std::vector<Change>({{5, 100}})) << model;
    }
}

TEST_F(PriceChangeTest, TheChangeTableHoldsChangedAndListedPlus)
{
    const TDateTime sent = At(14, 9, 0); // the three last sends
    const TDateTime stamp = At(14, 10, 35); // the build, seconds dropped, + 5 minutes
    setStamps(sent, sent, sent);
    setPlus({
        {1, 110, At(14, 8, 59)},              // A: changed before the sends: left out
        {2, 220, At(14, 9, 0), true, 6},      // B: changed as they were made: taken
        {3, 330, At(14, 9, 30)},              // B': changed after them
        {4, 440, At(1, 0, 0)},                // C: on an active list
        {5, 550},                             // D: on two active lists, never changed
        {6, 660},                             // E: on a list that ends this moment
        {7, 770},                             // F: on a list that begins after its end
        {8, 880},                             // G: on a list that ended since the sends
        {9, 990},                             // H: on a list that ended before them
        {10, 1000},                           // on a list not begun yet
        {11, 1100},                           // in a list twice
    });
    // Lists 1 and 2 both name PLU 5 and list 1 names PLU 11 twice; the expected rows take $1.00
    // from list 1 for PLU 5 and $0.10, the first of the two, for PLU 11.
    setLists({
        {1, At(1, 0, 0), At(31, 0, 0), {Item(4, "$1.49"), Item(5, "$1.00"), Item(11, "$0.10"), Item(11, "$0.20")}},
        {2, At(1, 0, 0), At(31, 0, 0), {Item(5, "$0.50")}},
        {3, At(1, 0, 0), now, {Item(6, "$6.00")}},
        {4, At(20, 0, 0), At(2, 0, 0), {Item(7, "$0.70")}},
        {5, At(1, 0, 0), At(14, 9, 30), {Item(8, "$0.80")}},
        {6, At(1, 0, 0), At(14, 8, 0), {Item(9, "$0.90")}},
        {7, At(15, 0, 0), At(20, 0, 0), {Item(10, "$0.10")}},
        {8, At(1, 0, 0), At(31, 0, 0), {}, true}, // a null blob names none
    });
    change().BuildChangeTable();
    // A is out since 8:59 is before 9:00; B at exactly 9:00 is in with its status and quantity; C,
    // D, E and 11 take a sale price; G is in at its own price because its list ended at 9:30,
    // after the sends; F, H, the unbegun list and list 8 add nothing.
    EXPECT_EQ(changes(), std::vector<Change>({{2, 220, true, 6},
                                              {3, 330},
                                              {4, 149},
                                              {5, 100},
                                              {6, 600},
                                              {8, 880},
                                              {11, 10}}));
    // Listed PLUs carry the stamp that brings them back after their list; the others keep theirs.
    for (int64_t listed : {4, 5, 6, 11})
        EXPECT_EQ(DateTimeMs(modifiedOf(listed)), DateTimeMs(stamp)) << listed;
    // PLU 3 keeps its own 9:30, while PLUs 7 and 8 stay unstamped: 7's list never runs and 8's has
    // ended.
    EXPECT_EQ(DateTimeMs(modifiedOf(3)), DateTimeMs(At(14, 9, 30)));
    EXPECT_EQ(modifiedOf(7), 0);
    EXPECT_EQ(modifiedOf(8), 0);

    // The send is stamped with the build time: a PLU changed meanwhile goes next time.
    now = At(14, 10, 33);
    change().MarkSent();
    // LastSnt takes 10:30:42, when the build ran, not 10:33, when MarkSent ran.
    EXPECT_EQ(DateTimeMs(change().LastSnt), DateTimeMs(At(14, 10, 30, 42)));
}

TEST_F(PriceChangeTest, TheLatestOfTheThreeSendsCounts)
{
    setPlus({{1, 100, At(14, 7, 0)}, {2, 200, At(14, 8, 0)}, {3, 300, At(14, 9, 0)}, {4, 400}});
    // Every stamp blank: every PLU.
    setStamps(0, 0, 0);
    change().BuildChangeTable();
    // With every stamp blank, even PLU 4, which has no modified date, is taken.
    EXPECT_EQ(changes(), std::vector<Change>({{1, 100}, {2, 200}, {3, 300}, {4, 400}}));
    // Once any stamp is set PLU 4 drops out, and a PLU counts if modified at or after the latest
    // stamp: 7:30 takes 8:00 and 9:00, 8:00 takes itself and 9:00, the latest of 7:00, 6:00 and
    // 8:30 takes only 9:00, and 9:01 takes none.
    const struct {
        TDateTime own, pluSent, changesSent;
        std::vector<Change> expected;
    } cases[] = {
        {At(14, 7, 30), 0, 0, {{2, 200}, {3, 300}}},
        {0, At(14, 8, 0), 0, {{2, 200}, {3, 300}}},
        {At(14, 7, 0), At(14, 6, 0), At(14, 8, 30), {{3, 300}}},
        {0, 0, At(14, 9, 1), {}},
    };
    for (const auto& c : cases) {
        setStamps(c.own, c.pluSent, c.changesSent);
        change().BuildChangeTable();
        EXPECT_EQ(changes(), c.expected);
    }
}

TEST_F(PriceChangeTest, AListedPluStampedNearMidnightFallsOnTheNextDay)
{
    // 23:57:59 less its seconds plus five minutes is 00:02 on the next day, which the stamp
    // checked below must reach.
    now = At(14, 23, 57, 59);
    setStamps(At(14, 23, 0), At(14, 23, 0), At(14, 23, 0));
    setPlus({{4, 440}});
    setLists({{1, At(1, 0, 0), At(31, 0, 0), {Item(4, "$1.49")}}});
    change().BuildChangeTable();
    EXPECT_EQ(DateTimeMs(modifiedOf(4)), DateTimeMs(At(15, 0, 2)));

    // Sent at once: the first build after the list has ended takes the PLU at its own price.
    change().MarkSent();
    // The list now ends at 23:58; at 00:10 the 00:02 stamp is after the 23:57:59 send, so PLU 4
    // returns at its own 440.
    setLists({{1, At(1, 0, 0), At(14, 23, 58), {Item(4, "$1.49")}}});
    now = At(15, 0, 10);
    change().BuildChangeTable();
    EXPECT_EQ(changes(), std::vector<Change>({{4, 440}}));
    // This send is stamped 00:10, after PLU 4's 00:02, so the next build finds nothing.
    change().MarkSent();
    now = At(15, 0, 20);
    change().BuildChangeTable();
    EXPECT_EQ(changes(), std::vector<Change>());
}

TEST_F(PriceChangeTest, ABadSalePriceStopsTheBuildKeepingTheRowsBefore)
{
    setStamps(At(14, 9, 0), 0, 0);
    // PLUs 1 and 3 changed at 9:05, after the 9:00 stamp, and PLU 2 is listed with a price that
    // does not parse.
    setPlus({{1, 100, At(14, 9, 5)}, {2, 200}, {3, 300, At(14, 9, 5)}});
    setLists({{1, At(1, 0, 0), At(31, 0, 0), {Item(2, "$1.2x")}}});
    // The failure quotes the price without its sign, as ParsePrice does.
    EXPECT_EQ(FailureOf([&] { change().BuildChangeTable(); }), "'1.2x' is not a valid floating point value");
    // Only PLU 1, written before PLU 2 was reached, remains; PLU 3 comes after the failure and is
    // never written.
    EXPECT_EQ(changes(), std::vector<Change>({{1, 100}}));
    // The PLU and sale tables were closed again.
    EXPECT_FALSE(plu().Table->Active());
    EXPECT_FALSE(prg("tEcrPrgTecPLUSale").Table->Active());
}

TEST_F(PriceChangeTest, FortyChangesGoOutInThreeBlocks)
{
    std::vector<Plu> plus;
    // Codes are multiples of 1000003, prices i × 25 cents, status on for even i and quantity i %
    // 100; the second PLU is code 2000006 at 50 cents, status on, 2 per package.
    for (int i = 1; i <= 40; ++i)
        plus.push_back({int64_t(i) * 1000003, i * 25, 0, i % 2 == 0, i % 100});
    setPlus(plus);
    change().BuildChangeTable();
    const QString file = File("send.ecr");
    change().WriteSendFile(file, true);
    const std::vector<QByteArray> blocks = ReadBlockFile(file);
    // Forty twelve-byte records make 480 bytes, split as 204 + 228 + 48: 17, 19 and 4 records.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 204);
    EXPECT_EQ(blocks[1].size(), 228);
    EXPECT_EQ(blocks[2].size(), 48);
    // The second record: code 2000006, $0.50, price status, 2 in a package.
    EXPECT_EQ(blocks[0].mid(12, 12), Hex("00 00 00 02 00 00 06 00 00 50 80 02"));
}

// ---- the rate program ------------------------------------------------------------------

class PercentRateTest : public PriceChangeTest {
protected:
    tEcrPrg& rate() { return prg("tEcrPrgTecPercentRate"); }
    // Writes the rate program's send file to rate.ecr in the home folder and reads its blocks
    // back.
    std::vector<QByteArray> sendFile()
    {
        const QString file = File("rate.ecr");
        rate().WriteSendFile(file, true);
        return ReadBlockFile(file);
    }
};

TEST_F(PercentRateTest, ANewRowSendsTwoBlocksOfZeros)
{
    TableCursor& t = rate().OpenPrgTable();
    // A new rate table already holds its single row; the zero blocks below show every sent value
    // starts at zero.
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldCount(), 133);
    EXPECT_EQ(t.FieldNames().mid(0, 11), QStringList({"PosPrct", "NegPrct", "SI 1", "SI 2", "Exchange1", "Exchange2",
                                                      "Exchange3", "Exchange4", "Exchange5", "Acntr1", "Bcntr1"}));
    EXPECT_EQ(t.FieldNames().back(), "GST Rate");
    EXPECT_EQ(t.FieldByName("PosPrct").AsFloat(), 0);
    t.Close();
    // Two rounds give the same 81 and 200 zero bytes, so writing the file does not alter what is
    // sent next.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(sendFile(), std::vector<QByteArray>({QByteArray(81, '\0'), QByteArray(200, '\0')})) << round;
    auto& tec = dynamic_cast<ITecProgram&>(rate());
    // 101 records: one of 81 bytes, then 100 of 2 bytes that make up the 200-byte second block.
    EXPECT_EQ(tec.PrgRecordCount(), 101);
    EXPECT_EQ(tec.SendRecSize(1), 81);
    EXPECT_EQ(tec.SendRecSize(2), 2);
}

TEST_F(PercentRateTest, ValuesArePackedScaledAndReadBack)
{
    TableCursor& t = rate().OpenPrgTable();
    t.Edit();
    t.FieldByName("PosPrct").SetAsFloat(8.25);
    t.FieldByName("SI 2").SetAsFloat(0.0001);
    t.FieldByName("Exchange1").SetAsFloat(1.234567);
    t.FieldByName("Acntr1").SetAsInteger(12);
    t.FieldByName("Bcntr2").SetAsInteger(20);
    t.FieldByName("DollAmt3").SetAsInteger(1234);
    t.FieldByName("Prct4").SetAsFloat(7.5);
    t.FieldByName("Amount5").SetAsFloat(12.34);
    t.FieldByName("Amount99").SetAsFloat(99.99);
    t.FieldByName("GST Rate").SetAsFloat(6.5);
    t.Post();
    t.Close();
    const std::vector<QByteArray> blocks = sendFile();
    ASSERT_EQ(blocks.size(), 2u);
    const QByteArray r = blocks[0], a = blocks[1];
    ASSERT_EQ(r.size(), 81);
    ASSERT_EQ(a.size(), 200);
    EXPECT_EQ(r.mid(0, 3), Hex("08 25 00"));
    EXPECT_EQ(r.mid(9, 3), Hex("00 00 01"));
    EXPECT_EQ(r.mid(12, 5), Hex("00 01 23 45 67"));
    EXPECT_EQ(r.mid(37, 2), Hex("0C 00"));
    EXPECT_EQ(r.mid(48, 2), Hex("00 14"));
    EXPECT_EQ(r.mid(59 + 2, 2), Hex("12 34"));
    EXPECT_EQ(r.mid(70 + 8, 3), Hex("07 50 00"));
    // In the second block each amount takes two bytes, Amount n at 2(n-1): Amount5 at 8, Amount99
    // at 196, and GST Rate fills the last pair at 198.
    EXPECT_EQ(a.mid(8, 2), Hex("12 34"));
    EXPECT_EQ(a.mid(196, 2), Hex("99 99"));
    EXPECT_EQ(a.mid(198, 2), Hex("06 50"));

    // Received back (with a second amount record, which has no place): one row, the same values.
    const QString work = File("work.ecr");
    // Each record follows a blank prefix of 27 or 21 bytes; the 200 extra bytes after the amounts
    // are dropped, as the single row read back shows.
    WriteBlockFile(work, {TecFrame::Stored(QByteArray(27, ' ') + r),
                          TecFrame::Stored(QByteArray(21, ' ') + a + QByteArray(200, '\x11'))});
    rate().SaveFromWorkFile(work);
    TableCursor& back = rate().OpenPrgTable();
    EXPECT_EQ(back.RecordCount(), 1);
    EXPECT_EQ(back.FieldByName("PosPrct").AsFloat(), 8.25);
    EXPECT_EQ(back.FieldByName("Exchange1").AsFloat(), 1.234567);
    EXPECT_EQ(back.FieldByName("Acntr1").AsInteger(), 12);
    EXPECT_EQ(back.FieldByName("Bcntr2").AsInteger(), 20);
    EXPECT_EQ(back.FieldByName("Amount5").AsFloat(), 12.34);
    EXPECT_EQ(back.FieldByName("GST Rate").AsFloat(), 6.5);
    back.Close();
    // Sending again gives the same blocks, so the round trip lost nothing.
    EXPECT_EQ(sendFile(), blocks);

    // A block 1 that is not one rate record is refused, and the row stays.
    WriteBlockFile(work, {TecFrame::Stored(QByteArray(27, ' ') + r.left(80))});
    // Any failure message will do; the unchanged send file shows the stored row was kept.
    EXPECT_NE(FailureOf([&] { rate().SaveFromWorkFile(work); }), QString());
    EXPECT_EQ(sendFile(), blocks);
}

TEST_F(PercentRateTest, AByteOutOfRangeAbortsTheSend)
{
    TableCursor& t = rate().OpenPrgTable();
    t.Edit();
    // 256 does not fit the byte Acntr1 is packed into, so the whole send fails with the message
    // below.
    t.FieldByName("Acntr1").SetAsInteger(256);
    t.Post();
    t.Close();
    EXPECT_EQ(FailureOf([&] { sendFile(); }), "Got Exception Converting Data, Aborting");
}

// ---- through the real driver ------------------------------------------------------------

class PriceDriverTest : public PercentRateTest {
protected:
    // Attaches the simulated register, lets it answer commands, gives it a P0 reply and runs the
    // line until the connection succeeds; every send below needs this first.
    void connect(TecDriverLine& link)
    {
        link.Attach(*machine, Home());
        link.reg.AnswerCommands(true);
        link.reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        link.driver.Start();
        ASSERT_EQ(link.Run(), MpmSuccessfull);
    }
    // Builds a program-send action for p on this machine, performs it through the driver and runs
    // the line until it reports a result.
    std::optional<tMpMessage> send(TecDriverLine& link, tEcrPrg& p)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(p);
        link.driver.PerformAction(*a);
        return link.Run();
    }
};

TEST_F(PriceDriverTest, APluPriceChangeGoesToTheRegisterRebuiltBeforeEverySend)
{
    TecDriverLine link;
    connect(link);
    setStamps(At(14, 9, 0), 0, 0);
    // Own stamp 9:00: PLU 1 (8:00) is out, PLU 2 (9:10) goes with its status and 3 per package,
    // and PLU 4 goes at its sale $1.49 while its list runs to 12:00.
    setPlus({{1, 110, At(14, 8, 0)}, {2, 220, At(14, 9, 10), true, 3}, {4, 440}});
    setLists({{1, At(1, 0, 0), At(14, 12, 0), {Item(4, "$1.49")}}});

    ASSERT_EQ(send(link, change()), MpmSuccessfull);
    const QList<QByteArray> data = link.reg.DataReceived("Pg");
    ASSERT_EQ(data.size(), 1);
    // The data ends with the two 12-byte records, PLU 2 then PLU 4.
    EXPECT_TRUE(data[0].endsWith(Hex("00 00 00 00 00 00 02 00 02 20 80 03"
                                     "00 00 00 00 00 00 04 00 01 49 00 00")));
    // Building and sending at the same now leaves LastSnt at 10:30:42.
    EXPECT_EQ(DateTimeMs(change().LastSnt), DateTimeMs(now));

    // An hour later the list has ended: only the listed PLU again, at its own price.
    now = At(14, 12, 30);
    // The build stamped PLU 4 at 10:35, after that send, so at 12:30 it alone goes, one record
    // shorter.
    ASSERT_EQ(send(link, change()), MpmSuccessfull);
    const QList<QByteArray> again = link.reg.DataReceived("Pg");
    ASSERT_EQ(again.size(), 2);
    EXPECT_TRUE(again[1].endsWith(Hex("00 00 00 00 00 00 04 00 04 40 00 00")));
    EXPECT_EQ(again[1].size(), again[0].size() - 12);

    // Nothing changed since: no data, and the send still completes.
    now = At(14, 13, 0);
    // Progress lines are cleared so the check below sees only this send's lines.
    link.progress.Clear();
    ASSERT_EQ(send(link, change()), MpmSuccessfull);
    EXPECT_TRUE(link.Lines().contains("No Data for: PLU Price Change")) << link.Lines().join('|').toStdString();
    // Still two: the empty send delivered no new data.
    EXPECT_EQ(link.reg.DataReceived("Pg").size(), 2);
}

TEST_F(PriceDriverTest, TheRateProgramIsAnnouncedAsOneAndAHundredRecordsEveryTime)
{
    TecDriverLine link;
    connect(link);
    TableCursor& t = rate().OpenPrgTable();
    t.Edit();
    t.FieldByName("PosPrct").SetAsFloat(8.25);
    t.FieldByName("Amount5").SetAsFloat(12.34);
    t.Post();
    t.Close();
    // Both rounds must show the same counts, so nothing from the first send carries over to the
    // second.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(send(link, rate()), MpmSuccessfull) << round;
        const QList<QByteArray> data = link.reg.DataReceived("QX");
        ASSERT_EQ(data.size(), 2 * round);
        const QByteArray first = data[2 * round - 2], second = data[2 * round - 1];
        // Each payload ends its data, so the header length is the size less 81 or 200.
        const qsizetype h1 = first.size() - 81, h2 = second.size() - 200;
        EXPECT_EQ(first.mid(h1, 3), Hex("08 25 00"));
        EXPECT_EQ(second.mid(h2 + 8, 2), Hex("12 34"));
        // The first block: 1 record of 101; the second: 100 records.
        EXPECT_EQ(uint8_t(first[h1 - 7]), 1) << round;
        EXPECT_EQ(first.mid(h1 - 2, 2), Hex("00 65")) << round;
        EXPECT_EQ(second.mid(h2 - 2, 2), Hex("00 64")) << round;
    }
}

} // namespace
