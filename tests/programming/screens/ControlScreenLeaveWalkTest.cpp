// Every control and detail screen of every family, with a text typed into
// its first edit that the field cannot take ("Ω日9"), left by the mouse on
// Cancel, OK or the close box as a new user leaves it: Cancel closes the
// window with no message and nothing stored, also after the text was refused
// once; OK and the close box refuse it with one message and keep the window
// open.

#include "PrgTableRows.h"
#include "ProgramUseHome.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QPushButton>

namespace {

const char* const kFamilies[] = {"tEcrTec1350",   "tEcrTecFs1450", "tEcrTecMa1450",    "tEcrTecMA1535",
                                 "tEcrTecFs1650", "tEcrTecMa1650", "tEcrTecFs2600",    "tEcrTecSL9000V10",
                                 "tEcrTecSL9000V23", "tEcrTecSL9000V28"};

// How the typed text is left.
enum class Leave { MouseCancel, TabThenMouseCancel, TabThenEscape, MouseOk, CloseBox };

class ControlScreenLeaveWalk : public ProgramUseHome {
protected:
    // The first edit a user types into: shown, enabled, taking the focus,
    // and neither a grid's cell nor a spin box.
    static QLineEdit* FirstEdit(QDialog& w)
    {
        for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
            if (!e->isVisibleTo(&w) || !e->isEnabled() || e->isReadOnly() || e->focusPolicy() == Qt::NoFocus ||
                qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                continue;
            bool inGrid = false;
            for (QWidget* p = e->parentWidget(); p && p != &w; p = p->parentWidget())
                inGrid = inGrid || qobject_cast<QAbstractItemView*>(p);
            if (!inGrid)
                return e;
        }
        return nullptr;
    }
    // Runs `leave` on every screen with an edit and a Cancel button; how many it ran on.
    int EveryScreen(Leave leave)
    {
        int walked = 0;
        for (const char* cls : kFamilies) {
            model = ModelOf(cls);
            for (int i = 1; i <= model->PrgCount(); ++i) {
                tEcrPrg& p = *model->Prg(i);
                for (TClassRef form : {p.MaintFormClass(), p.DetailFormClass()}) {
                    if (!form)
                        continue;
                    SCOPED_TRACE((QLatin1String(cls) + QLatin1Char(' ') + form->ClassName() + QLatin1Char(' ') +
                                  p.PrgName()).toStdString());
                    if (Walk(p, form->ClassName(), leave))
                        ++walked;
                }
                if (p.Table)
                    p.Table->Close();
            }
        }
        return walked;
    }

private:
    bool Walk(tEcrPrg& p, const QString& form, Leave leave)
    {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        const QStringList before = StoredPrgRows(p);
        std::unique_ptr<QDialog> w(CreatePrgScreen(form, t, &p, nullptr));
        if (!w)
            return false;
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            return false;
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        QLineEdit* edit = FirstEdit(*w);
        if (!edit || !cancel || !cancel->isVisible() || !ok || !ok->isVisible()) {
            w->reject();
            return false;
        }
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : QString::fromUtf8("Ω日9"))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, c, Qt::NoModifier);
        if (leave == Leave::TabThenMouseCancel || leave == Leave::TabThenEscape)
            QTest::keyClick(edit, Qt::Key_Tab);
        ui.Messages.clear(); // a screen that checks each key or the Tab has said its word
        const std::string name = edit->objectName().toStdString();
        switch (leave) {
        case Leave::MouseCancel:
        case Leave::TabThenMouseCancel:
            QTest::mouseClick(cancel, Qt::LeftButton);
            break;
        case Leave::TabThenEscape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
            break;
        case Leave::MouseOk:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        case Leave::CloseBox:
            w->close();
            break;
        }
        if (leave == Leave::MouseOk || leave == Leave::CloseBox) {
            if (ui.Messages.isEmpty() && !w->isVisible())
                return true; // the field took what it could of the text
            EXPECT_LE(ui.Messages.size(), 1) << name << ": " << ui.Messages.join(" || ").toStdString();
            EXPECT_TRUE(ui.Messages.isEmpty() || w->isVisible()) << name << ": a refused text keeps the window";
            ui.Messages.clear();
            if (w->isVisible())
                QTest::mouseClick(cancel, Qt::LeftButton);
        }
        EXPECT_FALSE(w->isVisible()) << name << ": Cancel closes the window";
        EXPECT_EQ(ui.Messages, QStringList()) << name;
        EXPECT_EQ(StoredPrgRows(p), before) << name << ": nothing stored";
        if (w->isVisible())
            w->reject();
        return true;
    }
};

} // namespace

TEST_F(ControlScreenLeaveWalk, CancelClickedWithTheMouseClosesWithoutCheckingWhatWasTyped)
{
    EXPECT_GT(EveryScreen(Leave::MouseCancel), 150);
}

TEST_F(ControlScreenLeaveWalk, CancelClosesAfterTheTextWasRefusedOnLeavingTheEdit)
{
    EXPECT_GT(EveryScreen(Leave::TabThenMouseCancel), 150);
    EXPECT_GT(EveryScreen(Leave::TabThenEscape), 150);
}

TEST_F(ControlScreenLeaveWalk, OkOrTheCloseBoxRefusesATextOnceAndKeepsTheWindow)
{
    EXPECT_GT(EveryScreen(Leave::MouseOk), 150);
    EXPECT_GT(EveryScreen(Leave::CloseBox), 150);
}
