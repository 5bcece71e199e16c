/*
 * Implements the object-database driver on a SQLite database through TableCursor. Opening an
 * object file creates a TOdbSqliteTable whose cursor is registered in the base class's handle
 * table, and every later operation finds it by handle. Key fields are stored as typed columns and
 * the streamed object as the "Object" blob. Autoincrement values are read back into the key fields
 * after an append. The primary index appears to the cursor as an empty index name, and the driver
 * translates between that and the index's declared name.
 */
#include "OdbSqlite.h"

#include "Database.h"
#include "Dbexcept.h"
#include "SchemaEngine.h"
#include "TableCursor.h"

namespace {

const QString kObject = QStringLiteral("Object");

// The driver's table object: the cursor of one object file.
class TOdbSqliteTable : public TObject {
    RUV_CLASS(TOdbSqliteTable, TObject)
    TableCursor Cursor;
    // The cursor names its primary index with an empty string; DoGetIndexName and DoSetIndexName
    // map between that and this name. The name stays empty when the file declares no primary
    // index.
    QString PrimaryIndexName; // the declared name of the file's primary index
};

class TOdbSqliteBookmark : public TObject {
    RUV_CLASS(TOdbSqliteBookmark, TObject)
    TableBookmark Bookmark;
};

// Autoincrement fields fall through to the integer case.
QVariant keyValue(const TOdbField& f)
{
    switch (f.Type) {
    case oftString:
        return f.GetAsString();
    case oftFloat:
        return f.GetAsFloat();
    default:
        return f.GetAsInteger();
    }
}

QVariantList keyOf(TUnorderedList& fields, const TOdbIndex& index)
{
    QVariantList key;
    // Values are taken in the index's field order. A name that is missing from the fields raises
    // EOdbFieldDoesNotExist.
    for (const QString& name : index.Fields())
        key << keyValue(FindOdbField(name, fields));
    return key;
}

// Key fields into the cursor's row; generated numbers are the storage's to set.
void fieldsToRecord(TableCursor& c, TUnorderedList& fields, TMemoryStream& stream)
{
    for (TListNode* n = fields.FirstNode; n; n = n->Next) {
        const auto* f = static_cast<const TOdbField*>(n->Item);
        // Autoincrement columns are skipped so that the storage assigns them.
        if (f->Type != oftAutoInc)
            c.FieldByName(f->Name).SetValue(keyValue(*f));
    }
    c.FieldByName(kObject).SetAsBytes(stream.Bytes());
}

// Fills and posts the row being added or edited; a failure leaves no half-written row.
void writeRecord(TableCursor& c, TUnorderedList& fields, TMemoryStream& stream)
{
    try {
        fieldsToRecord(c, fields, stream);
        // On any failure, Cancel drops the row being appended or edited before the error is
        // rethrown.
        c.Post();
    } catch (...) {
        c.Cancel();
        throw;
    }
}

} // namespace

TSqliteOdbDriver::TSqliteOdbDriver(const QString& name) : TOdbDriver(name) {}

TSqliteOdbDriver::~TSqliteOdbDriver()
{
    // Close can raise, so it is called only while open and its errors are swallowed.
    if (IsOpen()) {
        try {
            Close();
        } catch (...) {
            // Nothing can be reported while the driver goes away.
        }
    }
}

void TSqliteOdbDriver::StartTransaction()
{
    CheckOpen();
    m_db->StartTransaction();
}

void TSqliteOdbDriver::Commit()
{
    CheckOpen();
    m_db->Commit();
}

void TSqliteOdbDriver::Rollback()
{
    CheckOpen();
    m_db->Rollback();
}

void TSqliteOdbDriver::DoOpen(const QString&, const QString&, const QString&)
{
    // A Name that is an existing folder selects that folder's database; otherwise Name is opened
    // as a database. DoClose only clears the pointer.
    m_db = DirectoryExists(Name()) ? &DatabaseForFolder(Name()) : &OpenDatabase(Name());
}

void TSqliteOdbDriver::DoClose()
{
    m_db = nullptr;
}

static TOdbSqliteTable& tableOf(const TOdbDriver& d, int32_t handle)
{
    return *static_cast<TOdbSqliteTable*>(d.GetTable(handle));
}

int32_t TSqliteOdbDriver::DoOpenTable(const QString& tableName, TObjectFile* file)
{
    auto table = std::make_unique<TOdbSqliteTable>();
    table->Cursor.SetDatabase(m_db);
    table->Cursor.SetTableName(tableName);
    // The cursor is opened before the handle is registered, so a failure here registers no handle
    // and the unique_ptr frees the table.
    table->Cursor.Open();
    // The first index marked ioPrimary wins.
    for (TListNode* n = file->Indexes().FirstNode; n; n = n->Next) {
        const auto* ix = static_cast<const TOdbIndex*>(n->Item);
        if (ix->Has(ioPrimary)) {
            table->PrimaryIndexName = ix->Name;
            break;
        }
    }
    return AddHandle(std::move(table));
}

void TSqliteOdbDriver::DoCloseTable(int32_t handle)
{
    tableOf(*this, handle).Cursor.Close();
    RemoveHandle(handle);
}

void TSqliteOdbDriver::DoDeleteTable(const QString& tableName)
{
    m_db->DeleteTable(tableName);
}

void TSqliteOdbDriver::DoCreateTable(const QString& tableName, TObjectFile* file)
{
    TableDef def(tableName);
    for (TListNode* n = file->Fields().FirstNode; n; n = n->Next) {
        const auto* f = static_cast<const TOdbField*>(n->Item);
        switch (f->Type) {
        case oftString:
            // One byte of the field's size is the length byte, so the column holds Size - 1
            // characters. For example, Size 21 gives an Alpha column of 20.
            def.AddField(f->Name, FieldType::Alpha, f->Size - 1);
            break;
        case oftFloat:
            def.AddField(f->Name, FieldType::Number);
            break;
        case oftInteger:
            def.AddField(f->Name, FieldType::Long);
            break;
        case oftAutoInc:
            def.AddField(f->Name, FieldType::AutoInc);
            break;
        }
    }
    // The blob column always follows the key columns and holds the whole streamed object.
    def.AddField(kObject, FieldType::Blob);
    for (TListNode* n = file->Indexes().FirstNode; n; n = n->Next) {
        const auto* ix = static_cast<const TOdbIndex*>(n->Item);
        IndexOptions o;
        if (ix->Has(ioPrimary))
            o |= IndexOption::Primary;
        if (ix->Has(ioUnique))
            o |= IndexOption::Unique;
        if (ix->Has(ioCaseInsensitive))
            o |= IndexOption::CaseInsensitive;
        if (ix->Has(ioDescending))
            o |= IndexOption::Descending;
        def.AddIndex(ix->Name, ix->Fields(), o);
    }
    // Every declared index is created along with the table, its options mapped one to one.
    SchemaEngine::CreateTable(*m_db, def);
}

void TSqliteOdbDriver::DoAppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream)
{
    TableCursor& c = tableOf(*this, handle).Cursor;
    c.Append();
    writeRecord(c, keyFields, stream);
    // After Post, the values the storage generated are copied into the key fields, where the
    // caller can read them.
    for (TListNode* n = keyFields.FirstNode; n; n = n->Next) {
        auto* f = static_cast<TOdbField*>(n->Item);
        if (f->Type == oftAutoInc)
            f->SetAsInteger(c.FieldByName(f->Name).AsInteger());
    }
}

void TSqliteOdbDriver::DoUpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream)
{
    TableCursor& c = tableOf(*this, handle).Cursor;
    // Edits the row the cursor stands on, so the caller must have positioned it first.
    c.Edit();
    writeRecord(c, keyFields, stream);
}

void TSqliteOdbDriver::DoDeleteRecord(int32_t handle)
{
    tableOf(*this, handle).Cursor.Delete();
}

QString TSqliteOdbDriver::DoGetIndexName(int32_t handle)
{
    TOdbSqliteTable& t = tableOf(*this, handle);
    const QString name = t.Cursor.IndexName();
    // An empty cursor index name means the primary index, reported under its declared name.
    return name.isEmpty() ? t.PrimaryIndexName : name;
}

void TSqliteOdbDriver::DoSetIndexName(int32_t handle, const QString& name)
{
    TOdbSqliteTable& t = tableOf(*this, handle);
    // Selecting the primary index by its declared name sets the cursor's empty name.
    t.Cursor.SetIndexName(name == t.PrimaryIndexName ? QString() : name);
}

void TSqliteOdbDriver::DoReadBlob(int32_t handle, TMemoryStream& stream)
{
    const QByteArray bytes = tableOf(*this, handle).Cursor.FieldByName(kObject).AsBytes();
    // The blob's bytes are written at the stream's current position.
    stream.Write(bytes.constData(), bytes.size());
}

void TSqliteOdbDriver::DoReadKeyFields(int32_t handle, TUnorderedList& keyFields)
{
    TableCursor& c = tableOf(*this, handle).Cursor;
    for (TListNode* n = keyFields.FirstNode; n; n = n->Next) {
        auto* f = static_cast<TOdbField*>(n->Item);
        switch (f->Type) {
        case oftString:
            f->SetAsString(c.FieldByName(f->Name).AsString());
            break;
        case oftFloat:
            f->SetAsFloat(c.FieldByName(f->Name).AsFloat());
            break;
        case oftInteger:
        case oftAutoInc:
            f->SetAsInteger(c.FieldByName(f->Name).AsInteger());
            break;
        }
    }
}

bool TSqliteOdbDriver::DoNext(int32_t handle)
{
    TableCursor& c = tableOf(*this, handle).Cursor;
    c.Next();
    // Returns false once Next has moved past the last row.
    return !c.Eof();
}

bool TSqliteOdbDriver::DoFirst(int32_t handle)
{
    TableCursor& c = tableOf(*this, handle).Cursor;
    c.First();
    // Returns false only when the table is empty; otherwise the cursor stands on the first row.
    return !c.IsEmpty();
}

bool TSqliteOdbDriver::DoLast(int32_t handle)
{
    TableCursor& c = tableOf(*this, handle).Cursor;
    c.Last();
    return !c.IsEmpty();
}

bool TSqliteOdbDriver::DoFindKey(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index)
{
    return tableOf(*this, handle).Cursor.FindKey(keyOf(keyFields, index));
}

void TSqliteOdbDriver::DoFindNearest(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index)
{
    tableOf(*this, handle).Cursor.FindNearest(keyOf(keyFields, index));
}

int32_t TSqliteOdbDriver::DoRecordCount(int32_t handle)
{
    return tableOf(*this, handle).Cursor.RecordCount();
}

std::unique_ptr<TObject> TSqliteOdbDriver::DoGetBookmark(int32_t handle)
{
    auto b = std::make_unique<TOdbSqliteBookmark>();
    b->Bookmark = tableOf(*this, handle).Cursor.GetBookmark();
    return b;
}

void TSqliteOdbDriver::DoGotoBookmark(int32_t handle, const TObject& bookmark)
{
    const auto* b = As<TOdbSqliteBookmark>(&bookmark);
    TableCursor& c = tableOf(*this, handle).Cursor;
    // A bookmark that is not this driver's, or one taken on an empty table, moves the cursor to
    // the first row instead.
    if (b && b->Bookmark.Valid)
        c.GotoBookmark(b->Bookmark);
    else
        c.First(); // taken on an empty table
}

// The driver has nothing to release; the bookmark is destroyed when the unique_ptr goes out of
// scope.
void TSqliteOdbDriver::DoFreeBookmark(int32_t, std::unique_ptr<TObject>) {}

bool TSqliteOdbDriver::DoIsEmpty(int32_t handle)
{
    // The table itself, whatever row the cursor has last seen.
    const TableCursor& c = tableOf(*this, handle).Cursor;
    // EXISTS answers without counting the rows, and the table name is quoted for SQL. A query that
    // returns no row also counts as empty.
    QSqlQuery q = m_db->Exec(QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1)").arg(SchemaEngine::QuoteName(c.TableName())));
    return !(q.next() && q.value(0).toBool());
}

TOdbFieldTypes TSqliteOdbDriver::SupportedFieldTypes()
{
    // All four field types are supported, so AddField never raises EOdbFieldTypeNotSupported on
    // this driver.
    return OdbFieldTypeBit(oftString) | OdbFieldTypeBit(oftFloat) | OdbFieldTypeBit(oftInteger) |
           OdbFieldTypeBit(oftAutoInc);
}
