// The program list of a register model as it opens: every program's name
// shown whole ("+ (Amount Charge) and - (Amount Discount) Preset" of the MA
// 1535 among them); and where the list is narrower than a name (a smaller
// screen, the window made smaller), the name shows whole under the pointer,
// while a name that fits shows no tip.

#include "EcrPrgSlctFmU.h"
#include "ProgramUseHome.h"
#include "WalkScreen.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>

namespace {

const bool kWalkScreen = UseWalkScreen();

class ProgramListNamesWalk : public ProgramUseHome {
protected:
    // The tip shown when the pointer rests on the line; empty without one.
    static QString TipOver(QListWidget& list, QListWidgetItem* item)
    {
        QToolTip::hideText(); // it goes a moment later
        for (int i = 0; i < 200 && QToolTip::isVisible(); ++i)
            QTest::qWait(10);
        const QPoint at = list.visualItemRect(item).center();
        QHelpEvent e(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

} // namespace

TEST_F(ProgramListNamesWalk, EveryNameShowsWholeAndOnHoverWhereTheListIsNarrower)
{
    const QString longest = QStringLiteral("+ (Amount Charge) and - (Amount Discount) Preset");
    bool sawLongest = false;
    for (const char* cls : kEveryModelClass) {
        SCOPED_TRACE(cls);
        model = ModelOf(cls);
        TfmEcrPrgSlct fm(*model, PickPrgsToMaint, true);
        fm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
        QListWidget& list = *fm.lbPrgSlct;
        for (int i = 0; i < list.count(); ++i) {
            QListWidgetItem* item = list.item(i);
            sawLongest = sawLongest || item->text() == longest;
            // The text and the margins a line keeps on either side of it.
            EXPECT_LE(list.fontMetrics().horizontalAdvance(item->text()) + 8, list.viewport()->width())
                << item->text().toStdString();
        }
        fm.hide();
    }
    EXPECT_TRUE(sawLongest);

    model = ModelOf("tEcrTecMA1535");
    TfmEcrPrgSlct fm(*model, PickPrgsToMaint, true);
    fm.lbPrgSlct->setMinimumWidth(160);
    fm.resize(200, fm.height());
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    const QList<QListWidgetItem*> found = fm.lbPrgSlct->findItems(longest, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    fm.lbPrgSlct->scrollToItem(found[0]);
    EXPECT_EQ(TipOver(*fm.lbPrgSlct, found[0]), longest);
    QListWidgetItem* shortest = fm.lbPrgSlct->item(0);
    for (int i = 1; i < fm.lbPrgSlct->count(); ++i)
        if (fm.lbPrgSlct->item(i)->text().size() < shortest->text().size())
            shortest = fm.lbPrgSlct->item(i);
    fm.lbPrgSlct->scrollToItem(shortest);
    EXPECT_EQ(TipOver(*fm.lbPrgSlct, shortest), QString()) << shortest->text().toStdString();
}
