// The model chooser as a new user meets it: the arrow keys move the
// selection and choose nothing; Enter or "OK" chooses the selected line.

#include "AppStartup.h"
#include "EcrGetFm.h"
#include "EcrModelUnit.h"
#include "GuardClock.h"
#include "ModalDriver.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList kModels = {"1350", "Fs1450", "Fs1650", "Fs2600", "Ma1450", "Ma1535", "Ma1650", "SL9000"};

// "Select Model" over the models, shown and active, the focus in its list.
std::unique_ptr<TfmEcrGet> shownChooser()
{
    auto fm = std::make_unique<TfmEcrGet>(QStringLiteral("Select Model"));
    fm->AddItems(kModels);
    fm->show();
    QApplication::setActiveWindow(fm.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(fm.get()));
    fm->lbMfgGet->setFocus();
    return fm;
}

} // namespace

TEST(ModelChooserWalk, TheArrowKeysMoveAndEnterOrOkChooses)
{
    GuardClock clock;
    // Enter on the line the arrows moved to.
    {
        const std::unique_ptr<TfmEcrGet> chooser = shownChooser();
        TfmEcrGet& fm = *chooser;
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Up);
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Up);
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Up);
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Down);
        EXPECT_TRUE(fm.isVisible()) << "an arrow key chooses nothing";
        EXPECT_EQ(fm.ChosenIndex(), -1);
        EXPECT_EQ(fm.lbMfgGet->currentItem()->text(), "Ma1535");
        EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/walk-modelchooser.png")));
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Return);
        EXPECT_EQ(fm.ChosenIndex(), kModels.indexOf("Ma1535"));
        EXPECT_EQ(fm.result(), mrOk);
        EXPECT_FALSE(fm.isVisible());
    }
    // "OK" with the mouse.
    {
        const std::unique_ptr<TfmEcrGet> chooser = shownChooser();
        TfmEcrGet& fm = *chooser;
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Home);
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Down);
        EXPECT_TRUE(fm.isVisible());
        ASSERT_TRUE(fm.rect().contains(fm.btnOK->geometry()));
        QTest::mouseClick(fm.btnOK, Qt::LeftButton);
        EXPECT_EQ(fm.ChosenIndex(), kModels.indexOf("Fs1450"));
        EXPECT_EQ(fm.result(), mrOk);
    }
    // A click on a line still chooses it; Escape chooses nothing.
    {
        const std::unique_ptr<TfmEcrGet> chooser = shownChooser();
        TfmEcrGet& fm = *chooser;
        clock.PassHold();
        const QRect line = fm.lbMfgGet->visualItemRect(fm.lbMfgGet->item(3));
        QTest::mouseClick(fm.lbMfgGet->viewport(), Qt::LeftButton, {}, line.center());
        EXPECT_EQ(fm.ChosenIndex(), 3);
    }
    {
        const std::unique_ptr<TfmEcrGet> chooser = shownChooser();
        TfmEcrGet& fm = *chooser;
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Up);
        QTest::keyClick(fm.lbMfgGet, Qt::Key_Escape);
        EXPECT_FALSE(fm.isVisible());
        EXPECT_EQ(fm.ChosenIndex(), -1);
    }
}

TEST(ModelChooserWalk, AMachinesModelIsTheOneEnterChoseAfterTheArrows)
{
    RegisterAppLibrary();
    QStringList seen;
    WhenModal<TfmEcrGet>([&seen](TfmEcrGet* manufacturer) {
        seen << manufacturer->windowTitle();
        // The next level opens from inside this one's choice.
        WhenModal<TfmEcrGet>([&seen](TfmEcrGet* model) {
            seen << model->windowTitle();
            model->lbMfgGet->setFocus();
            QTest::keyClick(model->lbMfgGet, Qt::Key_Up); // from SL9000
            QTest::keyClick(model->lbMfgGet, Qt::Key_Up);
            QTest::keyClick(model->lbMfgGet, Qt::Key_Return);
        });
        manufacturer->lbMfgGet->setFocus();
        QTest::keyClick(manufacturer->lbMfgGet, Qt::Key_Return);
    });
    std::unique_ptr<tEcr> m = tEcr::CreateBySelection(nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ClassName(), "tEcrTecMA1535");
    EXPECT_EQ(seen, QStringList({"Select Manufacturer", "Select Model"}));
}
