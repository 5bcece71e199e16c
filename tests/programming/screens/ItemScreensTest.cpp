// The list and grid screens of the generic TEC programs without their
// windows: report item names by row number, the combination report codes by
// model, the department price changes against the department table, the
// PLU sale list editor and the rate and tax table's break amounts.

#include "ItemScreensHome.h"

#include "EcrPrgTecComboRptFm.h"
#include "EcrPrgTecDptPrstPrcFm.h"
#include "EcrPrgTecFinRptItemFm.h"
#include "EcrPrgTecPLUSaleFm.h"
#include "EcrPrgTecPercentRateFm.h"
#include "Failure.h"
#include "PrgTableRows.h"
#include "WallClock.h"

namespace {

using ItemScreensFixture::Dept;

// The shared fixture of the screen tests below; DeptPrices and SaleLists add their own helpers on
// top of it.
class ItemScreens : public ItemScreensFixture::Home {};

// ---- financial report items ---------------------------------------------------------

TEST_F(ItemScreens, EachModelHasItsOwnDescriptorList)
{
    // Each case gives a model, the length of its list, a line counted from 1 with the text
    // expected there, and the list's last line.
    const struct {
        const char* model;
        int count;
        int line; // from 1
        const char* text;
        const char* last;
    } cases[] = {
        {"Fs1450", 100, 14, "Charge Tip", "Previous Balance PO"},
        {"Fs1650", 100, 16, "Negative  Other Income Depts.", "Previous Balance PO"},
        {"Ma1450", 96, 14, "Positive Other Income Depts.", "Taxes Consolidated"},
        {"Ma1450", 96, 28, "Media 6 Sales (Credit 2)", "Taxes Consolidated"},
        {"Ma1650", 97, 28, "Media 6 Sales (Debit)", "Off-line Authorization"},
        {"Ma1650", 97, 44, "Media 8-in-drawer (EBT F/S)", "Off-line Authorization"},
        {"Ma1650", 97, 95, "Hold Counter", "Off-line Authorization"},
        {"Fs2600", 100, 14, "Charge Tip", "Previous Balance PO"}, // no list of its own: the FS list
    };
    for (const auto& c : cases) {
        const QStringList lines = FinRptItemScreen::Descriptors(QLatin1String(c.model));
        EXPECT_EQ(lines.size(), c.count) << c.model;
        EXPECT_EQ(lines.value(c.line - 1), QLatin1String(c.text)) << c.model << " line " << c.line;
        EXPECT_EQ(lines.value(lines.size() - 1), QLatin1String(c.last)) << c.model;
    }
}

TEST_F(ItemScreens, ReportItemSlotsAddressRowsByNumberAndOkWritesOnlyWhatChanged)
{
    UseModel("tEcrTecFs1650");
    tEcrPrg& prg = Prg("tEcrPrgTecFinRptItem");
    TableCursor& t = prg.OpenPrgTable();
    t.EmptyTable();
    // Only rows 1 to 40 exist, while the list shows 100 lines. Select takes a line from 0, so
    // index 39 is row 40 and index 40 is a slot with no row.
    for (int n = 1; n <= 40; ++n) {
        t.Append();
        t.FieldByName("Number").SetAsInteger(n);
        t.FieldByName("Name").SetAsString(QStringLiteral("ITEM %1").arg(n));
        t.Post();
    }
    // A snapshot taken before the screen opens; after OK, only rows 1 and 40 and a new row 41 may
    // differ from it.
    const std::vector<PrgRow> before = PrgRows(prg);

    FinRptItemScreen s(prg.OpenPrgTable(), &prg);
    s.Activate();
    ASSERT_EQ(s.Lines().size(), 100);
    EXPECT_EQ(s.EditText(), "ITEM 1");
    s.SetEditText("GRAND");
    s.Select(39);
    EXPECT_EQ(s.EditText(), "ITEM 40");
    s.SetEditText("LAST ONE AND MORE"); // cut to 12
    s.Select(40);
    EXPECT_EQ(s.EditText(), "") << "slot 41 has no row: it does not show row 40's name";
    s.SetEditText("NEW 41");
    s.Select(0);
    EXPECT_EQ(s.EditText(), "GRAND") << "an edit stays when another line is chosen";
    // OK writes the three edited slots: rows 1 and 40 are rewritten, and slot 41 becomes a new row
    // after all the others.
    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());

    std::vector<PrgRow> expected = before;
    expected[0] = {"1", "GRAND"};
    expected[39] = {"40", "LAST ONE AND"};
    expected.push_back({"41", "NEW 41"});
    EXPECT_EQ(PrgRows(prg), expected);

    // Cancel writes nothing.
    FinRptItemScreen again(prg.OpenPrgTable(), &prg);
    again.Activate();
    again.Select(2);
    again.SetEditText("CHANGED");
    again.CancelClick();
    EXPECT_EQ(PrgRows(prg), expected);
}

// ---- combination report -------------------------------------------------------------

TEST_F(ItemScreens, ReportCodesAndNamesDependOnTheModel)
{
    // Each case maps a stored code to the item shown for it and, in the other direction, a list
    // index to the code stored. The same code 5 shows "None" on Fs2600 but "Salesperson" on
    // Ma1450.
    const struct {
        const char* model;
        int code;
        const char* shown;
        int index;
        int stored; // the code of `index`
    } cases[] = {
        {"Fs2600", 5, "None", 10, 14},     {"Fs2600", 14, "PLU Stock", 3, 6}, {"Fs2600", 24, "PLU Group", 12, 24},
        {"Ma1450", 14, "None", 10, 13},    {"Ma1450", 5, "Salesperson", 11, 15},
        {"Fs1450", 15, "Order Table", 7, 10}, {"Fs1650", 15, "Customer/Order Table", 0, 0},
        {"Ma1650", 15, "Customer", 1, 3},  {"Fs1450", 7, "None", 2, 4},        {"Fs1650", 25, "None", 9, 12},
    };
    for (const auto& c : cases) {
        const QStringList items = ComboRptScreen::Items(QLatin1String(c.model));
        // Every model checked here lists 13 items.
        ASSERT_EQ(items.size(), 13) << c.model;
        EXPECT_EQ(items.value(ComboRptScreen::IndexOf(QLatin1String(c.model), c.code)), QLatin1String(c.shown))
            << c.model << " code " << c.code;
        EXPECT_EQ(ComboRptScreen::CodeOf(QLatin1String(c.model), c.index), c.stored) << c.model;
    }
}

TEST_F(ItemScreens, CombinationsAreReadAndWrittenByTheirNumber)
{
    struct Step {
        const char* model;
        std::vector<PrgRow> rows; // Number, Rpt1 .. Rpt5
        int pick;                 // index chosen for combination 2, report 1 (-1: none)
        std::vector<const char*> shown; // combination 1, reports 1 to 5
        std::vector<PrgRow> after;
    };
    // On Fs2600, row 1 holds code 5, which shows as "None", so OK writes 0 in its place while 14,
    // 3 and 24 stay; row 3 comes back unchanged. On Ma1450, row 2 is missing and index 10 is
    // picked, so OK adds row 2 with code 13 between rows 1 and 3, and the 14 shown as "None" in
    // row 1 becomes 0.
    const Step steps[] = {
        {"tEcrTecFs2600",
         {{"1", "5", "14", "3", "0", "24"}, {"2", "0", "0", "0", "0", "0"}, {"3", "4", "4", "4", "4", "4"}},
         -1,
         {"None", "PLU Stock", "Financial", "None", "PLU Group"},
         {{"1", "0", "14", "3", "0", "24"}, {"2", "0", "0", "0", "0", "0"}, {"3", "4", "4", "4", "4", "4"}}},
        {"tEcrTecMa1450",
         {{"1", "14", "13", "0", "0", "0"}, {"3", "4", "0", "0", "0", "0"}},
         10,
         {"None", "PLU", "None", "None", "None"},
         {{"1", "0", "13", "0", "0", "0"}, {"2", "13", "0", "0", "0", "0"}, {"3", "4", "0", "0", "0", "0"}}},
        // Nothing chosen for a missing combination: no row is made for it.
        {"tEcrTecFs1650", {{"1", "3", "0", "0", "0", "0"}}, -1, {"Financial", "None", "None", "None", "None"},
         {{"1", "3", "0", "0", "0", "0"}}},
    };
    for (const Step& st : steps) {
        UseModel(st.model);
        tEcrPrg& prg = Prg("tEcrPrgTecComboRpt");
        TableCursor& t = prg.OpenPrgTable();
        t.EmptyTable();
        for (const PrgRow& r : st.rows) {
            t.Append();
            // Fields are set by position as text: Number first, then Rpt1 to Rpt5.
            for (int f = 0; f < r.size(); ++f)
                t.Fields(f).SetAsString(r[f]);
            t.Post();
        }
        ComboRptScreen cancelled(prg.OpenPrgTable(), &prg);
        cancelled.Activate();
        // A choice is made and then cancelled; every row must stay as seeded.
        cancelled.Select(1, 1, 4);
        cancelled.CancelClick();
        EXPECT_EQ(PrgRows(prg), std::vector<PrgRow>(st.rows)) << st.model << ": Cancel writes nothing";

        ComboRptScreen s(prg.OpenPrgTable(), &prg);
        s.Activate();
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(s.ItemList().value(s.Selected(1, n)), QLatin1String(st.shown[size_t(n - 1)])) << st.model << " " << n;
        // Combinations are looked up by Number, not by place. On Ma1450 the second row is Number
        // 3, and its code 4 must not show as combination 2.
        EXPECT_EQ(s.Selected(2, 1), 0) << st.model << ": combination 2 never shows row 3's reports";
        if (st.pick >= 0)
            s.Select(2, 1, st.pick);
        s.OkClick();
        EXPECT_EQ(PrgRows(prg), st.after) << st.model;
    }
}

// ---- department preset price change ------------------------------------------------

class DeptPrices : public ItemScreens {
protected:
    // Each call opens a new screen on the change program's table, already activated.
    std::unique_ptr<DptPrstPrcScreen> open()
    {
        tEcrPrg& prg = Prg("tEcrPrgTecDptPrstPrc");
        auto s = std::make_unique<DptPrstPrcScreen>(prg.OpenPrgTable(), &prg);
        s->Activate();
        return s;
    }
    // The code is picked by its place in Codes(), whose first entry "0" comes ahead of the
    // department codes. The new price and preset are set before Add reads them.
    void add(DptPrstPrcScreen& s, const QString& code, const QString& price, bool preset = false)
    {
        s.SelectCode(int(s.Codes().indexOf(code)));
        s.NewPrice = price;
        s.NewPreset = preset;
        s.Add();
    }
    // Read through Rows, so the screen's own cursor on the change table is not moved.
    std::vector<PrgRow> changes() { return Rows(Prg("tEcrPrgTecDptPrstPrc")); }
};

TEST_F(DeptPrices, TheChangeListRefusesDuplicatesRowsBeyondTheModelsLimitAndPricesOutOfRange)
{
    const struct {
        const char* model;
        const char* dept;
        int limit;
        const char* message;
    } limits[] = {{"tEcrTecMa1450", "tEcrPrgTecMa1450Dept", 60, "Only allowed to have up to 60 records."},
                  {"tEcrTecMa1650", "tEcrPrgTecMa1650Dept", 99, "Only allowed to have up to 99 records."}};
    // For each model, 100 departments give 101 codes, counting the leading "0". The change list
    // takes codes up to the model's limit. One more code is then refused with the limit message,
    // and code 1 again is refused as a duplicate; both refusals leave the count at the limit.
    for (const auto& c : limits) {
        UseModel(c.model);
        Table("tEcrPrgTecDptPrstPrc").EmptyTable();
        std::vector<Dept> depts;
        for (int n = 1; n <= 100; ++n)
            depts.push_back({n, n, "DEPT", 1.0});
        SetDepts(c.dept, depts);
        auto s = open();
        ASSERT_EQ(s->Codes().size(), 101);
        for (int n = 1; n <= c.limit; ++n)
            add(*s, QString::number(n), QStringLiteral("$1.00"));
        EXPECT_EQ(s->RecordNum(), QString::number(c.limit));
        ASSERT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
        add(*s, QString::number(c.limit + 1), QStringLiteral("$1.00"));
        EXPECT_EQ(ui.Messages, QStringList{c.message}) << c.model;
        add(*s, QStringLiteral("1"), QStringLiteral("$2.00"));
        EXPECT_EQ(ui.Messages.value(1), "Dept Code already in list.");
        EXPECT_EQ(s->RecordNum(), QString::number(c.limit));
        // Cleared so that the next model's first refusal is its only message.
        ui.Messages.clear();
    }

    UseModel("tEcrTecFs1450");
    Table("tEcrPrgTecDptPrstPrc").EmptyTable();
    SetDepts("tEcrPrgTecFs1450Dept", {{1, 1, "A", 0}, {2, 2, "B", 0}, {3, 3, "C", 0}, {4, 4, "D", 0}, {5, 5, "E", 0}});
    auto s = open();
    // An accepted price moves on to the next code, while a refused one retries the same code.
    // Traced: 9999.99 goes on code 1, $0.00 on code 2 and $12.5 on code 3, so three rows remain
    // and code ends at 4. The stored text drops the sign and trailing zeros, and the preset shows
    // as "True".
    const struct {
        const char* price;
        const char* stored; // null: refused
    } prices[] = {{"9999.99", "9999.99"}, {"10000.00", nullptr}, {"-0.01", nullptr}, {"$0.00", "0"},
                  {"$12.5", "12.5"},      {"$10000", nullptr}};
    int code = 1;
    for (const auto& p : prices) {
        ui.Messages.clear();
        add(*s, QString::number(code), QLatin1String(p.price), true);
        if (p.stored) {
            EXPECT_TRUE(ui.Messages.isEmpty()) << p.price;
            EXPECT_EQ(changes().back(), (PrgRow{QString::number(code), p.stored, "True"})) << p.price;
            ++code;
        } else {
            EXPECT_EQ(ui.Messages, QStringList{"Price must be between $0.00 and $9999.99."}) << p.price;
            EXPECT_EQ(int(changes().size()), code - 1) << p.price << ": the row is not kept";
        }
    }
    // Text that is no number raises a failure rather than a message, and no row is added for code
    // 5.
    EXPECT_EQ(FailureOf([&] { add(*s, "5", "abc"); }), "'abc' is not a valid floating point value");
    EXPECT_EQ(int(changes().size()), code - 1);
}

TEST_F(DeptPrices, OkUpdatesTheDepartmentOfEachCodeWhateverItsNumber)
{
    // As received: rows numbered by their place, codes in another order.
    SetDepts("tEcrPrgTecFs1450Dept",
             {{1, 12, "DELI", 3.00, true}, {2, 5, "BAKERY", 1.25}, {3, 7, "DAIRY", 0.99, true}});
    auto s = open();
    // The codes list "0" first, then the departments' codes in Number order. So index 2 is code 5
    // (BAKERY), index 1 is code 12 and index 3 is code 7.
    EXPECT_EQ(s->Codes(), (QStringList{"0", "12", "5", "7"}));
    EXPECT_EQ(s->Names(), (QStringList{"", "DELI", "BAKERY", "DAIRY"}));
    EXPECT_EQ(s->NewPrice, "$0.00");
    s->SelectCode(2);
    EXPECT_EQ(s->OldPrice(), "$1.25");
    EXPECT_EQ(s->NewPrice, "$1.25") << "a new change starts from the department's price";
    add(*s, "5", "$4.25", true);
    add(*s, "0", "$1.00");
    // The price "2" is taken without a currency sign, and this change for code 7 is not preset.
    add(*s, "7", "2");
    EXPECT_TRUE(ui.Messages.isEmpty());
    // The change of 7 becomes a change of 12 (which has none yet).
    s->SelectCode(3);
    EXPECT_EQ(s->NewPrice, "$2.00") << "the listed change, not the department's price";
    s->SelectCode(1);
    EXPECT_EQ(s->NewPrice, "$3.00");
    // The list checked below is ordered by code (0, 5, 12), and the row for code 12 carries True.
    s->NewPrice = "2";
    s->Update();
    // Cancel does not undo the list's changes.
    s->CancelClick();
    const std::vector<PrgRow> listed = {{"0", "1", "False"}, {"5", "4.25", "True"}, {"12", "2", "True"}};
    EXPECT_EQ(changes(), listed);

    ui.Messages.clear();
    auto ok = open();
    EXPECT_EQ(ok->Codes()[ok->Selected()], "0") << "the first change chooses the code";
    ok->OkClick();
    EXPECT_TRUE(ok->CloseRequested());
    // Code 0 has no department. OK reports it but still writes the other changes and closes.
    EXPECT_EQ(ui.Messages, QStringList{"Invalid Dept Code - 0"});
    // Departments are matched by Code, not by Number. Number 1 (code 12) gets 2 with the preset
    // set, Number 2 (code 5) gets 4.25 with the preset set, and code 7 keeps 0.99 because no
    // change is listed for it.
    EXPECT_EQ(Rows(Prg("tEcrPrgTecFs1450Dept")),
              (std::vector<PrgRow>{{"1", "12", "DELI", "2", "True"},
                                   {"2", "5", "BAKERY", "4.25", "True"},
                                   {"3", "7", "DAIRY", "0.99", "True"}}));
    EXPECT_EQ(changes(), listed) << "the changes stay listed";

    // DeleteAll empties the change table itself, not only the screen's count.
    ok->DeleteAll();
    EXPECT_EQ(ok->RecordNum(), "0");
    EXPECT_TRUE(changes().empty());
}

// ---- PLU sale list ------------------------------------------------------------------

class SaleLists : public ItemScreens {
protected:
    // Four PLUs go into the Fs1450 table, along with sale list 1, "SPRING", which has no items
    // yet. list points at the sale program for every helper.
    void SetUp() override
    {
        ItemScreens::SetUp();
        TableCursor& p = Table("tEcrPrgTecFs1450PLU");
        AppendPluRow(p, 1234, "COFFEE", 1.99, 2);
        AppendPluRow(p, 77, "TEA", 0.5, 1);
        AppendPluRow(p, 12345678901234.0, "CAKE", 12.3, 3);
        AppendPluRow(p, 5, "WATER", 0.8, 1);
        list = &Prg("tEcrPrgTecPLUSale");
        TableCursor& t = list->OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(1);
        t.FieldByName("List Name").SetAsString("SPRING");
        t.Post();
    }
    std::unique_ptr<PluSaleScreen> open()
    {
        // The screen takes the fixed clock, so the DtModified stamps it writes can be compared
        // with clock.Now().
        auto s = std::make_unique<PluSaleScreen>(list->OpenPrgTable(), list);
        s->SetClock(&clock);
        s->Activate();
        return s;
    }
    void add(PluSaleScreen& s, double code, const QString& price)
    {
        // The PLU is located in the screen's own PLU cursor, and PluMoved tells the screen of the
        // move before the price is set. A failed ASSERT here ends only this helper, not the test.
        ASSERT_TRUE(s.Plus()->Locate("PLU Code", {code}));
        s.PluMoved();
        s.SalePrice = price;
        s.Add();
    }
    // The List Items of the list's current row, as raw bytes.
    QByteArray items() { return list->OpenPrgTable().FieldByName("List Items").AsBytes(); }
    TDateTime modified(double code)
    {
        TableCursor& p = Table("tEcrPrgTecFs1450PLU");
        // -1 stands for a code missing from the table, so it cannot match the clock's time.
        return p.Locate("PLU Code", {code}) ? p.FieldByName("DtModified").AsDateTime() : -1;
    }

    tEcrPrg* list = nullptr;
    ManualWallClock clock{EncodeDate(2026, 3, 14) + EncodeTime(10, 30, 0, 0)};
};

TEST_F(SaleLists, ItemsAreAddedStampedAndWrittenInTheListFormat)
{
    auto s = open();
    ASSERT_EQ(s->Items().size(), 1u);
    EXPECT_EQ(s->Items()[0], PluSale::Item{}) << "a new list shows one empty row";
    add(*s, 1234, "1.49");
    EXPECT_EQ(s->SalePrice, "") << "cleared once the item is in";
    add(*s, 77, "$0.3");
    // CAKE's 14-digit code is located as a double, and its regular price shows as $12.30.
    add(*s, 12345678901234.0, "10");
    EXPECT_EQ(s->RegPrice(), "$12.30");
    add(*s, 1234, "1.00");
    add(*s, 77, "abc");
    // The duplicate check comes before the price check: 77 with "abc" gets the duplicate message,
    // not the price one.
    EXPECT_EQ(ui.Messages, (QStringList{"This PLU is already in the sale list.", "This PLU is already in the sale list."}));
    ui.Messages.clear();
    // Letters, and prices a register cannot take, are no sale price; nothing is added.
    for (const char* bad : {"abc", "-1.00", "10000.00", "1.2.3"}) {
        add(*s, 5, QLatin1String(bad));
        EXPECT_EQ(ui.Messages, QStringList{"You have not entered a valid sale price."}) << bad;
        // A refused price stays in SalePrice for the user to correct.
        EXPECT_EQ(s->SalePrice, QLatin1String(bad)) << bad;
        ui.Messages.clear();
    }
    ASSERT_EQ(s->Items().size(), 3u);
    EXPECT_EQ(modified(1234), clock.Now()) << "added PLUs are stamped at once";
    s->CancelClick();
    EXPECT_EQ(modified(77), clock.Now()) << "cancelling the list keeps the stamps";
    // Items are written only by OK, while DtModified is written as each item is added.
    EXPECT_EQ(items(), QByteArray()) << "Cancel writes no items";

    auto again = open();
    add(*again, 1234, "1.49");
    add(*again, 77, "$0.3");
    add(*again, 12345678901234.0, "10");
    again->OkClick();
    // The layout is the item count, then for each item its code, name, regular price and sale
    // price, each on a line ending in CRLF. Prices carry a sign and two decimals ("$0.3" becomes
    // "$0.30"), and the large code has no decimal point.
    EXPECT_EQ(items(), QByteArray("3\r\n1234\r\nCOFFEE\r\n$1.99\r\n$1.49\r\n"
                                  "77\r\nTEA\r\n$0.50\r\n$0.30\r\n"
                                  "12345678901234\r\nCAKE\r\n$12.30\r\n$10.00\r\n"));
}

TEST_F(SaleLists, PricesChangeItemsAreRemovedAndDatesMergeWithTheirTimes)
{
    auto s = open();
    s->SalePrice = "2.5";
    s->PriceChange(0);
    EXPECT_EQ(ui.Messages, QStringList{"There are no PLUs in your sale to edit"});
    EXPECT_EQ(s->SalePrice, "2.5") << "shown without the currency sign";
    add(*s, 1234, "1.49");
    add(*s, 77, "0.29");
    s->SalePrice = "2.5";
    // Index 1 is TEA, the second item added; Remove(0) then drops COFFEE and leaves TEA at index
    // 0.
    s->PriceChange(1);
    EXPECT_EQ(s->Items()[1].Sale, "$2.50");
    s->Remove(0);
    ASSERT_EQ(s->Items().size(), 1u);
    EXPECT_EQ(s->Items()[0].Plu, "77");
    // Only BeginDate's date and BeginTime's time are kept. The 17:00 and the 1999 date are both
    // dropped, which gives 2002-04-01 08:30.
    s->BeginDate = EncodeDate(2002, 4, 1) + EncodeTime(17, 0, 0, 0);
    s->BeginTime = EncodeDate(1999, 1, 1) + EncodeTime(8, 30, 0, 0);
    s->EndDate = EncodeDate(2002, 4, 30);
    s->EndTime = EncodeTime(23, 59, 0, 0);
    s->NextButtonClick(); // saves, then the only row again
    TableCursor& t = list->OpenPrgTable();
    EXPECT_EQ(t.FieldByName("List Begin Date").AsDateTime(), EncodeDate(2002, 4, 1) + EncodeTime(8, 30, 0, 0));
    EXPECT_EQ(t.FieldByName("List End Date").AsDateTime(), EncodeDate(2002, 4, 30) + EncodeTime(23, 59, 0, 0));
    EXPECT_EQ(items(), QByteArray("1\r\n77\r\nTEA\r\n$0.50\r\n$2.50\r\n"));

    auto again = open();
    ASSERT_EQ(again->Items().size(), 1u);
    again->Remove(0);
    EXPECT_EQ(again->Items()[0], PluSale::Item{}) << "the only item is emptied, its row stays";
    again->OkClick();
    // An emptied list is written as a bare count of 0.
    EXPECT_EQ(items(), QByteArray("0\r\n"));
}

TEST_F(SaleLists, SearchOptionsLeaveOutOneIndexAndSearchesFindByBeginningThenAnywhere)
{
    const struct {
        const char* model;
        const char* plu;
        // Ma1650 leaves out the PLU Code index, and the other two models leave out "Link-Dept;PLU
        // Code", though all three tables carry the same indexes.
        QStringList options;
    } models[] = {{"tEcrTecMa1650", "tEcrPrgTecMa1650PLU", {"PLU Name", "Link-Dept;PLU Code"}},
                  {"tEcrTecFs1650", "tEcrPrgTecFs1650PLU", {"PLU Code", "PLU Name"}},
                  {"tEcrTecMa1450", "tEcrPrgTecMa1450PLU", {"PLU Code", "PLU Name"}}};
    for (const auto& m : models) {
        UseModel(m.model);
        list = &Prg("tEcrPrgTecPLUSale");
        auto empty = open();
        // With no PLUs there are no options, and the finds below then do nothing and show no
        // message.
        EXPECT_TRUE(empty->SearchOptions().isEmpty()) << m.model << ": no PLUs, no options";
        empty->FindFirst("x");
        empty->FindNext("x");
        EXPECT_TRUE(ui.Messages.isEmpty()) << "no search without options";
        AppendPluRow(Table(m.plu), 5, "SODA", 1, 1);
        auto s = open();
        EXPECT_EQ(s->SearchOptions(), m.options) << m.model;
        s->Activate();
        EXPECT_EQ(s->SearchOptions(), m.options) << m.model << ": activating again keeps them";
    }

    UseModel("tEcrTecFs1450");
    list = &Prg("tEcrPrgTecPLUSale");
    TableCursor& p = Table("tEcrPrgTecFs1450PLU");
    AppendPluRow(p, 6, "ICED TEA", 1.5, 1);
    AppendPluRow(p, 8, "SODA", 1, 1);
    auto s = open();
    // In name order the PLUs run CAKE, COFFEE, ICED TEA, SODA, TEA, WATER.
    s->SearchIndex = 1; // "PLU Name"
    s->TitleClick("PLU Name");
    const auto current = [&] { return s->Plus()->FieldByName("PLU Name").AsString(); };
    s->FindFirst("i");
    // "i" matches ICED TEA by its beginning, whatever the case.
    EXPECT_EQ(current(), "ICED TEA");
    EXPECT_EQ(s->RegPrice(), "$1.50");
    s->FindNext("TEA");
    EXPECT_EQ(current(), "TEA") << "past the current row, in the name's order";
    s->FindNext("tea");
    // After TEA only WATER is left, and it does not contain "tea", so the search stops there.
    EXPECT_EQ(current(), "WATER") << "not found: the search stopped on the last row";
    EXPECT_EQ(ui.Messages, QStringList{"Item not found"});
    s->FindNext("");
    s->FindFirst("zz");
    // A blank value is refused with its own message instead of being searched for.
    EXPECT_EQ(ui.Messages, (QStringList{"Item not found", "Searching value is blank", "Item not found"}));
}

// ---- rate and tax table -------------------------------------------------------------

TEST_F(ItemScreens, BreakAmountsAreWrittenByOkWhereTheyChanged)
{
    tEcrPrg& prg = Prg("tEcrPrgTecPercentRate");
    TableCursor& t = prg.OpenPrgTable();
    // The rate table is one row, edited in place. Amount1 to Amount3 and PosPrct get values that
    // the later screens must either keep or change.
    t.Edit();
    t.FieldByName("Amount1").SetAsFloat(0.25);
    t.FieldByName("Amount2").SetAsFloat(0.5);
    t.FieldByName("Amount3").SetAsFloat(0.75);
    t.FieldByName("PosPrct").SetAsFloat(5);
    t.Post();
    const std::vector<PrgRow> before = PrgRows(prg);

    PercentRateScreen cancelled(prg.OpenPrgTable(), &prg);
    cancelled.Activate();
    ASSERT_EQ(cancelled.Amount(1), "0.25");
    // A break amount and a plain field are both changed before Cancel, and neither is written.
    cancelled.SetAmount(1, "9");
    cancelled.SetText("PosPrct", "7");
    cancelled.CancelClick();
    EXPECT_EQ(PrgRows(prg), before);

    PercentRateScreen bad(prg.OpenPrgTable(), &prg);
    bad.Activate();
    bad.SetAmount(3, "x");
    ui.Messages.clear();
    // A bad amount does not throw from OK. It shows a message naming its slot and puts the focus
    // on Amount3.
    EXPECT_EQ(FailureOf([&] { bad.OkClick(); }), "(no failure)");
    EXPECT_EQ(ui.Messages, QStringList{"Break Amount 3: 'x' is not a valid floating point value"});
    EXPECT_EQ(bad.FocusField, "Amount3");
    bad.CancelClick();
    EXPECT_EQ(PrgRows(prg), before);

    PercentRateScreen s(prg.OpenPrgTable(), &prg);
    s.Activate();
    EXPECT_EQ(s.Amount(99), "0");
    s.SetAmount(1, "0");
    // An empty amount is written as 0, as the check of Amount2 below shows.
    s.SetAmount(2, "");
    s.SetAmount(99, "12.5");
    s.SetText("GST Rate", "6.25");
    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());
    TableCursor& after = prg.OpenPrgTable();
    const struct {
        const char* field;
        double value;
    } expected[] = {{"Amount1", 0}, {"Amount2", 0}, {"Amount3", 0.75}, {"Amount98", 0},
                    {"Amount99", 12.5}, {"PosPrct", 5}, {"GST Rate", 6.25}};
    for (const auto& e : expected)
        EXPECT_EQ(after.FieldByName(e.field).AsFloat(), e.value) << e.field;
}

} // namespace
