// Every program screen of every family opened as Maintain and the grids open
// them, on a 1,024 x 768 screen: each window, its frame and its buttons lie
// within the screen's free area; a page larger than that scrolls inside the
// window. The grids' "User Defined Defaults" (through Fill Blanks) and the
// keyboard designer in every family's shape are opened too. Each window is
// rendered to build/tests/screenwalk/ to be looked at.

#include "EveryProgramScreen.h"
#include "GlobalValues.h"
#include "ModalDriver.h"
#include "NewPEPFm.h"
#include "OnScreen.h"
#include "PluGridWindows.h"
#include "RecordingUi.h"
#include "StorageHome.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace {

class ScreenWalk : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        InstallProgramScreens();
        OpenProgDatabase();
        QDir().mkpath(kPictures);
    }
    // Tabs through the window: each control of its scrolling page that the
    // focus reaches shows in the page's view; how many did.
    static int TabThroughPage(QWidget& w)
    {
        auto* area = w.findChild<QScrollArea*>();
        EXPECT_TRUE(area) << "the page scrolls";
        if (!area)
            return 0;
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        int inPage = 0;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || !area->widget()->isAncestorOf(now))
                continue;
            ++inPage;
            const QRect at(now->mapTo(area->viewport(), QPoint(0, 0)), now->size());
            EXPECT_TRUE(area->viewport()->rect().contains(at)) << now->objectName().toStdString();
        }
        return inPage;
    }
    static void Picture(QWidget& w, const QString& name)
    {
        EXPECT_TRUE(w.grab().save(kPictures + QLatin1Char('/') + QString(name).remove(QLatin1Char('/')) + ".png"));
    }

    RecordingUi ui;
    static inline const QString kPictures = QStringLiteral(RUV_TEST_BINARY_DIR "/screenwalk");
};

} // namespace

TEST_F(ScreenWalk, EveryProgramScreenOfEveryFamilyLiesWithinA1024By768Screen)
{
    ASSERT_TRUE(kWalkScreenSet) << "the walk runs on the offscreen platform";
    ASSERT_EQ(FreeArea().size(), QSize(1024, 768));
    const int opened = ForEveryProgramScreen([this](QDialog& w, tEcrPrg&, const QString& name) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(OffScreen(w), QStringList());
        Picture(w, name);

        // The grid's Fill Blanks with the user's defaults.
        auto* grid = dynamic_cast<TfrmPluGrid*>(&w);
        if (grid && grid->PluScreen().Spec().UserDefaults) {
            bool seen = false;
            WhenModal<TEcrPrgTec1350PLUFillerOpt>([](TEcrPrgTec1350PLUFillerOpt* d) {
                QTest::mouseClick(d->rbUser, Qt::LeftButton);
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
            });
            WhenModal<TfrmPluFillDefaults>([&](TfrmPluFillDefaults* d) {
                seen = true;
                EXPECT_EQ(OffScreen(*d), QStringList()) << "User Defined Defaults";
                Picture(*d, name + "-UserDefaults");
                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
            });
            QTest::mouseClick(grid->btnFillBlanks, Qt::LeftButton);
            EXPECT_TRUE(seen) << "User Defined Defaults";
        }
        w.close();
    });
    EXPECT_GT(opened, 350);
}

TEST_F(ScreenWalk, TheKeyboardDesignerInEveryFamilysShapeLiesWithinTheScreen)
{
    ASSERT_TRUE(kWalkScreenSet);
    struct Shape {
        const char* Name;
        TKeyboardShape S;
    };
    // The largest layout of each family (two grids where there are two).
    const Shape shapes[] = {
        {"tec1450-flat", {true, 14, 7, 8, 7, 0.666, 0.5, 0.025, 0.065, 0.09, false, true, true}},
        {"tec1450-pk2", {false, 13, 10, 0, 0, 0.666, 0.5, 0.111, 0.075, 0.375, false, true, true}},
        {"tec1350-flat", {true, 10, 7, 6, 7, 0.656, 0.51, 0.03, 0.0625, 0.0625, false, true, true}},
        {"tec1350-raised", {false, 11, 6, 0, 0, 1.3, 1.3, 0.25, 0.25, 0.25, true, false, true}},
        {"ma1535", {false, 15, 6, 0, 0, 0.45, 0.45, 0.2, 0.2, 0.2, false, false, true}},
        {"fs2600", {true, 8, 15, 4, 15, 0.65, 0.52, 0.06, 0.0625, 0.5, false, true, false}},
        {"sl9000", {false, 10, 8, 0, 0, 0.65625, 0.546875, 0.04, 0.04, 0.21875, false, false, true}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.Name);
        TFunctionKeyList functions;
        TLayoutList layout;
        std::vector<std::unique_ptr<TButtonProps>> cells;
        for (int i = 0; i < s.S.CellCount(); ++i) {
            cells.push_back(std::make_unique<TButtonProps>());
            layout.emplace_back(QString(), cells.back().get());
        }
        TKeyboard k(s.S, functions, layout);
        k.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
        EXPECT_EQ(OffScreen(k), QStringList());
        k.Model().ZoomIn();
        EXPECT_EQ(OffScreen(k), QStringList()) << "zoomed in";
        Picture(k, QStringLiteral("designer-") + QLatin1String(s.Name));
    }
}

TEST_F(ScreenWalk, TheFocusScrollsAPageToTheControlItMovesTo)
{
    ASSERT_TRUE(kWalkScreenSet);
    // The FS 2600's "User Defined Defaults", taller than the screen.
    std::unique_ptr<tEcr> fs2600 = ModelOf("tEcrTecFs2600");
    tEcrPrg* plus = tEcr::FindPrgByClass(fs2600.get(), "tEcrPrgTecFs2600PLU");
    ASSERT_TRUE(plus);
    std::unique_ptr<QDialog> w(CreatePrgScreen(plus->MaintFormClass()->ClassName(), plus->OpenPrgTable(), plus, nullptr));
    auto* grid = dynamic_cast<TfrmPluGrid*>(w.get());
    ASSERT_TRUE(grid);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    int reached = 0;
    WhenModal<TEcrPrgTec1350PLUFillerOpt>([](TEcrPrgTec1350PLUFillerOpt* d) {
        QTest::mouseClick(d->rbUser, Qt::LeftButton);
        QTest::keyClick(d->btnOK, Qt::Key_Space);
    });
    WhenModal<TfrmPluFillDefaults>([&reached](TfrmPluFillDefaults* d) {
        reached = TabThroughPage(*d);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(grid->btnFillBlanks, Qt::LeftButton);
    EXPECT_GT(reached, 20);
    grid->close();
    plus->Table->Close();

    // The 1350's system options, wider than the screen.
    std::unique_ptr<tEcr> tec1350 = ModelOf("tEcrTec1350");
    tEcrPrg* options = tEcr::FindPrgByClass(tec1350.get(), "tEcrPrgTec1350SystemOpt");
    ASSERT_TRUE(options);
    std::unique_ptr<QDialog> o(
        CreatePrgScreen(options->MaintFormClass()->ClassName(), options->OpenPrgTable(), options, nullptr));
    ASSERT_TRUE(o);
    o->show();
    QApplication::setActiveWindow(o.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.get()));
    EXPECT_GE(TabThroughPage(*o), 24);
    QTest::keyClick(o.get(), Qt::Key_Escape);
    EXPECT_FALSE(o->isVisible());
}
