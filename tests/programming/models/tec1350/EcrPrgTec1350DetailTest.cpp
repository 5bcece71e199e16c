// The 1350's department and PLU detail screens: the department's checks and
// listing capacity, the PLU code box, new PLUs and "Split Price" following
// its quantity; the group and clerk name tables; then the windows driven as
// a user does and rendered to PNGs.

#include "Tec1350ScreensHome.h"

#include "VantrelEdit.h"
#include "models/tec1350/EcrPrgTec1350DetailFm.h"
#include "models/tec1350/EcrPrgTec1350GrpFm.h"
#include "models/tec1350/EcrPrgTec1350SettingsFM.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture for the Tec 1350 detail and name-table screens, driven through their screen objects and
// then through their windows.
class Tec1350DetailTest : public Tec1350ScreensHome {
protected:
    tEcrPrg& Depts() { return Prg("tEcrPrgTec1350DP"); }
    // A department screen over department 1 (code 5).
    std::unique_ptr<Tec1350DeptScreen> DeptScreen()
    {
        TableCursor& t = Depts().OpenPrgTable();
        // The table is emptied so the screen starts on this single row.
        t.EmptyTable();
        t.Append();
        t.FieldByName("Code").SetAsInteger(5);
        t.FieldByName("Name").SetAsString(QStringLiteral("DELI"));
        // LC 34 means 3 followed by 4 - 1 nines, "3999", shown as $39.99.
        t.FieldByName("LC").SetAsInteger(34);
        t.Post();
        auto s = std::make_unique<Tec1350DeptScreen>(t, &Depts());
        s->Activate();
        return s;
    }
    std::unique_ptr<Tec1350PluScreen> PluScreen()
    {
        auto s = std::make_unique<Tec1350PluScreen>(Plus().OpenPrgTable(), &Plus());
        // The clock is set before Activate so a new PLU gets the fixture clock's time as DtAdded.
        s->SetClock(&clock);
        s->Activate();
        return s;
    }
    // A field of the PLU (or department) with that code, through a cursor of its own.
    QString Stored(tEcrPrg& p, int code, const char* field)
    {
        // A cursor of its own reads what is posted, not the screen cursor's unsaved buffer; "-"
        // means no such code.
        TableCursor c(p.Table->DatabaseName(), p.Table->TableName());
        c.Open();
        return c.Locate("Code", {code}) ? c.FieldByName(QLatin1String(field)).AsString() : QStringLiteral("-");
    }
    std::unique_ptr<QDialog> Show(const char* screen, tEcrPrg& p)
    {
        // Created by class name as the grids' Detail buttons do, then shown and made active so
        // keys reach it.
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(screen), p.OpenPrgTable(), &p, nullptr));
        EXPECT_TRUE(w);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Typed key by key, characters outside ASCII too.
    static void Retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void SaveImage(QWidget& w, const QString& name)
    {
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
        // The screens directory is made first, since QPixmap::save does not create directories.
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name));
    }
};

} // namespace

TEST_F(Tec1350DetailTest, ADepartmentsListingCapacityHoldsSevenDigitsAtMost)
{
    struct Case {
        const char* Digits;
        const char* Amount;
        const char* Message;
    };
    // The amount is the first digit followed by second digit minus one nines: 42 → "49" → $0.49,
    // 45 → "49999" → $499.99; a second digit above 7 (the limit passed), 0, or a single digit is
    // refused with $0.00.
    for (const Case& c : {Case{"0", "$0.00", ""}, Case{"41", "$0.04", ""}, Case{"42", "$0.49", ""},
                          Case{"43", "$4.99", ""}, Case{"45", "$499.99", ""}, Case{"47", "$49999.99", ""},
                          Case{"48", "$0.00", "Second digit of Value must be between 1 and 7"},
                          Case{"40", "$0.00", "Second digit of Value must be between 1 and 7"},
                          Case{"99", "$0.00", "Second digit of Value must be between 1 and 7"},
                          Case{"5", "$0.00", "Value must be 0 or two digits"}}) {
        SCOPED_TRACE(c.Digits);
        QString refused;
        EXPECT_EQ(Tec1350::ListingCapacityAmount(QLatin1String(c.Digits), &refused, 7), QLatin1String(c.Amount));
        EXPECT_EQ(refused, QLatin1String(c.Message));
    }
    // The settings' capacities keep their nine digits.
    QString refused;
    // Without the limit, 48 gives 4 followed by seven nines, $499999.99.
    EXPECT_EQ(Tec1350::ListingCapacityAmount("48", &refused), "$499999.99");
    EXPECT_TRUE(refused.isEmpty());
}

TEST_F(Tec1350DetailTest, TheDepartmentScreenChecksItsRangesInOrder)
{
    const struct {
        std::vector<std::pair<const char*, const char*>> texts;
        const char* message; // "" accepted
        const char* focus;
    } cases[] = {
        {{{"Code", "41"}, {"Price", "10000"}}, "Code must be between 0 and 40", "Code"},
        {{{"Price", "10000"}, {"GP", "16"}}, "Price must be between $0.00 and $9,999.99", "Price"},
        {{{"GP", "16"}}, "Group No. must be between 0 and 15", "GP"},
        {{{"Profit Rate", "100"}}, "Gross Profit Rate must be between $0.00 and $99.99", "Profit Rate"},
        {{{"LC", "48"}}, "Second digit of Value must be between 1 and 7", "LC"},
        {{{"Code", "40"}, {"Profit Rate", "99.99"}, {"LC", "47"}, {"Name", "MEAT"}}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh screen and table for each case, so a refused case leaves nothing for the next.
        auto s = DeptScreen();
        for (const auto& [field, text] : c.texts)
            s->SetText(QLatin1String(field), QLatin1String(text));
        ui.Messages.clear();
        s->OkClick();
        if (*c.message) {
            EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
            EXPECT_EQ(s->FocusField, QLatin1String(c.focus));
            EXPECT_FALSE(s->CloseRequested());
            EXPECT_EQ(Stored(Depts(), 5, "Name"), "DELI"); // nothing saved
        } else {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
            EXPECT_TRUE(s->CloseRequested());
            // The accepted case changed the code from 5 to 40, so the saved row is found under 40.
            EXPECT_EQ(Stored(Depts(), 40, "Name"), "MEAT");
            EXPECT_EQ(Stored(Depts(), 40, "Profit Rate"), "99.99");
            EXPECT_EQ(Stored(Depts(), 40, "LC"), "47");
        }
    }
}

TEST_F(Tec1350DetailTest, ANewPluIsNamedByItsCodeAndSplitPriceFollowsItsQuantity)
{
    auto s = PluScreen();
    TableCursor& t = s->Table();
    // An unknown code begins an insert with defaults: the name is the code padded to four digits,
    // Link Dept 1, Preset on, quantity 0, DtAdded from the clock.
    ASSERT_TRUE(s->CodeEntered("12"));
    EXPECT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("Name").AsString(), "PLU0012");
    EXPECT_EQ(t.FieldByName("Link Dept").AsString(), "1");
    EXPECT_TRUE(t.FieldByName("Preset").AsBoolean());
    EXPECT_EQ(t.FieldByName("Split Price Qn").AsString(), "0");
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());

    const struct {
        const char* quantity;
        bool split;
    } cases[] = {{"3", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        // The PLU is put back into edit and the screen reloaded from it before each case.
        t.Edit();
        s->Activate();
        s->SetText("Split Price Qn", QLatin1String(c.quantity));
        s->OkClick();
        EXPECT_TRUE(s->CloseRequested());
        // Quantity 3 saves Split Price True, quantity 0 saves False.
        EXPECT_EQ(Stored(Plus(), 12, "Split Price"), c.split ? "True" : "False");
        EXPECT_EQ(Stored(Plus(), 12, "Split Price Qn"), QLatin1String(c.quantity));
        // Reopened readies the closed screen for the next case.
        s->Reopened();
    }

    // Link Dept 0 is refused, on OK and on leaving the code box.
    t.Edit();
    s->Activate();
    s->SetText("Link Dept", "0");
    ui.Messages.clear();
    // With Link Dept 0 both leaving the code box and OK refuse, each with the same message; PLU 12
    // keeps Link Dept 1 and PLU 13 is never created.
    EXPECT_FALSE(s->CodeEntered("13"));
    s->OkClick();
    EXPECT_EQ(ui.Messages, QStringList({"Link Dept must be between 1 and 40", "Link Dept must be between 1 and 40"}));
    EXPECT_EQ(Stored(Plus(), 12, "Link Dept"), "1");
    EXPECT_EQ(Stored(Plus(), 13, "Code"), "-");
}

TEST_F(Tec1350DetailTest, TheWindowsAsAUserDrivesThem)
{
    // The grids' Detail buttons name these screens.
    for (const char* cls : {"tEcrPrgTec1350DP", "tEcrPrgTec1350PLU"}) {
        // Each program must name a detail form class, and the screen made from it must be a plain
        // detail form.
        ASSERT_TRUE(Prg(cls).DetailFormClass());
        std::unique_ptr<QDialog> w(
            CreatePrgScreen(Prg(cls).DetailFormClass()->ClassName(), Prg(cls).OpenPrgTable(), &Prg(cls), nullptr));
        EXPECT_TRUE(dynamic_cast<TfrmEcrPrgTecPlainDtl*>(w.get())) << cls;
    }

    // Department: a capacity the department cannot hold is refused as the edit is left.
    DeptScreen().reset();
    {
        auto w = Show("TfrmEcrPrgTec1350DP", Depts());
        auto* form = static_cast<TfrmEcrPrgTec1350DP*>(w.get());
        EXPECT_EQ(w->windowTitle(), "Department");
        // LC 34 shows as $39.99.
        EXPECT_EQ(form->edtValue->text(), "$39.99");
        ui.Messages.clear();
        Retype(form->edtLC, "48");
        QTest::keyClick(form->edtLC, Qt::Key_Tab);
        EXPECT_EQ(ui.Messages, QStringList{"Second digit of Value must be between 1 and 7"});
        // Leaving the box with a refused capacity keeps the focus there and shows $0.00.
        EXPECT_TRUE(form->edtLC->hasFocus());
        EXPECT_EQ(form->edtValue->text(), "$0.00");
        Retype(form->edtLC, "47");
        QTest::keyClick(form->edtLC, Qt::Key_Tab);
        EXPECT_EQ(form->edtValue->text(), "$49999.99");
        // Ć has no character on the register; OK below must refuse it.
        Retype(w->findChild<QLineEdit*>("edtName"), QStringLiteral("ĆMA"));
        SaveImage(*w, "Tec1350DeptDetail.png");
        // A name the register has no characters for stays unsaved.
        ui.Messages.clear();
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        // The refused OK leaves the window open and saves nothing.
        EXPECT_TRUE(w->isVisible());
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_TRUE(ui.Messages[0].startsWith("Name cannot hold")) << ui.Messages[0].toStdString();
        Retype(w->findChild<QLineEdit*>("edtName"), "CMA");
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        // A second OK with a name the register can hold saves both the capacity and the name.
        EXPECT_EQ(Stored(Depts(), 5, "LC"), "47");
        EXPECT_EQ(Stored(Depts(), 5, "Name"), "CMA");
    }

    // PLU: the code typed and Enter begin PLU 12; its quantity sets "Split Price".
    auto w = Show("TfrmEcrPrgTec1350PLU", Plus());
    auto* form = static_cast<TfrmEcrPrgTec1350PLU*>(w.get());
    form->Detail().SetClock(&clock);
    EXPECT_EQ(w->windowTitle(), "PLU Table");
    // Enter in the PLU code box begins PLU 12 rather than pressing OK.
    TVantrelEdit* box = form->edtPLUCode;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "12");
    QTest::keyClick(box, Qt::Key_Return);
    auto* name = w->findChild<QLineEdit*>("edtName");
    EXPECT_EQ(name->text(), "PLU0012");
    auto* quantity = w->findChild<QLineEdit*>("edtSplitPrice");
    Retype(quantity, "3");
    // The quantity switches the Split Price box to True as it is typed, before any OK.
    EXPECT_EQ(form->cbSplitPrice->currentText(), "True");
    SaveImage(*w, "Tec1350PluDetail.png");
    QTest::keyClick(quantity, Qt::Key_Return); // Enter outside the box is OK
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(Plus(), 12, "Split Price"), "True");
    EXPECT_EQ(Stored(Plus(), 12, "Name"), "PLU0012");

    // Shown again and closed with its close box after a change: saved; Escape: dropped.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Retype(quantity, "0");
    // Closing with the close box after a change saves it: quantity 0 leaves Split Price False.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(Plus(), 12, "Split Price"), "False");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Retype(name, "JUNK");
    QTest::keyClick(name, Qt::Key_Escape);
    // Escape drops the typed name; the saved one stays.
    EXPECT_EQ(Stored(Plus(), 12, "Name"), "PLU0012");
}

TEST_F(Tec1350DetailTest, TheGroupAndClerkTablesAreEditedAsAColumnOfNames)
{
    const struct {
        const char* cls;
        const char* screen;
        const char* key; // the field that numbers the rows
        int rows;
        const char* first; // the default name of row 1
        const char* title;
        const char* label3;
    } tables[] = {{"tEcrPrgTec1350GP", "TfrmEcrPrgTec1350GP", "Code", 15, "~G~P01", "Group Table", "Group Code 3"},
                  {"tEcrPrgTec1350Clerk", "TfrmEcrPrgTec1350Clerk", "Number", 8, " CL1", "Clerk Table", "Cashier 3"}};
    for (const auto& c : tables) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        // Reads a row's name through a cursor of its own; "-" when the row is missing.
        const auto stored = [&](int n) {
            TableCursor t(p.Table->DatabaseName(), p.Table->TableName());
            t.Open();
            return t.Locate(QLatin1String(c.key), {n}) ? t.FieldByName("Name").AsString() : QStringLiteral("-");
        };
        // The last row missing: OK creates it with its number.
        {
            TableCursor& t = p.OpenPrgTable();
            ASSERT_TRUE(t.Locate(QLatin1String(c.key), {c.rows}));
            // The last row is deleted, so its edit starts empty and OK must create it again with
            // its number.
            t.Delete();
        }
        auto w = Show(c.screen, p);
        auto* form = static_cast<TfrmEcrPrgTec1350Names*>(w.get());
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.title));
        ASSERT_EQ(form->Edits.size(), c.rows);
        EXPECT_EQ(form->Edits[0]->text(), QLatin1String(c.first));
        EXPECT_EQ(form->Edits[c.rows - 1]->text(), "");
        EXPECT_EQ(form->Edits[0]->maxLength(), 8);

        // A letter the register has no code for is refused, naming its line.
        const QString before = stored(3);
        Retype(form->Edits[2], QStringLiteral("ÒLIVE"));
        ui.Messages.clear();
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(ui.Messages.size(), 1);
        // The message names the row by its label, "Group Code 3" or "Cashier 3", and the focus
        // goes back to that edit.
        EXPECT_TRUE(ui.Messages[0].startsWith(QLatin1String(c.label3) + " cannot hold")) << ui.Messages[0].toStdString();
        EXPECT_TRUE(form->Edits[2]->hasFocus());
        EXPECT_EQ(stored(3), before);
        // mid(17) drops "TfrmEcrPrgTec1350", giving Tec1350GP.png and Tec1350Clerk.png.
        SaveImage(*w, QStringLiteral("Tec1350%1.png").arg(QLatin1String(c.screen).mid(17)));

        Retype(form->Edits[2], "OLIVE");
        Retype(form->Edits[c.rows - 1], "LAST");
        // Enter in the last edit acts as OK and saves every row, the recreated last one as "LAST".
        QTest::keyClick(form->Edits[c.rows - 1], Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(stored(3), "OLIVE");
        EXPECT_EQ(stored(c.rows), "LAST");
        // Row 1 keeps its default name, as nothing was typed in it.
        EXPECT_EQ(stored(1), QLatin1String(c.first));

        // Escape drops what was typed.
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        EXPECT_EQ(form->Edits[2]->text(), "OLIVE");
        Retype(form->Edits[2], "JUNK");
        // Escape closes the window and the typed JUNK is dropped.
        QTest::keyClick(form->Edits[2], Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(stored(3), "OLIVE");
    }
}
