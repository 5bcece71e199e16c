#pragma once
// A window as a new user meets it on a 1,024 x 768 screen (OnScreen.h):
// shown where the program puts it, and again from a place kept on a larger
// screen, it lies within the screen with its buttons in view; F1 opens a
// help topic that has its page. Each window is rendered to
// build/tests/windows/ to be looked at.

#include "HelpWindow.h"
#include "OnScreen.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

// The help pages of the source tree, for the tests' lifetime.
struct HelpPagesOfTheSourceTree {
    HelpPagesOfTheSourceTree() { qputenv("RUVELLO_HELP_DIR", RUV_TEST_SOURCE_DIR "/../src/installer/share/help"); }
    ~HelpPagesOfTheSourceTree()
    {
        if (THelpWindow* help = ExistingHelpWindow())
            help->close();
        qunsetenv("RUVELLO_HELP_DIR");
    }
};

// The topic F1 opens in the window, the help window closed before; empty
// when none opened.
inline QString F1Topic(QWidget& w)
{
    if (THelpWindow* help = ExistingHelpWindow())
        help->close();
    QApplication::setActiveWindow(&w); // the user clicks into it
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && w.isAncestorOf(focused) ? focused : &w, Qt::Key_F1);
    THelpWindow* help = ExistingHelpWindow();
    return help && help->isVisible() ? help->CurrentTopic() : QString();
}

inline void SaveWindowPicture(QWidget& w, const QString& name)
{
    const QString folder = QStringLiteral(RUV_TEST_BINARY_DIR "/windows");
    QDir().mkpath(folder);
    EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + QString(name).remove(QLatin1Char('/')) + ".png"));
}

// The window shown (not waited for), checked where it opens and from the
// place (1,400, 1,000) of a 1,920 x 1,200 screen; F1 then opens `topic`.
// The window is hidden again.
inline void WalkWindow(QWidget& w, const QString& name, const QString& topic)
{
    SCOPED_TRACE(name.toStdString());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(OffScreen(w), QStringList()) << "where it opens";
    SaveWindowPicture(w, name);
    w.hide();
    w.move(1400, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(OffScreen(w), QStringList()) << "from a place kept on a larger screen";
    EXPECT_EQ(F1Topic(w), topic);
    EXPECT_FALSE(HelpTopicPage(topic).isEmpty()) << "the topic's page";
    if (THelpWindow* help = ExistingHelpWindow())
        help->close();
    w.hide();
}
