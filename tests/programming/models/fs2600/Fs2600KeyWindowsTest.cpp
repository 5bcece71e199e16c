// The FS 2600's key windows used as a user would: the keyboard screen's
// buttons, the display-key dialog and the PLU key screen, typed into and
// clicked with QTest, and each window rendered to a PNG.

#include "Fs2600KeysScreensHome.h"

#include "ModalDriver.h"
#include "NewPEPFm.h"
#include "models/fs2600/EcrPrgTecFs2600DispKey.h"
#include "models/fs2600/EcrPrgTecFs2600KbdFm.h"
#include "models/fs2600/EcrPrgTecFs2600PluKey.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class Fs2600KeyWindows : public Fs2600KeysScreensHome {
protected:
    void SetUp() override
    {
        Fs2600KeysScreensHome::SetUp();
        AddPlu(12, QStringLiteral("Crème brûlée"));
        AddPlu(7, QStringLiteral("ÇAY ☕"));
    }
    std::unique_ptr<TfrmEcrPrgTecFs2600Keyboard> KeyboardWindow()
    {
        std::unique_ptr<QDialog> w(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600Keyboard"),
                                                   Keyboard().OpenPrgTable(), &Keyboard(), nullptr));
        auto* k = dynamic_cast<TfrmEcrPrgTecFs2600Keyboard*>(w.get());
        EXPECT_NE(k, nullptr);
        w.release();
        std::unique_ptr<TfrmEcrPrgTecFs2600Keyboard> out(k);
        out->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(out.get()));
        return out;
    }
    // Opens display key k from the keyboard window and runs `act` on its dialog.
    void OnDisplayKey(TfrmEcrPrgTecFs2600Keyboard& w, int k, std::function<void(TfrmEcrPrgTecFs2600DisplayKey*)> act)
    {
        bool ran = false;
        WhenModal<TfrmEcrPrgTecFs2600DisplayKey>([&](TfrmEcrPrgTecFs2600DisplayKey* d) {
            ran = true;
            act(d);
            if (d->isVisible())
                d->reject(); // a step that failed leaves it open
        });
        QTest::mouseClick(w.DisplayButtons[size_t(k - 1)], Qt::LeftButton);
        EXPECT_TRUE(ran);
    }
    static void Choose(QComboBox* box, const QString& text)
    {
        box->setFocus();
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // Down from the top until the item is reached, as the arrow keys do.
        QTest::keyClick(box, Qt::Key_Home);
        while (box->currentIndex() < i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text);
    }
    static void TypeInto(QComboBox* box, const QString& text)
    {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }
    static void Save(QWidget* w, const QString& name)
    {
        const QString dir = QDir::temp().filePath(QStringLiteral("scrfs2600"));
        QDir().mkpath(dir);
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    }
    RecordingUi ui;
};

TEST_F(Fs2600KeyWindows, DisplayKeysAreSavedIntoTheKeyboardAndPluKeyRows)
{
    auto w = KeyboardWindow();
    ASSERT_EQ(w->ViewButtons.size(), 5u);
    ASSERT_EQ(w->DisplayButtons.size(), 5u);
    EXPECT_EQ(w->btnPK2, nullptr);
    EXPECT_TRUE(w->ViewButtons[4]->isEnabled());
    Save(w.get(), QStringLiteral("keyboard.png"));

    // Key 1: a "CHECK" key; its PLU key row stays as it was.
    OnDisplayKey(*w, 1, [&](TfrmEcrPrgTecFs2600DisplayKey* d) {
        EXPECT_EQ(d->edtType->currentText(), QString());
        EXPECT_FALSE(d->GroupBox2->isVisible());
        Choose(d->edtType, QStringLiteral("DISPLAY"));
        EXPECT_TRUE(d->GroupBox2->isVisible());
        Choose(d->edtType, QStringLiteral("CHECK"));
        EXPECT_FALSE(d->GroupBox2->isVisible());
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(CodesAt(181), QStringLiteral("77,77,77,77,77"));
    EXPECT_EQ(At(Keyboard(), 181, "Title"), QStringLiteral("CHECK"));
    EXPECT_EQ(Levels(181), QStringLiteral("0,0,0,0,0"));

    // Key 3: PLU keys 12 (typed) on level 1 and 7 (picked by name) on level 5.
    OnDisplayKey(*w, 3, [&](TfrmEcrPrgTecFs2600DisplayKey* d) {
        Choose(d->edtType, QStringLiteral("PLU Preset-code Keys"));
        ASSERT_TRUE(d->GroupBox2->isVisible());
        TypeInto(d->Levels->Codes[0], QStringLiteral("12"));
        EXPECT_EQ(d->Levels->Names[0]->currentText(), QStringLiteral("Crème brûlée"));
        Choose(d->Levels->Names[4], QStringLiteral("ÇAY ☕"));
        EXPECT_EQ(d->Levels->Codes[4]->currentText(), QStringLiteral("7"));
        Save(d, QStringLiteral("display-key.png"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(CodesAt(183), QStringLiteral("96,96,96,96,96"));
    EXPECT_EQ(Levels(183), QStringLiteral("12,0,0,0,7"));

    // Key 2: a code that is no number is refused; Escape leaves the key as it was.
    OnDisplayKey(*w, 2, [&](TfrmEcrPrgTecFs2600DisplayKey* d) {
        Choose(d->edtType, QStringLiteral("DISPLAY"));
        TypeInto(d->Levels->Codes[1], QStringLiteral("12x"));
        EXPECT_EQ(d->Levels->Names[1]->currentIndex(), 0);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral(
                               "The PLU Code of Level 2 (12x) must be a whole number from 0 to 99999999999999")});
    EXPECT_EQ(CodesAt(182), QStringLiteral("0,0,0,0,0"));
    EXPECT_EQ(Levels(182), QStringLiteral("0,0,0,0,0"));

    // Key 4 holds a code no function has: opened and confirmed, it keeps it.
    // (received: on every level).
    for (int l = 0; l < 5; ++l)
        Set(Keyboard(), l * 255 + 184, "Code", 236);
    Set(Keyboard(), 184, "Title", QStringLiteral("OWN"));
    OnDisplayKey(*w, 4, [&](TfrmEcrPrgTecFs2600DisplayKey* d) {
        EXPECT_EQ(d->edtType->currentIndex(), -1);
        EXPECT_FALSE(d->GroupBox2->isVisible());
        QTest::keyClick(d->btnOK, Qt::Key_Space);
    });
    EXPECT_EQ(At(Keyboard(), 184, "Code"), QStringLiteral("236"));
    EXPECT_EQ(At(Keyboard(), 184, "Title"), QStringLiteral("OWN"));

    // An edit of level 2 copies its display keys to the others: the keys set stay.
    QTest::mouseClick(w->ViewButtons[1], Qt::LeftButton);
    ASSERT_EQ(designer.Shapes.size(), 1u);
    EXPECT_EQ(CodesAt(181), QStringLiteral("77,77,77,77,77"));
    EXPECT_EQ(CodesAt(183), QStringLiteral("96,96,96,96,96"));
    EXPECT_EQ(Levels(183), QStringLiteral("12,0,0,0,7"));
    EXPECT_EQ(CodesAt(184), QStringLiteral("236,236,236,236,236"));
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Fs2600KeyWindows, TheDesignerShowsALevelAndItsCloseBoxStoresIt)
{
    // A received keyboard: every level's position 1 is "TOTAL", 2 a PLU key of PLU 12.
    for (int l = 0; l < 5; ++l) {
        Set(Keyboard(), l * 255 + 1, "Code", 104);
        Set(Keyboard(), l * 255 + 2, "Code", 96);
    }
    Set(PluKeys(), 2, "PLU/Display2", 12);
    designer.Steps.push_back([&](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& layout) {
        TKeyboard window(shape, f, layout, &prompts);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Save(&window, QStringLiteral("designer-level2.png"));
        EXPECT_EQ(window.Model().Keys(0).size(), 120u);
        EXPECT_EQ(window.Model().Keys(1).size(), 60u);
        window.close();
    });
    auto w = KeyboardWindow();
    QTest::mouseClick(w->ViewButtons[1], Qt::LeftButton);
    ASSERT_EQ(designer.Shapes.size(), 1u);
    EXPECT_EQ(CodesAt(1), QStringLiteral("104,104,104,104,104"));
    EXPECT_EQ(CodesAt(2), QStringLiteral("96,96,96,96,96"));
    EXPECT_EQ(Levels(2), QStringLiteral("0,12,0,0,0"));
    EXPECT_EQ(At(Keyboard(), 255 + 145, "Title"), QStringLiteral("7"));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Fs2600KeyWindows, ThePluKeyScreenPairsCodesAndNamesAndStoresEachLevel)
{
    Set(PluKeys(), 4, "PLU/Display2", 555); // no such PLU
    TableCursor& t = PluKeys().OpenPrgTable();
    ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {3}));
    std::unique_ptr<QDialog> d(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600PLUKey"), t, &PluKeys(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTecFs2600PLUKey*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->Levels->Codes[0]->count(), 3); // "0" and the two PLUs
    Choose(w->Levels->Names[2], QStringLiteral("Crème brûlée"));
    EXPECT_EQ(w->Levels->Codes[2]->currentText(), QStringLiteral("12"));
    Save(w, QStringLiteral("plu-key.png"));

    // Next saves row 3 and shows row 4: a code no PLU has shows without a name.
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(Levels(3), QStringLiteral("0,0,12,0,0"));
    EXPECT_EQ(w->Levels->Codes[1]->currentText(), QStringLiteral("555"));
    EXPECT_EQ(w->Levels->Names[1]->currentText(), QString());

    // A typed code that is no number is refused at OK; a good one is stored.
    TypeInto(w->Levels->Codes[0], QStringLiteral("abc"));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui.Messages.size(), 1);
    TypeInto(w->Levels->Codes[0], QStringLiteral("7"));
    EXPECT_EQ(w->Levels->Names[0]->currentText(), QStringLiteral("ÇAY ☕"));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Levels(4), QStringLiteral("7,555,0,0,0"));
}

} // namespace
