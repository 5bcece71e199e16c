// The MA 1535's keyboard window used as a new user uses it: opened over the
// keyboard (rendered to a PNG), "View/Edit Keyboard" clicked with the mouse
// opens the real designer on the received layout (rendered too) and the
// keys go back as they came; unchecking "Insert PLUs" takes the PLUs out of
// the function list; Escape and the close box close it.

#include "Ma1535KeyboardHome.h"

#include "EcrPrgMntFm.h"
#include "NewPEPFm.h"
#include "ScriptedKeyboard.h"
#include "models/ma1535/EcrPrgTecMA1535KeyboardFm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

using Ma1535KeyboardFixture::RegisterKeys;

class Ma1535KeyboardWindow : public Ma1535KeyboardFixture::KeyboardHome {
protected:
    std::unique_ptr<QDialog> Open()
    {
        tEcrPrg& p = Keyboard();
        TableCursor& t = p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(p.MaintFormClass()->ClassName(), t, &p, nullptr));
        EXPECT_TRUE(w);
        if (w) {
            w->show();
            QApplication::setActiveWindow(w.get());
        }
        return w;
    }
    static void SaveImage(QWidget& w, const QString& name)
    {
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name));
    }
    ScriptedKeyboard designer;
};

TEST_F(Ma1535KeyboardWindow, TheButtonOpensTheRealDesignerAndTheKeysGoBackAsTheyCame)
{
    std::unique_ptr<QDialog> w = Open();
    ASSERT_TRUE(w);
    SaveImage(*w, "ma1535-keyboard.png");
    auto* button = w->findChild<QPushButton*>("btnKeyboardOrd");
    auto* insertPlus = w->findChild<QCheckBox*>("chkPLU");
    ASSERT_TRUE(button && insertPlus);
    EXPECT_EQ(button->text(), "View/Edit Keyboard");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(insertPlus->isChecked());

    bool shown = false;
    designer.Steps.push_back([&](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& l) {
        TKeyboard k(shape, f, l);
        k.show();
        SaveImage(k, "ma1535-keyboard-designer.png");
        // The double VOID key stands on two cells of the first row.
        const TDesignerKey* key = k.Model().KeyAtCell(0, 7, 0);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->Props.Caption, "VOID");
        EXPECT_EQ(k.Model().KeyAtCell(0, 8, 0), key);
        k.Model().WriteBack(l);
        shown = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(designer.FunctionTitles.back().contains("PLU - MILK"));
    EXPECT_EQ(Key(8, "BtnType"), "1");

    // Without the PLUs in the list, a PLU preset key shows the generic entry.
    QTest::mouseClick(insertPlus, Qt::LeftButton, {}, QPoint(6, insertPlus->height() / 2));
    EXPECT_FALSE(insertPlus->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(designer.FunctionTitles.back().contains("PLU - MILK"));
    EXPECT_TRUE(designer.FunctionTitles.back().contains("PLU Preset"));

    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    w.reset();
    EXPECT_EQ(SentKeys(), RegisterKeys());
    EXPECT_EQ(Preset(11), "789");
}

TEST_F(Ma1535KeyboardWindow, AnEmptyKeyboardIsExplainedAndCancelAndTheCloseBoxClose)
{
    SetRows(Keyboard(), {});
    std::unique_ptr<QDialog> w = Open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->findChild<QPushButton*>("btnKeyboardOrd"), Qt::LeftButton);
    EXPECT_TRUE(designer.Shapes.empty());
    EXPECT_TRUE(ui.Messages.join('|').contains("receive it from the register first")) << ui.Messages.join('|').toStdString();
    // Without a printer, Print leaves the window as it is.
    QTest::mouseClick(w->findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());

    std::unique_ptr<QDialog> again = Open();
    ASSERT_TRUE(again);
    QTest::mouseClick(again->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(again->isVisible());
}

} // namespace
