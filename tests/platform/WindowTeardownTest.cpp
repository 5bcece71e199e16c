// A window taken down runs none of its handlers once its destruction has
// begun: hooks on the application's focus changes (the window's own, one a
// control holds, the check of a control left), a filter on the
// application's events that a control owns and a control's own signal all
// end with EndWindowHandlers, first thing in its destructor, whether the
// focus was in a line edit or in a radio button when the window went.

#include "InputGuards.h"
#include "WindowTeardown.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Which handlers ran before the destruction began, and which after.
struct HandlerLog {
    bool Begun = false;
    QStringList Early, Late;
    void Ran(const QString& handler) { (Begun ? Late : Early) << handler; }
};

// Records the events of every object while it is installed on the application.
class EventRecorder : public QObject {
public:
    EventRecorder(QObject* owner, HandlerLog& log) : QObject(owner), m_log(log) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_log.Ran(QStringLiteral("application filter"));
        return false;
    }

private:
    HandlerLog& m_log;
};

// A window that hooks its handlers as the program's screens do, and ends
// them as it is taken down.
class HookedWindow : public QDialog {
public:
    explicit HookedWindow(HandlerLog& log) : m_log(log)
    {
        auto* v = new QVBoxLayout(this);
        Edit = new QLineEdit(this);
        Other = new QLineEdit(this);
        Radio = new QRadioButton(QStringLiteral("Radio"), this);
        v->addWidget(Edit);
        v->addWidget(Other);
        v->addWidget(Radio);
        connect(qApp, &QApplication::focusChanged, this, [&log] { log.Ran(QStringLiteral("window's focusChanged")); });
        connect(qApp, &QApplication::focusChanged, Radio,
                [&log] { log.Ran(QStringLiteral("control's focusChanged")); });
        WhenLeft(*Edit, [&log] { log.Ran(QStringLiteral("WhenLeft")); });
        qApp->installEventFilter(new EventRecorder(Other, log));
        connect(Edit, &QLineEdit::editingFinished, this, [&log] { log.Ran(QStringLiteral("editingFinished")); });
    }
    ~HookedWindow() override
    {
        m_log.Begun = true;
        EndWindowHandlers(*this);
    }

    QLineEdit* Edit;
    QLineEdit* Other;
    QRadioButton* Radio;

private:
    HandlerLog& m_log;
};

struct TeardownCase {
    const char* Name;
    bool FocusInEdit; // else in the radio button
};

void PrintTo(const TeardownCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WindowTeardown : public ::testing::TestWithParam<TeardownCase> {};

} // namespace

TEST_P(WindowTeardown, NoHandlerOfTheWindowRunsOnceItsDestructionHasBegun)
{
    const TeardownCase& c = GetParam();
    HandlerLog log;
    auto* w = new HookedWindow(log);
    QPointer<HookedWindow> alive(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The hooks are on: leaving the edit for the other runs each of them.
    w->Edit->setFocus();
    w->Edit->setText(QStringLiteral("typed"));
    w->Other->setFocus();
    for (const char* hook : {"window's focusChanged", "control's focusChanged", "WhenLeft", "application filter",
                             "editingFinished"})
        EXPECT_TRUE(log.Early.contains(QLatin1String(hook))) << hook << ": " << log.Early.join(", ").toStdString();

    if (c.FocusInEdit) {
        w->Edit->setFocus();
        QTest::keyClicks(w->Edit, QStringLiteral(" more"));
    } else
        w->Radio->setFocus();
    ASSERT_TRUE(c.FocusInEdit ? w->Edit->hasFocus() : w->Radio->hasFocus());
    delete w;
    EXPECT_FALSE(alive);
    EXPECT_EQ(log.Late, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowTeardown,
                         ::testing::Values(TeardownCase{"FocusInEdit", true}, TeardownCase{"FocusInRadio", false}),
                         [](const ::testing::TestParamInfo<TeardownCase>& info) { return info.param.Name; });
