// Every family's sale list, given an end before its begin (12/10 and 12/13)
// and left by OK: refused with a message that gives both, the end's date in
// front with the focus, nothing stored; with the end moved after the begin
// the list is stored.

#include "PluSaleEditor.h"
#include "PrgTableRows.h"
#include "ProgramUseHome.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>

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
