// The MA 1650's PLU "Number", by which its keyboard finds a PLU: a copy made
// after a PLU was deleted takes the number after the highest, never one
// another PLU holds, and Verify reports two PLUs of one number.

#include "GridWalkHome.h"

#include <QPushButton>

namespace {

class Ma1650PluNumberWalk : public GridWalkHome {
protected:
    int RowOf(int code) { return Table().Locate(family->Code, {code}) ? Table().RecNo() - 1 : -1; }
    // A click on the PLU's row, then on the button.
    void ClickOnRow(int code, QPushButton* b)
    {
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {},
                          window->DBGrid1->visualRect(Cell(RowOf(code), family->Name)).center());
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(Ma1650PluNumberWalk, ACopyAfterADeleteTakesTheNumberAfterTheHighest)
{
    TFrmEcrPrgMntGrd& w = Open(FamilyGridOf("tEcrTecMa1650")); // PENCIL 11 and PAPER 22, numbers 1 and 2
    AddPlu(33, QStringLiteral("PEN"));
    AddPlu(44, QStringLiteral("INK"));
    Table().Refresh();
    ASSERT_EQ(StoredNumbers(), std::multiset<int>({1, 2, 3, 4}));
    // PAPER deleted with "-", answered OK.
    const int paper = RowOf(22);
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, w.DBGrid1->visualRect(Cell(paper, "PLU Name")).center());
    ui.Answers = {mrOk};
    Click("-");
    ASSERT_EQ(StoredName(22), "(none)");
    // PENCIL copied as 55 and saved.
    ClickOnRow(11, w.btnCopy);
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->selectAll();
    Type("55");
    Click("\u2713");
    EXPECT_EQ(StoredName(55), "PENCIL");
    EXPECT_EQ(Stored(55, "Number"), "5");
    EXPECT_EQ(StoredNumbers(), std::multiset<int>({1, 3, 4, 5}));
    // A new PLU after it too, begun on the first row.
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, w.DBGrid1->visualRect(Cell(0, "PLU Name")).center());
    TypeNewRow(66, "RULER");
    Key(Qt::Key_Return);
    Click("\u2713");
    EXPECT_EQ(Stored(66, "Number"), "6");
    ui.Messages.clear();
    auto* verify = w.findChild<QPushButton*>("btnVerify");
    QTest::mouseClick(verify, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, QStringList{"PLU Table Verified"});
}

TEST_F(Ma1650PluNumberWalk, VerifyReportsTwoPlusOfOneNumber)
{
    TFrmEcrPrgMntGrd& w = Open(FamilyGridOf("tEcrTecMa1650"));
    AddPlu(33, QStringLiteral("PEN"));
    // PEN given PENCIL's number, as an import or an older copy left it.
    {
        TableCursor t(ProgDatabaseName, prg->DataTableName());
        t.Open();
        ASSERT_TRUE(t.Locate("PLU Code", {33}));
        t.Edit();
        t.FieldByName("Number").SetAsInteger(1);
        t.Post();
    }
    Table().Refresh();
    ui.Messages.clear();
    QTest::mouseClick(w.findChild<QPushButton*>("btnVerify"), Qt::LeftButton);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0], "This file will not send correctly because PLU 33 has the same Number (1) as PLU 11.  "
                              "Please change one of them before sending!");
    EXPECT_EQ(Table().FieldByName("PLU Code").AsInteger(), 33) << "the row it stopped on is current";
}
