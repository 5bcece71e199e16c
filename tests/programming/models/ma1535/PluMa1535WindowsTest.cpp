// The MA 1535's PLU windows, offscreen, used from the keyboard: each opens
// over its program and is rendered to a PNG to be looked at; the PLU box
// begins a PLU, the detail window checks before it stores and Escape keeps
// the row, the sale list editor and the stock grid close without a change.

#include "Ma1535ProgramHome.h"

#include "ScriptedPluFills.h"
#include "VantrelEdit.h"
#include "models/ma1535/EcrPrgTecMA1535PluGrd.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every test starts from a single stored PLU, 12 BREAD at 2.49, with its other fields set to 0 or
// false.
class PluMa1535Windows : public Ma1535ProgramHome {
protected:
    void SetUp() override
    {
        Ma1535ProgramHome::SetUp();
        fills.TakeOver(); // registering the library installed the dialogs' windows
        SetRows(Prg("tEcrPrgTecMa1535PLU"), {[](TableCursor& t) {
                    // Logical fields are set false and Timestamp fields left alone; every other
                    // field gets 0 before the three given fields overwrite theirs.
                    for (int i = 0; i < t.FieldCount(); ++i)
                        if (t.Fields(i).DataType() == FieldType::Logical)
                            t.Fields(i).SetAsBoolean(false);
                        else if (t.Fields(i).DataType() != FieldType::Timestamp)
                            t.Fields(i).SetAsInteger(0);
                    t.FieldByName("PLU Code").SetAsFloat(12);
                    t.FieldByName("PLU Name").SetAsString(QStringLiteral("BREAD"));
                    t.FieldByName("Price1").SetAsFloat(2.49);
                }});
    }
    // The window is built over the program's first row, shown and made active so keyboard events
    // reach it, and saved as a PNG under the build's screens folder; when the form cannot be made,
    // the test fails and null is returned.
    std::unique_ptr<QDialog> Open(const char* program, const char* form, const QString& png)
    {
        tEcrPrg& p = Prg(program);
        TableCursor& t = p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(form), t, &p, nullptr));
        EXPECT_TRUE(w) << form;
        if (!w)
            return nullptr;
        w->show();
        QApplication::setActiveWindow(w.get());
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
        QDir().mkpath(dir);
        EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + png));
        return w;
    }
    // The test fails when the named child is missing, but the caller still gets the null pointer.
    template <class T> static T* Child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // The field is emptied first with select-all and Backspace; characters below 0x80 are sent as
    // key presses, and the others as a committed input-method string.
    static void TypeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(e, QString(c));
            } else {
                QInputMethodEvent ime;
                ime.setCommitString(QString(c));
                QApplication::sendEvent(e, &ime);
            }
        }
    }
    // The field's trimmed values are joined with commas in the order of the rows, so two PLUs give
    // "BREAD,SALEÉ".
    QString Value(const char* program, const char* field)
    {
        TableCursor& t = Prg(program).OpenPrgTable();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(field).AsString().trimmed();
        t.Close();
        return out.join(QLatin1Char(','));
    }
    ScriptedPluFills fills;
};

} // namespace

TEST_F(PluMa1535Windows, ThePluBoxBeginsAPluAndTheGridVerifiesFromItsButton)
{
    std::unique_ptr<QDialog> d = Open("tEcrPrgTecMa1535PLU", "TftkXovKefYrm2888VigOxn", "Ma1535PluGrd.png");
    auto* w = dynamic_cast<TfrmPluGrid*>(d.get());
    ASSERT_NE(w, nullptr);
    // The seeded PLU has no blanks or duplicates, so Verify passes.
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.value(0), "PLU Table Verified");
    // A PLU number typed and Enter: PLU 345 begun; its name was made while
    // its code was still 0.
    w->edtPLU->setFocus();
    w->edtPLU->selectAll();
    QTest::keyClicks(w->edtPLU, QStringLiteral("345"));
    QTest::keyClick(w->edtPLU, Qt::Key_Return);
    EXPECT_EQ(w->PluScreen().Table().FieldByName("PLU Code").AsString(), "345");
    EXPECT_EQ(w->edtDescriptor->text().trimmed(), "PLU00000");
    // A character outside Latin-1 is refused as it is typed, naming it; one
    // inside it is taken.
    w->edtDescriptor->setFocus();
    w->edtDescriptor->selectAll();
    QTest::keyClick(w->edtDescriptor, Qt::Key_Backspace);
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20ac"));
    QApplication::sendEvent(w->edtDescriptor, &euro);
    QTest::keyClicks(w->edtDescriptor, QStringLiteral(" SALE"));
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    // Message 0 is the earlier "PLU Table Verified", so the refusal is message 1.
    EXPECT_TRUE(ui.Messages.value(1).startsWith(QStringLiteral("PLU Name cannot hold \"\u20ac\"")));
    QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00c9"));
    QApplication::sendEvent(w->edtDescriptor, &e);
    QTest::mouseClick(w->btnVerify, Qt::LeftButton);
    // The name was typed as " SALEÉ", and Value trims away its leading space.
    EXPECT_EQ(Value("tEcrPrgTecMa1535PLU", "PLU Name"), QStringLiteral("BREAD,SALE\u00c9"));
    w->close();
}

TEST_F(PluMa1535Windows, TheDetailWindowChecksBeforeItStoresAndEscapeKeepsTheRow)
{
    {
        std::unique_ptr<QDialog> w = Open("tEcrPrgTecMa1535PLU", "TfyhVwtHfiLxj4643FNF", "Ma1535PluDetail.png");
        TypeInto(Child<QLineEdit>(*w, "edtPLUName"), QStringLiteral("ROLLS"));
        // Escape closes the detail window, and the typed name is not stored.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(Value("tEcrPrgTecMa1535PLU", "PLU Name"), "BREAD");

    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMa1535PLU", "TfyhVwtHfiLxj4643FNF", "Ma1535PluDetail2.png");
    TypeInto(Child<QLineEdit>(*w, "edtLinkPLU2"), QStringLiteral("51"));
    auto* halo = Child<QComboBox>(*w, "cboHalo");
    halo->setFocus();
    // Halo was seeded as 0, so two Down presses select 2, which is stored once OK succeeds.
    QTest::keyClick(halo, Qt::Key_Down);
    QTest::keyClick(halo, Qt::Key_Down);
    // Link PLU2 51 is out of range, so OK shows the message, moves the focus back to that field
    // and leaves the window open.
    Child<QPushButton>(*w, "btnOK")->click();
    EXPECT_EQ(ui.Messages, QStringList{"Link PLU2 must be between 0 and 50"});
    EXPECT_EQ(w->focusWidget(), Child<QLineEdit>(*w, "edtLinkPLU2"));
    EXPECT_TRUE(w->isVisible());
    TypeInto(Child<QLineEdit>(*w, "edtLinkPLU2"), QStringLiteral("50"));
    Child<QPushButton>(*w, "btnOK")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Value("tEcrPrgTecMa1535PLU", "Link PLU2"), "50");
    EXPECT_EQ(Value("tEcrPrgTecMa1535PLU", "Halo"), "2");
}

TEST_F(PluMa1535Windows, TheSaleEditorAndTheStockGridCloseWithoutAChange)
{
    SetRows(Prg("tEcrPrgTecMA1535PLUSale"), {[](TableCursor& t) {
                t.FieldByName("List Num").SetAsInteger(1);
                t.FieldByName("List Name").SetAsString(QStringLiteral("WEEK"));
            }});
    SetRows(Prg("tEcrPrgTecMa1535PLUStock"), {[](TableCursor& t) {
                t.FieldByName("PLU Code").SetAsFloat(12);
                t.FieldByName("PLU Stock").SetAsFloat(-5.5);
            }});
    {
        std::unique_ptr<QDialog> w = Open("tEcrPrgTecMA1535PLUSale", "TfwjHitRetWqh8338ZLPTreo", "Ma1535PluSale.png");
        // Escape closes the sale editor, so List Items stays empty.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(Value("tEcrPrgTecMA1535PLUSale", "List Items"), "");
    std::unique_ptr<QDialog> w =
        Open("tEcrPrgTecMa1535PLUStock", "TfwiHvaSveXaoZg4166FfdqWymoKnu", "Ma1535PluStock.png");
    // Closing the stock grid leaves the stock unchanged, so -5.5 reads back as it was stored.
    w->close();
    EXPECT_EQ(Value("tEcrPrgTecMa1535PLUStock", "PLU Stock"), "-5.5");
}
