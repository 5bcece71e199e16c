#pragma once
// The program's log lines (qWarning and the like) while it lives, for tests
// of what the program logs; nothing reaches the test's output meanwhile.
//
//   LogCapture log;
//   ... ;
//   EXPECT_TRUE(log.Contains("refused"));

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture()
    {
        Lines().clear();
        m_was = qInstallMessageHandler(&LogCapture::keep);
    }
    ~LogCapture() { qInstallMessageHandler(m_was); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList Taken() const
    {
        QMutexLocker lock(&Mutex());
        return Lines();
    }
    // Whether a line holds the text.
    bool Contains(const QString& text) const { return !Taken().filter(text).isEmpty(); }
    QString Joined() const { return Taken().join(QLatin1Char('\n')); }

private:
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static QMutex& Mutex()
    {
        static QMutex mutex;
        return mutex;
    }
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        QMutexLocker lock(&Mutex());
        Lines() << text;
    }

    QtMessageHandler m_was;
};
