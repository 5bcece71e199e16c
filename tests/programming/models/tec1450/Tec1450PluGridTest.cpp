// The PLU grids of the FS 1450, MA 1450, FS 1650 and MA 1650: new rows,
// Verify, Fill Blanks from the register's or the user's defaults, and the
// listing export.

#include "Tec1450Home.h"

#include "PluGridScreen.h"
#include "RecordingUi.h"
#include "GlobalValues.h"
#include "PluGridWindows.h"
#include "VantrelEdit.h"
#include "Sl9000ScreensHome.h"
#include "models/tec1450/EcrPrgTec1450Screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace Tec1450Test;

// Fixture holding a manual clock, a recording UI and Sl9000FillDialogs. The dialogs are taken over
// in SetUp, so Fill Blanks gets its option choice and form values from Option and Form instead of
// a user.
class PluGrids : public FamilyHome {
protected:
    void SetUp() override
    {
        FamilyHome::SetUp();
        // Taken over after the base SetUp, so every grid built later meets the scripted dialogs.
        fills.TakeOver();
    }
    tEcrPrg& pluPrg(const char* model)
    {
        // The program name comes from the model's tail after its first 7 characters:
        // "tEcrTecFs1450".mid(7) is "Fs1450", giving "tEcrPrgTecFs1450PLU".
        return prg(model, QStringLiteral("tEcrPrgTec%1PLU").arg(QLatin1String(model).mid(7)).toLatin1().constData());
    }
    // The model's grid over its emptied PLU table.
    std::unique_ptr<PluGridScreen> grid(const char* model)
    {
        tEcrPrg& p = pluPrg(model);
        TableCursor& t = p.OpenPrgTable();
        // The table is emptied so each grid starts with no rows. The screen class is named the
        // same way, for example "TfrmEcrPrgTecMa1650PluGrd", and its spec is dereferenced
        // directly, so the class must be one Tec1450PluGridSpec knows.
        t.EmptyTable();
        const QString cls = QStringLiteral("TfrmEcrPrgTec%1PluGrd").arg(QLatin1String(model).mid(7));
        auto g = std::make_unique<PluGridScreen>(t, &p, *Tec1450PluGridSpec(cls));
        // The clock is set before Activate so that new rows' DtAdded and DtModified stamps come
        // from the manual clock.
        g->SetClock(&clock);
        g->Activate();
        return g;
    }
    // A row with only these values (the new-row defaults switched off).
    static void add(TableCursor& t, const std::vector<std::pair<const char*, QVariant>>& values)
    {
        // TECExport "Default" is switched off around the append so only the given values are
        // stored. It is written back as true afterwards whatever it held before, so every later
        // append takes the model defaults.
        OpenSettings(QStringLiteral("TECExport"))->WriteBool(QStringLiteral("Default"), false);
        t.Append();
        for (const auto& [f, v] : values)
            t.FieldByName(QLatin1String(f)).SetValue(v);
        t.Post();
        OpenSettings(QStringLiteral("TECExport"))->WriteBool(QStringLiteral("Default"), true);
    }
    static QString text(TableCursor& t, const char* f) { return t.FieldByName(QLatin1String(f)).AsString(); }

    ManualWallClock clock{At(9, 30)};
    RecordingUi ui;
    Sl9000FillDialogs fills;
};

TEST_F(PluGrids, NewRowsTakeTheModelsDefaultsOrStartBlank)
{
    const struct {
        const char* model;
        // The FS 1650 builds the name of a new row from its code, which is 0 here.
        const char* name;   // "PLU Name" of a new row (its code 0)
        const char* number; // "Number" (MA 1650)
    } models[] = {{"tEcrTecFs1450", "", nullptr},
                  {"tEcrTecMa1450", "", nullptr},
                  {"tEcrTecFs1650", "PLU# 0", nullptr},
                  {"tEcrTecMa1650", "", "3"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        auto g = grid(m.model);
        TableCursor& t = g->Table();
        // Two rows first, so on the MA 1650 the third row's Number is "3", its place in the table.
        add(t, {{"PLU Code", 1.0}});
        add(t, {{"PLU Code", 2.0}});
        t.Append();
        EXPECT_EQ(text(t, "PLU Name"), QLatin1String(m.name));
        EXPECT_EQ(text(t, "Link-Dept"), "1");
        EXPECT_EQ(text(t, "Preset Price"), "0");
        EXPECT_TRUE(t.FieldByName("Price Status").AsBoolean());
        EXPECT_FALSE(t.FieldByName("Lock").AsBoolean());
        // Lock must be false, not null: the defaults set it explicitly rather than leaving it
        // empty.
        EXPECT_FALSE(t.FieldByName("Lock").IsNull());
        EXPECT_EQ(text(t, "PLU Grp"), "0");
        EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
        EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
        if (m.number) {
            EXPECT_EQ(text(t, "Number"), QLatin1String(m.number));
        }
        // The new row is cancelled so the append with defaults off starts again from browse mode.
        t.Cancel();

        // "Use Register Default for New PLUs" off: only the code and the stamps.
        OpenSettings(QStringLiteral("TECExport"))->WriteBool(QStringLiteral("Default"), false);
        t.Append();
        for (const char* f : {"Link-Dept", "Preset Price", "Price Status", "Lock", "PLU Grp"})
            EXPECT_TRUE(t.FieldByName(QLatin1String(f)).IsNull()) << f;
        EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
        t.Cancel();
        // Default is restored so the next model's first append gets defaults again.
        OpenSettings(QStringLiteral("TECExport"))->WriteBool(QStringLiteral("Default"), true);
    }
}

TEST_F(PluGrids, RegisterDefaultsFillOnlyBlankFieldsByModel)
{
    const struct {
        const char* model;
        const char* name;
        const char* dept;
        bool preset;
    } models[] = {{"tEcrTecFs1450", "PLU123", "1", true},
                  {"tEcrTecMa1450", "PLU123", "1", false},
                  {"tEcrTecFs1650", "PLU123", "0", false},
                  {"tEcrTecMa1650", "PLU0000000000123", "1", true}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        auto g = grid(m.model);
        TableCursor& t = g->Table();
        add(t, {{"PLU Code", 123.0}});
        // Fill posts only the row whose blanks it filled, which stamps DtModified with the clock.
        ASSERT_TRUE(g->Fill(g->Spec().RegisterDefaults));
        t.First();
        EXPECT_EQ(text(t, "PLU Name"), QLatin1String(m.name));
        EXPECT_EQ(text(t, "Link-Dept"), QLatin1String(m.dept));
        EXPECT_EQ(t.FieldByName("Price Status").AsBoolean(), m.preset);
        const TDateTime stamped = t.FieldByName("DtModified").AsDateTime();
        EXPECT_DOUBLE_EQ(stamped, clock.Now());
        if (QLatin1String(m.model) == QLatin1String("tEcrTecMa1650")) {
            EXPECT_EQ(text(t, "Number"), "1");
        }

        // A row with nothing blank is not posted again: its stamp stays.
        clock.Advance(30 * 60 * 1000);
        ASSERT_TRUE(g->Fill(g->Spec().RegisterDefaults));
        t.First();
        EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), stamped);
    }
}

TEST_F(PluGrids, UserDefaultsAreCheckedThenFillTheModelsFields)
{
    // The dialog's checks, in order: a value in range passes, one outside is refused.
    const struct {
        const char* model;
        const char* control;
        const char* value;
        const char* refusal; // "" passes
    } cases[] = {
        {"tEcrTecFs1450", "edtDept", "7", ""},
        {"tEcrTecFs1450", "edtDept", "61", "Linked Dept. Code must be between 1 and 60"},
        {"tEcrTecMa1450", "edtMandM", "30", ""},
        {"tEcrTecMa1450", "edtMandM", "256", "M and M Table No. must be between 0 and 255"},
        {"tEcrTecMa1650", "edtPresetPrice", "10000", "Preset Price must be between $0.00 and $9,999.99"},
        {"tEcrTecFs1650", "edtWholePkg", "x", "Whole Package Qty must be between 0 and 99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.control + " " + c.value);
        const QString cls = QStringLiteral("TfrmEcrPrgTec%1PluGrd").arg(QLatin1String(c.model).mid(7));
        PluFillForm form(*Tec1450PluGridSpec(cls)->UserDefaults);
        form.SetValue(QLatin1String(c.control), QLatin1String(c.value));
        // Check gives an optional pair whose second member is the refusal message; an empty result
        // compares equal to the "" case.
        const auto refused = form.Check();
        EXPECT_EQ(refused ? refused->second : QString(), QLatin1String(c.refusal));
    }

    // FS 1650: a blank "Tare No" gets the dialog's; the descriptor takes the code.
    {
        auto g = grid("tEcrTecFs1650");
        TableCursor& t = g->Table();
        add(t, {{"PLU Code", 55.0}, {"Link-Dept", 4}});
        // Option 1 is the option dialog's choice; Form fills the controls. The descriptor "ITEM "
        // plus code 55 gives "ITEM 55", and the Link-Dept 4 already stored is kept.
        fills.Option = 1;
        fills.Form = [](PluFillForm& f) {
            f.SetValue("edtTare", "7");
            f.SetValue("edtDescriptor", "ITEM ");
            f.SetValue("chkModifier", "1");
            f.SetValue("cbxUnitWeight", "10");
        };
        ASSERT_TRUE(g->FillBlanks());
        t.First();
        EXPECT_EQ(text(t, "Tare No"), "7");
        EXPECT_EQ(text(t, "PLU Name"), "ITEM 55");
        EXPECT_EQ(text(t, "Link-Dept"), "4");
        EXPECT_TRUE(t.FieldByName("Modifier PLU").AsBoolean());
        EXPECT_EQ(text(t, "Unit Weight Code"), "10");
        EXPECT_EQ(ui.Messages.last(), "Fill blanks function completed");
    }
    // MA 1650: a blank "Number" gets the row's place, as the register-default fill gives it.
    {
        auto g = grid("tEcrTecMa1650");
        TableCursor& t = g->Table();
        add(t, {{"PLU Code", 5.0}, {"Number", 9}});
        add(t, {{"PLU Code", 6.0}});
        // Form is cleared so no dialog values are set, and Option stays 1 from the block above.
        // The stored Number 9 is kept and the blank one becomes 2. The two models finish with
        // differently worded messages.
        fills.Form = {};
        ASSERT_TRUE(g->FillBlanks());
        QStringList numbers;
        for (t.First(); !t.Eof(); t.Next())
            numbers << text(t, "Number");
        EXPECT_EQ(numbers.join(u','), "9,2");
        EXPECT_EQ(ui.Messages.last(), "Fill Blanks has completed.");
    }
}

TEST_F(PluGrids, VerifyStopsAtTheFirstGapAndTheMa1650AtADuplicateCode)
{
    // Row 1 is filled, then row 2 gets only a name, so its Link-Dept is blank. Verify stops there
    // and leaves the cursor on row 2.
    auto fs = grid("tEcrTecFs1450");
    add(fs->Table(), {{"PLU Code", 1.0}});
    ASSERT_TRUE(fs->Fill(fs->Spec().RegisterDefaults));
    add(fs->Table(), {{"PLU Code", 2.0}, {"PLU Name", "TWO"}});
    EXPECT_FALSE(fs->Verify());
    EXPECT_EQ(ui.Messages.last(), "Field Link-Dept is blank");
    EXPECT_EQ(text(fs->Table(), "PLU Code"), "2");
    ASSERT_TRUE(fs->Fill(fs->Spec().RegisterDefaults));
    EXPECT_TRUE(fs->Verify());
    EXPECT_EQ(ui.Messages.last(), "Verify function completed");
    // Two rows of one code pass on the older models.
    add(fs->Table(), {{"PLU Code", 3.0}});
    ASSERT_TRUE(fs->Fill(fs->Spec().RegisterDefaults));

    auto ma = grid("tEcrTecMa1650");
    TableCursor& t = ma->Table();
    // Codes 1, 2, 2: the third row repeats code 2, which the MA 1650's Verify refuses.
    for (int n : {1, 2, 3})
        add(t, {{"PLU Code", n == 3 ? 2.0 : double(n)}, {"PLU Name", QStringLiteral("P%1").arg(n)}});
    ASSERT_TRUE(ma->Fill(ma->Spec().RegisterDefaults));
    EXPECT_FALSE(ma->Verify());
    EXPECT_EQ(ui.Messages.last(), "This file will not send correctly because There is a duplicate PLU/UPC.  "
                                  "Please remove/change duplicate before sending!");
    // A PLU of code 0, as a receive stores it (the grid itself refuses to).
    {
        // A second cursor on the same table writes a code-0 row that the grid's own append would
        // refuse. Refresh lets the grid's cursor see it.
        TableCursor received(t.GetDatabase(), t.TableName());
        received.Open();
        received.Append();
        received.FieldByName("PLU Code").SetAsFloat(0);
        received.FieldByName("PLU Name").SetAsString("ZERO");
        received.FieldByName("Number").SetAsInteger(8);
        received.Post();
    }
    t.Refresh();
    ASSERT_TRUE(ma->Fill(ma->Spec().RegisterDefaults));
    EXPECT_FALSE(ma->Verify());
    // The duplicate code 2 is still present, yet the message reported is the code-0 one.
    EXPECT_EQ(ui.Messages.last(), "Field PLU Code must be greater than 0");
    // The older models report it too, after a blank code.
    add(fs->Table(), {{"PLU Code", 4.0}});
    ASSERT_TRUE(fs->Fill(fs->Spec().RegisterDefaults));
    {
        // Row 4 is changed to code 0 through a second cursor after it was filled, so only the code
        // check can fail.
        TableCursor received(fs->Table().GetDatabase(), fs->Table().TableName());
        received.Open();
        ASSERT_TRUE(received.Locate("PLU Code", {4}));
        received.Edit();
        received.FieldByName("PLU Code").SetAsFloat(0);
        received.Post();
    }
    fs->Table().Refresh();
    EXPECT_FALSE(fs->Verify());
    EXPECT_EQ(ui.Messages.last(), "Field PLU Code must be greater than 0");
}

TEST_F(PluGrids, ListingLinesCarryExactPrices)
{
    auto g = grid("tEcrTecMa1450");
    add(g->Table(), {{"PLU Code", 77.0}, {"PLU Name", "SAY \"HI\""}, {"Preset Price", 1234.56}, {"Link-Dept", 5}});
    // Format 0 with a header gives a header line and an AutoNum starting at 1, quotes inside the
    // name are doubled, and the price keeps its exact cents. Format 2 without a header adds the
    // department. Format 3 gives no lines.
    EXPECT_EQ(g->ListingLines(0, true), QStringList({"\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"",
                                                     "1,77,\"SAY \"\"HI\"\"\",1234.56"}));
    EXPECT_EQ(g->ListingLines(2, false), QStringList({"77,\"SAY \"\"HI\"\"\",1234.56,5"}));
    EXPECT_TRUE(g->ListingLines(3, true).isEmpty());
}

TEST_F(PluGrids, TheWindowTakesTypedCellsAndRunsItsButtons)
{
    tEcrPrg& p = pluPrg("tEcrTecFs1450");
    TableCursor& t = p.OpenPrgTable();
    t.EmptyTable();
    add(t, {{"PLU Code", 42.0}, {"PLU Name", "TEA"}});
    std::unique_ptr<QDialog> w(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecFs1450PluGrd"), t, &p, nullptr));
    // dynamic_cast makes a wrong window class fail the assert instead of being misused.
    auto* grid = dynamic_cast<TfrmPluGrid*>(w.get());
    ASSERT_NE(grid, nullptr);
    grid->PluScreen().SetClock(&clock);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_TRUE(grid->edtPLU->isEnabled()); // the FS 1450 finds or begins a PLU through its box
    EXPECT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/Tec1450PluGrd.png")));

    // A code typed into the box begins a row with the model's defaults; of a name the
    // register's characters are kept, the others refused as they are typed.
    grid->edtPLU->setFocus();
    grid->edtPLU->selectAll();
    QTest::keyClicks(grid->edtPLU, "777");
    QTest::keyClick(grid->edtPLU, Qt::Key_Return);
    // Four characters are typed; the stored name keeps only the second and third, so the other two
    // are refused as they are typed.
    for (const QChar c : QString::fromUtf8("\u0141\u00D3D\u017B"))
        QTest::sendKeyEvent(QTest::Click, grid->edtDescriptor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::mouseClick(grid->btnVerify, Qt::LeftButton);
    // After the Verify click, the row begun from the box is found with the model's default
    // Link-Dept of 1.
    ASSERT_TRUE(t.Locate(QStringLiteral("PLU Code"), {777.0}));
    EXPECT_EQ(text(t, "Link-Dept"), "1");
    EXPECT_EQ(text(t, "PLU Name"), QString::fromUtf8("\u00D3D"));

    // Fill Blanks closed at the option dialog changes nothing; Escape keeps
    // the grid, the close box closes it.
    fills.Option.reset();
    const int messages = int(ui.Messages.size());
    QTest::mouseClick(grid->btnFillBlanks, Qt::LeftButton);
    EXPECT_EQ(int(ui.Messages.size()), messages);
    // Escape leaves the grid open; only close() hides it.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
}

} // namespace
