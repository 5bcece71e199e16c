// The 1350's tax table screen taken down: none of its handlers runs once its
// destruction has begun. The screen's base deletes the controls after the
// screen's own part and its behaviour are gone, and the control with the
// focus tells the application that the focus left it; a handler run then
// runs on a half-destroyed window. Here the screen carries handlers hooked
// as its own are (on the application's focus changes with the window as the
// receiver, on its rate's editingFinished) that note whether they ran after
// its destructor began; it is deleted while shown, with the focus in a radio
// button, the rate or a break cell being typed into. (The sanitizer build
// also sees the screen's own handlers reach its freed behaviour, and the
// program list's walks close screens before deleting them.)

#include "Tec1350Home.h"

#include "EcrPrgMntWidgets.h"
#include "models/tec1350/EcrPrgTec1350TaxFM.h"

#include "VantrelEdit.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Which of the logged handlers ran once the destruction had begun.
struct TaxTeardownLog {
    bool Begun = false;
    QStringList Late;
    int Early = 0;
    void Ran(const QString& handler)
    {
        if (Begun)
            Late << handler;
        else
            ++Early;
    }
};

class LoggedTaxScreen : public TfrmEcrPrgTec1350Tax {
public:
    LoggedTaxScreen(TableCursor& table, tEcrPrg* prg, TaxTeardownLog& log)
        : TfrmEcrPrgTec1350Tax(table, prg), m_log(log)
    {
        connect(qApp, &QApplication::focusChanged, this, [&log] { log.Ran(QStringLiteral("focusChanged")); });
        connect(edtPercentRate, &QLineEdit::editingFinished, this,
                [&log] { log.Ran(QStringLiteral("editingFinished")); });
    }
    ~LoggedTaxScreen() override { m_log.Begun = true; }

private:
    TaxTeardownLog& m_log;
};

enum class FocusIn { Radio, Rate, BreakCell };

struct TaxTeardownCase {
    const char* Name;
    FocusIn Focus;
};

void PrintTo(const TaxTeardownCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Tec1350TaxTeardown : public Tec1350Home, public ::testing::WithParamInterface<TaxTeardownCase> {
protected:
    void SetUp() override
    {
        Tec1350Home::SetUp();
        InstallProgramScreens();
        // Table 1 of an A break table of three rows and a rate.
        TableCursor& t = Tax().OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("Tax 1A")).SetValue(true);
        t.FieldByName(QStringLiteral("Tax 1A End")).SetValue(36);
        t.FieldByName(QStringLiteral("Tax 1 % Rate")).SetValue(8.25);
        for (int k = 1; k <= 3; ++k)
            t.FieldByName(QStringLiteral("Data%1").arg(k)).SetAsFloat(0.1 * k);
        t.Post();
        t.Close();
    }
    tEcrPrg& Tax() { return Prg("tEcrPrgTec1350Tax"); }
};

} // namespace

TEST_P(Tec1350TaxTeardown, NoHandlerOfTheScreenDeletedWhileShownRunsOnceItsDestructionHasBegun)
{
    const TaxTeardownCase& c = GetParam();
    TaxTeardownLog log;
    auto* w = new LoggedTaxScreen(Tax().OpenPrgTable(), &Tax(), log);
    QPointer<QDialog> alive(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(w->rbTaxType[1]->isChecked());
    ASSERT_TRUE(w->grdTableA->isVisible());

    switch (c.Focus) {
    case FocusIn::Radio:
        w->rbTaxType[1]->setFocus();
        break;
    case FocusIn::Rate:
        w->edtPercentRate->setFocus();
        w->edtPercentRate->selectAll();
        QTest::keyClicks(w->edtPercentRate, QStringLiteral("6.5"));
        break;
    case FocusIn::BreakCell:
        w->grdTableA->setFocus();
        w->grdTableA->setCurrentCell(2, 1);
        QTest::keyClick(w->grdTableA, Qt::Key_4); // opens the cell's editor with the digit
        break;
    }
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && w->isAncestorOf(focused));
    EXPECT_GT(log.Early, 0) << "the handlers are hooked";
    delete w;
    EXPECT_FALSE(alive);
    EXPECT_EQ(log.Late, QStringList());
    Tax().Table->Close();
}

INSTANTIATE_TEST_SUITE_P(Cases, Tec1350TaxTeardown,
                         ::testing::Values(TaxTeardownCase{"FocusInRadio", FocusIn::Radio},
                                           TaxTeardownCase{"FocusInRate", FocusIn::Rate},
                                           TaxTeardownCase{"FocusInBreakCell", FocusIn::BreakCell}),
                         [](const ::testing::TestParamInfo<TaxTeardownCase>& info) { return info.param.Name; });
