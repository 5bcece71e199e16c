// All Polls with no poll to work on, clicked as a new shop owner clicks it:
// Print, Preview, Export, Consolidate and "-" either say that there is no
// poll or are not offered; with a poll they are, and deleting the last one
// takes them away again.

#include "AllPollsFrmU.h"
#include "ModalDriver.h"
#include "PolledHome.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class AllPollsNoData : public PolledHome {
protected:
    // The five commands, by the button's text.
    static std::vector<std::pair<QString, QAbstractButton*>> Commands(TfrmAllPolls& fm)
    {
        return {{"Print", fm.btnPrint},   {"Preview", fm.BtnPreview}, {"Export", fm.btnExport},
                {"Consolidate", fm.btnCons}, {"-", fm.btnDelete}};
    }
    ScriptedPolledDialogs dialogs;
    RecordingUi ui;
};

} // namespace

TEST_F(AllPollsNoData, EveryCommandSaysThereIsNoPollOrIsNotOffered)
{
    PresentedPolls shown({"Code"});
    TfrmAllPolls fm(nullptr, &dialogs);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    QApplication::setActiveWindow(&fm);
    for (const auto& [name, button] : Commands(fm)) {
        SCOPED_TRACE(name.toStdString());
        ui.Messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        const bool said = ui.Messages.size() == 1 && ui.Messages[0].contains("no poll", Qt::CaseInsensitive);
        EXPECT_TRUE(!button->isEnabled() || said)
            << "offered, and it says " << ui.Messages.join('|').toStdString();
    }
    EXPECT_TRUE(dialogs.Asked.isEmpty()) << dialogs.Asked.join('|').toStdString();
    EXPECT_TRUE(shown.Log.isEmpty());
    EXPECT_TRUE(fm.cbxZeroSkip->isEnabled()) << "a setting, not a command";
}

TEST_F(AllPollsNoData, DeletingTheLastPollTakesTheCommandsAway)
{
    Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100000, 300}}, 11), EncodeDate(2024, 3, 5));
    TfrmAllPolls fm(nullptr, &dialogs);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    for (const auto& [name, button] : Commands(fm))
        EXPECT_TRUE(button->isEnabled()) << name.toStdString();

    ui.Answers = {mrOk}; // "Confirm Delete"
    QTest::mouseClick(fm.btnDelete, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, QStringList{"Confirm Delete"});
    EXPECT_EQ(fm.DBGrid1->model()->rowCount(), 0);
    for (const auto& [name, button] : Commands(fm))
        EXPECT_FALSE(button->isEnabled()) << name.toStdString();
}
