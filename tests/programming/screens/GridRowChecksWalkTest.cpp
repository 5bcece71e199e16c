// A row typed into a program grid goes through the checks of its detail
// screen before it is stored, and a PLU through Verify's check of its code:
// what the detail screen or Verify refuses, the grid refuses too, with the
// same message, and stores nothing.

#include "GridWalkHome.h"

#include "EcrPrgTecPlainFM.h"

#include <QPushButton>

namespace {

class GridRowChecksWalk : public GridWalkHome {};

} // namespace

TEST_F(GridRowChecksWalk, APluIsStoredOnlyOnceItHasACode)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        ui.Messages.clear();
        // "+", a name typed, the code left as the new row has it, and the tick button.
        Click("+");
        TypeInCell(0, g.Name, "NO CODE");
        Key(Qt::Key_Return);
        Click("\u2713");
        ASSERT_EQ(ui.Messages.size(), 1) << ui.Messages.join('|').toStdString();
        EXPECT_EQ(ui.Messages[0], QStringLiteral("Field %1 must be greater than 0").arg(QLatin1String(g.Code)));
        EXPECT_EQ(Table().State(), CursorState::Insert) << "the row stays to be given its code";
        EXPECT_EQ(StoredCount(), 2);
        // Its code typed, it is stored.
        TypeInCell(0, g.Code, "77");
        Key(Qt::Key_Return);
        Click("\u2713");
        EXPECT_EQ(ui.Messages.size(), 1) << ui.Messages.join('|').toStdString();
        EXPECT_EQ(StoredName(77), "NO CODE");
        // A stored PLU whose code is cleared is refused the same way.
        const int pencil = Table().Locate(g.Code, {11}) ? Table().RecNo() - 1 : -1;
        TypeInCell(pencil, g.Code, "0");
        Key(Qt::Key_Return);
        Click("\u2713");
        EXPECT_EQ(ui.Messages.size(), 2) << ui.Messages.join('|').toStdString();
        EXPECT_EQ(StoredName(11), "PENCIL");
        EXPECT_EQ(StoredName(0), "(none)");
        Key(Qt::Key_Escape);
        window->close();
        EXPECT_EQ(StoredCount(), 3);
    }
}

TEST_F(GridRowChecksWalk, ThePluDetailScreenStoresAPluOnlyOnceItHasACodeToo)
{
    int screens = 0;
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        ui.Messages.clear();
        // "+", then Detail on the new row: a name typed, the code left, OK.
        Click("+");
        QTest::mouseClick(window->btnDetail, Qt::LeftButton);
        auto* detail = dynamic_cast<TFrmEcrPrgMntCtrl*>(window->DetailForm);
        ASSERT_NE(detail, nullptr);
        auto* plain = dynamic_cast<TfrmEcrPrgTecPlainDtl*>(detail);
        auto* name = plain ? qobject_cast<QLineEdit*>(plain->FieldControl(g.Name)) : nullptr;
        if (!name) { // a screen of its own layout, checked by its own tests
            QTest::mouseClick(detail->btnCancel, Qt::LeftButton);
            window->close();
            continue;
        }
        ++screens;
        Activate(*detail);
        TypeInto(name, "NO CODE");
        QTest::mouseClick(detail->btnOK, Qt::LeftButton);
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_TRUE(ui.Messages.last().contains(QLatin1String(g.Code)) && ui.Messages.last().contains("greater than 0"))
            << ui.Messages.join('|').toStdString();
        EXPECT_TRUE(detail->isVisible()) << "the screen stays open on the row";
        EXPECT_EQ(StoredCount(), 2);
        EXPECT_EQ(StoredName(0), "(none)");
        QTest::mouseClick(detail->btnCancel, Qt::LeftButton);
        Activate(*window);
        window->close();
        EXPECT_EQ(StoredCount(), 2);
    }
    EXPECT_GE(screens, 6);
}

TEST_F(GridRowChecksWalk, The1350DepartmentGridRefusesWhatItsDetailScreenRefuses)
{
    model = ModelOf("tEcrTec1350");
    TableCursor& t = ProgramUseHome::Table("tEcrPrgTec1350DP");
    for (int code : {1, 2}) {
        t.Append();
        t.FieldByName("Code").SetAsInteger(code);
        t.FieldByName("LC").SetAsString("47");
        t.Post();
    }
    TFrmEcrPrgMntGrd& w = OpenProgramGrid("tEcrTec1350", "tEcrPrgTec1350DP");
    const QString refused = QStringLiteral("Code must be between 0 and 40");
    ui.Messages.clear();
    // The first department's code typed as 41, saved with the tick button.
    TypeIntoCell(w, 0, GridColumnOf(w, "Code"), "41");
    Click("\u2713");
    EXPECT_EQ(ui.Messages, QStringList{refused});
    // By Down, the same; the grid stays on the row.
    Key(Qt::Key_Down);
    EXPECT_EQ(ui.Messages, QStringList({refused, refused}));
    EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(ProgramUseHome::Stored("tEcrPrgTec1350DP", "Code", 41, "Code"), "(none)");
    EXPECT_EQ(ProgramUseHome::Stored("tEcrPrgTec1350DP", "Code", 1, "Code"), "1");
    // The detail screen's OK says the same of the row.
    QTest::mouseClick(w.btnDetail, Qt::LeftButton);
    auto* detail = dynamic_cast<TFrmEcrPrgMntCtrl*>(w.DetailForm);
    ASSERT_NE(detail, nullptr);
    Activate(*detail);
    QTest::mouseClick(detail->btnOK, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, QStringList({refused, refused, refused}));
    QTest::mouseClick(detail->btnCancel, Qt::LeftButton);
    Activate(w);
    // 40 is taken.
    TypeIntoCell(w, 0, GridColumnOf(w, "Code"), "40");
    Click("\u2713");
    EXPECT_EQ(ui.Messages.size(), 3) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(ProgramUseHome::Stored("tEcrPrgTec1350DP", "Code", 40, "Code"), "40");
    w.close();
}

TEST_F(GridRowChecksWalk, VerifyReportsAPluWithoutACode)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        Open(g);
        auto* verify = window->findChild<QPushButton*>("btnVerify");
        ASSERT_NE(verify, nullptr);
        if (!verify->isVisible())
            continue;
        SCOPED_TRACE(g.Model);
        // A PLU of code 0 as a receive or an import stores it, beside the screen.
        {
            TableCursor t(ProgDatabaseName, prg->DataTableName());
            t.Open();
            t.Locate(QLatin1String(g.Code), {22});
            t.Edit();
            t.FieldByName(g.Code).SetAsInteger(0);
            t.Post();
        }
        Table().Refresh();
        ui.Messages.clear();
        QTest::mouseClick(verify, Qt::LeftButton);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0], QStringLiteral("Field %1 must be greater than 0").arg(QLatin1String(g.Code)));
        EXPECT_EQ(Table().FieldByName(g.Name).AsString().trimmed(), "PAPER") << "the row it stopped on is current";
        window->close();
    }
}
