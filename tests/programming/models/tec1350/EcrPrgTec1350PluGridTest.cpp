// The 1350's PLU grid: new rows, Verify, Fill Blanks from the register's and
// the user's defaults, and the listing export; then the window.

#include "Tec1350ScreensHome.h"

#include "GlobalValues.h"
#include "IniFile.h"
#include "ScriptedPluFills.h"
#include "models/tec1350/EcrPrgTec1350PluGrd.h"

#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Fixture for grid screens over the PLU program on the test clock. The answers of the Fill Blanks
// dialogs are scripted through fills.
class Tec1350PluGridTest : public Tec1350ScreensHome {
protected:
    void SetUp() override
    {
        Tec1350ScreensHome::SetUp();
        // From here fills.Option and fills.Form decide what the fill dialogs answer; an unset
        // Option stands for Cancel.
        fills.TakeOver(); // the library's windows were installed with the screens
    }
    // Each call makes a new screen that is not yet activated. Its clock is set so DtAdded and
    // DtModified take the test clock.
    std::unique_ptr<PluGridScreen> Grid()
    {
        auto g = std::make_unique<PluGridScreen>(Plus().OpenPrgTable(), &Plus(), Tec1350::PluGrid());
        g->SetClock(&clock);
        return g;
    }
    // Blanks fields of the PLU with that code.
    void Blank(int code, const QStringList& fields)
    {
        TableCursor c(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
        c.Open();
        ASSERT_TRUE(c.Locate("Code", {code}));
        c.Edit();
        for (const QString& f : fields)
            c.FieldByName(f).Clear();
        c.Post();
    }
    // Returns "none" when no row has the code, so a missing PLU can be told apart from a blank
    // field, which reads as empty.
    QString Field(int code, const char* field)
    {
        TableCursor c(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
        c.Open();
        return c.Locate("Code", {code}) ? c.FieldByName(QLatin1String(field)).AsString() : QStringLiteral("none");
    }
    ScriptedPluFills fills;
};

} // namespace

TEST_F(Tec1350PluGridTest, ANewPluTakesTheRegistersDefaultsOrStartsBlank)
{
    // The default name is "PLU" followed by the code padded to four digits: 12 gives "PLU0012".
    EXPECT_EQ(Tec1350::DefaultPluName(12), "PLU0012");
    EXPECT_EQ(Tec1350::DefaultPluName(9999), "PLU9999");
    auto g = Grid();
    g->Activate();
    TableCursor& t = g->Table();
    // With the register's defaults on, Append fills the row. Code 0 gives name "PLU0000", with
    // department 1, Preset on, Split Price off, and DtAdded set to the clock.
    t.Append();
    EXPECT_EQ(t.FieldByName("Name").AsString(), "PLU0000");
    EXPECT_EQ(t.FieldByName("Link Dept").AsString(), "1");
    EXPECT_TRUE(t.FieldByName("Preset").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Split Price").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
    t.Cancel();
    // With the "Default" setting of "TECExport" off, Append leaves these fields null but still
    // stamps DtAdded.
    OpenSettings("TECExport")->WriteBool("Default", false);
    t.Append();
    for (const char* f : {"Link Dept", "Name", "Split Price", "Preset", "Price", "Split Price Qn"})
        EXPECT_TRUE(t.FieldByName(QLatin1String(f)).IsNull()) << f;
    EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
    t.Cancel();
}

TEST_F(Tec1350PluGridTest, VerifyStopsOnTheFirstPluWithAFault)
{
    AddPlu(12, "BREAD", 2.49);
    AddPlu(30, "MILK", 1.05);
    auto g = Grid();
    g->Activate();
    struct Case {
        int Code;
        const char* Blanked;
        const char* Message;
    };
    // The default row is PLU 1; PLU 0 fails with every field filled.
    for (const Case& c : {Case{30, "Split Price Qn", "Field Split Price Qn is blank"},
                          Case{12, "Link Dept", "Field Link Dept is blank"}}) {
        // The loop blanks PLU 30 first, then PLU 12. In the second round PLU 30 still has its
        // blank field, yet PLU 12 is reported, so Verify checks 12 before 30 and stops at the
        // first fault.
        Blank(c.Code, {QLatin1String(c.Blanked)});
        ui.Messages.clear();
        EXPECT_FALSE(g->Verify());
        EXPECT_EQ(ui.Messages, QStringList({QLatin1String(c.Message)}));
        // After a failure the grid's current row is the PLU at fault.
        EXPECT_EQ(g->Table().FieldByName("Code").AsInteger(), c.Code);
    }
    // The old grid is dropped before PLU 0 is added, so the new grid reads the table with PLU 0 in
    // it.
    g.reset();
    AddPlu(0, "ZERO", 1);
    g = Grid();
    g->Activate();
    ui.Messages.clear();
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages, QStringList({"Field Code must be greater than 0"}));
}

TEST_F(Tec1350PluGridTest, FillBlanksFillsOnlyBlankFieldsAndPostsOnlyTheRowsItChanged)
{
    AddPlu(7, "SEVEN", 1.00);
    AddPlu(12, "BREAD", 2.49);
    Blank(7, {"Name", "Price"});
    Blank(12, {"Name"});
    auto g = Grid();
    g->Activate();
    clock.AdvanceTo(Tec1350TestMoment() + 1.0);
    // PLU 1 has no blank field. Its DtModified must stay as it is, since only changed rows are
    // posted.
    const QString untouched = Field(1, "DtModified");
    // Option 0 fills from the register's defaults. A blank price becomes 0, while PLU 12's filled
    // price 2.49 stays.
    fills.Option = 0;
    ASSERT_TRUE(g->FillBlanks());
    EXPECT_EQ(ui.Messages.last(), "Blank Fields Filled In");
    EXPECT_EQ(Field(7, "Name").trimmed(), "PLU0007");
    EXPECT_EQ(Field(7, "Price"), "0");
    EXPECT_EQ(Field(12, "Name").trimmed(), "PLU0012");
    EXPECT_EQ(Field(12, "Price"), "2.49");
    EXPECT_EQ(Field(1, "DtModified"), untouched);
    EXPECT_NE(Field(7, "DtModified"), untouched);

    // The user's defaults: the name with the code added, a price typed.
    Blank(7, {"Name", "Price", "Split Price"});
    // Option 1 fills from the user's defaults. The name gets the code unpadded, "PLU7", and price
    // and split price come from the form's fields.
    fills.Option = 1;
    fills.Form = [](PluFillForm& f) {
        f.SetValue("edtPrice", "3.5");
        f.SetValue("cbSplitPrice", "1");
    };
    ASSERT_TRUE(g->FillBlanks());
    EXPECT_EQ(Field(7, "Name").trimmed(), "PLU7");
    EXPECT_EQ(Field(7, "Price"), "3.5");
    EXPECT_EQ(Field(7, "Split Price"), "True");
    // A price that is no number: the dialog refuses it and nothing is filled.
    Blank(7, {"Price"});
    fills.Form = [](PluFillForm& f) { f.SetValue("edtPrice", "1,5"); };
    EXPECT_FALSE(g->FillBlanks());
    EXPECT_EQ(Field(7, "Price"), "");
    // With Option unset the dialog is cancelled and FillBlanks returns false.
    fills.Option.reset(); // Cancel
    EXPECT_FALSE(g->FillBlanks());
}

TEST_F(Tec1350PluGridTest, TheListingHasTheThreeLayoutsWithTwoDecimalsAndQuotesDoubled)
{
    {
        // The first row is deleted so only the two PLUs added below are listed.
        TableCursor& t = Plus().OpenPrgTable();
        t.First();
        t.Delete();
        t.Close();
    }
    AddPlu(12, "ABC", 1.5);
    AddPlu(30, "SAY \"HI\"", 1234.5);
    {
        TableCursor c(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
        c.Open();
        ASSERT_TRUE(c.Locate("Code", {12}));
        c.Edit();
        c.FieldByName("Link Dept").SetAsInteger(3);
        c.Post();
    }
    auto g = Grid();
    g->Activate();
    // Layout 2 gives code, quoted name with inner quotes doubled, price at two decimals (1234.5
    // becomes "1234.50"), and department. PLU 30 keeps department 1.
    EXPECT_EQ(g->ListingLines(2, false), QStringList({"12,\"ABC\",1.50,3", "30,\"SAY \"\"HI\"\"\",1234.50,1"}));
    // Layout 0 with a header gives a quoted header line, then a running number before the code,
    // name and price.
    EXPECT_EQ(g->ListingLines(0, true).mid(0, 2),
              QStringList({"\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"", "1,12,\"ABC\",1.50"}));
    EXPECT_EQ(g->ListingLines(1, false).front(), "12,\"ABC\",1.50");
    // Layout 3 gives no lines at all.
    EXPECT_EQ(g->ListingLines(3, true), QStringList());
}

TEST_F(Tec1350PluGridTest, TheWindowVerifiesAndFillsWithItsButtons)
{
    AddPlu(12, "BREAD", 2.49);
    Blank(12, {"Name"});
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350PluGrd", Plus().OpenPrgTable(), &Plus(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350PluGrd*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350PluGrd.png")));
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    // PLU 12's name was blanked, so Verify reports it.
    EXPECT_EQ(ui.Messages.last(), "Field Name is blank");
    fills.Option = 0;
    QTest::mouseClick(w->btnFillBlanks, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "Blank Fields Filled In");
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "PLU Table Verified");
    // Escape drops the row's pending change but leaves the window open; close() is what closes it.
    QTest::keyClick(w, Qt::Key_Escape); // the row's change dropped, the grid kept
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Fill Blanks had already posted the name, so Escape did not lose it.
    EXPECT_EQ(Field(12, "Name").trimmed(), "PLU0012");
}

TEST_F(Tec1350PluGridTest, AnUntouchedRowBegunOnAnEmptyTableIsNeverSaved)
{
    // A grid over an empty table opens on a row begun with the defaults.
    struct Case {
        const char* Action;
        std::function<bool(PluGridScreen&)> Run;
    } cases[] = {
        {"Verify", [](PluGridScreen& g) { return g.Verify(); }},
        {"Fill Blanks",
         [this](PluGridScreen& g) {
             fills.Option = 0;
             return g.FillBlanks();
         }},
        {"listing", [this](PluGridScreen& g) { return g.WriteListing(File("listing.txt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        {
            // Every case starts from an empty PLU table.
            TableCursor all(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
            all.Open();
            while (!all.IsEmpty()) {
                all.First();
                all.Delete();
            }
        }
        auto g = Grid();
        g->Activate();
        // Activating over an empty table begins an insert with the defaults.
        ASSERT_EQ(g->Table().State(), CursorState::Insert);
        ui.Messages.clear();
        EXPECT_TRUE(c.Run(*g)) << ui.Messages.join('\n').toStdString();
        // Each action must drop the untouched begun row. No record is written, and no row with the
        // default code 0 exists.
        EXPECT_EQ(g->Table().RecordCount(), 0);
        EXPECT_EQ(Field(0, "Name"), "none");
    }
    // A begun row typed into is saved first, with its checks.
    auto g = Grid();
    g->Activate();
    ASSERT_EQ(g->Table().State(), CursorState::Insert);
    // Setting Code counts as typing into the row. Verify then posts it first, and code 5 passes
    // the checks.
    g->Table().FieldByName("Code").SetAsInteger(5);
    EXPECT_TRUE(g->Verify());
    EXPECT_NE(Field(5, "Name"), "none");
    EXPECT_EQ(g->Table().RecordCount(), 1);
}
