// The FS 2600's PLU grid with its fill dialog and the sale list screen:
// new rows, Verify, Fill Blanks, the listing export, and a sale list filled
// in its window as a user would.

#include "Fs2600PrgHome.h"

#include "GlobalValues.h"
#include "GridTyping.h"
#include "IniFile.h"
#include "PluSaleList.h"
#include "ScriptedPluFills.h"
#include "SysFormat.h"
#include "WallClock.h"
#include "models/fs2600/EcrPrgTecFs2600PluGrd.h"
#include "models/fs2600/EcrPrgTecFs2600PluSale.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

const TDateTime kMoment = EncodeDate(2026, 3, 2) + EncodeTime(9, 15, 0, 0);

// Each test gets the PLU and sale-list programs through the Fs2600PrgHome base, a recording UI
// whose last message the tests check, scripted answers for the fill dialog, and a clock that only
// moves when a test moves it.
class Fs2600PluScreens : public Fs2600PrgHome {
protected:
    void SetUp() override
    {
        Fs2600PrgHome::SetUp();
        fills.TakeOver(); // the library's windows were installed with the screens
    }
    // Both programs are looked up by class name through Prg; the PLU program's table cursor is the
    // one the grid is built on.
    tEcrPrg& Plus() { return Prg("tEcrPrgTecFs2600PLU"); }
    tEcrPrg& Sales() { return Prg("tEcrPrgTecFs2600PLUSale"); }
    // A PLU with every field filled.
    void AddPlu(double code, const QString& name, double price)
    {
        TableCursor& t = Plus().OpenPrgTable();
        t.Append();
        // Every field still null on the new row is set to 0 first, so a row made here passes
        // Verify until a test blanks a field; code, name, price and department 3 are then written
        // over those zeros.
        for (const QString& f : t.FieldNames())
            if (t.FieldByName(f).IsNull())
                t.FieldByName(f).SetValue(0);
        t.FieldByName(QStringLiteral("PLU Code")).SetAsFloat(code);
        t.FieldByName(QStringLiteral("PLU Name")).SetAsString(name);
        t.FieldByName(QStringLiteral("Price 1")).SetAsFloat(price);
        t.FieldByName(QStringLiteral("Link Dept")).SetAsInteger(3);
        t.Post();
    }
    TableCursor& Cursor()
    {
        // Each call builds a fresh cursor on the same database and table and replaces the one held
        // before, so a reference from an earlier call must not be used again; locating rows here
        // leaves the grid's own cursor where it was.
        m_cursor = std::make_unique<TableCursor>(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
        m_cursor->Open();
        return *m_cursor;
    }
    QString Field(double code, const char* field)
    {
        TableCursor& c = Cursor();
        // A missing code reads "none", while a blank field reads as an empty string, which the
        // Fill Blanks refusals rely on.
        return c.Locate(QStringLiteral("PLU Code"), {code}) ? c.FieldByName(QLatin1String(field)).AsString()
                                                            : QStringLiteral("none");
    }
    void Blank(double code, const QStringList& fields)
    {
        TableCursor& c = Cursor();
        // A failed assertion here leaves only this helper; the test carries on.
        ASSERT_TRUE(c.Locate(QStringLiteral("PLU Code"), {code}));
        c.Edit();
        for (const QString& f : fields)
            c.FieldByName(f).Clear();
        c.Post();
    }
    std::unique_ptr<PluGridScreen> Grid()
    {
        // The grid works on the same table cursor AddPlu writes to; its clock is given before
        // Activate, and rows appended through the grid are stamped from it, as the DtAdded check
        // below shows.
        auto g = std::make_unique<PluGridScreen>(Plus().OpenPrgTable(), &Plus(), Fs2600Plu::PluGrid());
        g->SetClock(&clock);
        g->Activate();
        return g;
    }
    RecordingUi ui;
    // Option picks the fill choice, Form sets the dialog's controls, and Refused has a value once
    // the dialog turns the form down, its second member being the message.
    ScriptedPluFills fills;
    ManualWallClock clock{kMoment};
    // Keeps alive the cursor Cursor() last built.
    std::unique_ptr<TableCursor> m_cursor;
};

TEST_F(Fs2600PluScreens, ANewPluIsNamedByItsCodeOrStartsBlank)
{
    const struct {
        double code;
        const char* name;
    } names[] = {{12, "PLU00012"}, {123456, "PLU12345"}, {0, "PLU00000"}, {7, "PLU00007"}};
    for (const auto& n : names)
        EXPECT_EQ(Fs2600Plu::DefaultPluName(n.code), QLatin1String(n.name));

    auto g = Grid();
    TableCursor& t = g->Table();
    t.Append();
    EXPECT_EQ(t.FieldByName("PLU Name").AsString(), "PLU00000");
    EXPECT_EQ(t.FieldByName("Link Dept").AsString(), "1");
    EXPECT_TRUE(t.FieldByName("Preset 1").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), kMoment);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    // The appended row is dropped unposted, so the second append is judged on its own.
    t.Cancel();

    // Without the register's defaults: everything but the code and stamps blank.
    OpenSettings("TECExport")->WriteBool("Default", false);
    t.Append();
    for (const char* f : {"PLU Name", "Link Dept", "Price 1", "Preset 1", "Status 2 Tax 4", "Unit Wght", "Min. Stock"})
        EXPECT_TRUE(t.FieldByName(QLatin1String(f)).IsNull()) << f;
    EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
    t.FieldByName("PLU Code").SetAsFloat(5);
    // The posted row has a code but a blank name, so Verify fails and names that field.
    t.Post();
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages.last(), "Field PLU Name is blank");
}

TEST_F(Fs2600PluScreens, VerifyStopsOnTheFirstFaultyPlu)
{
    AddPlu(12, "BREAD", 2.49);
    AddPlu(30, "MILK", 1.05);
    auto g = Grid();
    EXPECT_TRUE(g->Verify());
    EXPECT_EQ(ui.Messages.last(), "PLU Table Verified");
    const struct {
        double code;
        const char* blanked;
        const char* message;
    } cases[] = {{30, "Code Shift", "Field Code Shift is blank"},
                 {30, "Price 1", "Field Price 1 is blank"},
                 {12, "Min. Stock", "Field Min. Stock is blank"}};
    // Blanks build up across the cases: in the second, PLU 30 lacks both Code Shift and Price 1
    // and Price 1 is reported; in the third, PLU 12 is reported ahead of 30; each time the grid's
    // cursor is left on the faulty row.
    for (const auto& c : cases) {
        Blank(c.code, {QLatin1String(c.blanked)});
        EXPECT_FALSE(g->Verify());
        EXPECT_EQ(ui.Messages.last(), QLatin1String(c.message));
        EXPECT_EQ(g->Table().FieldByName("PLU Code").AsInteger(), int(c.code));
    }
    g.reset(); // a PLU of code 0 stored with no grid open, as a receive does: the grid refuses one
    AddPlu(0, "ZERO", 1);
    g = Grid();
    // The zero code is reported although PLUs 12 and 30 still carry the blanks the loop left.
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages.last(), "Field PLU Code must be greater than 0");
}

TEST_F(Fs2600PluScreens, FillBlanksPostsOnlyTheRowsItChanged)
{
    AddPlu(7, "SEVEN", 1.00);
    AddPlu(12, "BREAD", 2.49);
    Blank(7, {"PLU Name", "Price 2", "Lock", "Unit Wght"});
    auto g = Grid();
    // One hour later, any row Fill Blanks posts gets a DtModified unlike the one read for PLU 12
    // just before.
    clock.Advance(3600 * 1000);
    const QString untouched = Field(12, "DtModified");
    fills.Option = 0;
    // Option 0 fills blanks with the register's defaults: the name from the code, zeros, and False
    // for Lock; Price 1, not blank, keeps 1, and PLU 12, with nothing blank, is not posted at all.
    ASSERT_TRUE(g->FillBlanks());
    EXPECT_EQ(ui.Messages.last(), "Fill Blanks has completed");
    EXPECT_EQ(Field(7, "PLU Name"), "PLU00007");
    EXPECT_EQ(Field(7, "Price 2"), "0");
    EXPECT_EQ(Field(7, "Lock"), "False");
    EXPECT_EQ(Field(7, "Unit Wght"), "0");
    EXPECT_EQ(Field(7, "Price 1"), "1");
    EXPECT_NE(Field(7, "DtModified"), untouched);
    EXPECT_EQ(Field(12, "DtModified"), untouched);

    // The user's defaults: the name with the code, set menu 6, unit weight "2LB/2Kg", eat-in tax 2.
    Blank(7, {"PLU Name", "Set Menu", "Unit Wght", "Status 1 Tax 2", "Price 3"});
    fills.Option = 1;
    // Option 1 takes the dialog's values; the name entered is followed by the code, so "Ürün "
    // becomes "Ürün 7".
    fills.Form = [](PluFillForm& f) {
        f.SetValue("edtPLUName", "Ürün ");
        f.SetValue("edtSetMenu", "6");
        f.SetValue("cbUnitWeightCode", "2");
        f.SetValue("chkIn2", "1");
        f.SetValue("edtPrice3", "3.5");
    };
    ASSERT_TRUE(g->FillBlanks());
    EXPECT_EQ(Field(7, "PLU Name"), "Ürün 7");
    EXPECT_EQ(Field(7, "Set Menu"), "6");
    EXPECT_EQ(Field(7, "Unit Wght"), "2");
    EXPECT_EQ(Field(7, "Status 1 Tax 2"), "True");
    EXPECT_EQ(Field(7, "Price 3"), "3.5");

    // Refused by the dialog: nothing is filled.
    const struct {
        const char* control;
        const char* value;
        const char* message;
    } refused[] = {{"edtSetMenu", "51", "Set Menu Number must be between 0 and 50"},
                   {"edtDept", "0", "Linked Dept. Code must be between 1 and 99"},
                   {"edtPrice2", "1,5", "Price 2 must be between $0.00 and $9,999.99"},
                   {"edtTare", "x", "Tare Number must be a number"}};
    Blank(7, {"Price 4"});
    for (const auto& r : refused) {
        // The form captures r by reference, which holds because FillBlanks runs inside the same
        // iteration; each refusal leaves Price 4 blank, so a refused dialog fills nothing.
        fills.Form = [&r](PluFillForm& f) { f.SetValue(QLatin1String(r.control), QLatin1String(r.value)); };
        EXPECT_FALSE(g->FillBlanks());
        ASSERT_TRUE(fills.Refused.has_value()) << r.control;
        EXPECT_EQ(fills.Refused->second, QLatin1String(r.message));
        EXPECT_EQ(Field(7, "Price 4"), "");
    }
}

TEST_F(Fs2600PluScreens, TheListingWritesPricesExactlyWithTwoDecimals)
{
    AddPlu(12, "COFFEE", 1.5);
    AddPlu(30, "SAY \"HI\"", 1234.56);
    AddPlu(31, "BIG", 100000);
    auto g = Grid();
    // Layout 0 with a header numbers rows from 1, doubles quotes inside names, and writes every
    // price with two decimals, 100000 included.
    EXPECT_EQ(g->ListingLines(0, true),
              QStringList({"\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"", "1,12,\"COFFEE\",1.50",
                           "2,30,\"SAY \"\"HI\"\"\",1234.56", "3,31,\"BIG\",100000.00"}));
    // Layout 2 without a header gives code, name, price and the department 3 AddPlu stored.
    EXPECT_EQ(g->ListingLines(2, false).front(), "12,\"COFFEE\",1.50,3");
    // Layout 7 yields no lines, not even a header.
    EXPECT_EQ(g->ListingLines(7, true), QStringList());
}

TEST_F(Fs2600PluScreens, TheGridWindowIsTypedIntoVerifiedAndFilled)
{
    AddPlu(12, "BREAD", 2.49);
    AddPlu(30, "MILK", 1.05);
    Blank(30, {"PLU Name"});
    // The window is made by class name and cast to its concrete type; a failed cast ends the test
    // before any widget is touched.
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTecFs2600PluGrd", Plus().OpenPrgTable(), &Plus(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTecFs2600PluGrd*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Row 0 is PLU 12, as the stored price read back shows.
    TypeIntoGrid(*w, 0, "Price 1", "12.5");
    EXPECT_EQ(Field(12, "Price 1"), "12.5");
    // Verify reports PLU 30, whose name was blanked before the window opened.
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "Field PLU Name is blank");
    fills.Option = 0;
    QTest::mouseClick(w->btnFillBlanks, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "Fill Blanks has completed");
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "PLU Table Verified");
    // The folder is made first, since saving the grabbed image into a missing folder would fail.
    QDir().mkpath(QDir::temp().filePath("scrfs2600"));
    EXPECT_TRUE(w->grab().save(QDir::temp().filePath("scrfs2600/plu-grid.png")));
    QTest::keyClick(w, Qt::Key_Escape); // the row's change dropped, the grid kept
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    // The name Fill Blanks posted stays stored after Escape and closing.
    EXPECT_EQ(Field(30, "PLU Name"), "PLU00030");
}

TEST_F(Fs2600PluScreens, ASaleListIsFilledInItsWindow)
{
    AddPlu(12, "BREAD", 2.49);
    // A name outside ASCII checks that it survives the grid and the stored item list.
    AddPlu(30, "ÇAY ☕", 1.05);
    AddPlu(44, "MILK", 0.99);
    {
        // List 1 spans a week from kMoment; the pickers later replace both dates.
        TableCursor& t = Sales().OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(1);
        t.FieldByName("List Name").SetAsString("WEEK");
        t.FieldByName("List Begin Date").SetAsDateTime(kMoment);
        t.FieldByName("List End Date").SetAsDateTime(kMoment + 7);
        t.Post();
    }
    std::unique_ptr<QDialog> d(
        CreatePrgScreen("TfrmEcrPrgTecFs2600PLUSale", Sales().OpenPrgTable(), &Sales(), nullptr));
    auto* w = dynamic_cast<TfrmPluSaleEditor*>(d.get());
    ASSERT_NE(w, nullptr);
    // The sale screen gets the test clock, which is why PLU 30 ends up stamped with kMoment.
    w->SaleScreen().SetClock(&clock);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The radio buttons follow this order, index 0 searching by code and 1 by name.
    EXPECT_EQ(w->SaleScreen().SearchOptions(), QStringList({"PLU Code", "PLU Name"}));

    // Find the PLUs by code and by name; add them at sale prices typed.
    const QList<QRadioButton*> by = w->rgpSearchBy->findChildren<QRadioButton*>();
    ASSERT_EQ(by.size(), 2);
    const auto find = [&](int option, const QString& text) {
        QTest::mouseClick(by[option], Qt::LeftButton, {}, QPoint(6, by[option]->height() / 2));
        w->edtSearchValue->clear();
        QTest::keyClicks(w->edtSearchValue, text);
        QTest::mouseClick(w->btnSearch, Qt::LeftButton);
    };
    const auto add = [&](const QString& price) {
        w->edtSalePrice->clear();
        QTest::keyClicks(w->edtSalePrice, price);
        QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    };
    find(0, "30");
    add("2");
    find(1, "MILK");
    add("0.5");
    find(0, "12");
    // A sale price of 1.999 shows as $2.00, and rows keep the order they were added: ÇAY, MILK,
    // BREAD.
    add("1.999");
    ASSERT_EQ(w->grdItems->rowCount(), 3);
    EXPECT_EQ(w->grdItems->item(0, 1)->text(), "ÇAY ☕");
    EXPECT_EQ(w->grdItems->item(0, 3)->text(), "$2.00");
    EXPECT_EQ(w->grdItems->item(2, 3)->text(), "$2.00");
    // The same PLU again is refused.
    add("1");
    EXPECT_EQ(ui.Messages.last(), "This PLU is already in the sale list.");
    // MILK removed; BREAD's price changed.
    w->grdItems->selectRow(1);
    QTest::mouseClick(w->btnRemove, Qt::LeftButton);
    ASSERT_EQ(w->grdItems->rowCount(), 2);
    w->grdItems->selectRow(1);
    // The old price is selected so the typed text replaces it.
    w->edtSalePrice->selectAll();
    QTest::keyClicks(w->edtSalePrice, "1.75");
    QTest::mouseClick(w->btnPriceChange, Qt::LeftButton);
    EXPECT_EQ(w->grdItems->item(1, 3)->text(), "$1.75");

    // Begin 2024-03-01 08:30, end 2024-03-08 18:00: the dates typed, the
    // hours stepped with the arrow keys from 09:15 and the minutes typed.
    const auto type = [](QWidget* picker, const QString& text, int hourSteps = 0) {
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Home);
        // Home goes to the first section; from 09, one step down gives 08 and nine steps up give
        // 18, and the typed text then sets the minutes.
        for (int i = 0; i < std::abs(hourSteps); ++i)
            QTest::keyClick(picker, hourSteps < 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClicks(picker, text);
    };
    type(w->dtpBegin, "03/01/2024");
    type(w->dtpBeginTime, ":30", -1);
    type(w->dtpEnd, "03/08/2024");
    type(w->dtpEndTime, ":00", 9);
    EXPECT_EQ(w->dtpBegin->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w->dtpEndTime->time(), QTime(18, 0));
    QDir().mkpath(QDir::temp().filePath("scrfs2600"));
    EXPECT_TRUE(w->grab().save(QDir::temp().filePath("scrfs2600/sale-list.png")));
    // OK stores the list and closes the window.
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());

    TableCursor c(Sales().OpenPrgTable().GetDatabase(), Sales().OpenPrgTable().TableName());
    c.Open();
    c.First();
    // Items are stored as CRLF-separated text: the count first, then code, name, regular price and
    // sale price for each PLU; MILK is gone and BREAD carries 1.75.
    EXPECT_EQ(QString::fromUtf8(c.FieldByName("List Items").AsBytes()),
              "2\r\n30\r\nÇAY ☕\r\n$1.05\r\n$2.00\r\n12\r\nBREAD\r\n$2.49\r\n$1.75\r\n");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", c.FieldByName("List Begin Date").AsDateTime()), "2024-03-01 08:30");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", c.FieldByName("List End Date").AsDateTime()), "2024-03-08 18:00");
    // The PLUs added were stamped for the next change send.
    TableCursor& plu = Cursor();
    ASSERT_TRUE(plu.Locate("PLU Code", {30.0}));
    EXPECT_DOUBLE_EQ(plu.FieldByName("DtModified").AsDateTime(), kMoment);
}

} // namespace
