/*
 * Defines a test macro that declares a QString named by its first argument, finds the tool on the
 * PATH, runs it with the remaining arguments and keeps its standard output decoded as UTF-8.
 */
#pragma once
// Runs a poppler tool (pdftotext, pdfinfo, ...) on a file and keeps its
// output in `out`; the test is skipped, with the reason, when poppler-utils
// is not installed.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// GTEST_SKIP and the ASSERTs return from the calling function, so this only works in a void test
// body. A run that takes more than 30 seconds or exits non-zero fails the test, with the tool's
// stderr as the message.
#define RUN_POPPLER(out, tool, ...)                                                                      \
    QString out;                                                                                         \
    {                                                                                                    \
        const QString exe = QStandardPaths::findExecutable(tool);                                        \
        if (exe.isEmpty())                                                                               \
            GTEST_SKIP() << tool << " not found: install poppler-utils (scripts/install-deps.sh) to check " \
                                    "the PDF output";                                                    \
        QProcess p;                                                                                      \
        p.start(exe, QStringList{__VA_ARGS__});                                                          \
        ASSERT_TRUE(p.waitForFinished(30000));                                                           \
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();                            \
        out = QString::fromUtf8(p.readAllStandardOutput());                                              \
    }
