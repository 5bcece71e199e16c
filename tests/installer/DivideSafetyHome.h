#pragma once
// A machine shared with another user, for the tests of the data divide: a
// folder others may pass through (as a home folder), holding
//   home/    this user's RUVELLO_HOME (settings, data/ the live data),
//   shared/  an old shared data folder that every user may write into,
//   mine/    this user's own files out of the divide's way (a folder, an
//            ".ssh" folder, a secret file): what another user's links in
//            the shared folder point at.
// The divide runs in this process (TDataDivide) or as the program.

#include "DataDivide.h"
#include "Database.h"
#include "InstallHome.h"
#include "OtherUser.h"
#include "ParadoxImport.h"
#include "RuvsetupProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

class DivideSafetyHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        ASSERT_TRUE(SetMode(Base(), 0755));
        CloseAllDatabases();
        for (const QString& f : {Home(), Shared(), Mine(), Mine() + "/victim", Mine() + "/.ssh"})
            ASSERT_TRUE(QDir().mkpath(f)) << f.toStdString();
        ASSERT_TRUE(SetMode(Shared(), 0777));
        ASSERT_TRUE(SetMode(Mine(), 0700));
        Write(Mine() + "/secret.txt", "my secret\n");
        Write(Mine() + "/victim/thesis.txt", "three years of work\n");
        Write(Mine() + "/.ssh/authorized_keys", "ssh-ed25519 AAAA mine\n");
        ASSERT_TRUE(SetMode(Mine() + "/.ssh/authorized_keys", 0600));
        qputenv("RUVELLO_HOME", Home().toLocal8Bit());
    }
    void TearDown() override
    {
        CloseAllDatabases();
        qunsetenv("RUVELLO_HOME");
    }

    QString Base() const { return m_base.path(); }
    QString Home() const { return Base() + "/home"; }
    QString Shared() const { return Base() + "/shared"; }
    QString Mine() const { return Base() + "/mine"; }

    static void Write(const QString& path, const QByteArray& bytes) { InstallHome::Write(path, bytes); }
    static QByteArray Read(const QString& path) { return InstallHome::Read(path); }
    // A poll table of the old system with one poll per maker class.
    static void WritePolls(const QString& path, const QStringList& classes)
    {
        TParadoxWriter w(path, {{"Poll Id", 4 /* long */, 4}, {"EcrClass", 1 /* alpha */, 24}}, 1);
        int id = 0;
        for (const QString& c : classes)
            w.Append({++id, c});
    }

    // Every entry below the folder, a link not followed: a link as "-> its
    // target", a folder as "<folder>", a plain file as its bytes, anything
    // else as "<other>"; relative paths.
    static std::map<QString, QByteArray> Listing(const QString& folder)
    {
        std::map<QString, QByteArray> out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            const QString name = QDir(folder).relativeFilePath(f.filePath());
            if (f.isSymLink())
                out[name] = "-> " + QFile::encodeName(f.symLinkTarget());
            else if (f.isDir())
                out[name] = "<folder>";
            else if (f.isFile())
                out[name] = Read(f.filePath());
            else
                out[name] = "<other>";
        }
        return out;
    }
    static QString Lines(const QStringList& lines) { return lines.join('\n'); }

    // The "EcrClass" of every poll of a Paradox poll table.
    static QStringList PollClasses(const QString& path)
    {
        const TParadoxTable t(path);
        int at = -1;
        for (int i = 0; i < t.Fields().size(); ++i)
            if (t.Fields().at(i).Name == "EcrClass")
                at = i;
        QStringList out;
        for (int r = 0; r < t.RecordCount(); ++r)
            out << t.Row(r).value(at).toString();
        return out;
    }

    // An old shared folder as a shop has it: the poll table with 40 polls
    // of four makers (20 of them TEC), tables and notes of several makers
    // and of none, a program table, the accounting files, a report backup,
    // a text backup and a folder of an earlier divide.
    static void MakeShopsFolder(const QString& s)
    {
        QStringList classes;
        const char* const makers[] = {"tEcrTecFs2600", "tEcrCrsEr5200", "tEcrTecMa1650", "tEcrSamEr650",
                                      "tEcrTecFs2600", "tEcrSharpXe",   "tEcrTecMa1650", "tEcrCrsEr5200"};
        for (int i = 0; i < 40; ++i)
            classes << QLatin1String(makers[i % 8]);
        WritePolls(s + "/AllPolls.DB", classes);
        {
            TParadoxWriter w(s + "/TecPlu.DB", {{"PLU Number", 4, 4}, {"Name", 1, 20}}, 1);
            w.Append({101, QStringLiteral("Cr\u00eape")});
        }
        {
            TParadoxWriter w(s + "/Default.tEcrPrgTecFs2600PLU.DB", {{"PLU Number", 4, 4}, {"Price", 5, 8}}, 1);
            w.Append({101, 2.5});
        }
        Write(s + "/CRSNOTES.TXT", "crs notes");
        Write(s + "/SAMPLE.TXT", "samsung sample");
        Write(s + "/QBACCOUNTS.IIF", "accounts");
        Write(s + "/shop notes.txt", "what the shop wrote");
        Write(s + "/Backup/tEcrRptTecPluGrp.db", "report backup");
        Write(s + "/TextBkup/Poll0001.txt", "poll text");
        Write(s + "/CV_SAMSUNG_DATA/from an earlier divide.txt", "samsung");
    }
    // The user's own files in and beside their data folders.
    static void MakeUsersOwnFiles(const QString& root)
    {
        Write(root + "/letter to the bank.txt", "Dear Sir,\n");
        Write(root + "/CV_SHARP_DATA/keep-me.txt", "mine\n");
        Write(root + "/CV_SHARP_DATA/Manual.pdf", "%PDF-1.4 manual");
        Write(root + "/Vantrel Exports/TecPLU.csv", "1,2,3\n");
        Write(root + "/Vantrel Exports/Listing.txt", "for everybody\n");
    }
    // Whether a file of these bytes named `name` (or a second file of that
    // name, "name (2).ext") is in a listing.
    static bool HoldsFile(const std::map<QString, QByteArray>& listing, const QString& name, const QByteArray& bytes)
    {
        const QFileInfo n(name);
        const QString base = n.completeBaseName();
        for (const auto& [path, now] : listing) {
            const QString file = QFileInfo(path).fileName();
            if (now == bytes && (file == name || (file.startsWith(base + " (") && file.endsWith(n.suffix()))))
                return true;
        }
        return false;
    }

    // The divide in this process, with its backups made (unless Backups
    // says no) and no file replaced; every message is kept, problems apart.
    bool DivideHere(const QString& root)
    {
        TDivideUser u;
        u.ConfirmBackup = [this](const QString& q) {
            Said << q;
            if (OnBackupQuestion)
                OnBackupQuestion(q);
            return Backups;
        };
        u.ConfirmReplace = [this](const QString& q) {
            Said << q;
            return TDivideUser::No;
        };
        u.Message = [this](TMsgDlgType t, const QString& text) {
            Said << text;
            if (t != TMsgDlgType::mtInformation)
                Problems << text;
        };
        TDataDivide d(Shared(), root, u);
        const bool good = d.BDE();
        CloseAllDatabases();
        return good;
    }

    QStringList Said, Problems;
    std::function<void(const QString& question)> OnBackupQuestion;
    bool Backups = true;

private:
    QTemporaryDir m_base;
};
