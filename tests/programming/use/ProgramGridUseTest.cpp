// The program grids of an FS 1650 driven as a new user drives them: typing
// straight into cells, values the register cannot hold, amounts with more
// decimals than the register keeps.

#include "ProgramUseHome.h"

#include <QFile>
#include <QPushButton>

namespace {

class ProgramGridUse : public ProgramUseHome {};

} // namespace

TEST_F(ProgramGridUse, TypingIntoACellEditsTheRowWithoutTheEditButton)
{
    AddCashier(1, "ANNA");
    AddCashier(2, "BERT");
    AddCashier(3, "CARL");
    const auto w = Grid("tEcrPrgTecCashierName");
    TypeIntoCell(*w, 1, 1, "BRUNO");
    TypeIntoCell(*w, 2, 1, "CLARA");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(w->DBGrid1->currentIndex(), w->DBGrid1->model()->index(2, 1)) << "the grid stays where the user typed";
    EXPECT_EQ(Table("tEcrPrgTecCashierName").FieldByName("Cashier Code").AsInteger(), 3);
    w->close();
    TableCursor check(ProgDatabaseName, Prg("tEcrPrgTecCashierName").DataTableName());
    check.Open();
    QStringList names;
    for (; !check.Eof(); check.Next())
        names << check.FieldByName("Cashier Name").AsString();
    EXPECT_EQ(names, QStringList({"ANNA", "BRUNO", "CLARA"}));
}

TEST_F(ProgramGridUse, AGridRefusesWhatTheRegisterCannotHoldAndNamesTheField)
{
    AddCashier(1, "ANNA");
    AddCashier(2, "BERT");
    const auto w = Grid("tEcrPrgTecCashierName");

    // A character the register's one-byte text cannot hold.
    TypeIntoCell(*w, 0, 1, QString::fromUtf8("ŁUKASZ"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains(QString::fromUtf8("\"Ł\""))) << ui.Messages[0].toStdString();
    EXPECT_TRUE(ui.Messages[0].contains("Cashier Name")) << ui.Messages[0].toStdString();
    EXPECT_EQ(Table("tEcrPrgTecCashierName").FieldByName("Cashier Name").AsString(), "ANNA");

    // A name longer than its twelve characters: the editor takes twelve.
    const QModelIndex name = w->DBGrid1->model()->index(1, 1);
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, w->DBGrid1->visualRect(name).center());
    QTest::keyClick(w->DBGrid1, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "BARTHOLOMEW THE THIRD");
    EXPECT_EQ(editor->text(), "BARTHOLOMEW ");
    QTest::keyClick(editor, Qt::Key_Escape);

    // A letter in a number: the message names the field.
    ui.Messages.clear();
    TypeIntoCell(*w, 1, 0, "AB");
    EXPECT_EQ(ui.Messages, QStringList({"Cashier Code: 'AB' is not a valid integer value"}));
}

TEST_F(ProgramGridUse, AValueOutOfTheRegistersRangeIsNotPostedAndTheGridSaysWhichField)
{
    const auto w = Grid("tEcrPrgTecFuncKey"); // twenty rows of key codes 0
    TypeIntoCell(*w, 0, 1, "70000");
    EXPECT_TRUE(ui.Messages.isEmpty()) << "the cell takes it; the post checks it";
    // Leaving the row posts it: refused, the grid stays on the row.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {},
                      w->DBGrid1->visualRect(w->DBGrid1->model()->index(3, 1)).center());
    EXPECT_EQ(ui.Messages, QStringList({"Key1 is out of the register's range (0 to 255)."}));
    TableCursor& t = Table("tEcrPrgTecFuncKey");
    EXPECT_EQ(t.State(), CursorState::Edit);
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 0);
    // Nor does the close box store it: the window stays open.
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui.Messages.size(), 2);
    TypeIntoCell(*w, 0, 1, "255");
    w->close();
    EXPECT_FALSE(w->isVisible());
    TableCursor check(ProgDatabaseName, Prg("tEcrPrgTecFuncKey").DataTableName());
    check.Open();
    EXPECT_EQ(check.FieldByName("Key1").AsInteger(), 255);
}

TEST_F(ProgramGridUse, AnAmountIsRoundedOnceOnEntrySoThatShownStoredAndSentAgree)
{
    TableCursor& t = Table("tEcrPrgTecCstmrFile");
    t.Append();
    t.FieldByName("Code").SetAsInteger(7);
    t.FieldByName("Name").SetAsString("SMITH");
    t.Post();
    const auto w = Grid("tEcrPrgTecCstmrFile");
    TypeIntoCell(*w, 0, 2, "12.345");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_DOUBLE_EQ(t.FieldByName("Amount").AsFloat(), 12.34) << "halves go to the even hundredth";
    const QString shown = w->DBGrid1->model()->index(0, 2).data().toString();
    EXPECT_TRUE(shown.contains("12.34")) << shown.toStdString();

    // The same on the detail screen.
    w->btnDetail->click();
    auto* detail = w->DetailForm;
    ASSERT_TRUE(detail && detail->isVisible());
    QApplication::setActiveWindow(detail); // the user clicks into it
    ASSERT_TRUE(QTest::qWaitForWindowActive(detail));
    auto* amount = detail->findChild<QLineEdit*>("edtAmount");
    ASSERT_TRUE(amount);
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, "0.125");
    // Alt+O is the OK button's own key, which clicks it as a mouse would.
    QTest::keyClick(amount, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !detail->isVisible(); }));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_DOUBLE_EQ(t.FieldByName("Amount").AsFloat(), 0.12);

    // What goes to the register: the amount in hundredths, 12 (0.12).
    t.Close();
    const QString file = Home() + "/send.ecr";
    Prg("tEcrPrgTecCstmrFile").WriteSendFile(file, true);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Count, length, then the record: code (6), name (16), amount (6, signed BCD).
    const QByteArray record = bytes.mid(8, 28);
    EXPECT_EQ(record.mid(22, 6).toHex(), "00000000012c");
}
