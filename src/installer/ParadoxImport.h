#pragma once
// Paradox tables of earlier installations, read (and for the poll table
// split, written) through pxlib, and the import of a TEC data folder into
// Ruvello's SQLite databases.
//
// Reading: a table is readable when it is a plain file (never read through a
// symbolic link, nor a FIFO or device), pxlib opens it, its file level is 3 to
// 7 (3.0 to 7.0), it is not encrypted, and every record (with its memo and
// blob data) reads. The legacy files are only read; nothing here changes a
// table it reads. Text is converted from code page 1252; dates, times and
// timestamps become TDateTime values, money and numbers doubles.
//
// Import (ImportTecFolder): every readable ".DB" table of the TEC folder
// becomes a table of the folder's database (the one SQLite file of the
// folder), and every ".DB" table of its "Program Data" folder one of the
// program database there, with the Paradox fields' types and sizes, its
// primary key and every row in one transaction. Generated numbers (AutoInc)
// keep their values. The object tables ("Machine", "Scripts", "Sched",
// "History", "Pending") have their "Object" blobs checked with the object
// stream reader: a blob that does not hold a streamed object of the table's
// class is reported by its key (the row is kept, so nothing is lost). A
// table already in the database is kept as it is (an earlier import, or
// Ruvello's own data); an unreadable table is reported by name and the
// import goes on. A table the database cannot take (it cannot be opened or
// written) is not imported, and Failed() names it with the reason. Each
// table is imported in one transaction, so a second import after one that
// was cut short brings in the tables that are missing.

#include "SysUtils.h"
#include "TableDefs.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <cstdio>
#include <functional>
#include <memory>

struct px_doc;
namespace ParadoxImportUnit {
struct TableBytes;
}

// A failure to read or write a Paradox table; the message names the file.
RUV_EXCEPTION(EParadoxError, Exception)

// One field as the Paradox header declares it: pxlib's type code and the
// field's length in the record.
struct TPxField {
    QString Name;
    int Type = 0;
    int Length = 0;
};

class TParadoxTable {
public:
    // Opens the table (its ".MB" file beside it when it has one).
    // EParadoxError when it is not a readable Paradox table.
    explicit TParadoxTable(const QString& path);
    ~TParadoxTable();
    TParadoxTable(const TParadoxTable&) = delete;
    TParadoxTable& operator=(const TParadoxTable&) = delete;

    const QString& Path() const { return m_path; }
    int Level() const { return m_level; } // 3, 4, 5, 7 (file version / 10)
    int RecordCount() const { return int(m_records.size()); }
    const QList<TPxField>& Fields() const { return m_fields; }
    int PrimaryKeyFields() const { return m_keyFields; }
    // The next number of the table's AutoInc field, as the header keeps it.
    int NextAutoInc() const { return m_autoInc; }
    // The table as Ruvello defines tables: the file name less ".DB", the
    // fields with their types and sizes, the primary index over the key fields.
    TableDef Definition() const;
    // The values of a record, one per field, as a table field of Ruvello
    // holds them (a null QVariant for a blank value).
    QVariantList Row(int recno) const;
    // The record as stored (blob fields point into the ".MB" file).
    const QByteArray& RawRecord(int recno) const { return m_records.at(recno); }
    // Reads every record and its blob data; EParadoxError at the first that fails.
    void ReadAll() const;

private:
    QVariant value(int field, const QByteArray& record, int offset) const;
    QVariant blobValue(const TPxField& f, const char* data) const;

    QString m_path;
    px_doc* m_doc = nullptr;
    std::unique_ptr<ParadoxImportUnit::TableBytes> m_bytes; // what pxlib reads
    int m_level = 0;
    int m_keyFields = 0;
    int m_autoInc = 0;
    QList<TPxField> m_fields;
    QList<QByteArray> m_records;
    QByteArray m_blobs; // the ".MB" file
    std::unique_ptr<QString> m_lastError; // pxlib's last complaint about this table
};

// Writes a new table: a plain one, or with the records of another table
// (CopyRecord keeps blob pointers, so the ".MB" file must be the same).
class TParadoxWriter {
public:
    // `blobFile`: the ".MB" file to create for memo and blob fields, or empty.
    TParadoxWriter(const QString& path, const QList<TPxField>& fields, int primaryKeyFields = 0,
                   const QString& blobFile = QString());
    // Writes into the new, empty file open as `fd` (kept open by the
    // caller); `path` names it in messages.
    TParadoxWriter(int fd, const QString& path, const QList<TPxField>& fields, int primaryKeyFields = 0);
    ~TParadoxWriter();
    TParadoxWriter(const TParadoxWriter&) = delete;
    TParadoxWriter& operator=(const TParadoxWriter&) = delete;

    // Values as TParadoxTable::Row gives them (text written in code page 1252).
    void Append(const QVariantList& values);
    void CopyRecord(const QByteArray& record);
    void Close();

private:
    void create(const QList<TPxField>& fields, int primaryKeyFields, FILE* file);
    void setBlobFile(const QString& blobFile);
    void put(const QByteArray& record);
    QString m_path;
    px_doc* m_doc = nullptr;
    FILE* m_file = nullptr; // the stream over a file given open
    QList<TPxField> m_fields;
    int m_recordSize = 0;
    std::unique_ptr<QString> m_lastError;
};

// Whether a file is taken for a table: its upper-case name contains ".DB".
bool IsTableFileName(const QString& name);

// Those of the named files of a folder that are ".DB" tables but no
// readable Paradox tables of level 3 to 7, in the order given.
QStringList UnreadableTables(const QString& folder, const QStringList& names);

// Whether two tables hold the same fields, primary key and records byte for
// byte (their files may differ in what the header keeps of their writing);
// false when one cannot be read.
bool SameTableRecords(const QString& a, const QString& b);

// Writes the records of the poll table `from` whose "EcrClass" contains
// `code` (case-sensitive) into the new, empty file open as `intoFd`, which
// is read back by its path `into` and compared; EParadoxError on any
// failure (the caller removes the file then). Returns the number of
// records kept.
int SplitPollTable(const QString& from, const QString& code, int intoFd, const QString& into);

// The import of a TEC data folder.
class TParadoxImport {
public:
    using Report = std::function<void(bool problem, const QString& text)>;
    explicit TParadoxImport(Report report) : m_report(std::move(report)) {}

    // The names of the tables of Ruvello's object files and their classes.
    static const QList<std::pair<QString, QString>>& ObjectTables();

    // Imports the folder and its "Program Data" folder. Tables named in
    // `reported` (file names, upper case) were reported unreadable before and
    // are not reported again; the messages name the folder `shown` (the
    // folder itself when empty). Returns the number of tables imported.
    int ImportTecFolder(const QString& folder, const QSet<QString>& reported = {}, const QString& shown = QString());
    // One table into the database of `targetFolder`; false when it was kept
    // (already there). EParadoxError / EDatabaseError on failure.
    bool ImportTable(const QString& path, const QString& targetFolder);
    // The folders whose databases the import opened.
    const QSet<QString>& Opened() const { return m_opened; }
    // The tables whose import failed, as "folder/Name.DB (reason)".
    const QStringList& Failed() const { return m_failed; }

private:
    int importFolder(const QString& folder, const QSet<QString>& reported, const QString& shown);
    void checkObjects(const TParadoxTable& table, const QString& objectClass);
    Report m_report;
    QSet<QString> m_opened;
    QStringList m_failed;
};
