// Files the user names in a save dialog (a report saved as PDF or as text,
// the communication log's export, a poll export) may lie in a folder every
// user writes to, such as /tmp, where another user (a real one, in a process
// of their own) has put a symbolic link to one of our files, or a file of
// their own, under the name. Every such writer refuses them with the reason
// and leaves both files as they are; a new file is ours alone.

#include "CommLog.h"
#include "FileModes.h"
#include "GlobalValues.h"
#include "KDbBckp.h"
#include "OtherUser.h"
#include "ReportOutput.h"
#include "SampleReport.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct ChosenFileWriter {
    const char* What;
    std::function<void(const QString& file)> Write;
};

class ChosenFileSafety : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        ASSERT_TRUE(shared.isValid() && mine.isValid());
        // A folder like /tmp: everybody may add names, only their owner may remove them.
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        QFile f(Private());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("export PATH\n");
        f.close();
        // A poll's rows for the poll export.
        TableDef polled(QStringLiteral("Polled"));
        polled.AddField("Poll Id", FieldType::Long).AddField("Code", FieldType::Long);
        polled.AddIndex("", "Poll Id;Code", IndexOption::Primary);
        SchemaEngine::CheckTable(Data(), polled);
        TableCursor t(Data(), QStringLiteral("Polled"));
        t.Open();
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(1);
        t.FieldByName("Code").SetAsInteger(42);
        t.Post();
    }

    QString Private() const { return mine.filePath("bashrc"); }
    QString Shared(const char* name) const { return shared.filePath(QLatin1String(name)); }

    static std::vector<ChosenFileWriter> Writers()
    {
        return {
            {"a report saved as PDF", [](const QString& f) { WritePdf(SampleReport(3).Rpt.Layout(), f); }},
            {"a report saved as text", [](const QString& f) { WriteText(SampleReport(3).Rpt.Layout(), f); }},
            {"the communication log's export", [](const QString& f) { WriteTextLines(f, {"1 Front OK"}); }},
            {"a poll export",
             [](const QString& f) {
                 TKDBBackup backup;
                 backup.SetDatabaseName(GetDataAlias());
                 backup.ExportPoll(QStringLiteral("Polled"), 1, f);
             }},
        };
    }

    QTemporaryDir shared, mine;
};

// Writes, and answers the message of the failure (empty when it wrote).
QString chosenFileFailure(const ChosenFileWriter& writer, const QString& file)
{
    try {
        writer.Write(file);
        return {};
    } catch (const Exception& e) {
        return e.Message();
    }
}

TEST_F(ChosenFileSafety, ALinkOrAFileOfAnotherUserIsRefusedWhoeverWrites)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QByteArray target = QFile::encodeName(Private());
    const QByteArray link = QFile::encodeName(Shared("out.txt"));
    const QByteArray theirs = QFile::encodeName(Shared("theirs.txt"));
    ASSERT_EQ(peer.Run([&] { return PlaceLinkAndFile(target, link, theirs); }), 0);

    for (const ChosenFileWriter& writer : Writers()) {
        SCOPED_TRACE(writer.What);
        EXPECT_EQ(chosenFileFailure(writer, Shared("out.txt")),
                  QStringLiteral("Cannot create file \"%1\". It is a symbolic link.").arg(Shared("out.txt")));
        EXPECT_EQ(chosenFileFailure(writer, Shared("theirs.txt")),
                  QStringLiteral("Cannot create file \"%1\". It belongs to another user (ruvello-peer).").arg(Shared("theirs.txt")));
        EXPECT_EQ(FileBytes(Private()), "export PATH\n");
        EXPECT_EQ(FileBytes(Shared("theirs.txt")), "theirs\n");
    }
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"out.txt", "theirs.txt"}))
        << "no temporary file is left behind";
}

TEST_F(ChosenFileSafety, ANewFileIsOursAloneAndALinkOfOursOnTheWayIsFollowed)
{
    // A folder of ours reached through a link of ours.
    ASSERT_TRUE(QDir(mine.path()).mkdir("reports"));
    ASSERT_EQ(::symlink(QFile::encodeName(mine.filePath("reports")).constData(),
                        QFile::encodeName(Shared("reports")).constData()),
              0);
    const mode_t before = ::umask(022); // an ordinary umask: new files would be readable by all
    int n = 0;
    for (const ChosenFileWriter& writer : Writers()) {
        SCOPED_TRACE(writer.What);
        const QString name = QStringLiteral("out%1.txt").arg(++n);
        EXPECT_EQ(chosenFileFailure(writer, Shared("reports") + "/" + name), "");
        EXPECT_FALSE(FileBytes(mine.filePath("reports/" + name)).isEmpty());
        EXPECT_EQ(FileMode(mine.filePath("reports/" + name)), 0600u);
    }
    ::umask(before);
}

} // namespace
