// The family's screens and print forms: the department checks, the age
// limits and the upper-row messages headless, then their windows driven as a
// user drives them (Tab, arrow keys, typing, Enter, Escape, the close box) and
// rendered to PNGs; the list print forms laid out and rendered.

#include "Tec1450Home.h"

#include "EcrPrgMntWidgets.h"
#include "GlobalValues.h"
#include "ModelLibraries.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "ReportData.h"
#include "TableDataSource.h"
#include "models/tec1450/EcrPrgTec1450Screens.h"
#include "EcrPrgTecQr.h"
#include "ReportOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Tec1450Test;

// Fixture for every test below: a fresh instance per test, so the recorded messages start empty
// each time and only the cleared lists inside a test need resetting.
class Screens : public FamilyHome {
protected:
    // Runs the family's own setup first, then registers the program screens and opens the program
    // database, so that CreatePrgScreen and the tables reached through prg() are both ready.
    void SetUp() override
    {
        FamilyHome::SetUp();
        InstallProgramScreens();
        OpenProgDatabase();
    }
    // Builds a screen by name on the program's table, shows it and waits until it is the active
    // window so that key events reach it; a missing screen is recorded with EXPECT and returned as
    // null, since ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<QDialog> open(const char* screen, tEcrPrg& p)
    {
        // Reuses a table that is already open and active, so a screen reopened after an earlier
        // one shares the same cursor; otherwise the program's table is opened.
        TableCursor& t = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(screen), t, &p, nullptr));
        EXPECT_TRUE(w) << screen;
        if (w) {
            w->show();
            QApplication::setActiveWindow(w.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }
    // Looks a child widget up by object name and records a failure naming it when absent,
    // returning null rather than stopping the test.
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Typed key by key, characters outside ASCII too.
    static void typeInto(QLineEdit* e, const QString& text)
    {
        // Focus first and select all, so the typed characters replace what the box held: the age
        // box holding "18" ends with only the new digits.
        e->setFocus();
        e->selectAll();
        // Each character is sent as event text with Key_unknown, so letters without a key code,
        // such as ü or 茶, still reach the box as typed input.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // OK from the keyboard: Tab to the button, then Enter.
    static void pressOk(QWidget& w)
    {
        // Assertion failures here end only this helper, which returns void; the test goes on.
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(ok);
        // TabFocusReason gives the button focus as Tab would, so the following Enter is handled by
        // the focused button.
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
    }
    void saveImage(QWidget& w, const QString& name)
    {
        // Images go under the test binary directory; mkpath also succeeds when the directory
        // already exists.
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
        QDir().mkpath(dir);
        // grab() renders the widget as it is now drawn; the ".png" suffix selects the file format.
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name));
    }
    // The stored value of a column of the row numbered n, beside the screens' cursor.
    QString stored(tEcrPrg& p, const char* key, int n, const char* column)
    {
        // A second cursor on the same database and table reads what was posted, whatever row or
        // state the screen's own cursor is in.
        TableCursor t(p.Table->DatabaseName(), p.Table->TableName());
        t.Open();
        // "-" marks a row that is absent, which differs from a stored empty string.
        return t.Locate(QLatin1String(key), {n}) ? t.FieldByName(QLatin1String(column)).AsString()
                                                 : QStringLiteral("-");
    }

    // value() yields an empty string when no message was recorded (index -1), so the call is well
    // defined on an empty list.
    QString lastMessage() const { return ui.Messages.value(ui.Messages.size() - 1); }

    // Collects every message a screen shows; tests clear it or read its last entry.
    RecordingUi ui;
};

// ---- department checks -------------------------------------------------------------------

TEST_F(Screens, TheDepartmentScreensCheckTheirRangesInOrder)
{
    // Each case sets one field and expects either exactly one message or acceptance; the last two
    // accept the bounds themselves.
    const struct {
        const char* field;
        const char* text;
        const char* message; // empty: accepted
    } cases[] = {
        {"Code", "-1", "Code must be between 0 and 99"},
        {"LinkMGP", "11", "Linked Major Group Code must be between 0 and 10"},
        {"LinkGP", "31", "Linked Minor Group Code must be between 0 and 30"},
        {"Sub Link", "-1", "Sub Link Dept. Code must be between 0 and 99"},
        {"Unit Price", "10000", "Preset Price must be between $0.00 and $9,999.99"},
        {"HALO", "95000", "HALO must be between 0 and 90000.00"}, // one byte carries no more whole
        {"LALO", "-0.01", "LALO must be between 0 and 90000.00"},
        {"HALO", "90000", ""},
        {"LinkGP", "30", ""},
    };
    // The MA 1650 table is used because it has every checked field, Sub Link included.
    tEcrPrg& dept = prg("tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // A new screen per case, so a value refused in one case is not still in the form for the
        // next.
        PlainDetailScreen s(dept.OpenPrgTable(), &dept, *FindTec1450PlainScreen("TfrmEcrPrgTecMa1650Dept"));
        s.Activate();
        // Cleared after Activate, so only the message from this case's OK is compared.
        ui.Messages.clear();
        s.SetText(QLatin1String(c.field), QLatin1String(c.text));
        s.OkClick();
        // A non-empty expected message means the value must be refused.
        if (*c.message) {
            EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
            // A refused value moves the focus to the field whose check failed and leaves the
            // screen open.
            EXPECT_EQ(s.FocusField, QLatin1String(c.field));
            EXPECT_NE(s.ModalResult, mrOk);
            // Cancel discards the refused edit before the next case.
            s.CancelClick();
        } else {
            EXPECT_EQ(ui.Messages, QStringList());
            EXPECT_EQ(s.ModalResult, mrOk);
            // An accepted value reads back as typed from row 1, e.g. HALO "90000".
            EXPECT_EQ(stored(dept, "Number", 1, c.field), QLatin1String(c.text));
        }
    }
    // The first failure in order is the one shown.
    PlainDetailScreen s(dept.OpenPrgTable(), &dept, *FindTec1450PlainScreen("TfrmEcrPrgTecMa1650Dept"));
    s.Activate();
    ui.Messages.clear();
    // Both fields are out of range; the single expected message shows that the checks stop at the
    // first failure and that Code is checked before LALO.
    s.SetText("LALO", "-5");
    s.SetText("Code", "-1");
    s.OkClick();
    EXPECT_EQ(ui.Messages, QStringList{"Code must be between 0 and 99"});
}

// Compares each model's detail descriptor with its table: the label of the first control, the
// control count and whether a Sub Link check exists.
TEST_F(Screens, EachModelsDepartmentScreenShowsItsOwnFields)
{
    const struct {
        const char* screen;
        const char* firstLabel;
        // The field count of the table, "Number" included.
        size_t controls;
        bool subLink;
    } cases[] = {
        {"TfrmEcrPrgTecFs1450Dept", "Deptartment Code", 20, false},
        {"TfrmEcrPrgTecMa1450Dept", "Department Code", 22, true},
        {"TfrmEcrPrgTecFs1650Dept", "Department Code", 25, false},
        {"TfrmEcrPrgTecMa1650Dept", "Department Code", 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const PlainScreenDesc* d = FindTec1450PlainScreen(QLatin1String(c.screen));
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->Detail);
        EXPECT_EQ(QLatin1String(d->Controls.front().Label), QLatin1String(c.firstLabel));
        // One control per field of the table but "Number".
        EXPECT_EQ(d->Controls.size() + 1, c.controls);
        // Only the MA models carry a Sub Link bound; any_of finds it by field name among the
        // checks.
        const bool hasSubLink = std::any_of(d->Checks.begin(), d->Checks.end(),
                                            [](const FieldBounds& b) { return QLatin1String(b.Field) == "Sub Link"; });
        EXPECT_EQ(hasSubLink, c.subLink);
    }
}

// ---- age limits and upper-row messages ------------------------------------------------------

TEST_F(Screens, TheAgeLimitsAreTheFirstTwoRowsInTheirOrder)
{
    // The two age boxes are read from the table's first two rows in order.
    tEcrPrg& ages = prg("tEcrTecMa1650", "tEmdCorPjdDo4258PalWoeoa");
    AgeLimitScreen s(ages.OpenPrgTable(), &ages);
    s.Activate();
    EXPECT_EQ(s.Cigarettes, "18");
    EXPECT_EQ(s.Alcohol, "21");
    // An emptied box is written as 0, as row 2 shows afterwards.
    s.Cigarettes = "19";
    s.Alcohol = "";
    s.OkClick();
    EXPECT_EQ(s.ModalResult, mrOk);
    // rows() joins the named columns of each row with '|', in table order.
    EXPECT_EQ(rows(ages, {"Number", "Limit"}), QStringList({"1|19", "2|0"}));

    // Received, the rows count from 0; the screen goes by their order.
    receive(ages, {RecvBlock(true, Hex("17 20"))});
    // After the received block the rows are numbered 0 and 1; the first row still fills
    // Cigarettes.
    AgeLimitScreen again(ages.OpenPrgTable(), &ages);
    again.Activate();
    EXPECT_EQ(again.Cigarettes, "17");
    again.Alcohol = "2x";
    again.OkClick();
    // "2x" is refused, and FocusLimit points at the second box.
    EXPECT_EQ(lastMessage(), "Alcohol must be a number from 0 to 99");
    EXPECT_EQ(again.FocusLimit, 2);
    again.Alcohol = "25";
    again.OkClick();
    // Saving keeps the received numbering 0 and 1 and changes only Limit.
    EXPECT_EQ(rows(ages, {"Number", "Limit"}), QStringList({"0|17", "1|25"}));

    // An emptied table gets its two rows back.
    emptyTable(ages);
    // On an emptied table both boxes start blank, and OK makes rows 1 and 2 again.
    AgeLimitScreen empty(ages.OpenPrgTable(), &ages);
    empty.Activate();
    EXPECT_EQ(empty.Cigarettes, "");
    empty.Cigarettes = "18";
    empty.Alcohol = "21";
    empty.OkClick();
    EXPECT_EQ(rows(ages, {"Number", "Limit"}), QStringList({"1|18", "2|21"}));
}

// Covers the mapping from list positions to row numbers, untouched rows, a deleted row and the
// length and character checks.
TEST_F(Screens, UpperRowMessagesAreEditedByConditionAndWrittenByNumber)
{
    tEcrPrg& ma = prg("tEcrTecMa1650", "tEglYaqBva7793DdebqXmAat");
    {
        TableCursor& t = ma.OpenPrgTable();
        // Rows 6, 13 and 14 get a known text; 6 and 13 are not on the MA screen, so they must
        // survive the save.
        for (int n : {6, 13, 14}) {
            EditNumberedRow(t, n);
            t.FieldByName("Message").SetAsString(QStringLiteral("KEEP %1").arg(n));
            t.Post();
        }
        // Row 20 is deleted so that the save must add it back, as the TWENTY check confirms.
        t.Locate("Number", {20});
        t.Delete(); // a missing row is made again
        t.Close();
    }
    DsplyUpRowScreen s(ma.OpenPrgTable(), &ma);
    ASSERT_EQ(s.Conditions().size(), 17);
    // Positions 0–4 are rows 1–5 and positions 5–16 are rows 14–25: position 5 shows row 14's
    // "KEEP 14", and position 11 is row 20.
    EXPECT_EQ(s.Rows(), (std::vector<int>{1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(s.Conditions()[4], "PLU addition to PLU additional table file");
    EXPECT_EQ(s.Conditions()[16], "EFT Key Entry");
    s.Activate();
    EXPECT_EQ(s.Texts[5], "KEEP 14");
    s.Select(4);
    // Longer than the record: it is stored cut to its first 16 characters, "FIFTH ROW TEXT I".
    s.SetText("FIFTH ROW TEXT IS TOO LONG");
    s.Select(5);
    s.SetText("SIXTH ENTRY");
    s.Select(11);
    s.SetText("TWENTY");
    s.OkClick();
    EXPECT_EQ(s.ModalResult, mrOk);
    EXPECT_EQ(stored(ma, "Number", 5, "Message"), "FIFTH ROW TEXT I");
    EXPECT_EQ(stored(ma, "Number", 14, "Message"), "SIXTH ENTRY");
    EXPECT_EQ(stored(ma, "Number", 20, "Message"), "TWENTY");
    EXPECT_EQ(stored(ma, "Number", 6, "Message"), "KEEP 6");
    EXPECT_EQ(stored(ma, "Number", 13, "Message"), "KEEP 13");

    // The FS 1650 edits rows 1 to 8; a text the register has no code for is refused.
    tEcrPrg& fs = prg("tEcrTecFs1650", "tEglYaqBva7793DdebqXmAat");
    DsplyUpRowScreen f(fs.OpenPrgTable(), &fs);
    // The FS 1650 list is rows 1 to 8, so position 2 is row 3.
    EXPECT_EQ(f.Rows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(f.Conditions()[7], "Price Shift 3 Entry");
    f.Activate();
    f.Select(2);
    f.SetText(QStringLiteral("Ω OFF"));
    // Selection moves away before OK; the refusal brings it back to position 2, so every text is
    // checked, not only the selected one.
    f.Select(0);
    f.OkClick();
    EXPECT_NE(f.ModalResult, mrOk);
    EXPECT_EQ(f.Selected(), 2);
    // The message names the condition of the refused row, and row 3 stays empty.
    EXPECT_TRUE(lastMessage().contains("Balance due after a short tendered")) << lastMessage().toStdString();
    EXPECT_EQ(stored(fs, "Number", 3, "Message"), "");
}

// ---- the windows ------------------------------------------------------------------------------

TEST_F(Screens, TheDepartmentGridsDetailRefusesAHighLimitAndCancelsWithEscape)
{
    // Each model's department class, paired with the machine that owns it.
    const std::pair<const char*, const char*> models[] = {{"tEcrTecFs1450", "tEcrPrgTecFs1450Dept"},
                                                          {"tEcrTecMa1450", "tEcrPrgTecMa1450Dept"},
                                                          {"tEcrTecFs1650", "tEcrPrgTecFs1650Dept"},
                                                          {"tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf"}};
    for (const auto& [model, cls] : models) {
        SCOPED_TRACE(cls);
        tEcrPrg& dept = prg(model, cls);
        std::unique_ptr<QDialog> grid = open("TFrmEcrPrgMntGrd", dept);
        // The screen registered under this name is the maintenance grid, whose detail button and
        // DetailForm the test drives.
        auto* g = static_cast<TFrmEcrPrgMntGrd*>(grid.get());
        ASSERT_TRUE(g->btnDetail->isVisible());
        g->btnDetail->click();
        // Clicking Detail creates the form and stores it in DetailForm; the second click below
        // reuses the same dialog.
        QDialog* d = g->DetailForm;
        ASSERT_TRUE(d);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        saveImage(*d, QString::fromLatin1(cls) + ".png");
        // The focus starts in the first field.
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*d, "edtCode"));
        // A Latin-1 name with ü, typed before the refused limit, tests that Escape drops it too.
        typeInto(child<QLineEdit>(*d, "edtName"), QStringLiteral("Frühstück"));
        typeInto(child<QLineEdit>(*d, "edtHALO"), QStringLiteral("95000"));
        pressOk(*d);
        // 95000 exceeds the 90000.00 bound: the message is shown, focus returns to HALO and the
        // dialog stays open.
        EXPECT_EQ(lastMessage(), "HALO must be between 0 and 90000.00");
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*d, "edtHALO"));
        EXPECT_TRUE(d->isVisible());
        // Escape: nothing of it stored.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        // Row 1 keeps HALO 0 and an empty name, so Escape discarded both fields.
        EXPECT_EQ(stored(dept, "Number", 1, "HALO"), "0");
        EXPECT_EQ(stored(dept, "Number", 1, "Name"), "");
        // Again: a name outside Latin-1 cannot be stored; a good one and a limit go in with Enter on OK.
        g->btnDetail->click();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // 茶 is outside Latin-1; OK keeps the dialog open with a message quoting the name.
        typeInto(child<QLineEdit>(*d, "edtName"), QStringLiteral("茶"));
        pressOk(*d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("茶"))) << lastMessage().toStdString();
        typeInto(child<QLineEdit>(*d, "edtName"), QStringLiteral("Frühstück"));
        typeInto(child<QLineEdit>(*d, "edtHALO"), QStringLiteral("550"));
        child<QPushButton>(*d, "btnOK")->setFocus();
        // Enter on the focused OK stores both the name, with its ü intact, and the new limit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(stored(dept, "Number", 1, "HALO"), "550");
        EXPECT_EQ(stored(dept, "Number", 1, "Name"), QStringLiteral("Frühstück"));
        grid->close();
    }
}

TEST_F(Screens, TheUpperRowWindowFollowsTheArrowKeysAndKeepsTextsOverActivations)
{
    tEcrPrg& ma = prg("tEcrTecMa1650", "tEglYaqBva7793DdebqXmAat");
    std::unique_ptr<QDialog> w = open("TfrmEcrPrgTec1650DsplyUpRow", ma);
    // The list holds one entry per condition row; the edit box shows and edits the selected
    // entry's text.
    auto* list = child<QListWidget>(*w, "lbxSysDescriptor");
    auto* edit = child<QLineEdit>(*w, "edtDescriptor");
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->currentRow(), 0);
    typeInto(edit, "SCALE");
    list->setFocus();
    // Down moves to position 1, so the next text belongs to row 2.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    typeInto(edit, "SIGNED OFF");
    list->setFocus();
    // End selects the last position, row 25.
    QTest::keyClick(list, Qt::Key_End);
    typeInto(edit, "EFT");
    // Another window comes to the front and goes: nothing typed is lost.
    QDialog other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.close();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(edit->text(), "EFT");
    list->setFocus();
    // Home returns to position 0, whose text typed earlier is shown again.
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(edit->text(), "SCALE");
    // A double click chooses as a click does.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(edit->text(), "SIGNED OFF");
    saveImage(*w, "DsplyUpRow.png");
    pressOk(*w);
    EXPECT_FALSE(w->isVisible());
    // OK writes each edited text to its row: 1, 2 and 25.
    EXPECT_EQ(stored(ma, "Number", 1, "Message"), "SCALE");
    EXPECT_EQ(stored(ma, "Number", 2, "Message"), "SIGNED OFF");
    EXPECT_EQ(stored(ma, "Number", 25, "Message"), "EFT");

    // Shown again: the stored texts; Escape leaves them.
    w = open("TfrmEcrPrgTec1650DsplyUpRow", ma);
    edit = child<QLineEdit>(*w, "edtDescriptor");
    EXPECT_EQ(edit->text(), "SCALE");
    typeInto(edit, "CHANGED");
    // Escape in the edit box closes without saving; row 1 keeps SCALE.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(ma, "Number", 1, "Message"), "SCALE");
    // The close box saves as OK does.
    w = open("TfrmEcrPrgTec1650DsplyUpRow", ma);
    typeInto(child<QLineEdit>(*w, "edtDescriptor"), "CLOSED");
    // Closing the window saves the edited row 1; row 2 is untouched.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(ma, "Number", 1, "Message"), "CLOSED");
    EXPECT_EQ(stored(ma, "Number", 2, "Message"), "SIGNED OFF");
}

TEST_F(Screens, TheSmallScreensOfThe1650s)
{
    // Age limits: two digits each.
    tEcrPrg& ages = prg("tEcrTecMa1650", "tEmdCorPjdDo4258PalWoeoa");
    std::unique_ptr<QDialog> w = open("TfrmEcrPrgTecMa1650AgeLimit", ages);
    auto* lim1 = child<QLineEdit>(*w, "edtLim1");
    // The focus starts in the first limit.
    EXPECT_EQ(QApplication::focusWidget(), lim1);
    EXPECT_EQ(lim1->text(), "18");
    typeInto(lim1, "2a19");
    // From "2a19" the letter is dropped and only two digits fit, leaving "21".
    EXPECT_EQ(lim1->text(), "21"); // digits only, two of them
    saveImage(*w, "AgeLimit.png");
    pressOk(*w);
    // Both rows read 21: the first as typed, the second unchanged.
    EXPECT_EQ(rows(ages, {"Limit"}), QStringList({"21", "21"}));

    // The MA 1650 non-taxable limit: its two checks.
    tEcrPrg& nonTax = prg("tEcrTecMa1650", "tEieCawFojCv1190QruInlCrk");
    w = open("TfrmEcrPrgTecMa1650NonTax", nonTax);
    typeInto(child<QLineEdit>(*w, "edtAmt"), "100");
    pressOk(*w);
    // 100 is above the $99.99 bound; the focus returns to the amount box.
    EXPECT_EQ(lastMessage(), "Non-Taxable Limit Amount must be between $0.00 and $99.99");
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*w, "edtAmt"));
    typeInto(child<QLineEdit>(*w, "edtAmt"), "12.34");
    typeInto(child<QLineEdit>(*w, "edtQty"), "5");
    saveImage(*w, "NonTax.png");
    pressOk(*w);
    EXPECT_FALSE(w->isVisible());
    // The amount and quantity are stored together in the table's single row.
    EXPECT_EQ(rows(nonTax, {"Amount", "Qty"}), QStringList{"12.34|5"});
    // A quantity of 100 (an imported row can hold it) is refused with its own message.
    PlainCtrlScreen s(nonTax.OpenPrgTable(), &nonTax, *FindTec1450PlainScreen("TfrmEcrPrgTecMa1650NonTax"));
    s.Activate();
    s.SetText("Qty", "100");
    s.OkClick();
    EXPECT_EQ(lastMessage(), "Non-Taxable Quanity must be between 0 and 99");

    // The remote kitchen printers' detail: check boxes, Space ticks one.
    tEcrPrg& rkp = prg("tEcrTecFs1650", "tEuaKepRtdEd4094TJY");
    w = open("TFrmEcrPrgMntGrd", rkp);
    auto* g = static_cast<TFrmEcrPrgMntGrd*>(w.get());
    // The detail of the RKP grid opens as the department detail does.
    g->btnDetail->click();
    QDialog* d = g->DetailForm;
    ASSERT_TRUE(d);
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    auto* rkp2 = child<QCheckBox>(*d, "chkRKP2");
    rkp2->setFocus();
    // Space on a focused check box toggles it; the stored field then reads "True".
    QTest::keyClick(rkp2, Qt::Key_Space);
    saveImage(*d, "RKP.png");
    pressOk(*d);
    EXPECT_EQ(stored(rkp, "Number", 1, "RKP 2"), "True");
    g->close();

    // The card check's card number: twenty digits, no letters.
    tEcrPrg& cards = prg("tEcrTecMa1650", "tEtgEukKmhNa4641AymInvZru");
    w = open("TfrmEcrPrgTecMa1650NegCardChk", cards);
    typeInto(child<QLineEdit>(*w, "edtCardNo"), "4111-1111");
    pressOk(*w);
    // The dash makes this value out of range, with no other message than the range one.
    EXPECT_EQ(lastMessage(), "Card Number is out of the register's range.");
    typeInto(child<QLineEdit>(*w, "edtCardNo"), "41111111111111111111");
    typeInto(child<QLineEdit>(*w, "edtErrorStatus"), "3");
    pressOk(*w);
    EXPECT_FALSE(w->isVisible());
    // Twenty digits are accepted and stored with the error status in one row.
    EXPECT_EQ(rows(cards, {"Card No", "Error Status"}), QStringList{"41111111111111111111|3"});
}

// ---- print forms -----------------------------------------------------------------------------

TEST_F(Screens, TheListPrintFormsOfTheFamily)
{
    // Every list print form the family is expected to name.
    const char* forms[] = {
        "TFrmEcrPrgTec1650DsplyMsgQr",   "TFrmEcrPrgTec1650DsplyUpRowQr", "TFrmEcrPrgTec1650ErrorMsgQr",
        "TFrmEcrPrgTecFs1650RKPQr",      "TFrmEcrPrgTecMa1650BarcdFlagQr", "TFrmEcrPrgTecMa1650ComtMsgQr",
        "TFrmEcrPrgTecMa1650NegCrdChkQr", "TFrmEcrPrgTecFs1450DeptQr",     "TFrmEcrPrgTecMa1450DeptQr",
        "TFrmEcrPrgTecFs1650DeptQr",     "TFrmEcrPrgTecMa1650DeptQr",     "TFrmEcrPrgTecFs1450PLUQr",
        "TFrmEcrPrgTecMa1450PLUQr",      "TFrmEcrPrgTecFs1650PLUQr",      "TFrmEcrPrgTecMa1650PLUQr",
    };
    // Every form the family's rows name, and every column a field of its table.
    for (const PrgTypeRow* row : Tec1450::Tec1450Types()) {
        // Rows without a print form are not checked.
        if (row->PrintForm) {
            EXPECT_TRUE(std::find_if(std::begin(forms), std::end(forms), [&](const char* f) {
                            return QLatin1String(f) == QLatin1String(row->PrintForm);
                        }) != std::end(forms))
                << row->PrintForm;
        }
    }
    for (const PrgTypeRow* row : Tec1450::Tec1450Types()) {
        // Classes ending in "Change" are skipped, as are rows without a form.
        if (!row->PrintForm || std::string_view(row->Class).ends_with("Change"))
            continue;
        SCOPED_TRACE(row->PrintForm);
        // Every class is created on the MA 1650 machine, FS classes included.
        std::unique_ptr<tEcrPrg> p = CreateEcrPrg(QLatin1String(row->Class), machine("tEcrTecMa1650").GetEcr());
        TableCursor& t = p->OpenPrgTable();
        TableDataSource data(t);
        std::unique_ptr<Report> r = CreatePrgPrintForm(QLatin1String(row->PrintForm), &data);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->PageSize().id(), QPageSize::Letter);
        // Items are named fld1, fld2, …; the loop stops at the first number with no item, and each
        // found item's field must exist in the table.
        for (int i = 1; ReportItem* f = r->FindItem(QStringLiteral("fld%1").arg(i)); ++i)
            EXPECT_NE(t.FindField(f->FieldName()), nullptr) << f->FieldName().toStdString();
        t.Close();
    }

    // The MA 1650 departments and PLUs, rendered to be looked at.
    tEcrPrg& dept = prg("tEcrTecMa1650", "tEcqPtlGhyZx8389Glcf");
    {
        // The first department row gets values at or near their bounds, so the rendered list shows
        // wide entries.
        TableCursor& t = dept.OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName("Name").SetAsString("DAIRY & EGGS");
        t.FieldByName("Unit Price").SetAsFloat(1234.56);
        t.FieldByName("HALO").SetAsFloat(90000);
        t.FieldByName("Age 1").SetAsBoolean(true);
        t.Post();
        t.Close();
    }
    tEcrPrg& plu = prg("tEcrTecMa1650", "tEehZbsGffHi1106VRN");
    // Three PLUs with codes 12345678901235 to 12345678901237; only the second is locked and only
    // the third has Age Limit 1 set.
    for (int i = 1; i <= 3; ++i)
        addRow(plu, {{"PLU Code", 12345678901234.0 + i}, {"PLU Name", QStringLiteral("SPARKLING WATER %1").arg(i)},
                     {"Number", i}, {"Link-Dept", 12}, {"Preset Price", 1234.56}, {"Unit Price", 9999.99},
                     {"MandM", 255}, {"DtModified", At(10, 30)}, {"DtAdded", At(9, 0)}, {"DtDeleted", 0.0},
                     {"Lock", i == 2}, {"Tax 1", true}, {"Age Limit 1", i == 3}, {"Price Status", false}});
    using Rendered = std::tuple<tEcrPrg*, const char*, const char*>;
    for (const auto& [p, form, png] : {Rendered{&dept, "TFrmEcrPrgTecMa1650DeptQr", "Ma1650DeptQr.png"},
                                       Rendered{&plu, "TFrmEcrPrgTecMa1650PLUQr", "Ma1650PLUQr.png"}}) {
        // OpenPrgTable opens the program table, whose database and table name give a separate
        // cursor for the report.
        TableCursor t(p->OpenPrgTable().DatabaseName(), p->Table->TableName());
        t.Open();
        TableDataSource data(t);
        std::unique_ptr<Report> r = CreatePrgPrintForm(QLatin1String(form), &data);
        ASSERT_TRUE(r);
        // Both forms lay out landscape.
        EXPECT_EQ(r->Orientation(), QPageLayout::Landscape);
        const ReportDocument doc = r->Layout();
        ASSERT_GE(doc.PageCount(), 1);
        // Only the first page is rendered and saved for viewing.
        EXPECT_TRUE(RenderPage(doc, 0, 110).save(QStringLiteral(RUV_TEST_BINARY_DIR "/screens/") + png));
        // Closes the table OpenPrgTable opened above.
        p->Table->Close();
    }
}

} // namespace
