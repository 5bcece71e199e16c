// The rate screens' refusals say which rate: a text that is no number in
// the rate and tax table of every family that has one names its edit (or
// its break amount) before the number's own words; the 1350's percent and
// exchange rates name their line after the register's range. The focus is
// in the refused edit and nothing is stored.

#include "models/tec1350/EcrPrgTec1350SettingsFM.h"
#include "EcrPrgTecPercentRateFm.h"
#include "PrgTableRows.h"
#include "ProgramUseHome.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const char* const kRateModels[] = {"tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecFs1650", "tEcrTecMa1650",
                                   "tEcrTecFs2600"};

class RateMessagesWindows : public ProgramUseHome {};

} // namespace

TEST_F(RateMessagesWindows, ATextThatIsNoNumberNamesItsRateOrBreakAmount)
{
    for (const char* cls : kRateModels) {
        SCOPED_TRACE(cls);
        model = ModelOf(cls);
        tEcrPrg* rates = nullptr;
        std::unique_ptr<TfrmEcrPrgTecPercentRate> w = OpenScreenOf<TfrmEcrPrgTecPercentRate>(false, rates);
        ASSERT_TRUE(w);
        const QStringList before = StoredPrgRows(*rates);
        const PercentRateScreen::RateEdit& first = w->RateScreen().PageEdits().front();
        QLineEdit* edit = w->EditOf(first.Field);
        ASSERT_TRUE(edit);
        TypeInto(edit, "x");
        ui.Messages.clear();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList{first.Caption + ": 'x' is not a valid floating point value"});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), edit);

        // A break amount, on the tax page.
        TypeInto(edit, "1.5");
        w->Pages->setCurrentIndex(0);
        w->StringGrid1->setItem(11, 0, new QTableWidgetItem("1,5x"));
        ui.Messages.clear();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList{"Break Amount 12: '1,5x' is not a valid floating point value"});
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Pages->currentWidget()->isAncestorOf(w->StringGrid1));
        EXPECT_EQ(w->StringGrid1->currentRow(), 11);
        EXPECT_TRUE(w->StringGrid1->hasFocus());
        EXPECT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/RateMessages-") + cls + ".png"));

        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        w.reset();
        rates->Table->Close();
        EXPECT_EQ(StoredPrgRows(*rates), before);
    }
}

TEST_F(RateMessagesWindows, The1350RatesNameTheRateARangeRefuses)
{
    model = ModelOf("tEcrTec1350");
    struct Case {
        const char* Program;
        const char* Screen;
        int Line;
        const char* Typed;
        const char* Message;
    };
    const Case cases[] = {
        {"tEcrPrgTec1350PrctRate", "TfrmEcrPrgTec1350PrctRate", 1, "100", "Rate must be between 0% and 99.999% (% + Rate)"},
        {"tEcrPrgTec1350PrctRate", "TfrmEcrPrgTec1350PrctRate", 2, "x", "Rate must be between 0% and 99.999% (% - Rate)"},
        {"tEcrPrgTec1350FrCur", "TfrmEcrPrgTec1350FrCur", 3, "-1",
         "Exchange Rate must be between 0 and 9999.999999 (Currency 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        tEcrPrg& p = Prg(c.Program);
        Table(c.Program);
        const QStringList before = StoredPrgRows(p);
        std::unique_ptr<QDialog> d(CreatePrgScreen(c.Screen, p.OpenPrgTable(), &p, nullptr));
        auto* w = dynamic_cast<TfrmEcrPrgTec1350Rates*>(d.get());
        ASSERT_TRUE(w);
        w->show();
        Activate(*w);
        TypeInto(w->Edits[c.Line - 1], c.Typed);
        ui.Messages.clear();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList{c.Message});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->Edits[c.Line - 1]);
        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        d.reset();
        p.Table->Close();
        EXPECT_EQ(StoredPrgRows(p), before);
    }
}
