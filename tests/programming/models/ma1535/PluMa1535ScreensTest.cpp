// The MA 1535's PLU screens without their windows: new PLUs and their
// descriptors, the PLU box saving through the grid's checks, Verify, the
// user-defined defaults, the listing, the detail screen's checks, the sale
// list editor, and the stock refused by the number+name grid.

#include "Ma1535ProgramHome.h"

#include "GlobalValues.h"
#include "IniFile.h"
#include "PluSaleList.h"
#include "ScriptedPluFills.h"
#include "WallClock.h"
#include "models/ma1535/EcrPrgTecMA1535Plu.h"
#include "models/ma1535/EcrPrgTecMA1535PluGrd.h"
#include "models/ma1535/EcrPrgTecMa1535DeptNameGrd.h"

namespace {

// The fixture adds a fixed clock and scripted fill dialogs to Ma1535ProgramHome, so the tests can
// compare the PLU date stamps against clock.Now() and answer the fill dialog without a window.
class PluMa1535Screens : public Ma1535ProgramHome {
protected:
    void SetUp() override
    {
        Ma1535ProgramHome::SetUp();
        Ma1535::SetPluClock(&clock);
        fills.TakeOver(); // registering the library installed the dialogs' windows
    }
    void TearDown() override
    {
        // The clock is taken back before the base TearDown, so the PLU code holds no pointer to
        // this fixture's clock once the fixture is gone.
        Ma1535::SetPluClock(nullptr);
        Ma1535ProgramHome::TearDown();
    }
    tEcrPrg& Plus() { return Prg("tEcrPrgTecMa1535PLU"); }
    // A complete PLU.
    void AddPlu(double code, const QString& name, double price, int number = 0)
    {
        TableCursor& t = Plus().OpenPrgTable();
        t.Append();
        // Every field except Alpha and Timestamp fields gets a value first (Logical false, the
        // rest 0), so Verify's blank check reports only what a test clears itself, as the Tare
        // Table case does; the four given fields then overwrite theirs.
        for (int i = 0; i < t.FieldCount(); ++i) {
            TableField& f = t.Fields(i);
            if (f.DataType() == FieldType::Logical)
                f.SetAsBoolean(false);
            else if (f.DataType() != FieldType::Alpha && f.DataType() != FieldType::Timestamp)
                f.SetAsInteger(0);
        }
        t.FieldByName("PLU Code").SetAsFloat(code);
        t.FieldByName("Number").SetAsInteger(number);
        t.FieldByName("PLU Name").SetAsString(name);
        t.FieldByName("Price1").SetAsFloat(price);
        t.Post();
        t.Close();
    }
    std::unique_ptr<PluGridScreen> Grid()
    {
        // SetClock comes before Activate, since on an empty table the grid begins a row as it
        // activates (see the Verify test), and that row's stamps should come from the fixture's
        // clock.
        auto g = std::make_unique<PluGridScreen>(Plus().OpenPrgTable(), &Plus(), Ma1535::PluGrid());
        g->SetClock(&clock);
        g->Activate();
        return g;
    }
    QString Field(double code, const char* field)
    {
        // A cursor of its own: the screen's row may be in edit.
        TableCursor c(ProgDatabaseName, Plus().DataTableName());
        c.Open();
        // "none" marks a code with no saved row, which is how the tests show that PLU 77 was never
        // stored.
        return c.Locate("PLU Code", {code}) ? c.FieldByName(QLatin1String(field)).AsString() : QStringLiteral("none");
    }

    ManualWallClock clock{EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0)};
    // Option picks the defaults FillBlanks applies (1 the user's, 0 the register's), and Form
    // fills the dialog's controls as a user would.
    ScriptedPluFills fills;
};

} // namespace

TEST_F(PluMa1535Screens, ANewPluIsNamedByItsCodeTaxedAndLinkedOrStartsBlank)
{
    // The name is PLU and the code padded to five digits; a six-digit code keeps only its first
    // five, so 123456 gives PLU12345.
    EXPECT_EQ(Ma1535::DefaultPluName(12), "PLU00012");
    EXPECT_EQ(Ma1535::DefaultPluName(123456), "PLU12345");
    auto g = Grid();
    TableCursor& t = g->Table();
    // With the defaults on, the new row is named from its code, still 0, so PLU00000; Tax1 is on,
    // it links to department 0, and it is stamped with the clock's time.
    t.Append();
    EXPECT_EQ(t.FieldByName("PLU Name").AsString(), "PLU00000");
    EXPECT_TRUE(t.FieldByName("Tax1").AsBoolean());
    EXPECT_EQ(t.FieldByName("Link Dept No").AsString(), "0");
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
    t.Cancel();
    // Writing Default false under TECExport turns the defaults off: the next new row leaves the
    // listed fields null but is still stamped DtAdded.
    OpenSettings("TECExport")->WriteBool("Default", false);
    t.Append();
    for (const char* f : {"Number", "PLU Name", "Price1", "Tax1", "Link Dept No", "Wt Code"})
        EXPECT_TRUE(t.FieldByName(QLatin1String(f)).IsNull()) << f;
    EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
    t.Cancel();
}

TEST_F(PluMa1535Screens, ThePluBoxSavesTheRowThroughTheChecksOrDropsACodeOfZero)
{
    AddPlu(5, "FIVE", 1);
    auto g = Grid();
    TableCursor& t = g->Table();
    // A Halo the register cannot hold: the row is not saved and stays in edit.
    ASSERT_TRUE(t.Locate("PLU Code", {5.0}));
    // The row is in edit when a PLU number is entered, so PluEntered must save it through the
    // grid's checks before it moves on to PLU 77.
    t.Edit();
    t.FieldByName("Halo").SetAsInteger(10);
    g->SetPluText("77");
    g->PluEntered();
    // Halo 10 fails, so PLU 5 keeps the 0 that AddPlu gave it and PLU 77 is never begun.
    EXPECT_EQ(ui.Messages.value(0), "Halo is out of the register's range (0 to 9).");
    EXPECT_EQ(Field(5, "Halo"), "0");
    EXPECT_EQ(Field(77, "PLU Name"), "none");
    // With Halo 9 the same entry saves PLU 5, stamps its DtModified and begins PLU 77.
    t.FieldByName("Halo").SetAsInteger(9);
    g->SetPluText("77");
    g->PluEntered();
    EXPECT_EQ(Field(5, "Halo"), "9");
    EXPECT_EQ(Field(5, "DtModified").isEmpty(), false);
    // The new PLU 77 is begun with its code; left at code 0 it is dropped.
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "77");
    // A new row left at code 0 is dropped, not saved, when the next PLU is entered, so only PLU 5
    // remains and the cursor rests on it.
    t.FieldByName("PLU Code").SetAsInteger(0);
    g->SetPluText("5");
    g->PluEntered();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "5");
}

TEST_F(PluMa1535Screens, VerifyFindsBlanksAndDuplicatesAndPassesAnEmptyTable)
{
    auto g = Grid();
    g->Table().Cancel(); // the row the grid begins on an empty table, left
    EXPECT_TRUE(g->Verify());
    EXPECT_EQ(ui.Messages.value(0), "PLU Table Verified");
    // A fresh grid is built after the rows are added, so that it opens on both of them.
    g.reset();
    // Both rows have code 5 but different numbers (1 and 2), so the duplicate is found by the code
    // alone.
    AddPlu(5, "A", 1, 1);
    AddPlu(5, "B", 1, 2);
    g = Grid();
    ui.Messages.clear();
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages.value(0), "This file will not send correctly because There is a duplicate PLU/UPC.  "
                                     "Please remove/change duplicate before sending!");
    TableCursor& t = g->Table();
    t.First();
    // The duplicate is still there, yet the first message names the blank field, so blanks are
    // reported before duplicates.
    t.Edit();
    t.FieldByName("Tare Table").Clear();
    t.Post();
    ui.Messages.clear();
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages.value(0), "Field Tare Table is blank");
}

TEST_F(PluMa1535Screens, FillBlanksTakesTheRegistersDefaultsOrTheUsersUpToTheBoundTheirMessageNames)
{
    AddPlu(7, "SEVEN", 1);
    {
        // Six fields of PLU 7 are cleared here, DtAdded among them, to give FillBlanks blanks to
        // fill; Price1 stays set.
        TableCursor& t = Plus().OpenPrgTable();
        t.First();
        t.Edit();
        for (const char* f : {"PLU Name", "Price2", "Link Dept No", "Halo", "Tax3", "DtAdded"})
            t.FieldByName(QLatin1String(f)).Clear();
        t.Post();
        t.Close();
    }
    auto g = Grid();
    fills.Option = 1;
    const struct {
        const char* control;
        const char* value;
        const char* message; // "" passes
    } cases[] = {
        {"edtPrice2", "10000", "Price 2 must be between $0.00 and $9,999.99"},
        {"edtPrice2", "-0.01", "Price 2 must be between $0.00 and $9,999.99"},
        {"edtDept", "61", "Linked Dept. Code must be between 1 and 60"},
        {"edtGroup", "100", "PLU Group No. must be between 0 and 99"},
        {"edtPrice2", "9999.99", ""},
    };
    // Each case builds a fresh form and sets one control, so Check can fail only on that control;
    // it gives the failing control and its message, or nothing. The cases test the bounds: 9999.99
    // passes and 10000 fails.
    for (const auto& c : cases) {
        PluFillForm form(Ma1535::PluFillDialog());
        form.SetValue(c.control, c.value);
        const auto failed = form.Check();
        EXPECT_EQ(failed ? failed->second : QString(), QLatin1String(c.message)) << c.control << c.value;
    }
    fills.Form = [](PluFillForm& f) {
        f.SetValue("edtPrice2", "9999.99");
        f.SetValue("edtDept", "12");
        f.SetValue("cbHalo", "3");
        f.SetValue("chkTax3", "1");
    };
    ASSERT_TRUE(g->FillBlanks());
    // With the user's defaults the blank name becomes PLU and the code without padding, PLU7; the
    // register's defaults below give PLU00007 for the same code.
    EXPECT_EQ(Field(7, "PLU Name").trimmed(), "PLU7");
    EXPECT_EQ(Field(7, "Price2"), "9999.99");
    EXPECT_EQ(Field(7, "Link Dept No"), "12");
    EXPECT_EQ(Field(7, "Halo"), "3");
    EXPECT_EQ(Field(7, "Tax3"), "True");
    EXPECT_EQ(Field(7, "Price1"), "1") << "a field that was not blank";
    EXPECT_EQ(Field(7, "DtAdded"), Field(7, "DtModified")) << "a blank stamp takes the fill's time";
    EXPECT_FALSE(Field(7, "DtAdded").isEmpty());

    // The register's defaults: the name by the code, numbers 0, flags off.
    {
        TableCursor& t = g->Table();
        t.First();
        t.Edit();
        for (const char* f : {"PLU Name", "Wt Code", "HiCone"})
            t.FieldByName(QLatin1String(f)).Clear();
        t.Post();
    }
    // Option 0 fills from the register's defaults: the name from the padded code, numbers as 0 and
    // flags off.
    fills.Option = 0;
    ASSERT_TRUE(g->FillBlanks());
    EXPECT_EQ(Field(7, "PLU Name").trimmed(), "PLU00007");
    EXPECT_EQ(Field(7, "Wt Code"), "0");
    EXPECT_EQ(Field(7, "HiCone"), "False");
}

TEST_F(PluMa1535Screens, TheListingWritesTwoDecimalsAndDoubledQuotes)
{
    AddPlu(12, "ABC", 1.5);
    AddPlu(30, "SAY \"HI\"", 1234.5);
    auto g = Grid();
    // Listing 0 numbers its rows from 1 and quotes text with its quotes doubled (SAY "HI" becomes
    // "SAY ""HI"""); prices take two decimals, so 1.5 is written 1.50 and 1234.5 is written
    // 1234.50.
    EXPECT_EQ(g->ListingLines(0, true),
              QStringList({"\"Auto Num\",\"PLU Code\",\"PLU Name\",\"Price 1\"", "1,12,\"ABC\",1.50",
                           "2,30,\"SAY \"\"HI\"\"\",1234.50"}));
    // The second argument asks for the header line, so with false the first line is PLU 12's data;
    // listing 3 is empty.
    EXPECT_EQ(g->ListingLines(2, true).front(), "\"PLU Code\",\"PLU Name\",\"Price 1\",\"Link Dept No\"");
    EXPECT_EQ(g->ListingLines(2, false).front(), "12,\"ABC\",1.50,0");
    EXPECT_EQ(g->ListingLines(3, true), QStringList());
}

TEST_F(PluMa1535Screens, TheDetailScreenChecksInOrderAndTakesTheListsPositions)
{
    AddPlu(12, "ABC", 1.5);
    TableCursor& t = Plus().OpenPrgTable();
    t.First();
    PlainDetailScreen s(t, &Plus(), Ma1535::PluDetailScreen());
    s.Activate();
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"Group No", "-1", "Group Number must be positive"},
        {"Price2", "1000000", "Price 2 must be less than 999999.99"},
        {"Link PLU1", "51", "Link PLU1 must be between 0 and 50"},
        {"Tare Table", "-1", "Tare Table Number must be positive"},
        {"Halo", "10", "Halo is out of the register's range (0 to 9)."},
    };
    // DropTexts clears any text left by the last case, so one field's text is checked at a time;
    // Cancel and Edit after each failure start the next case from the stored row.
    for (const auto& c : cases) {
        ui.Messages.clear();
        s.DropTexts();
        s.SetText(QLatin1String(c.field), QLatin1String(c.text));
        EXPECT_FALSE(s.Validate()) << c.field;
        EXPECT_EQ(ui.Messages.value(0), QLatin1String(c.message)) << c.field;
        t.Cancel();
        t.Edit();
    }
    // Both failing: the group's check comes first.
    ui.Messages.clear();
    s.DropTexts();
    s.SetText("Link PLU3", "99");
    s.SetText("Group No", "-2");
    EXPECT_FALSE(s.Validate());
    EXPECT_EQ(ui.Messages.value(0), "Group Number must be positive");
}

TEST_F(PluMa1535Screens, TheSaleEditorStoresItsItemsRefusesADuplicateAndKeepsZeroForNone)
{
    AddPlu(12, "BREAD", 2.49);
    AddPlu(30, "MILK", 1.05);
    AddPlu(45, "EGGS", 3);
    tEcrPrg& sale = Prg("tEcrPrgTecMA1535PLUSale");
    // Sale list 1, WEEK, starts with no items.
    SetRows(sale, {[](TableCursor& t) {
                t.FieldByName("List Num").SetAsInteger(1);
                t.FieldByName("List Name").SetAsString("WEEK");
            }});
    // The stored items are read through a cursor of their own and split on CRLF, with empty lines
    // dropped.
    const auto stored = [&] {
        TableCursor c(sale.OpenPrgTable().GetDatabase(), sale.OpenPrgTable().TableName());
        c.Open();
        c.First();
        QStringList lines = c.FieldByName("List Items").AsString().split("\r\n");
        lines.removeAll(QString());
        return lines;
    };
    {
        TableCursor& t = sale.OpenPrgTable();
        t.First();
        PluSaleEditor s(t, &sale, Ma1535::PluSaleList());
        s.SetClock(&clock);
        s.Activate();
        EXPECT_EQ(s.SearchOptions(), QStringList({"PLU Code", "PLU Name"}));
        // Each PLU is found by its code (search option 0) and added at a sale price of 0.99.
        for (const char* code : {"12", "30", "45"}) {
            s.SearchIndex = 0;
            s.FindFirst(QLatin1String(code));
            s.SalePrice = QStringLiteral("0.99");
            s.Add();
        }
        ui.Messages.clear();
        // A search by name with "milk" finds MILK, PLU 30, which is already in the list, so the
        // item is refused.
        s.SearchIndex = 1;
        s.FindFirst("milk");
        s.SalePrice = QStringLiteral("0.50");
        s.Add();
        EXPECT_EQ(ui.Messages, QStringList({"This PLU is already in the sale list."}));
        s.OkClick();
    }
    const QStringList lines = stored();
    // The stored text is a count followed by four lines for each item (code, name, price, sale
    // price), so three items give 1 + 3×4 = 13 lines.
    EXPECT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"3", "12", "BREAD", "$2.49", "$0.99"}));
    {
        TableCursor& t = sale.OpenPrgTable();
        t.First();
        PluSaleEditor s(t, &sale, Ma1535::PluSaleList());
        s.Activate();
        // Position 0 is removed three times, because each removal moves the next item up to
        // position 0.
        s.Remove(0);
        s.Remove(0);
        s.Remove(0);
        s.OkClick();
    }
    // With no items left, the count 0 is still stored; the field is not left empty.
    EXPECT_EQ(stored(), QStringList({"0"}));
}

TEST_F(PluMa1535Screens, TheNumberAndNameGridRefusesAStockTheRegisterWouldReadBackChanged)
{
    tEcrPrg& stock = Prg("tEcrPrgTecMa1535PLUStock");
    SetRows(stock, {[](TableCursor& t) {
                t.FieldByName("PLU Code").SetAsFloat(1234);
                t.FieldByName("PLU Stock").SetAsFloat(1);
            }});
    NameGridScreen g(stock.OpenPrgTable(), &stock);
    g.Activate();
    TableCursor& t = g.Table();
    t.First();
    // 12345.678 would read back as negative because of its first digit 1, and -10000 is below the
    // range; -9999.999, the lower bound, passes.
    for (double value : {12345.678, -10000.0}) {
        t.Edit();
        t.FieldByName("PLU Stock").SetAsFloat(value);
        EXPECT_THROW(g.CheckRow(t), Exception) << value;
        t.Cancel();
    }
    t.Edit();
    t.FieldByName("PLU Stock").SetAsFloat(-9999.999);
    EXPECT_NO_THROW(g.CheckRow(t));
    t.Cancel();
}
