// The data divide of an old shared data folder: the folders and files it
// makes, the poll table split, backups, refusals, repeated runs, the table
// check and the import of the TEC folder into Ruvello's tables. The old
// tables are written with pxlib, as the old engine left them.

#include "DataDivide.h"
#include "EcrRptTecPluGrp.h"
#include "EcrRptUnit.h"
#include "IniFile.h"
#include "Locations.h"
#include "MachineUnit.h"
#include "ObjPerst.h"
#include "ParadoxImport.h"
#include "RuvsetupWizard.h"
#include "PollingHome.h"
#include "SchemaEngine.h"
#include "TableCursor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// pxlib's field type codes.
enum PxType { pxAlpha = 1, pxDate = 2, pxShort = 3, pxLong = 4, pxMoney = 5, pxNumber = 6, pxLogical = 9,
              pxMemo = 12, pxBlob = 13, pxTime = 20, pxTimestamp = 21, pxAutoInc = 22 };

// The Paradox fields of a table as Ruvello defines it.
QList<TPxField> pxFields(const TableDef& def)
{
    // Each Ruvello field type maps to one pxlib code with a fixed byte width. Only Alpha keeps its
    // defined size. Memo takes 20 bytes in the record, and any type not matched here falls back to
    // a 20-byte blob, so a new FieldType is written as a blob until it gets its own case.
    QList<TPxField> out;
    for (const FieldDef& f : def.Fields) {
        switch (f.Type) {
        case FieldType::Alpha: out.append({f.Name, pxAlpha, f.Size}); break;
        case FieldType::Date: out.append({f.Name, pxDate, 4}); break;
        case FieldType::Short: out.append({f.Name, pxShort, 2}); break;
        case FieldType::Long: out.append({f.Name, pxLong, 4}); break;
        case FieldType::AutoInc: out.append({f.Name, pxAutoInc, 4}); break;
        case FieldType::Money: out.append({f.Name, pxMoney, 8}); break;
        case FieldType::Logical: out.append({f.Name, pxLogical, 1}); break;
        case FieldType::Time: out.append({f.Name, pxTime, 4}); break;
        case FieldType::Timestamp: out.append({f.Name, pxTimestamp, 8}); break;
        case FieldType::Memo: out.append({f.Name, pxMemo, 20}); break;
        case FieldType::Number: out.append({f.Name, pxNumber, 8}); break;
        default: out.append({f.Name, pxBlob, 20}); break;
        }
    }
    return out;
}

// The key count handed to TParadoxWriter is the number of fields of the primary index, or 0 when
// the definition has none.
int keyFields(const TableDef& def)
{
    const IndexDef* p = def.PrimaryIndex();
    return p ? int(p->Fields.size()) : 0;
}

// One fixed poll time, 5 March 2003 at 14:07:09, is written into every poll row. The import test
// compares it with EXPECT_DOUBLE_EQ, so any shift of date or time during the divide or import
// fails there.
const TDateTime kPollDate = EncodeDate(2003, 3, 5) + EncodeTime(14, 7, 9, 0);

struct Poll {
    int Id;
    const char* Class;
    QString Name;
};
// Five polls across several makers. Ids 2 and 5 carry TEC classes and are the only ones later
// expected in the TEC poll table. The names hold accented letters and a euro sign, so text that
// loses characters on the way through the divide or import shows up in the comparisons.
const QList<Poll> kPolls = {{1, "tEcrCrsEr5200", QStringLiteral("Daily")},
                            {2, "tEcrTecFs2600", QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac")},
                            {3, "tEcrSharpXe", QStringLiteral("Daily")},
                            {4, "tEcrSamEr650", QStringLiteral("Daily")},
                            {5, "tEcrTecMa1650", QStringLiteral("Z1 Fran\u00e7ois")}};

// The fixture builds an old shared folder S under the test home, with its Backup and TextBkup
// subfolders, plus the export folder E. Each test then runs the divide through Run and inspects
// the maker folders that come out of it.
class Divide : public PollingHome {
protected:
    void SetUp() override
    {
        // Home() belongs to PollingHome, so the base setup must run before S is built from it.
        PollingHome::SetUp();
        S = Home() + "/old/Corvane Data";
        E = TDataDivide::DefaultExportFolder();
        // An ASSERT failing here returns from SetUp early, and the fixture files are then never
        // written.
        ASSERT_TRUE(QDir().mkpath(S + "/Backup"));
        ASSERT_TRUE(QDir().mkpath(S + "/TextBkup"));
        ASSERT_TRUE(QDir().mkpath(E));
        WriteFixture();
    }

    void WriteFixture()
    {
        // The poll table: polls of all four makers.
        const TableDef polls = tEcrRpt::DefineAllPolls();
        {
            // Each writer lives in its own block, so it ends before the file is used again; the
            // copy of the TEC report table into Backup at the end of this method depends on that.
            TParadoxWriter w(S + "/AllPolls.DB", pxFields(polls), keyFields(polls));
            for (const Poll& p : kPolls) {
                QVariantList row;
                for (const FieldDef& f : polls.Fields) {
                    const QString n = f.Name;
                    // The row follows the table's own field order and matches fields by name.
                    // Fields not named here get a null QVariant. Z Counter is 100 plus the id,
                    // e.g. 102 for poll 2.
                    row << (n == "Poll Id"       ? QVariant(p.Id)
                            : n == "EcrClass"    ? QVariant(QString::fromLatin1(p.Class))
                            : n == "EcrRptClass" ? QVariant(QStringLiteral("tEcrRptTecPluGrp"))
                            : n == "Report Name" ? QVariant(p.Name)
                            : n == "Poll Date"   ? QVariant(kPollDate)
                            : n == "Machine Id"  ? QVariant(QStringLiteral("Front"))
                            : n == "Z Counter"   ? QVariant(100 + p.Id)
                                                 : QVariant());
                }
                w.Append(row);
            }
        }
        // A TEC report table with the rows of the two TEC polls.
        TableDef grp;
        DefineTecPluGrpTable(grp);
        {
            TParadoxWriter w(S + "/tEcrRptTecPluGrp.DB", pxFields(grp), keyFields(grp));
            // Only the two TEC polls get report rows. Amount is 1234.56 times the poll id, giving
            // 2469.12 for poll 2 and 6172.80 for poll 5, the values the import test reads back.
            for (int poll : {2, 5}) {
                QVariantList row;
                for (const FieldDef& f : grp.Fields) {
                    const QString n = f.Name;
                    row << (n == "Poll Id"  ? QVariant(poll)
                            : n == "Number" ? QVariant(1)
                            : n == "Code"   ? QVariant(7)
                            : n == "Name"   ? QVariant(QStringLiteral("P\u00e2tisserie"))
                            : n == "Amount" ? QVariant(1234.56 * poll)
                                            : QVariant());
                }
                w.Append(row);
            }
        }
        // Two program sets of the same TEC class.
        for (const char* set : {"Default", "SAMS"}) {
            // Both sets share the class tEcrPrgTecFs2600 and key on PLU Number. The name "SAMS"
            // lets the first test show that placement goes by class, not by set name. The second
            // row's Name is the set's own name, so a reader can tell which set it opened.
            TParadoxWriter w(S + "/" + set + ".tEcrPrgTecFs2600PLU.DB",
                             {{"PLU Number", pxLong, 4}, {"Name", pxAlpha, 20}, {"Price", pxMoney, 8}}, 1);
            w.Append({101, QStringLiteral("Cr\u00eape"), 2.5});
            w.Append({102, QString::fromLatin1(set), 19.99});
        }
        // The machine table with one streamed machine.
        {
            // The machine is streamed into a blob kept in Machine.MB. Its id "Front" matches the
            // Machine Id of every poll, and its City holds a non-ASCII letter to be checked after
            // import.
            std::unique_ptr<tMachine> m = NewMachine(QStringLiteral("Front"), QStringLiteral("COM1"), "tEcrTecFs2600");
            m->City = QStringLiteral("K\u00f6ln");
            TParadoxWriter w(S + "/Machine.DB", {{"MachineId", pxAlpha, 31}, {"Object", pxBlob, 20}}, 1,
                             S + "/Machine.MB");
            w.Append({m->MachineId, StreamObject(m.get())});
        }
        // These three files have no table behind them; their names alone decide which maker folder
        // they go to.
        Write(S + "/SAMPLE.TXT", "samsung sample");
        Write(S + "/CRSNOTES.TXT", "crs notes");
        Write(S + "/QBACCOUNTS.IIF", "accounts");
        // The Backup copy keeps the lowercase ".db" extension, and the backup checks later look
        // for it under that exact name.
        ASSERT_TRUE(QFile::copy(S + "/tEcrRptTecPluGrp.DB", S + "/Backup/tEcrRptTecPluGrp.db"));
        Write(S + "/TextBkup/Poll0001.txt", "poll text");
        Write(E + "/TecPLU.csv", "1,2,3");
        Write(E + "/Listing.txt", "for everybody");
    }

    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed write; the path is shown with the failure.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A missing file reads as "(missing)" rather than empty bytes, so an expected content
        // never matches a file that is not there.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Every file below the folder, relative, sorted.
    static QStringList Tree(const QString& folder)
    {
        QStringList out;
        // Only files are listed, hidden ones included; folders themselves never appear. Sorting
        // makes the list independent of the directory iteration order.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    // Every file below the folder with its bytes.
    static std::map<QString, QByteArray> Snapshot(const QString& folder)
    {
        // The map is keyed by relative path. Two snapshots are therefore equal only when the same
        // files exist with the same bytes.
        std::map<QString, QByteArray> out;
        for (const QString& f : Tree(folder))
            out[f] = Read(folder + "/" + f);
        return out;
    }

    // The divide's callbacks are test doubles. Every backup or replace question is recorded in
    // Questions and answered with the given default. Messages other than information go to
    // Problems, so Problems collects only warnings and errors.
    TDivideUser User(bool backups = true, TDivideUser::Answer replace = TDivideUser::No)
    {
        TDivideUser u;
        u.ConfirmBackup = [this, backups](const QString& q) {
            Questions << q;
            return backups;
        };
        u.ConfirmReplace = [this, replace](const QString& q) {
            Questions << q;
            return replace;
        };
        u.Message = [this](TMsgDlgType t, const QString& text) {
            if (t != TMsgDlgType::mtInformation)
                Problems << text;
        };
        return u;
    }
    bool Run(bool backups = true, TDivideUser::Answer replace = TDivideUser::No)
    {
        // The second constructor argument is passed empty, and E is the export folder the fixture
        // filled.
        TDataDivide d(S, QString(), User(backups, replace), E);
        const bool good = d.BDE();
        // Closing every database after the divide keeps tables it opened from staying open into
        // the test's checks or a second run.
        CloseAllDatabases();
        return good;
    }
    // For example, M("TEC") is S + "/CV_TEC_DATA".
    QString M(const char* w) const { return S + "/CV_" + w + "_DATA"; }
    // The values of one field of every record of a Paradox table.
    static QStringList PxColumn(const QString& path, const QString& field)
    {
        const TParadoxTable t(path);
        // When the field is absent, at stays -1; QList::value then returns a null QVariant, so
        // every row reads as an empty string. When a name repeats, the last match wins.
        int at = -1;
        for (int i = 0; i < t.Fields().size(); ++i)
            if (t.Fields().at(i).Name == field)
                at = i;
        QStringList out;
        for (int r = 0; r < t.RecordCount(); ++r)
            out << t.Row(r).value(at).toString();
        return out;
    }

    // S is the old shared folder and E the export folder from TDataDivide::DefaultExportFolder.
    QString S, E;
    // Both lists keep growing across runs within a test; tests clear Questions themselves before a
    // run whose questions they count.
    QStringList Questions, Problems;
};

TEST_F(Divide, PlacesEveryFileByItsMakerAndSplitsThePolls)
{
    ASSERT_TRUE(Run()) << Problems.join('\n').toStdString();
    EXPECT_TRUE(Problems.isEmpty()) << Problems.join('\n').toStdString();

    // TEC: its own tables, the common ones, both program sets under "Program Data".
    for (const char* f : {"AllPolls.DB", "Machine.DB", "Machine.MB", "tEcrRptTecPluGrp.DB",
                          "Program Data/Default.tEcrPrgTecFs2600PLU.DB", "Program Data/SAMS.tEcrPrgTecFs2600PLU.DB",
                          "Program Exports/TecPLU.csv", "Program Exports/Listing.txt"})
        EXPECT_TRUE(QFileInfo::exists(M("TEC") + "/" + f)) << f;
    // The SAMS set must land under TEC, because its class is a TEC class.
    EXPECT_FALSE(QFileInfo::exists(M("SAMSUNG") + "/Program Data/SAMS.tEcrPrgTecFs2600PLU.DB"))
        << "a program table goes by its class, not by its set's name";
    EXPECT_EQ(Read(M("SAMSUNG") + "/SAMPLE.TXT"), "samsung sample") << "SAMPLE.TXT counts as Samsung";
    EXPECT_EQ(Read(M("CRS") + "/CRSNOTES.TXT"), "crs notes");
    EXPECT_EQ(Read(S + "/CV_QB_DATA/QBACCOUNTS.IIF"), "accounts");
    // The common poll table and the shared export listing are copied to every maker that has files
    // of its own.
    for (const char* w : {"CRS", "SAMSUNG", "TEC"}) {
        EXPECT_TRUE(QFileInfo::exists(M(w) + "/AllPolls.DB")) << w;
        EXPECT_EQ(Read(M(w) + "/Program Exports/Listing.txt"), "for everybody") << w;
    }
    EXPECT_FALSE(QFileInfo::exists(M("SHARP"))) << "a maker without a file of its own has no folder";

    // Each poll table keeps its maker's polls only.
    EXPECT_EQ(PxColumn(M("CRS") + "/AllPolls.DB", "EcrClass"), QStringList({"tEcrCrsEr5200"}));
    EXPECT_EQ(PxColumn(M("SAMSUNG") + "/AllPolls.DB", "EcrClass"), QStringList({"tEcrSamEr650"}));
    EXPECT_EQ(PxColumn(M("TEC") + "/AllPolls.DB", "Poll Id"), QStringList({"2", "5"}));

    // The shared folder holds nothing of its own any more; the complete backup does.
    EXPECT_TRUE(QDir(S).entryList(QDir::Files).isEmpty()) << QDir(S).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(S + "/Backup"));
    EXPECT_FALSE(QFileInfo::exists(S + "/TextBkup"));
    EXPECT_FALSE(QFileInfo::exists(E));
    const QStringList backup = Tree(S + "/CV_BACKUP");
    for (const char* f : {"CV_DATA_BACKUP/AllPolls.DB", "CV_DATA_BACKUP/Machine.MB", "CV_DATA_BACKUP/SAMPLE.TXT",
                          "CV_DATA_BACKUP/QBACCOUNTS.IIF", "CV_DATA_BACKUP/SAMS.tEcrPrgTecFs2600PLU.DB",
                          "CV_REPORT_BACKUP/tEcrRptTecPluGrp.db", "CV_TEXT_BACKUP/Poll0001.txt",
                          "CV_EXPORTS_BACKUP/TecPLU.csv", "CV_EXPORTS_BACKUP/Listing.txt"})
        EXPECT_TRUE(backup.contains(f)) << f;
    // The backup copy of the poll table is the unsplit one, still holding all five polls.
    EXPECT_EQ(PxColumn(S + "/CV_BACKUP/CV_DATA_BACKUP/AllPolls.DB", "Poll Id").size(), 5);
    // The four backup subfolders (data, report, text, exports) each bring one backup question.
    EXPECT_EQ(Questions.size(), 4) << "one question per backup";
}

TEST_F(Divide, ASecondRunChangesNothing)
{
    ASSERT_TRUE(Run());
    // The snapshot covers everything under the home, so a second run that touched any file
    // anywhere would show up.
    const auto before = Snapshot(Home());
    Questions.clear();
    ASSERT_TRUE(Run()) << Problems.join('\n').toStdString();
    // A second run asks no questions at all, meaning the first run left nothing for it to back up
    // or replace.
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join('\n').toStdString();
    EXPECT_EQ(Snapshot(Home()), before);
}

TEST_F(Divide, ARefusedBackupKeepsTheBackupFoldersWhole)
{
    // With backups refused, Backup and TextBkup stay as they were and no CV_BACKUP is made.
    ASSERT_TRUE(Run(false));
    // The Backup copy was taken from the original table, so equal bytes show that the TEC report
    // table was moved unchanged.
    EXPECT_EQ(Read(S + "/Backup/tEcrRptTecPluGrp.db"), Read(S + "/CV_TEC_DATA/tEcrRptTecPluGrp.DB"));
    EXPECT_EQ(Read(S + "/TextBkup/Poll0001.txt"), "poll text");
    EXPECT_FALSE(QFileInfo::exists(S + "/CV_BACKUP"));
    EXPECT_TRUE(QFileInfo::exists(M("TEC") + "/Machine.DB")) << "the divide itself goes on";
}

TEST_F(Divide, ARefusedReplacementKeepsTheSourceFile)
{
    // Files already present in two maker folders force the replace question, answered No here.
    ASSERT_TRUE(QDir().mkpath(M("TEC")));
    ASSERT_TRUE(QDir().mkpath(M("CRS")));
    Write(M("TEC") + "/Machine.MB", "newer machines");
    Write(M("CRS") + "/CRSNOTES.TXT", "newer notes");
    ASSERT_TRUE(Run(true, TDivideUser::No));
    EXPECT_EQ(Read(M("TEC") + "/Machine.MB"), "newer machines");
    EXPECT_EQ(Read(M("CRS") + "/CRSNOTES.TXT"), "newer notes");
    EXPECT_EQ(Read(S + "/CRSNOTES.TXT"), "crs notes");
    // Machine.MB is a common file. Refusing it for TEC keeps the source in S, while the makers
    // without a clash still get their copies.
    EXPECT_TRUE(QFileInfo::exists(S + "/Machine.MB")) << "a common file refused for TEC stays";
    EXPECT_TRUE(QFileInfo::exists(M("CRS") + "/Machine.MB")) << "the other makers got their copies";
    // The question names the file in capitals and comes exactly once, for the one clashing common
    // file.
    EXPECT_TRUE(Questions.filter("already contains a file named: MACHINE.MB").size() == 1)
        << Questions.join('\n').toStdString();

    // Yes replaces, and then the source goes.
    Questions.clear();
    // Answering Yes overwrites the newer notes with the source and then removes the source from S.
    ASSERT_TRUE(Run(true, TDivideUser::Yes));
    EXPECT_EQ(Read(M("CRS") + "/CRSNOTES.TXT"), "crs notes");
    EXPECT_FALSE(QFileInfo::exists(S + "/CRSNOTES.TXT"));
}

TEST_F(Divide, RuvelloOpensTheImportedTecFolder)
{
    ASSERT_TRUE(Run()) << Problems.join('\n').toStdString();
    // The data alias is pointed at the TEC folder, so the machine calls below read what the divide
    // produced.
    RegisterDatabase(QString::fromLatin1(DataAliasName), M("TEC"));

    QStringList ids;
    LoadMachineList(ids);
    EXPECT_EQ(ids, QStringList({"Front"}));
    std::unique_ptr<tMachine> m = GetMachine("Front");
    ASSERT_TRUE(m && m->GetEcr());
    EXPECT_EQ(m->GetEcr()->ClassName(), "tEcrTecFs2600");
    EXPECT_EQ(m->City, QStringLiteral("K\u00f6ln"));

    Database& db = OpenDatabase(QString::fromLatin1(DataAliasName));
    // The tables take Ruvello's own definitions without losing a row.
    SchemaEngine::CheckTable(db, tEcrRpt::DefineAllPolls());
    TableDef grp;
    DefineTecPluGrpTable(grp);
    grp.Name = QStringLiteral("tEcrRptTecPluGrp");
    SchemaEngine::CheckTable(db, grp);

    TableCursor polls;
    polls.SetDatabase(&db);
    polls.SetTableName("AllPolls");
    polls.Open();
    QStringList seen;
    for (polls.First(); !polls.Eof(); polls.Next()) {
        seen << polls.FieldByName("Report Name").AsString();
        EXPECT_DOUBLE_EQ(polls.FieldByName("Poll Date").AsDateTime(), kPollDate);
    }
    // Only polls 2 and 5 remain, in that order, with their accented names intact.
    EXPECT_EQ(seen, QStringList({kPolls[1].Name, kPolls[4].Name}));

    TableCursor rows;
    rows.SetDatabase(&db);
    rows.SetTableName("tEcrRptTecPluGrp");
    rows.Open();
    QStringList amounts;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        amounts << QString::number(rows.FieldByName("Poll Id").AsInteger()) + " " +
                       rows.FieldByName("Name").AsString() + " " + QString::number(rows.FieldByName("Amount").AsFloat(), 'f', 2);
    }
    EXPECT_EQ(amounts, QStringList({QStringLiteral("2 P\u00e2tisserie 2469.12"), QStringLiteral("5 P\u00e2tisserie 6172.80")}));

    // The program sets sit in the program database of the TEC folder.
    Database& programs = DatabaseForFolder(M("TEC") + "/Program Data");
    // Program sets are not in the TEC folder's own database but in the one made for its Program
    // Data subfolder.
    EXPECT_EQ(Column(programs, "SELECT \"Name\" FROM \"SAMS.tEcrPrgTecFs2600PLU\" ORDER BY 1"),
              QStringList({QStringLiteral("Cr\u00eape"), "SAMS"}));
    // Because of ORDER BY 1, "2.5" precedes "19.99", which holds only if Price is stored as a
    // number; ordered as text, "19.99" would come first.
    EXPECT_EQ(Column(programs, "SELECT \"Price\" FROM \"Default.tEcrPrgTecFs2600PLU\" ORDER BY 1"),
              QStringList({"2.5", "19.99"}));
    // The legacy files stay as they were.
    EXPECT_EQ(PxColumn(M("TEC") + "/AllPolls.DB", "Poll Id"), QStringList({"2", "5"}));
}

TEST_F(Divide, UnreadableTablesAreReportedOnceByName)
{
    // The first file is 16 + 40 = 56 bytes, the size checked at the end to show it was not
    // altered.
    Write(S + "/TecBroken.DB", QByteArray("\x20\x00\x00\x08\x00\x00\x01\x00garbage", 16) + QByteArray(40, '\xff'));
    Write(S + "/People.dbf", QByteArray("\x03\x67\x0c\x05\x00\x00\x00\x00\x41\x00\x0b\x00", 12) + QByteArray(52, '\0'));
    ASSERT_TRUE(Run());
    // Both unreadable files are reported together in exactly one message rather than one message
    // each.
    ASSERT_EQ(Problems.size(), 1) << Problems.join('\n').toStdString();
    EXPECT_TRUE(Problems[0].contains("People.dbf") && Problems[0].contains("TecBroken.DB"))
        << Problems[0].toStdString();
    EXPECT_TRUE(Problems[0].startsWith("Unable to update Paradox table levels")) << Problems[0].toStdString();
    // Everything else was imported.
    Database& db = DatabaseForFolder(M("TEC"));
    EXPECT_TRUE(db.TableExists("AllPolls"));
    EXPECT_TRUE(db.TableExists("Machine"));
    EXPECT_TRUE(db.TableExists("tEcrRptTecPluGrp"));
    EXPECT_FALSE(db.TableExists("TecBroken"));
    EXPECT_EQ(Read(M("TEC") + "/TecBroken.DB").size(), 56) << "the file stays as it was";
}

TEST(DivideRules, ObjectBlobsThatAreNoStreamedObjectsAreReportedByKey)
{
    QTemporaryDir dir;
    {
        TParadoxWriter w(dir.path() + "/Machine.DB", {{"MachineId", pxAlpha, 31}, {"Object", pxBlob, 20}}, 1,
                         dir.path() + "/Machine.MB");
        w.Append({QStringLiteral("Broken"), QByteArray("not an object at all")});
    }
    QStringList problems;
    // The callback's flag marks problems; other messages are ignored.
    TParadoxImport import([&](bool problem, const QString& t) {
        if (problem)
            problems << t;
    });
    // A blob that is not a streamed object is reported by its key in quotes, but its row is still
    // imported. The first import returns 1, and a second import over the existing table returns 0
    // without changing it.
    EXPECT_EQ(import.ImportTecFolder(dir.path()), 1);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("\"Broken\"")) << problems[0].toStdString();
    EXPECT_EQ(Column(DatabaseForFolder(dir.path()), "SELECT MachineId FROM Machine"), QStringList({"Broken"}));
    // A second import keeps the table as it is.
    EXPECT_EQ(import.ImportTecFolder(dir.path()), 0);
    // This test has no fixture, so it closes the databases it opened itself.
    CloseAllDatabases();
}

TEST(DivideRules, ValuesOfEveryFieldTypeReadBackAsWritten)
{
    QTemporaryDir dir;
    // All eleven pxlib codes are used once. Note gets 11 bytes, shorter than its text, so the rest
    // of the memo must go to All.MB.
    const QList<TPxField> fields = {{"Name", pxAlpha, 12}, {"Day", pxDate, 4},       {"Count", pxShort, 2},
                                    {"Big", pxLong, 4},    {"Cash", pxMoney, 8},     {"Rate", pxNumber, 8},
                                    {"Ok", pxLogical, 1},  {"At", pxTime, 4},        {"Stamp", pxTimestamp, 8},
                                    {"Note", pxMemo, 11},  {"Id", pxAutoInc, 4}};
    const QVariantList values = {QStringLiteral("\u0152uvre \u201c\u00e0\u201d"), EncodeDate(1999, 12, 31), -12,
                                 70000, -1234.5, 0.125, true, EncodeTime(23, 59, 58, 0),
                                 EncodeDate(2024, 2, 29) + EncodeTime(6, 30, 0, 0),
                                 QStringLiteral("a longer memo text with \u00e9 that needs the blob file"), 42};
    {
        // A key count of 0 writes a table without a primary key.
        TParadoxWriter w(dir.path() + "/All.DB", fields, 0, dir.path() + "/All.MB");
        w.Append(values);
        // The second row is all nulls, and every field, the AutoInc one included, must read back
        // as null.
        w.Append(QVariantList(fields.size()));
    }
    const TParadoxTable t(dir.path() + "/All.DB");
    // The writer produces a level 7 table.
    EXPECT_EQ(t.Level(), 7);
    ASSERT_EQ(t.RecordCount(), 2);
    const QVariantList row = t.Row(0);
    for (int i = 0; i < fields.size(); ++i) {
        // Values held as doubles are compared within 1e-9; all others are compared as text.
        if (values[i].typeId() == QMetaType::Double)
            EXPECT_NEAR(row[i].toDouble(), values[i].toDouble(), 1e-9) << fields[i].Name.toStdString();
        else
            EXPECT_EQ(row[i].toString(), values[i].toString()) << fields[i].Name.toStdString();
    }
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_TRUE(t.Row(1)[i].isNull()) << fields[i].Name.toStdString() << " " << t.Row(1)[i].toString().toStdString();
    // Name keeps its 12 bytes, and field 9, Note, reads back as a memo.
    EXPECT_EQ(t.Definition().Fields[0].Size, 12);
    EXPECT_EQ(t.Definition().Fields[9].Type, FieldType::Memo);
}

// A damaged table whose fields do not fit its records, or whose data blocks
// point back at themselves or past the end of the file, is refused at once;
// it never holds the divide nor reads past a record.
TEST(DivideRules, ADamagedChainOfDataBlocksIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Chain.DB";
    {
        TParadoxWriter w(path, {{"Code", pxLong, 4}, {"Name", pxAlpha, 20}}, 1);
        w.Append({1, QStringLiteral("one")});
        w.Append({2, QStringLiteral("two")});
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    // The undamaged file must read without error, so any exception below comes from the damaged
    // byte alone.
    ASSERT_NO_THROW(TParadoxTable{path});
    const quint16 headerSize = qFromLittleEndian<quint16>(good.constData() + 0x02);
    const quint16 first = qFromLittleEndian<quint16>(good.constData() + 0x0E);
    // The first data block sits after the header, at (first - 1) blocks of the size byte at 0x05
    // times 0x400. For example, with headerSize 0x800 and first 1, the block starts at 0x800.
    const qint64 blockAt = headerSize + (first - 1) * qint64(uint8_t(good[0x05])) * 0x400;
    // The second field's length (its type and length bytes follow the fixed
    // header) made longer than the record, and the first (a long integer)
    // longer than a long.
    for (const int at : {0x78 + 3, 0x78 + 1}) {
        // Each damage starts again from the good bytes, so damages never add up.
        QByteArray bad = good;
        bad[at] = at == 0x78 + 3 ? char(200) : char(8);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        try {
            TParadoxTable t(path);
            ADD_FAILURE() << "a table whose fields are longer than its records was read";
        } catch (const EParadoxError& e) {
            EXPECT_EQ(e.Message(), "Chain.DB: the table is damaged");
        }
    }
    // The block head: successor, predecessor, offset of the last record.
    const struct {
        int at;
        quint16 value;
    } damages[] = {{0, first}, {0, 0x7FFF}};
    for (const auto& d : damages) {
        QByteArray bad = good;
        qToLittleEndian<quint16>(d.value, bad.data() + blockAt + d.at);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        try {
            TParadoxTable t(path);
            ADD_FAILURE() << "a table with " << d.value << " at " << d.at << " of its first block's head was read";
        } catch (const EParadoxError& e) {
            EXPECT_EQ(e.Message(), "Chain.DB: the table is damaged");
        }
    }
}

TEST(DivideRules, TextsOfThePage)
{
    // The help text has 40 lines, and the wizard page's list shows the same count.
    EXPECT_EQ(TDataDivide::HelpLines().size(), 40);
    EXPECT_EQ(TDataDivide::HelpLines().first(), "DATA DIRECTORY DIVIDE HELP");
    // The failure text names the step number and the drive it failed on.
    EXPECT_EQ(TDataDivide::FailureMessage(14, "/"),
              "The divide routine encountered an error copying the files.  Please contact support@ruvello.example.  "
              "With ERROR CODE: 14 on drive /.  Click OK to continue with the install.");
}

TEST_F(Divide, AFailureShowsTheNumberOfItsStep)
{
    // The export folder's files cannot be placed: its maker folder is a file.
    ASSERT_TRUE(QDir().mkpath(M("TEC")));
    // A file stands where TEC's Program Exports folder should be, so the step placing the export
    // files fails.
    Write(M("TEC") + "/Program Exports", "in the way");
    ASSERT_FALSE(Run());
    ASSERT_FALSE(Problems.isEmpty());
    // The last problem reports step 14, and the export folder keeps its file because placing it
    // failed.
    EXPECT_TRUE(Problems.last().contains("With ERROR CODE: 14 on drive")) << Problems.last().toStdString();
    EXPECT_EQ(Read(E + "/TecPLU.csv"), "1,2,3") << "nothing of the export folder is lost";
}

TEST_F(Divide, TheCommandDividesAndConfigureFindsTheTecFolder)
{
    QProcess p;
    p.setProgram(QStringLiteral(RUV_PROJECT_BINARY_DIR "/src/installer/Ruvsetup"));
    p.setArguments({"divide", S});
    // Standard input is the null device, so any prompt the command makes reads end of input
    // instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << p.readAllStandardOutput().toStdString();
    // The command-line divide also imports, leaving the SQLite tables in the TEC folder.
    EXPECT_TRUE(QFileInfo::exists(M("TEC") + "/tables.sqlite"));
    p.setArguments({"configure"});
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // configure maps the alias CV_TEC_DATA to the TEC folder made by the divide.
    EXPECT_EQ(IniFile(AliasMapFile()).ReadString("Aliases", "CV_TEC_DATA", ""), M("TEC"));
}

TEST_F(Divide, TheWizardPageDividesTheFolderOfTheSharedAliasOnNext)
{
    IniFile map(AliasMapFile());
    // The shared alias "Corvane Data" points at S, which is how the wizard finds the folder to
    // divide.
    map.WriteString("Aliases", "Corvane Data", S);
    map.Save();
    TfrmCorvaneInstall w(TInstallPlaces::Current());
    w.DivideUser = User();
    w.show();
    w.next();
    ASSERT_EQ(w.currentId(), TfrmCorvaneInstall::pgDivide);
    auto* page = qobject_cast<TDataDividePage*>(w.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "Corvane Data Divide");
    ASSERT_EQ(page->Labels.size(), 4);
    EXPECT_EQ(page->Labels[2]->text(), "files into separte folders according to Manufacturer.  Choose");
    EXPECT_EQ(page->ListBox2->count(), 40);
    EXPECT_EQ(page->ListBox2->item(0)->text(), "DATA DIRECTORY DIVIDE HELP");
    EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/RuvsetupDivide.png")));
    // Showing the page only describes the divide; the folders are made on Next.
    EXPECT_FALSE(QFileInfo::exists(M("TEC"))) << "nothing happens before Next";

    // Next on the divide page divides, then moves on to the welcome page with the same four backup
    // questions as a direct run.
    w.next();
    EXPECT_EQ(w.currentId(), TfrmCorvaneInstall::pgWelcome);
    EXPECT_TRUE(page->Divided());
    EXPECT_TRUE(QFileInfo::exists(M("TEC") + "/Program Data/SAMS.tEcrPrgTecFs2600PLU.DB"));
    EXPECT_EQ(Questions.size(), 4);
    EXPECT_TRUE(Problems.isEmpty()) << Problems.join('\n').toStdString();
    EXPECT_FALSE(w.DivideMessages().empty()) << "the divide's steps go to the result page";

    // Back and Next again do not divide a second time.
    w.back();
    Questions.clear();
    w.next();
    EXPECT_TRUE(Questions.isEmpty());
    CloseAllDatabases();
}

} // namespace
