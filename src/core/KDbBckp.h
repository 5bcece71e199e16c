#pragma once
// Table backup and text export (TKDBBackup): the rows of a table as
// comma-separated text lines, and such lines read back into a table. The
// polled-data export writes the rows of one poll with it, the program
// screens back up a whole program table and import it again.
//
// Line format. One line per row, ended by carriage return and line feed:
// the row's values in field order (or the values a poll layout names), each
// in its field's text form (FieldValue: dates "3/5/2024", money "12.5",
// Logical "True"), joined by ",". A value that holds a comma, a double quote
// or a line break is written in double quotes with its quotes doubled (the
// CSV rule), so it reads back whole; every other value is written as it
// stands. A blob field (Blob, Memo, FmtMemo, Ole, Graphic) is written as its
// byte count, and its bytes go, in the order the lines and fields are
// written, to a blob file "<name>.mem" beside the text (in WorkDir).
//
//   TKDBBackup b;
//   b.SetDatabaseName(ProgDatabaseName);            // WorkDir: "<folder>/TextBkup"
//   b.ExportTable("Default.tEcrPrgTecPLU", "plu");   // WorkDir/plu.txt (+ plu.mem)
//   b.Import("Default.tEcrPrgTecPLU", "plu");        // all lines, or none
//
// Exports write their text only once every line is made: a failure leaves
// the files as they were. The text and blob files are written as OwnFile.h
// writes (never through a link, never into a file of another user), and
// WorkDir is used, for exports and imports, only while it and everything in
// it is the user's own: a text backup another user put there is refused,
// naming it and its owner, and nothing is read or written. A text file that is extended is extended with its
// blob file, so a later import finds every blob's bytes in line order; a
// text file that is rewritten gets a new blob file, or loses a stale one
// when the rows hold no blobs.
//
// An import runs in one transaction: every line goes in, or (on any error)
// the table keeps exactly the rows it had.

#include "SysUtils.h"

#include <QStringList>

class TableCursor;
class TableField;

class TKDBBackup {
public:
    // Whole-table export: true rewrites the text file, false appends to it.
    // Import: true empties the table first.
    bool EmptyTables = true;
    // Folder of the text and blob files.
    QString WorkDir;
    // Whole-table export: only rows whose "DtModified" is later than
    // DateLastSent (every row while DateLastSent is negative).
    bool ExportChanges = false;
    TDateTime DateLastSent = 0;
    // Import: a line whose key exists already updates that row (else it is
    // skipped, and the duplicate message shown once per import).
    bool Update = false;

    // The database of the tables; WorkDir becomes its folder followed by
    // "/TextBkup". A name nobody knows raises the engine's error.
    void SetDatabaseName(const QString& name);
    const QString& DatabaseName() const { return m_databaseName; }

    // ---- poll exports ----
    // Lines written just before and just after the rows of the poll
    // exports, in the same write (the block markers of a consolidated
    // export); none while empty.
    QString BlockStart;
    QString BlockEnd;

    // Each appends one line per row of the table whose "Poll Id" is pollId,
    // in the table's primary order, to fileName (created when missing;
    // AppendOwnFile, OwnFile.h: never through a link nor into a file of
    // another user, and kept whole when the write fails); the blobs go to
    // "<WorkDir>/<table>.mem". "Fields" are the row's fields
    // after its first ("Poll Id"); dates are short dates.
    // Every field, "Poll Id" included.
    void ExportPoll(const QString& table, int32_t pollId, const QString& fileName);
    // Store, machine, date, Z counter, then the fields.
    void ExportPollLocation(const QString& table, int32_t pollId, const QString& fileName, int32_t store,
                            int32_t machine, TDateTime date, int32_t zCounter);
    // Report name, store, machine, date, Z counter, then the fields.
    void ExportPollReportType(const QString& table, int32_t pollId, const QString& fileName,
                              const QString& reportName, int32_t store, int32_t machine, TDateTime date,
                              int32_t zCounter);
    // Store, machine, date, Z counter, poll type, polled area, then the fields.
    void ExportPollArea(const QString& table, int32_t pollId, const QString& fileName, int32_t store,
                        int32_t machine, TDateTime date, int32_t zCounter, const QString& pollType,
                        const QString& polledArea);
    // Store, machine, date, poll id, then the fields.
    void ExportPollStamped(const QString& table, int32_t pollId, const QString& fileName, int32_t store,
                           int32_t machine, TDateTime date);
    // The code field and the count field of the model tag (PluFieldsOfModel), nothing else.
    void ExportPollPLUByModel(const QString& table, int32_t pollId, const QString& fileName,
                              const QString& modelTag);
    // The code and count fields of a model tag: "1350" Code, Item; "1450"
    // and "1650" Code, GS Item; "2600" Code, GS Item1; "1535" PLU Code,
    // Price1 Count. Empty for another tag.
    static QStringList PluFieldsOfModel(const QString& modelTag);

    // ---- whole tables ----
    // Every row (see ExportChanges) to "<WorkDir>/<fileBase>.txt", blobs to
    // "<WorkDir>/<fileBase>.mem"; EmptyTables false keeps the lines already
    // in the file in front (a missing file counts as empty).
    void ExportTable(const QString& table, const QString& fileBase);
    // "<WorkDir>/<fileBase>.txt" (and its ".mem") into the table, one row per
    // line, each field of the table taking the next value. A missing file:
    // "File not found: <its path>". A line whose key exists: see Update. Any error
    // (unreadable file, a value a field refuses, a blob file too short, an
    // update that fails) shows "There was an error importing the file." with
    // the lines and reasons, and the table keeps the rows it had. False when
    // the table kept them so.
    bool Import(const QString& table, const QString& fileBase);
    // The file named (its blob file "<WorkDir>/<file's name>.mem"): the first
    // line names the fields in double quotes ("Code","Price"); each further
    // line becomes a new row setting the named fields the table has (posted
    // when it set at least one). Errors are raised; the table then keeps the
    // rows it had.
    void ImportWithHeader(const QString& table, const QString& fileName);

    // ---- the line format ----
    // A value as written: quoted by the CSV rule when it holds a comma, a
    // double quote or a line break, else unchanged.
    static QString QuoteValue(const QString& value);
    // Joins values (already quoted) by ",".
    static QString JoinValues(const QStringList& values);
    // The lines of a text as the import reads them: each line's values, a
    // quoted value spanning line breaks read whole. A value that starts with
    // a quote but does not end in one before the next comma or line end
    // (text of older exports) is taken as it stands.
    static QList<QStringList> ParseLines(const QString& text);
    // The field names of a header line: each comma-separated part up to its
    // second double quote, without the quotes; a part without a second
    // double quote names nothing.
    static QStringList SplitQuotedNames(const QString& line);

private:
    struct Output {
        QStringList Lines;
        QByteArray Blobs;
    };
    // The text of a field for a line; a blob's bytes go to out.Blobs.
    static QString fieldText(TableField& f, Output& out);
    void exportPollRows(const QString& table, int32_t pollId, const QString& fileName, const QStringList& prefix,
                        const QStringList& onlyFields);
    QString blobFileOf(const QString& table) const;
    // Creates WorkDir (one level), then checks it as checkWorkDir does.
    void makeWorkDir() const;
    // WorkDir lies in a data folder: its files are read and written only
    // while it and what it holds pass DataFolderRefused (Locations.h), so
    // never a file another user put there. EInOutError naming the file.
    void checkWorkDir() const;

    QString m_databaseName;
};
