// The help pages read against the screens they describe: what a page says
// of a screen is what the screen does today (its limits taken from the
// screens themselves), and no page keeps a sentence of what a screen used
// to do. Every page reads as one line of words, its markup left out.

#include "MachineMaint.h"
#include "ScheduleMaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kHelpPagesFolder = QStringLiteral(RUV_TEST_SOURCE_DIR "/../src/installer/share/help");

// The page's words, markup and line breaks left out.
QString HelpPageWords(const QString& topic)
{
    QFile f(kHelpPagesFolder + QLatin1Char('/') + topic + QStringLiteral(".html"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no page)");
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

} // namespace

TEST(HelpPages, SayWhatTheScreensDoToday)
{
    struct Case {
        const char* Topic;
        QString Says;
    };
    const Case cases[] = {
        // Escape in a grid keeps the grid; the close box closes it.
        {"Maintain__Programs", "with no cell open it drops the row's change and the grid stays open"},
        {"Maintain__Programs", "The close box saves the row first, then closes the grid"},
        {"Maintain__Programs", "The text stays in its cell until you change it or drop it with Escape"},
        {"Setup__Machine_Editor",
         QStringLiteral("Machine ID (up to %1 characters, required and unique)").arg(MachineEditor::MachineIdLength)},
        {"Setup__Machine_Editor", QStringLiteral("Machine Number one from %1 to %2")
                                      .arg(MachineEditor::MachineNumberRange.Low)
                                      .arg(MachineEditor::MachineNumberRange.High)},
        {"Setup__Machine_Editor", QStringLiteral("the decimals of the register's amounts, %1 to %2")
                                      .arg(MachineEditor::CurrencyRange.Low)
                                      .arg(MachineEditor::CurrencyRange.High)},
        {"Communicate__Schedule",
         QStringLiteral("Schedule ID (up to %1 characters, unique)").arg(ScheduleEditor::ScheduleIdLength)},
        // A refused key keeps its dialog and names the cell.
        {"Maintain__Keyboard", "the dialog stays open with what you typed"},
        {"Maintain__Keyboard", "No room for this button here: the cell in column"},
        {"Contents", "F1 in any window opens the help of that window"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(HelpPageWords(QLatin1String(c.Topic)).contains(c.Says)) << c.Topic << ": " << c.Says.toStdString();
}

TEST(HelpPages, KeepNoSentenceOfWhatAScreenUsedToDo)
{
    const QStringList stale = {
        "drops the row's change and closes the grid", // Escape keeps the grid open
        "leading zeros are not kept",                 // the Zip shows its five digits
        "up to 32 characters",                        // no id takes 32
        "names the first one missing",                // Save names any value it refuses
    };
    for (const QString& page : QDir(kHelpPagesFolder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString text = HelpPageWords(QFileInfo(page).completeBaseName());
        for (const QString& s : stale)
            EXPECT_FALSE(text.contains(s)) << page.toStdString() << ": " << s.toStdString();
    }
}
