// Every family's sale list, given an end before its begin (12/10 and 12/13)
// and left by OK: refused with a message that gives both, the end's date in
// front with the focus, nothing stored; with the end moved after the begin
// the list is stored. The grid of the lists refuses such a row as OK does.

#include "GridTyping.h"
#include "PluSaleEditor.h"
#include "PrgTableRows.h"
#include "ProgramUseHome.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

namespace {

class SaleListDatesWalk : public ProgramUseHome {
protected:
    // The lists stored, read beside the screen's cursor.
    static int Stored(tEcrPrg& p) { return int(StoredPrgRows(p).size()); }
};

} // namespace

TEST_F(SaleListDatesWalk, AListThatEndsBeforeItBeginsIsRefusedAndNotStored)
{
    for (const char* cls : kEveryModelClass) {
        SCOPED_TRACE(cls);
        model = ModelOf(cls);
        tEcrPrg* sale = nullptr;
        std::unique_ptr<TfrmPluSaleEditor> w = OpenScreenOf<TfrmPluSaleEditor>(true, sale);
        ASSERT_TRUE(w);
        const int before = Stored(*sale); // the scale's ROMs and the 1450 family share their table
        TypeInto(w->DBEdit1, "7");
        TypeInto(w->DBEdit2, "HOLIDAY");
        w->dtpBegin->setDate(QDate(2026, 12, 13));
        w->dtpBeginTime->setTime(QTime(8, 0));
        w->dtpEnd->setDate(QDate(2026, 12, 10));
        w->dtpEndTime->setTime(QTime(20, 0));
        ui.Messages.clear();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList{"End Date/Time 12/10/2026 08:00 PM is before Begin Date/Time 12/13/2026 "
                                           "08:00 AM: the sale list would never run. Please change the dates."});
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->dtpEnd->hasFocus());
        EXPECT_EQ(Stored(*sale), before) << "nothing stored";

        // The same list ending after it began.
        w->dtpEnd->setDate(QDate(2026, 12, 20));
        ui.Messages.clear();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList());
        EXPECT_FALSE(w->isVisible());
        w.reset();
        sale->Table->Close();
        TableCursor t(ProgDatabaseName, sale->DataTableName());
        t.Open();
        ASSERT_TRUE(t.Locate(QStringLiteral("List Name"), {QStringLiteral("HOLIDAY")}));
        EXPECT_EQ(DateTimeToQDateTime(t.FieldByName("List End Date").AsDateTime()),
                  QDateTime(QDate(2026, 12, 20), QTime(20, 0)));
    }
}

TEST_F(SaleListDatesWalk, TheGridRefusesAListThatEndsBeforeItBeginsAsOkDoes)
{
    int listNum = 10; // the scale's ROMs and the 1450 family share their table
    for (const char* cls : kEveryModelClass) {
        SCOPED_TRACE(cls);
        model = ModelOf(cls);
        tEcrPrg* sale = nullptr;
        OpenScreenOf<TfrmPluSaleEditor>(true, sale).reset(); // the program of the sale lists
        ASSERT_NE(sale, nullptr);
        const int before = Stored(*sale);
        std::unique_ptr<QDialog> shown(
            CreatePrgScreen(sale->MaintFormClass()->ClassName(), sale->OpenPrgTable(), sale, nullptr));
        auto* w = dynamic_cast<TFrmEcrPrgMntGrd*>(shown.get());
        ASSERT_NE(w, nullptr);
        w->show();
        Activate(*w);
        // "+", the list typed cell by cell, its end before its begin, and the tick button.
        QToolButton* insert = w->DBNavigator[4];
        QToolButton* post = w->DBNavigator[7];
        QTest::mouseClick(insert, Qt::LeftButton);
        const int row = w->DBGrid1->currentIndex().row();
        TypeIntoGrid(*w, row, "List Num", QString::number(++listNum));
        TypeIntoGrid(*w, row, "List Name", "HOLIDAY");
        TypeIntoGrid(*w, row, "List Begin Date", "12/13/2026");
        TypeIntoGrid(*w, row, "List End Date", "12/10/2026");
        ui.Messages.clear();
        QTest::mouseClick(post, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList{"End Date/Time 12/10/2026 12:00 AM is before Begin Date/Time 12/13/2026 "
                                           "12:00 AM: the sale list would never run. Please change the dates."});
        EXPECT_EQ(Stored(*sale), before) << "nothing stored";
        EXPECT_EQ(sale->Table->State(), CursorState::Insert) << "the row stays to be corrected";

        // Its end moved after its begin, it is stored.
        TypeIntoGrid(*w, row, "List End Date", "12/20/2026");
        ui.Messages.clear();
        QTest::mouseClick(post, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList());
        EXPECT_EQ(Stored(*sale), before + 1);
        w->close();
        shown.reset();
        sale->Table->Close();
    }
}
