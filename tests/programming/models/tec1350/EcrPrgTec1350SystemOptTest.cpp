// The 1350's System Options screen: the 23 options on eight pages, the
// working copy across pages, and the rows OK writes; then the window.

#include "Tec1350ScreensHome.h"

#include "models/tec1350/EcrPrgTec1350SystemOptFM.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

// Fixture: Open builds and activates the screen over the options table, and Bits reads one row
// back for comparison.
class Tec1350SystemOptTest : public Tec1350ScreensHome {
protected:
    tEcrPrg& Options() { return Prg("tEcrPrgTec1350SystemOpt"); }
    std::unique_ptr<Tec1350SystemOptScreen> Open()
    {
        auto s = std::make_unique<Tec1350SystemOptScreen>(Options().OpenPrgTable(), &Options());
        s->Activate();
        return s;
    }
    // The eight bits of row n as a string, bit 1 first ("10000001").
    QString Bits(int n)
    {
        QString out;
        for (int b = 1; b <= 8; ++b) {
            const QString v = At(Options(), n, QStringLiteral("Bit%1").arg(b).toLatin1().constData());
            // A missing value shows as "-", True or 1 as "1", and anything else as "0". This tells
            // a row that was never created from one with all bits off.
            out += v.isEmpty() ? QStringLiteral("-") : v == "True" || v == "1" ? QStringLiteral("1") : QStringLiteral("0");
        }
        return out;
    }
};

} // namespace

// 23 options at three a page make seven full pages, 1 to 21, and a last page of 22 and 23. Page p,
// counted from 0, shows option 3p + g in group g: page 3, group 3 is 12. On page 7, group 3 has no
// option and gives 0.
TEST_F(Tec1350SystemOptTest, PagesShowThreeOptionsAndTheLastTwo)
{
    auto s = Open();
    const QStringList pages = Tec1350SystemOptScreen::PageNames();
    ASSERT_EQ(pages.size(), 8);
    EXPECT_EQ(pages.front(), "System Options 1-3");
    EXPECT_EQ(pages.back(), "System Options 22-23");
    EXPECT_EQ(s->OptionInGroup(3), 3);
    s->ShowPage(7);
    EXPECT_EQ(s->OptionInGroup(1), 22);
    EXPECT_EQ(s->OptionInGroup(2), 23);
    EXPECT_EQ(s->OptionInGroup(3), 0);
    s->ShowPage(3);
    EXPECT_EQ(s->OptionInGroup(3), 12);

    struct Case {
        int Option, Bit;
        const char* Text;
    };
    for (const Case& c : {Case{1, 0, "System Option 1 - Non-print Options 1"},
                          Case{7, 1, "Total Function Only"}, // as option 6
                          Case{9, 8, "Validation is compulsory"},
                          Case{14, 4, "[STR CPN] key GST or Food Stamp Status is taxable"},
                          Case{16, 1, "Don't print \"Net Sale With Tax\" Line on Financial Reports"},
                          Case{23, 0, "System Option 23 - Optional Functions 9"}, Case{10, 5, "Vacant"}}) {
        const SystemOptionText& t = Tec1350SystemOptScreen::Text(c.Option);
        // Bit 0 picks the option's title; bits 1 to 8 pick its bit texts.
        EXPECT_EQ(c.Bit ? t.Bits[size_t(c.Bit - 1)] : t.Title, QString::fromLatin1(c.Text)) << c.Option;
    }
    EXPECT_EQ(Tec1350SystemOptScreen::Text(19).Default, "Default Bits - 2,3,6");
}

TEST_F(Tec1350SystemOptTest, OkWritesOptionsOneTo23AndLeavesTheRest)
{
    // Rows 24 and 25 are set beforehand and must come back unchanged after OK.
    SetAt(Options(), 2, "Bit3", true);
    SetAt(Options(), 25, "Bit8", true);
    SetAt(Options(), 24, "Bit1", true);
    auto s = Open();
    EXPECT_TRUE(s->Checked(2, 3));
    // A tick on one page survives going to another and back.
    s->SetChecked(1, 1, true); // option 1
    s->ShowPage(3);
    s->SetChecked(3, 8, true); // option 12
    s->ShowPage(0);
    EXPECT_TRUE(s->Checked(1, 1));
    s->ShowPage(7);
    s->SetChecked(2, 2, true); // option 23
    s->SetChecked(3, 1, true); // no group 3 here: nothing
    s->OkClick();
    EXPECT_TRUE(s->CloseRequested());
    // Only the ticked bits are set: option 1 bit 1, option 2 bit 3 as loaded, option 12 bit 8 and
    // option 23 bit 2.
    EXPECT_EQ(Bits(1), "10000000");
    EXPECT_EQ(Bits(2), "00100000");
    EXPECT_EQ(Bits(12), "00000001");
    EXPECT_EQ(Bits(23), "01000000");
    EXPECT_EQ(Bits(24), "10000000");
    EXPECT_EQ(Bits(25), "00000001");
    EXPECT_EQ(Bits(30), "00000000");
}

// Option 5 is group 2 of page 1 (3 × 1 + 2). With its row deleted it shows unticked, and OK adds
// row 5 with the ticked bit.
TEST_F(Tec1350SystemOptTest, AMissingRowIsCreatedByItsNumber)
{
    {
        TableCursor& t = Options().OpenPrgTable();
        ASSERT_TRUE(t.Locate("Number", {5}));
        t.Delete();
    }
    auto s = Open();
    s->ShowPage(1);
    EXPECT_FALSE(s->Checked(2, 1));
    s->SetChecked(2, 4, true); // option 5
    s->OkClick();
    EXPECT_EQ(Bits(5), "00010000");
    EXPECT_EQ(Bits(6), "00000000");
}

// In the window, the list rows are the pages and chkSysOp[group][bit - 1] are the boxes. Both the
// Escape path and the close box path are checked.
TEST_F(Tec1350SystemOptTest, TheWindowIsUsedWithKeysAndMouse)
{
    SetAt(Options(), 4, "Bit2", true);
    std::unique_ptr<QDialog> d(
        CreatePrgScreen("TfrmEcrPrgTec1350SytemOpt", Options().OpenPrgTable(), &Options(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350SytemOpt*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "System Options");
    EXPECT_EQ(w->lblSysOp[0]->text(), "System Option 1 - Non-print Options 1");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350SystemOpt.png")));
    // Down to "System Options 4-6", tick option 6 bit 1, down to the last page.
    w->lstSysOp->setFocus();
    QTest::keyClick(w->lstSysOp, Qt::Key_Down);
    EXPECT_EQ(w->lblSysOp[0]->text(), "System Option 4 - MGR Intervention Requirement");
    // Option 4 bit 2, set in the table beforehand, shows as ticked.
    EXPECT_TRUE(w->chkSysOp[0][1]->isChecked());
    w->chkSysOp[2][0]->setFocus();
    // Space ticks option 6 bit 1.
    QTest::keyClick(w->chkSysOp[2][0], Qt::Key_Space);
    QTest::keyClick(w->lstSysOp, Qt::Key_End);
    // The last page has two options, so the third group is hidden.
    EXPECT_FALSE(w->grpSysOp[2]->isVisible());
    EXPECT_EQ(w->lblDefault[1]->text(), "Default Bits - 0");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350SystemOptLast.png")));
    QTest::keyClick(w->lstSysOp, Qt::Key_Home);
    QTest::keyClick(w->lstSysOp, Qt::Key_Down);
    // The tick survives paging away and back.
    EXPECT_TRUE(w->chkSysOp[2][0]->isChecked());
    // Escape drops the tick; shown again, the table's bits.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Bits(6), "00000000");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->lstSysOp->setCurrentRow(1);
    w->chkSysOp[2][0]->setChecked(true);
    // The close box saves as OK does.
    w->close();
    EXPECT_EQ(Bits(6), "10000000");
    // Option 4 keeps its stored bit through the save.
    EXPECT_EQ(Bits(4), "01000000");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
}
