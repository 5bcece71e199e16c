#pragma once
// The program's own message boxes (TUiWindows installed as Ui()), answered
// as a user answers them under a window manager: the window manager makes
// each box the active window as it opens, so the control being typed in
// loses the focus to it; the user clicks the box's button; once the box has
// closed the window manager activates a window of its choice (the one the
// box stood over, or the window named in FallBackTo, as a window manager
// that falls back to the window behind does).

#include "UiWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

class WmMessageBoxes {
public:
    WmMessageBoxes() : m_alive(std::make_shared<bool>(true))
    {
        SetUiServices(&m_windows);
        schedule();
    }
    ~WmMessageBoxes()
    {
        *m_alive = false;
        SetUiServices(nullptr);
    }
    WmMessageBoxes(const WmMessageBoxes&) = delete;
    WmMessageBoxes& operator=(const WmMessageBoxes&) = delete;

    // The text of every box shown, in order.
    QStringList Texts;
    // The window activated once a box has closed (null: the box's parent window).
    QPointer<QWidget> FallBackTo;

    // Lets the boxes that are open, and those they open, be answered.
    void Settle()
    {
        for (int i = 0; i < 200 && (open() || i < 3); ++i)
            QTest::qWait(10);
    }

private:
    static bool open()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                return true;
        return false;
    }
    void schedule()
    {
        std::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(5, [this, alive] {
            if (!*alive)
                return;
            schedule(); // first: an answer below may open a box of its own
            answer();
        });
    }
    void answer()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || answered(box))
                continue;
            m_answered.push_back(box);
            Texts << box->text();
            QPointer<QWidget> over = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            QPointer<QMessageBox> shown = box;
            QApplication::setActiveWindow(box); // the window manager gives it the focus
            QCoreApplication::processEvents();
            if (!shown)
                return;
            QAbstractButton* button = shown->defaultButton() ? shown->defaultButton() : shown->buttons().value(0);
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                shown->close();
            QWidget* next = FallBackTo ? FallBackTo.data() : over.data();
            if (next && next->isVisible())
                QApplication::setActiveWindow(next);
            return;
        }
    }

    // A box answered already (and still there: a box gone may leave its
    // address to the next one).
    bool answered(QMessageBox* box) const
    {
        for (const QPointer<QMessageBox>& b : m_answered)
            if (b == box)
                return true;
        return false;
    }

    TUiWindows m_windows;
    std::shared_ptr<bool> m_alive;
    std::vector<QPointer<QMessageBox>> m_answered;
};
