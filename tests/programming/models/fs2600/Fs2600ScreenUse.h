#pragma once
// What the FS 2600 screen tests do as a user: an edit's text replaced key by
// key (characters outside ASCII too), a window rendered to a PNG in the
// build folder to be looked at.

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace Fs2600ScreenUse {

inline void TypeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, c, Qt::NoModifier);
}

inline void Render(QWidget& w, const char* name)
{
    EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + QLatin1String(name) + ".png"));
}

} // namespace Fs2600ScreenUse
