// The PLU number box of the SL 9000 PLU detail screen: what leaving it does
// to the row being edited, the table's order and the box's text, on the
// screen and through the window's keys.

#include "Sl9000ScreensHome.h"

#include "VantrelEdit.h"
#include "models/sl9000/EcrPrgTecSL9000PLUFM.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Sl9000PluBoxTest : public Sl9000ScreensHome {
protected:
    void SetUp() override
    {
        Sl9000ScreensHome::SetUp();
        TableCursor& t = Plus();
        AddPlu(t, 1, "ONE");
        AddPlu(t, 2, "TWO");
        AddPlu(t, 3, "THREE");
        t.First();
    }
    std::unique_ptr<Sl9000PluScreen> Detail()
    {
        tEcrPrg& p = PluPrg();
        auto s = std::make_unique<Sl9000PluScreen>(p.OpenPrgTable(), &p, Sl9000Layout::V28);
        s->SetClock(&clock);
        return s;
    }
    QString Stored(int plu, const char* field)
    {
        TableCursor c(Plus().GetDatabase(), Plus().TableName());
        c.Open();
        return c.Locate("PLU_Number", {double(plu)}) ? c.FieldByName(QLatin1String(field)).AsString()
                                                     : QStringLiteral("<none>");
    }
    double StoredTime(int plu, const char* field)
    {
        TableCursor c(Plus().GetDatabase(), Plus().TableName());
        c.Open();
        return c.Locate("PLU_Number", {double(plu)}) ? c.FieldByName(QLatin1String(field)).AsDateTime() : -1;
    }
    static void Retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

} // namespace

TEST_F(Sl9000PluBoxTest, ARowOkRefusesStaysWithItsListsAndIsSavedOnceRight)
{
    auto s = Detail();
    TableCursor& t = s->Table();
    s->Activate();
    s->ModeChanged(2);      // "Fix Price"
    s->FlagPosition = 6;    // "1/2 Lb (Open)"
    s->DiscountType = 1;    // "Discount"
    // A percentage the scale's record holds, but above what OK takes.
    s->SetText("Discount", "150");
    ui.Messages.clear();
    EXPECT_FALSE(s->PluEntered("2"));
    EXPECT_EQ(ui.Messages, QStringList{"Discount must be between 0.0% and 99.9% when type Percent selected"});
    EXPECT_EQ(s->FocusField, "Discount");
    EXPECT_EQ(s->PluText, "1");
    EXPECT_EQ(t.FieldByName("PLU_Number").AsString(), "1");
    EXPECT_EQ(t.State(), CursorState::Edit);
    EXPECT_EQ(Stored(1, "Discount"), "0");
    EXPECT_EQ(s->Mode, 2);
    EXPECT_EQ(s->FlagPosition, 6);
    EXPECT_EQ(s->DiscountType, 1);

    s->SetText("Discount", "12");
    ASSERT_TRUE(s->PluEntered("2"));
    EXPECT_EQ(Stored(1, "Discount"), "12");
    EXPECT_EQ(Stored(1, "Mode"), "2");
    EXPECT_EQ(Stored(1, "Flag"), "21");
    EXPECT_EQ(Stored(1, "Discount_Type"), "1");
    EXPECT_EQ(s->Mode, 0) << "PLU 2's own lists";
    EXPECT_EQ(s->FlagPosition, 0);
}

TEST_F(Sl9000PluBoxTest, TheBoxFindsAPluInTheUsersOrderAndSavesOnlyWhatChanged)
{
    auto s = Detail();
    TableCursor& t = s->Table();
    QString byName;
    for (const IndexDef& d : t.IndexDefs())
        if (!d.IsPrimary() && d.Fields.contains("Name1"))
            byName = d.Name;
    ASSERT_FALSE(byName.isEmpty()) << "the PLU table's index on the name";
    t.SetIndexName(byName); // ONE, THREE, TWO
    t.First();
    s->Activate();
    clock.Advance(MsPerMinute);

    ASSERT_TRUE(s->PluEntered("3"));
    EXPECT_EQ(t.IndexName(), byName);
    EXPECT_EQ(t.FieldByName("Name1").AsString(), "THREE");
    EXPECT_DOUBLE_EQ(StoredTime(1, "DtModified"), Sl9000Now()) << "PLU 1 was only looked at";
    s->SetText("Name1", "THREE 3");
    ASSERT_TRUE(s->PluEntered("2"));
    EXPECT_DOUBLE_EQ(StoredTime(3, "DtModified"), clock.Now());
    t.Cancel();
    t.Prior();
    EXPECT_EQ(t.FieldByName("Name1").AsString(), "THREE 3") << "the name order kept";

    // New PLUs: one with a number is saved as the box moves on, PLU 0 is dropped.
    s->Activate();
    ASSERT_TRUE(s->PluEntered("55"));
    ASSERT_TRUE(s->PluEntered("0"));
    EXPECT_EQ(t.State(), CursorState::Insert);
    ASSERT_TRUE(s->PluEntered("1"));
    EXPECT_EQ(Stored(55, "Dept_Number"), "1");
    EXPECT_DOUBLE_EQ(StoredTime(55, "DtModified"), clock.Now());
    EXPECT_EQ(Stored(0, "PLU_Number"), "<none>");
}

TEST_F(Sl9000PluBoxTest, ATextThatIsNoNumberIsRefusedNamingTheBox)
{
    auto s = Detail();
    TableCursor& t = s->Table();
    s->Activate();
    s->SetText("Name1", "UNO");
    for (const char* typed : {"12A", "4X", "1.2.3"}) {
        SCOPED_TRACE(typed);
        ui.Messages.clear();
        EXPECT_FALSE(s->PluEntered(QLatin1String(typed)));
        EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("'%1' is not a valid PLU Number").arg(QLatin1String(typed))});
        EXPECT_EQ(s->FocusField, "PLU_Number");
        EXPECT_EQ(s->PluText, "1");
        EXPECT_EQ(t.FieldByName("PLU_Number").AsString(), "1");
        EXPECT_EQ(t.State(), CursorState::Edit);
    }
    EXPECT_EQ(Stored(1, "Name1"), "ONE");
    EXPECT_EQ(t.RecordCount(), 3);
    s->OkClick();
    EXPECT_EQ(Stored(1, "Name1"), "UNO") << "the name typed was kept";
}

TEST_F(Sl9000PluBoxTest, AUserTypesCodesIntoTheWindowsBox)
{
    TableCursor& t = PluPrg().OpenPrgTable();
    TfrmEcrPrgTecSL9000PLU w(t, &PluPrg(), Sl9000Layout::V28);
    w.PluScreen().SetClock(&clock);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* price = qobject_cast<QLineEdit*>(w.Control("Unit_Price"));
    auto* name = qobject_cast<QLineEdit*>(w.Control("Name1"));
    ASSERT_TRUE(price && name);
    TVantrelEdit* box = w.edtPLUNumber;

    // A price OK refuses, then Enter in the box: the message, the row stays
    // with the focus on the price, and Enter went no further than the box.
    Retype(price, "10000");
    Retype(box, "2");
    ui.Messages.clear();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(ui.Messages, QStringList{"Unit Price must be between $0.00 and $9,999.99"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(price->hasFocus());
    EXPECT_EQ(box->Engine().GetAsFloat(), 1.0);
    EXPECT_EQ(name->text(), "ONE");
    EXPECT_EQ(Stored(1, "Unit_Price"), "1.99");

    // Right, then another code and Tab: PLU 1 saved, PLU 2 shown.
    Retype(price, "5");
    Retype(box, "2");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(name->text(), "TWO");
    EXPECT_EQ(Stored(1, "Unit_Price"), "5");

    // Pasted text that is no number: refused by Enter as leaving the box
    // refuses it, the box keeps PLU 2.
    QApplication::clipboard()->setText(QStringLiteral("4X"));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    ui.Messages.clear();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(ui.Messages, QStringList{"'4X' is not a valid PLU Number"});
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(t.FieldByName("PLU_Number").AsString(), "2");

    // A code typed, then Escape: nothing begun, nothing saved.
    Retype(box, "99");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Stored(99, "PLU_Number"), "<none>");
    EXPECT_DOUBLE_EQ(StoredTime(2, "DtModified"), Sl9000Now());

    // Again: a new PLU named, then the close box saves it.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Retype(box, "44");
    QTest::keyClick(box, Qt::Key_Tab);
    Retype(name, "FORTY");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Stored(44, "Name1"), "FORTY");
    EXPECT_EQ(Stored(44, "Dept_Number"), "1");
}
