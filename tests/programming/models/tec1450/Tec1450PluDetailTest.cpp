// The PLU detail screens of the FS 1450, MA 1450, FS 1650 and MA 1650: the
// code box that finds or begins a PLU (and runs OK's checks before it saves
// the row it leaves), the checks of OK, Expand, the 1650s' unit weight list
// and the MA 1650's dollar code mode; then the window driven as a user does
// and rendered to a PNG.

#include "Tec1450Home.h"

#include "EcrPrgMntWidgets.h"
#include "GlobalValues.h"
#include "RecordingUi.h"
#include "VantrelEdit.h"
#include "models/tec1450/EcrPrgTec1450PluFm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace Tec1450Test;

class PluDetail : public FamilyHome {
protected:
    void SetUp() override
    {
        FamilyHome::SetUp();
        InstallProgramScreens();
        OpenProgDatabase();
    }
    static Tec1450::Model modelOf(const char* model)
    {
        const QLatin1String m(model);
        return m.endsWith(QLatin1String("Fs1450"))   ? Tec1450::Fs1450
               : m.endsWith(QLatin1String("Ma1450")) ? Tec1450::Ma1450
               : m.endsWith(QLatin1String("Fs1650")) ? Tec1450::Fs1650
                                                     : Tec1450::Ma1650;
    }
    tEcrPrg& pluPrg(const char* model)
    {
        return prg(model, QStringLiteral("tEcrPrgTec%1PLU").arg(QLatin1String(model).mid(7)).toLatin1().constData());
    }
    // The model's screen over its PLU table holding PLU 100 (named "BREAD") only.
    std::unique_ptr<Tec1450PluScreen> screen(const char* model)
    {
        tEcrPrg& p = pluPrg(model);
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        auto s = std::make_unique<Tec1450PluScreen>(t, &p, modelOf(model));
        s->SetClock(&clock);
        s->InstallHooks();
        t.Append();
        t.FieldByName("PLU Code").SetAsFloat(100);
        t.FieldByName("PLU Name").SetAsString(QStringLiteral("BREAD"));
        t.Post();
        s->Activate();
        return s;
    }
    // The stored value of PLU `code`, beside the screen's cursor.
    QString stored(tEcrPrg& p, double code, const char* field)
    {
        TableCursor t(p.Table->DatabaseName(), p.Table->TableName());
        t.Open();
        return t.Locate(QStringLiteral("PLU Code"), {code}) ? t.FieldByName(QLatin1String(field)).AsString()
                                                           : QStringLiteral("-");
    }
    TDateTime storedStamp(tEcrPrg& p, double code)
    {
        TableCursor t(p.Table->DatabaseName(), p.Table->TableName());
        t.Open();
        return t.Locate(QStringLiteral("PLU Code"), {code}) ? t.FieldByName("DtModified").AsDateTime() : -1;
    }
    static QString text(TableCursor& t, const char* f) { return t.FieldByName(QLatin1String(f)).AsString(); }

    static constexpr const char* kModels[] = {"tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecFs1650", "tEcrTecMa1650"};
    ManualWallClock clock{At(9, 30)};
    RecordingUi ui;
};

TEST_F(PluDetail, ExpandTurnsSixDigitCodesIntoTenDigits)
{
    const struct {
        int64_t code;
        int64_t expanded; // 0: refused
    } cases[] = {{123450, 1200000345}, {123451, 1210000345}, {123453, 1230000045}, {123454, 1234000005},
                 {123457, 1234500007}, {12345, 123400005},   {100000, 1000000000}, {999999, 9999900009},
                 {9999, 0},            {1000000, 0},         {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<int64_t> e = Tec1450::ExpandPluCode(c.code);
        EXPECT_EQ(e.value_or(0), c.expanded);
    }

    // On the screen: the row's code changes and stays unsaved; a short code is refused.
    auto s = screen("tEcrTecMa1650");
    tEcrPrg& p = pluPrg("tEcrTecMa1650");
    TableCursor& t = s->Table();
    ASSERT_TRUE(s->CodeEntered("123453"));
    ASSERT_TRUE(s->Expand());
    EXPECT_EQ(text(t, "PLU Code"), "1230000045");
    EXPECT_EQ(s->CodeText, "1230000045");
    EXPECT_EQ(t.State(), CursorState::Insert);
    s->OkClick();
    EXPECT_EQ(stored(p, 1230000045, "PLU Code"), "1230000045");

    s.reset();
    s = screen("tEcrTecMa1650");
    ASSERT_TRUE(s->CodeEntered("9999"));
    ui.Messages.clear();
    EXPECT_FALSE(s->Expand());
    EXPECT_EQ(ui.Messages, QStringList{"PLU Code must be 5 or 6 digits long"});
    EXPECT_EQ(text(s->Table(), "PLU Code"), "9999");
}

TEST_F(PluDetail, TheCodeBoxMovesToAnExistingCodeAndBeginsANewOne)
{
    const struct {
        const char* model;
        const char* newName; // a new PLU 123's name
        const char* number;  // its "Number" (MA 1650)
    } models[] = {{"tEcrTecFs1450", "", nullptr},
                  {"tEcrTecMa1450", "", nullptr},
                  {"tEcrTecFs1650", "PLU# 123", nullptr},
                  {"tEcrTecMa1650", "", "2"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        auto s = screen(m.model);
        TableCursor& t = s->Table();
        tEcrPrg& p = pluPrg(m.model);

        // A new code: a row begun with the code and the grid's new-row values.
        ASSERT_TRUE(s->CodeEntered("123"));
        EXPECT_EQ(t.State(), CursorState::Insert);
        EXPECT_EQ(text(t, "PLU Code"), "123");
        EXPECT_EQ(s->CodeText, "123");
        EXPECT_EQ(text(t, "PLU Name"), QLatin1String(m.newName));
        EXPECT_EQ(text(t, "Link-Dept"), "1");
        EXPECT_TRUE(t.FieldByName("Price Status").AsBoolean());
        EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
        if (m.number) {
            EXPECT_EQ(text(t, "Number"), QLatin1String(m.number));
        }
        s->SetText("PLU Name", "MILK");

        // An existing code: the row typed into is saved (and stamped), the other edited.
        clock.Advance(60 * 1000);
        ASSERT_TRUE(s->CodeEntered("100"));
        EXPECT_EQ(t.State(), CursorState::Edit);
        EXPECT_EQ(text(t, "PLU Name"), "BREAD");
        EXPECT_EQ(stored(p, 123, "PLU Name"), "MILK");
        EXPECT_DOUBLE_EQ(storedStamp(p, 123), clock.Now());

        // A row nobody changed is not saved again: its stamp stays.
        const TDateTime stamp = storedStamp(p, 100);
        clock.Advance(60 * 1000);
        ASSERT_TRUE(s->CodeEntered("123"));
        EXPECT_DOUBLE_EQ(storedStamp(p, 100), stamp);
    }
}

TEST_F(PluDetail, ANewRowWithCodeZeroIsDroppedBeforeTheSearchAndOneWithACodeKept)
{
    auto s = screen("tEcrTecFs1450");
    TableCursor& t = s->Table();
    t.Append(); // a new row still at code 0
    s->SetText("PLU Name", "NOTHING");
    ASSERT_TRUE(s->ApplyTexts(t));
    ASSERT_TRUE(s->CodeEntered("100"));
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(text(t, "PLU Name"), "BREAD");

    // A PLU the box began is kept when another code is typed, though nothing else was.
    ASSERT_TRUE(s->CodeEntered("300"));
    ASSERT_TRUE(s->CodeEntered("100"));
    EXPECT_EQ(stored(pluPrg("tEcrTecFs1450"), 300, "Link-Dept"), "1");
}

TEST_F(PluDetail, LeavingTheCodeBoxRunsOksChecksBeforeSavingTheRow)
{
    const struct {
        const char* model;
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {
        {"tEcrTecFs1450", "Link-Dept", "61", "Linked Dept. Code must be between 1 and 60"},
        {"tEcrTecMa1450", "Link-Dept", "0", "Linked Dept. Code must be between 1 and 60"},
        {"tEcrTecFs1650", "Link-Dept", "0", "Linked Dept. Code must be between 1 and 99"},
        {"tEcrTecMa1650", "Preset Price", "10000", "Preset Price must be between $0.00 and $9,999.99"},
        {"tEcrTecMa1450", "Whole Pkg Qty", "100", "Whole Package Qty must be between 0 and 99"},
        {"tEcrTecMa1650", "MandM", "256", "M and M Table No. must be between 0 and 255"},
        {"tEcrTecMa1450", "Unit Price", "10000",
         "Unit Price of Indiv Split Packages must be between $0.00 and $9,999.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.field);
        auto s = screen(c.model);
        TableCursor& t = s->Table();
        tEcrPrg& p = pluPrg(c.model);
        const QString before = stored(p, 100, c.field);
        s->SetText(QLatin1String(c.field), QLatin1String(c.value));
        ui.Messages.clear();
        EXPECT_FALSE(s->CodeEntered("200"));
        EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(s->FocusField, QLatin1String(c.field));
        // Nothing saved, nothing begun: PLU 100 is still the row being edited.
        EXPECT_EQ(stored(p, 100, c.field), before);
        EXPECT_EQ(stored(p, 200, "PLU Code"), "-");
        EXPECT_EQ(text(t, "PLU Code"), "100");
        EXPECT_EQ(s->CodeText, "100");

        // OK refuses it the same way; a right value then saves.
        ui.Messages.clear();
        s->OkClick();
        EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(s->ModalResult, 0);
    }
}

TEST_F(PluDetail, TheUnitWeightListAndTheMa1650DollarCode)
{
    // FS 1650: a stored code beyond the list shows "Default", and OK writes the list's place.
    auto fs = screen("tEcrTecFs1650");
    tEcrPrg& fsPrg = pluPrg("tEcrTecFs1650");
    fs->Table().FieldByName("Unit Weight Code").SetAsInteger(15);
    fs->Table().Post();
    fs->Activate();
    EXPECT_EQ(fs->UnitWeight, 0);
    EXPECT_FALSE(fs->DollarMode);
    fs->UnitWeight = 10;
    fs->OkClick();
    EXPECT_EQ(stored(fsPrg, 100, "Unit Weight Code"), "10");

    // MA 1650: 15 opens in dollar mode and stays 15 on OK; 7 is the list's.
    auto ma = screen("tEcrTecMa1650");
    tEcrPrg& maPrg = pluPrg("tEcrTecMa1650");
    ma->Table().FieldByName("Unit Weight Code").SetAsInteger(15);
    ma->Table().Post();
    ma->Activate();
    EXPECT_TRUE(ma->DollarMode);
    ma->OkClick();
    EXPECT_EQ(stored(maPrg, 100, "Unit Weight Code"), "15");

    ma->Table().Edit();
    ma->Activate();
    ma->DollarMode = false; // "Unit Weight Code" chosen
    ma->UnitWeight = 3;
    ma->OkClick();
    EXPECT_EQ(stored(maPrg, 100, "Unit Weight Code"), "3");

    ma->Table().Edit();
    ma->Activate();
    EXPECT_FALSE(ma->DollarMode);
    EXPECT_EQ(ma->UnitWeight, 3);
}

TEST_F(PluDetail, TheGridsDetailButtonAndTheWindowAsAUserDrivesIt)
{
    for (const char* model : kModels) {
        const QString cls = QStringLiteral("TfrmEcrPrgTec%1PLU").arg(QLatin1String(model).mid(7));
        tEcrPrg& p = pluPrg(model);
        ASSERT_TRUE(p.DetailFormClass());
        EXPECT_EQ(p.DetailFormClass()->ClassName(), cls);
        std::unique_ptr<QDialog> w(CreatePrgScreen(cls, p.OpenPrgTable(), &p, nullptr));
        EXPECT_TRUE(w) << model;
    }

    tEcrPrg& p = pluPrg("tEcrTecMa1650");
    TableCursor& t = p.OpenPrgTable();
    t.EmptyTable();
    std::unique_ptr<QDialog> w(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecMa1650PLU"), t, &p, nullptr));
    auto* form = static_cast<TfrmEcrPrgTec1450PLU*>(w.get());
    form->Plu().SetClock(&clock);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->windowTitle(), "PLU Table");

    // The code typed into the box and Enter: a new PLU; the box keeps the focus on the MA 1650.
    TVantrelEdit* box = form->edtPLUCode;
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClicks(box, "123453");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "123453");
    EXPECT_TRUE(box->hasFocus());

    // Expand shows the long code in the box.
    QTest::mouseClick(form->btnExpand, Qt::LeftButton);
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "1230000045");
    EXPECT_EQ(box->Engine().GetAsFloat(), 1230000045.0);

    // A name the register cannot print is refused on OK, naming the box.
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("edtName"));
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    for (QChar ch : QStringLiteral("ŁÓDŹ"))
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    ui.Messages.clear();
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().startsWith("PLU Name")) << ui.Messages.last().toStdString();

    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "SOAP");
    // Dollar code mode: the list off, the code box on.
    QTest::mouseClick(form->rbDollar, Qt::LeftButton);
    EXPECT_FALSE(form->cbxUnitWeight->isEnabled());
    EXPECT_TRUE(form->edtDollar->isEnabled());
    form->edtDollar->setFocus();
    form->edtDollar->selectAll();
    QTest::keyClicks(form->edtDollar, "42");

    const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/Ma1650PluDetail.png")));

    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(p, 1230000045, "PLU Name"), "SOAP");
    EXPECT_EQ(stored(p, 1230000045, "Unit Weight Code"), "42");

    // Shown again, Escape drops a change.
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "JUNK");
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(p, 1230000045, "PLU Name"), "SOAP");
}

TEST_F(PluDetail, TheFs1450WindowGoesToTheNameAndRefusesABadRowOnLeavingTheBox)
{
    tEcrPrg& p = pluPrg("tEcrTecFs1450");
    TableCursor& t = p.OpenPrgTable();
    t.EmptyTable();
    std::unique_ptr<QDialog> w(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecFs1450PLU"), t, &p, nullptr));
    auto* form = static_cast<TfrmEcrPrgTec1450PLU*>(w.get());
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    TVantrelEdit* box = form->edtPLUCode;
    box->setFocus();
    QTest::keyClicks(box, "77");
    QTest::keyClick(box, Qt::Key_Tab);
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("edtName"));
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(t.FieldByName("PLU Code").AsString(), "77");

    auto* dept = w->findChild<QLineEdit*>(QStringLiteral("edtLinkDept"));
    dept->setFocus();
    dept->selectAll();
    QTest::keyClicks(dept, "75");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "78");
    ui.Messages.clear();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(ui.Messages, QStringList{"Linked Dept. Code must be between 1 and 60"});
    EXPECT_TRUE(dept->hasFocus());
    EXPECT_EQ(box->Engine().GetAsFloat(), 77.0);
    EXPECT_EQ(stored(p, 78, "PLU Code"), "-");

    const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/Fs1450PluDetail.png")));

    // The close box with the row still wrong stays open.
    w->close();
    EXPECT_TRUE(w->isVisible());
    dept->setFocus();
    dept->selectAll();
    QTest::keyClicks(dept, "5");
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(p, 77, "Link-Dept"), "5");
}

} // namespace

namespace {

TEST_F(PluDetail, TheGridsDetailScreenFollowsTheGridAndHandsItBackItsHooks)
{
    auto s = screen("tEcrTecMa1450"); // PLU 100
    s.reset();
    tEcrPrg& p = pluPrg("tEcrTecMa1450");
    TableCursor& t = p.OpenPrgTable();
    std::unique_ptr<QDialog> g(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecMa1450PluGrd"), t, &p, nullptr));
    auto* grid = dynamic_cast<TFrmEcrPrgMntGrd*>(g.get());
    ASSERT_TRUE(grid);
    g->show();
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    QTest::mouseClick(grid->btnDetail, Qt::LeftButton);
    auto* detail = dynamic_cast<TfrmEcrPrgTec1450PLU*>(grid->DetailForm);
    ASSERT_TRUE(detail);
    QApplication::setActiveWindow(detail);
    ASSERT_TRUE(QTest::qWaitForWindowActive(detail));
    EXPECT_EQ(detail->edtPLUCode->Engine().GetAsFloat(), 100.0);

    // A PLU begun in the detail screen takes the detail screen's defaults and is saved by OK.
    detail->edtPLUCode->setFocus();
    detail->edtPLUCode->selectAll();
    QTest::keyClicks(detail->edtPLUCode, "250");
    QTest::keyClick(detail->edtPLUCode, Qt::Key_Return);
    auto* name = detail->findChild<QLineEdit*>(QStringLiteral("edtName"));
    EXPECT_TRUE(name->hasFocus());
    QTest::keyClicks(name, "TEA");
    QTest::mouseClick(detail->btnOK, Qt::LeftButton);
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(stored(p, 250, "PLU Name"), "TEA");
    EXPECT_EQ(stored(p, 250, "Link-Dept"), "1");

    // The grid moves; the detail screen, shown again, shows the grid's row.
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    t.CheckBrowseMode();
    t.First();
    QTest::mouseClick(grid->btnDetail, Qt::LeftButton);
    EXPECT_EQ(detail->edtPLUCode->Engine().GetAsFloat(), 100.0);
    EXPECT_EQ(name->text(), "BREAD");
    t.CheckBrowseMode();
    t.Last();
    EXPECT_EQ(detail->edtPLUCode->Engine().GetAsFloat(), 250.0);
    EXPECT_EQ(name->text(), "TEA");
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(detail->isVisible());
}

} // namespace
