// A text file imported into a program table, as the program screens import
// a backup or a partial PLU file: lines of comma-separated values with a
// blob file beside them, or a header line naming the fields.

#include "Classes.h"
#include "Database.h"
#include "FuzzTarget.h"
#include "GlobalValues.h"
#include "KDbBckp.h"
#include "SchemaEngine.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <QDir>
#include <cstdlib>

namespace {
const QString kTable = QStringLiteral("Default.tEcrPrgTecPLU");

// A PLU-like table with a field of every kind an import converts.
TableDef pluDef()
{
    TableDef t(kTable);
    t.AddField("Code", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 20)
        .AddField("Price", FieldType::Money)
        .AddField("Count", FieldType::Short)
        .AddField("Rate", FieldType::Number)
        .AddField("Active", FieldType::Logical)
        .AddField("Begins", FieldType::Date)
        .AddField("At", FieldType::Time)
        .AddField("DtModified", FieldType::Timestamp)
        .AddField("Note", FieldType::Memo)
        .AddIndex("", "Code", IndexOption::Primary);
    return t;
}

// The rows as text, to see that a failed import changed nothing.
QStringList rows(Database& db)
{
    TableCursor t(db, kTable);
    t.Open();
    QStringList out;
    for (t.First(); !t.Eof(); t.Next()) {
        QString row;
        for (int i = 0; i < t.FieldCount(); ++i)
            row += t.Fields(i).AsString() + QLatin1Char('|');
        out << row;
    }
    return out;
}
} // namespace

RUV_FUZZ_TARGET(text_import)
{
    Fuzz::Init();
    Database& db = OpenDatabase(QString::fromLatin1(DataAliasName));
    static bool made = false;
    if (!made) {
        SchemaEngine::CheckTable(db, pluDef());
        made = true;
    }
    // Every input starts from the same two rows: imports that add rows would
    // otherwise grow the table, and every later input's work, for the whole
    // campaign.
    {
        TableCursor t(db, kTable);
        t.Open();
        t.EmptyTable();
        for (int code : {1, 2}) {
            t.Append();
            t.FieldByName("Code").SetAsInteger(code);
            t.FieldByName("Name").SetAsString(QStringLiteral("ROW %1").arg(code));
            t.Post();
        }
        t.Close();
    }
    Fuzz::Input in(data, size);
    const uint8_t mode = in.Byte();
    TKDBBackup b;
    b.SetDatabaseName(GetDataAlias());
    b.EmptyTables = mode & 1;
    b.Update = mode & 2;
    QDir().mkpath(b.WorkDir);
    const QByteArrayView text = in.Piece();
    const QByteArrayView blobs = in.Rest();
    const QString txt = b.WorkDir + QStringLiteral("/imp.txt");
    QFile f(txt);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(text.data(), text.size());
    f.close();
    QFile m(b.WorkDir + QStringLiteral("/imp.txt.mem"));
    QFile m2(b.WorkDir + QStringLiteral("/imp.mem"));
    for (QFile* mem : {&m, &m2}) {
        if (!mem->open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        mem->write(blobs.data(), blobs.size());
    }
    m.close();
    m2.close();
    const QStringList before = rows(db);
    try {
        if (mode & 4)
            b.ImportWithHeader(kTable, txt);
        else
            b.Import(kTable, QStringLiteral("imp"));
    } catch (const Exception&) {
        // A failed import leaves the table as it was.
        if (rows(db) != before)
            std::abort();
    }
    return 0;
}
