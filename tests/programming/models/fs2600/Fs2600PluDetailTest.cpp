// The FS 2600's PLU detail screen: the checks of OK in their order, the code
// box that finds or begins a PLU (a text that is no number refused), and the
// window opened by the grid's Detail button and driven as a user does.

#include "Fs2600PrgHome.h"

#include "EcrPrgMntWidgets.h"
#include "VantrelEdit.h"
#include "WallClock.h"
#include "models/fs2600/EcrPrgTecFs2600PluFm.h"
#include "models/fs2600/EcrPrgTecFs2600PluGrd.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The manual clock starts here and moves only when a test advances it, so stamps can be compared
// exactly.
const TDateTime kNoon = EncodeDate(2026, 5, 4) + EncodeTime(12, 0, 0, 0);

class Fs2600PluDetail : public Fs2600PrgHome {
protected:
    tEcrPrg& Plus() { return Prg("tEcrPrgTecFs2600PLU"); }
    // PLU `code` with every field valid.
    void AddPlu(double code, const QString& name)
    {
        // Every null field is set to 0 before the code, the name and a Link Dept of 4 go in, since
        // the checks refuse a Link Dept of 0.
        TableCursor& t = Plus().OpenPrgTable();
        t.Append();
        for (const QString& f : t.FieldNames())
            if (t.FieldByName(f).IsNull())
                t.FieldByName(f).SetValue(0);
        t.FieldByName("PLU Code").SetAsFloat(code);
        t.FieldByName("PLU Name").SetAsString(name);
        t.FieldByName("Link Dept").SetAsInteger(4);
        t.Post();
    }
    // The screen over the PLU table holding PLU 100 ("BREAD"), on that row.
    std::unique_ptr<PluDetailScreen> Screen()
    {
        // Each call adds PLU 100 again, so a test that calls it more than once must empty the
        // table between calls.
        AddPlu(100, QStringLiteral("BREAD"));
        TableCursor& t = Plus().OpenPrgTable();
        auto s = std::make_unique<PluDetailScreen>(t, &Plus(), Fs2600Plu::PluDetail());
        s->SetClock(&clock);
        // The cursor is placed on PLU 100 before Activate so that the screen opens on that row.
        EXPECT_TRUE(t.Locate("PLU Code", {100.0}));
        s->Activate();
        return s;
    }
    // A field of PLU `code` as stored, read beside the screen's cursor ("-": no such PLU;
    // the program's table is open).
    QString Stored(double code, const char* field)
    {
        // A second cursor over the same table reads the row as posted, apart from the screen's
        // cursor.
        TableCursor c(Plus().Table->GetDatabase(), Plus().Table->TableName());
        c.Open();
        return c.Locate("PLU Code", {code}) ? c.FieldByName(QLatin1String(field)).AsString() : QStringLiteral("-");
    }
    TDateTime StoredTime(double code, const char* field)
    {
        TableCursor c(Plus().Table->GetDatabase(), Plus().Table->TableName());
        c.Open();
        // Here -1 stands for no such PLU, as "-" does in Stored.
        return c.Locate("PLU Code", {code}) ? c.FieldByName(QLatin1String(field)).AsDateTime() : -1;
    }
    static void Retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        // Selecting all first makes the typed characters replace the text; each one is sent as a
        // click carrying only its text.
        e->selectAll();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    RecordingUi ui;
    ManualWallClock clock{kNoon};
};

TEST_F(Fs2600PluDetail, OkChecksTheFieldsInOrderAndSavesARowThatPasses)
{
    // In each case the first text listed breaks the check named, and any later ones break later
    // checks, so the message shows the order: PLU Code, Link Dept, PLU Group, Set Menu, Stock Qty,
    // Min. Stock, the menu tables, then the prices. The last case puts several fields at their
    // limits and passes.
    const struct {
        std::vector<std::pair<const char*, const char*>> texts;
        const char* message; // "": saved
        const char* focus;
    } cases[] = {
        {{{"PLU Code", "-1"}}, "PLU Code must be between 0 and 999999", "PLU Code"},
        {{{"Link Dept", "0"}, {"Price 1", "-1"}}, "Linked Dept. Code must be between 1 and 99", "Link Dept"},
        {{{"PLU Group", "-1"}, {"Set Menu", "51"}}, "PLU Group must be between 0 and 99", "PLU Group"},
        {{{"Set Menu", "51"}}, "Set Menu Number must be between 0 and 50", "Set Menu"},
        {{{"Set Menu", "-1"}}, "Set Menu Number must be between 0 and 50", "Set Menu"},
        {{{"Stock Qty", "10000"}}, "Stock Qty must be between 0.00 and 9999.99", "Stock Qty"},
        {{{"Min. Stock", "-0.01"}, {"Menu Table1", "-1"}}, "Minimum Stock must be between 0.00 and 9999.99",
         "Min. Stock"},
        {{{"Menu Table3", "-1"}, {"Price 1", "10000"}}, "Menu Table 3 must be between 0 and 99", "Menu Table3"},
        {{{"Price 1", "10000"}, {"Price 5", "-1"}}, "Price 1 must be between $0.00 and $9,999.99", "Price 1"},
        {{{"Price 5", "-0.01"}}, "Price 5 must be between $0.00 and $9,999.99", "Price 5"},
        {{{"Link Dept", "99"}, {"Set Menu", "50"}, {"Stock Qty", "9999.99"}, {"Min. Stock", "0"},
          {"Menu Table5", "99"}, {"Price 5", "9999.99"}, {"PLU Name", "ROLL"}},
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front().first + std::string("=") + c.texts.front().second);
        auto s = Screen();
        for (const auto& [field, text] : c.texts)
            s->SetText(QLatin1String(field), QLatin1String(text));
        ui.Messages.clear();
        s->OkClick();
        if (*c.message) {
            EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
            EXPECT_EQ(s->FocusField, QLatin1String(c.focus));
            EXPECT_FALSE(s->CloseRequested());
            // Link Dept is still AddPlu's 4, so no part of the refused row was posted.
            EXPECT_EQ(Stored(100, "Link Dept"), "4"); // nothing saved
        } else {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
            EXPECT_TRUE(s->CloseRequested());
            EXPECT_EQ(Stored(100, "PLU Name"), "ROLL");
            EXPECT_EQ(Stored(100, "Price 5"), "9999.99");
            // The saved row is stamped with the clock's time, which is still kNoon because nothing
            // advanced it.
            EXPECT_DOUBLE_EQ(StoredTime(100, "DtModified"), kNoon);
        }
        // The edit is cancelled and the table emptied so that the next Screen can add PLU 100
        // afresh.
        s->Table().Cancel();
        s.reset();
        Plus().Table->EmptyTable();
    }
}

TEST_F(Fs2600PluDetail, TheCodeBoxMovesToACodeOrBeginsOneNamedByIt)
{
    auto s = Screen();
    TableCursor& t = s->Table();
    // Adding PLU 7 moves the shared cursor off PLU 100, so the test finds it again and reactivates
    // the screen.
    AddPlu(7, QStringLiteral("SOUP"));
    ASSERT_TRUE(t.Locate("PLU Code", {100.0}));
    s->Activate();

    // A code not in the table begins a new row named PLU plus the code in five digits, cut to
    // eight characters, so 123456 gives PLU12345. A code that is found is edited instead, and
    // spaces around it are dropped.
    const struct {
        const char* typed;
        const char* name;
        CursorState state;
    } cases[] = {
        {"12", "PLU00012", CursorState::Insert},
        {"7", "SOUP", CursorState::Edit},
        {"123456", "PLU12345", CursorState::Insert},
        {" 100 ", "BREAD", CursorState::Edit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The clock moves one minute before each entry: PLU 12 is added at kNoon plus one minute
        // and saved at plus two when the box moves to 7, which is the 2/1440 of a day checked
        // below.
        clock.Advance(60 * 1000);
        ASSERT_TRUE(s->CodeEntered(QLatin1String(c.typed)));
        EXPECT_EQ(t.State(), c.state);
        EXPECT_EQ(s->CodeText, QString::fromLatin1(c.typed).trimmed());
        EXPECT_EQ(t.FieldByName("PLU Name").AsString(), QLatin1String(c.name));
        // A begun row has Link Dept 1, Preset 1 alone, an added stamp of now and no deleted stamp.
        if (c.state == CursorState::Insert) {
            EXPECT_EQ(t.FieldByName("Link Dept").AsString(), "1");
            EXPECT_TRUE(t.FieldByName("Preset 1").AsBoolean());
            EXPECT_FALSE(t.FieldByName("Preset 2").AsBoolean());
            EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
            EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
        }
    }
    // The PLUs begun were saved, stamped, as the box moved on.
    EXPECT_EQ(Stored(12, "PLU Name"), "PLU00012");
    EXPECT_EQ(Stored(123456, "Link Dept"), "1");
    EXPECT_NEAR(StoredTime(12, "DtModified"), kNoon + 2.0 / 1440, 1e-9);

    // A code that is no number (pasted) moves nowhere and saves nothing.
    s->SetText("PLU Name", "CRUST");
    for (const char* typed : {"12A", "1.2.3", "inf"}) {
        SCOPED_TRACE(typed);
        ui.Messages.clear();
        EXPECT_FALSE(s->CodeEntered(QLatin1String(typed)));
        EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("'%1' is not a valid PLU Code").arg(QLatin1String(typed))});
        EXPECT_EQ(s->FocusField, "PLU Code");
        EXPECT_EQ(s->CodeText, "100");
        EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "100");
    }
    EXPECT_EQ(Stored(100, "PLU Name"), "BREAD");

    // A row the checks refuse stays: the box moves only once it is right.
    s->SetText("Set Menu", "51");
    ui.Messages.clear();
    EXPECT_FALSE(s->CodeEntered("300"));
    EXPECT_EQ(ui.Messages, QStringList{"Set Menu Number must be between 0 and 50"});
    EXPECT_EQ(Stored(300, "PLU Code"), "-");
    s->SetText("Set Menu", "5");
    ASSERT_TRUE(s->CodeEntered("300"));
    EXPECT_EQ(Stored(100, "PLU Name"), "CRUST");
    EXPECT_EQ(Stored(100, "Set Menu"), "5");

    // A new row still at code 0 is dropped, not saved, when the box moves.
    ASSERT_TRUE(s->CodeEntered("0"));
    EXPECT_EQ(t.FieldByName("PLU Name").AsString(), "PLU00000");
    ASSERT_TRUE(s->CodeEntered("7"));
    EXPECT_EQ(Stored(300, "PLU Name"), "PLU00300");
    EXPECT_EQ(Stored(0, "PLU Code"), "-");
}

TEST_F(Fs2600PluDetail, TheGridsDetailButtonOpensTheRowAndAUserEditsIt)
{
    ASSERT_TRUE(Plus().DetailFormClass());
    EXPECT_EQ(Plus().DetailFormClass()->ClassName(), "TfrmEcrPrgTecFs2600PLU");
    AddPlu(100, QStringLiteral("BREAD"));
    AddPlu(200, QStringLiteral("MILK"));
    {
        // Unit Wght 15 is written through a separate cursor so that the form opens a row whose
        // value has no entry in the list; the combo then shows Default.
        TableCursor c(Plus().Table->GetDatabase(), Plus().Table->TableName());
        c.Open();
        ASSERT_TRUE(c.Locate("PLU Code", {200.0}));
        c.Edit();
        c.FieldByName("Unit Wght").SetAsInteger(15); // beyond the list
        c.Post();
    }
    TableCursor& t = Plus().OpenPrgTable();
    std::unique_ptr<QDialog> g(CreatePrgScreen("TfrmEcrPrgTecFs2600PluGrd", t, &Plus(), nullptr));
    auto* grid = dynamic_cast<TFrmEcrPrgMntGrd*>(g.get());
    ASSERT_TRUE(grid);
    g->show();
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    t.CheckBrowseMode();
    ASSERT_TRUE(t.Locate("PLU Code", {200.0}));
    // Detail opens the form on the grid's current row, PLU 200.
    QTest::mouseClick(grid->btnDetail, Qt::LeftButton);
    auto* w = dynamic_cast<TfrmEcrPrgTecFs2600PLU*>(grid->DetailForm);
    ASSERT_TRUE(w);
    w->Detail().SetClock(&clock);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), "PLU Table");
    EXPECT_EQ(w->edtPLUCode->Engine().GetAsFloat(), 200.0);
    auto* name = w->findChild<QLineEdit*>("edtPluName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "MILK");
    EXPECT_EQ(w->edtUnitWeightCode->currentText(), "Default");

    // The list's place and a take-out tax go in with OK; Enter outside the box is OK.
    w->edtUnitWeightCode->setFocus();
    // Two steps down from Default store 2; the Take Out Tax 3 box sets tax 3's Status 2 flag, not
    // its Status 1 flag.
    QTest::keyClick(w->edtUnitWeightCode, Qt::Key_Down);
    QTest::keyClick(w->edtUnitWeightCode, Qt::Key_Down);
    auto* takeOut3 = w->findChild<QCheckBox*>("chkOut3");
    ASSERT_TRUE(takeOut3);
    EXPECT_EQ(takeOut3->accessibleName(), "Take Out Tax 3");
    QTest::mouseClick(takeOut3, Qt::LeftButton);
    Retype(name, QStringLiteral("MILK 1L"));
    // Return in the name field acts as OK: the window closes and the row is posted.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(200, "PLU Name"), "MILK 1L");
    EXPECT_EQ(Stored(200, "Unit Wght"), "2");
    EXPECT_EQ(Stored(200, "Status 2 Tax 3"), "True");
    EXPECT_EQ(Stored(200, "Status 1 Tax 3"), "False");

    // Again from the grid: a new code typed, Tab to its name.
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    QTest::mouseClick(grid->btnDetail, Qt::LeftButton);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    TVantrelEdit* box = w->edtPLUCode;
    box->setFocus();
    box->selectAll();
    // Typing 12 over the code and leaving with Tab begins PLU 12 and moves focus to its name.
    QTest::keyClicks(box, "12");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->text(), "PLU00012");
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "12");

    // Pasted text that is no number: refused, the box keeps PLU 12.
    QApplication::clipboard()->setText(QStringLiteral("4X"));
    box->setFocus();
    box->selectAll();
    // The box takes the pasted text as it is, and only Return checks it. The move is refused, so
    // the cursor stays on PLU 12 and focus stays on the box, which is then set back to 12.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "4X");
    ui.Messages.clear();
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().contains("not a valid")) << ui.Messages.last().toStdString();
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "12");
    EXPECT_TRUE(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, "12");

    // A name the register has no characters for is refused on OK.
    Retype(name, QStringLiteral("ŁÓDŹ"));
    auto* prices = w->findChild<QLineEdit*>("edtPrice1");
    Retype(prices, "2.5");
    // A picture of the form is saved under the test build folder.
    const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/Fs2600PluDetail.png")));
    ui.Messages.clear();
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.first().startsWith("PLU Name")) << ui.Messages.first().toStdString();
    EXPECT_EQ(Stored(12, "PLU Code"), "-");

    // The close box saves a right row; Escape drops a change.
    Retype(name, QStringLiteral("LODZ"));
    // Closing the window posts the row, and its added stamp is kNoon because this test never
    // advanced the clock.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(12, "PLU Name"), "LODZ");
    EXPECT_EQ(Stored(12, "Price 1"), "2.5");
    EXPECT_DOUBLE_EQ(StoredTime(12, "DtAdded"), kNoon);
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    QTest::mouseClick(grid->btnDetail, Qt::LeftButton);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Retype(name, QStringLiteral("JUNK"));
    // Escape closes the window without posting, so the stored name stays LODZ.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(12, "PLU Name"), "LODZ");
}

} // namespace
