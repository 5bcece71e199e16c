/*
 * TObjectDatabase keeps a list of the TObjectFiles built on it: each file adds itself on
 * construction and removes itself on destruction, and the database closes all of them when it
 * closes. A TObjectFile defines its fields and indexes on first need and opens a driver table. Its
 * current object is always its own deep copy, made by streaming. Each move to a row reads the key
 * fields and the blob, then rebuilds the object. Insert and Update look up the new key on the
 * unique indexes before writing, and put the key fields back when a lookup hits.
 * RegisterOdbLibrary adds the stream formats for fields and indexes.
 */
#include "Odb.h"

#include "Database.h"
#include "ObjBuckt.h"
#include "ObjCmp.h"
#include "ObjPerst.h"

#include <utility>

// ---- TObjectDatabase ----------------------------------------------------------------------

TObjectDatabase::TObjectDatabase(std::unique_ptr<TOdbDriver> driver) : m_driver(std::move(driver)) {}

// Errors while closing are swallowed. Each file's back pointer is then cleared, so a file that
// outlives the database skips closing and unregistering in its own destructor.
TObjectDatabase::~TObjectDatabase()
{
    if (IsOpen()) {
        try {
            Close();
        } catch (...) {
            // Nothing can be reported while the database goes away.
        }
    }
    for (TObjectFile* f : m_files)
        f->m_database = nullptr;
}

void TObjectDatabase::Open(const QString& server, const QString& user, const QString& password)
{
    m_driver->Open(server, user, password);
}

void TObjectDatabase::Close()
{
    // A copy of the list is walked, so the loop stays valid even if a close hook adds or removes
    // files.
    for (TObjectFile* f : std::vector<TObjectFile*>(m_files))
        f->Close();
    m_driver->Close();
}

// ---- TObjectFile ------------------------------------------------------------------------------

TObjectFile::TObjectFile(TObjectDatabase* database, TClassRef objectClass, const QString& tableName)
    : m_database(database),
      m_objectClass(objectClass),
      m_tableName(tableName),
      m_fields(TOdbField::StaticClass(), CompareOdbField),
      m_indexes(TOdbIndex::StaticClass(), CompareOdbIndex)
{
    // The database must not be null. Registering lets the database close this file and clear its
    // pointer.
    m_database->m_files.push_back(this);
}

TObjectFile::~TObjectFile()
{
    // A null pointer means the database is already gone and has already closed this file.
    if (m_database) {
        try {
            Close();
        } catch (...) {
            // Closing has nothing to report while the file goes away.
        }
        auto& files = m_database->m_files;
        files.erase(std::remove(files.begin(), files.end(), this), files.end());
    }
}

void TObjectFile::ensureDefined()
{
    // m_defined is set before the hooks run, so a hook that reaches Fields() or FieldByName() does
    // not start the definition again. On failure, the partial definitions are dropped and the flag
    // is reset, so the next call starts from scratch.
    if (m_defined)
        return;
    m_defined = true;
    try {
        DefineFields();
        DefineIndexes();
    } catch (...) {
        m_fields.Clear();
        m_indexes.Clear();
        m_defined = false;
        throw;
    }
}

TUnorderedList& TObjectFile::Fields()
{
    ensureDefined();
    return m_fields;
}

TUnorderedList& TObjectFile::Indexes()
{
    ensureDefined();
    return m_indexes;
}

TOdbField* TObjectFile::AddField(const QString& name, TOdbFieldType type, uint8_t size)
{
    // The type must be in the driver's Supported() bit set. The new field is appended to m_fields,
    // which frees it.
    if (!(driver().Supported() & OdbFieldTypeBit(type)))
        RaiseOdbError<EOdbFieldTypeNotSupported>();
    auto* f = new TOdbField(name, size, type);
    m_fields.Append(f);
    return f;
}

TOdbIndex* TObjectFile::AddIndex(const QString& name, TOdbIndexOptions options, const QStringList& fieldNames)
{
    auto* ix = new TOdbIndex(name, options);
    // Each index field name is kept as a TStringCombo with no second object.
    for (const QString& f : fieldNames)
        ix->FieldNames->Append(new TStringCombo(f, nullptr));
    m_indexes.Append(ix);
    return ix;
}

TOdbField& TObjectFile::FieldByName(const QString& name)
{
    return FindOdbField(name, Fields());
}

void TObjectFile::CreateTable()
{
    ensureDefined();
    driver().CreateTable(m_tableName, this);
}

void TObjectFile::Open()
{
    if (IsOpen())
        return;
    ensureDefined();
    BeforeOpen();
    m_handle = driver().OpenTable(m_tableName, this);
    AfterOpen();
    // After opening, the first declared index becomes current and the file moves to the first row.
    // That step raises when the row's object cannot be read, but the table stays open.
    if (m_indexes.FirstNode)
        SetIndexName(static_cast<TOdbIndex*>(m_indexes.FirstNode->Item)->Name);
    First();
}

void TObjectFile::OpenOrCreate()
{
    try {
        Open();
    } catch (const EDBEngineError& e) {
        // Only a missing table (DbeNoSuchTable or the other code tested) leads to creating the
        // table and opening it once more. Any other engine error propagates.
        if (e.ErrorCode() != DbeNoSuchTable && e.ErrorCode() != 9988)
            throw;
        CreateTable();
        Open();
    }
}

void TObjectFile::Close()
{
    if (!IsOpen())
        return;
    BeforeClose();
    driver().CloseTable(m_handle);
    m_handle = 0;
    m_positioned = false;
    AfterClose();
}

TObject* TObjectFile::GetObject()
{
    if (!m_current)
        RaiseOdbError<EOdbObjectFileNotPositioned>();
    return m_current.get();
}

void TObjectFile::CheckObjectClass(const TObject* object) const
{
    if (!object || !object->InheritsFrom(m_objectClass))
        throw EInvalidObjectType();
}

void TObjectFile::SetObject(const TObject* object)
{
    // Null only clears the current object. Otherwise the class is checked and the object is
    // written to a stream and read back with this file's read context, so the file never keeps the
    // caller's instance.
    if (!object) {
        m_current.reset();
        return;
    }
    CheckObjectClass(object);
    TObjectStream s;
    SetReadContext(s);
    s.WriteObject(object);
    s.Rewind();
    m_current = s.ReadObject();
}

QString TObjectFile::GetIndexName()
{
    return driver().GetIndexName(m_handle);
}

void TObjectFile::SetIndexName(const QString& name)
{
    // The driver is called only when the name actually changes.
    if (name != GetIndexName())
        driver().SetIndexName(m_handle, name);
}

TOdbIndex& TObjectFile::currentIndex()
{
    const QString name = GetIndexName();
    // Names match without regard to case. A current index that has no definition raises
    // EOdbIndexDoesNotExist.
    for (TListNode* n = Indexes().FirstNode; n; n = n->Next) {
        auto* ix = static_cast<TOdbIndex*>(n->Item);
        if (ix->Name.compare(name, Qt::CaseInsensitive) == 0)
            return *ix;
    }
    RaiseOdbError<EOdbIndexDoesNotExist>(name);
}

std::unique_ptr<TObject> TObjectFile::readStored(TMemoryStream& blob)
{
    // The AfterReadStream hook sees the blob from its start. The blob is rewound again because the
    // hook may move the position before its bytes are read.
    blob.SetPosition(0);
    AfterReadStream(blob);
    blob.SetPosition(0);
    TObjectStream os(blob.Bytes());
    SetReadContext(os);
    return os.ReadObject();
}

std::unique_ptr<TObject> TObjectFile::ReadStoredObject(const QByteArray& bytes)
{
    TMemoryStream blob;
    blob.Write(bytes.constData(), bytes.size());
    return readStored(blob);
}

void TObjectFile::loadCurrent()
{
    QString readError;
    // This throwing form rethrows the exact exception that the reporting form captured, and clears
    // m_readFailure.
    if (!loadCurrent(readError))
        std::rethrow_exception(std::exchange(m_readFailure, nullptr));
}

bool TObjectFile::loadCurrent(QString& readError)
{
    // The file stands on this row even when its object cannot be read: the
    // row may then still be deleted. The stored key comes first, so that such
    // a row can still be named (StoredKey). Failures of the storage raise.
    m_positioned = true;
    m_current.reset();
    readError.clear();
    driver().ReadKeyFields(m_handle, m_fields);
    TMemoryStream blob;
    driver().ReadBlob(m_handle, blob);
    try {
        m_current = readStored(blob);
    } catch (const std::exception& e) {
        m_current.reset();
        readError = QString::fromUtf8(e.what());
        m_readFailure = std::current_exception();
        return false;
    }
    m_readFailure = nullptr;
    // The fields are refreshed from the rebuilt object, so they hold the key as the object sees
    // it.
    if (m_current)
        ObjectToFields(m_current.get());
    return true;
}

// Unlike First, an unreadable object here does not raise. The result is true, with readError set
// and no current object.
bool TObjectFile::FirstReadable(QString& readError)
{
    readError.clear();
    const bool found = driver().First(m_handle);
    if (found)
        loadCurrent(readError);
    else
        m_positioned = false;
    return found;
}

bool TObjectFile::NextReadable(QString& readError)
{
    readError.clear();
    const bool found = driver().Next(m_handle);
    if (found)
        loadCurrent(readError);
    return found;
}

bool TObjectFile::First()
{
    const bool found = driver().First(m_handle);
    if (found)
        loadCurrent();
    else
        m_positioned = false;
    return found;
}

bool TObjectFile::Last()
{
    const bool found = driver().Last(m_handle);
    if (found)
        loadCurrent();
    else
        m_positioned = false;
    return found;
}

bool TObjectFile::Next()
{
    const bool found = driver().Next(m_handle);
    if (found)
        loadCurrent();
    return found;
}

// The current object serves as the probe: its key goes into the fields and is looked up exactly on
// the current index. On a miss the probe stays as the current object, but the file is not
// positioned, so Update and Delete raise.
bool TObjectFile::Find()
{
    if (!m_current)
        return false;
    ObjectToFields(m_current.get());
    TOdbIndex& ix = currentIndex();
    if (driver().FindKey(m_handle, m_fields, ix)) {
        loadCurrent();
        return true;
    }
    m_positioned = false;
    return false;
}

void TObjectFile::FindNearest()
{
    if (!m_current)
        RaiseOdbError<EOdbObjectFileNotPositioned>();
    ObjectToFields(m_current.get());
    driver().FindNearest(m_handle, m_fields, currentIndex());
    // Only an empty table leaves the file unpositioned. Otherwise the nearest row is loaded.
    if (driver().IsEmpty(m_handle))
        m_positioned = false;
    else
        loadCurrent();
}

std::vector<TOdbIndex*> TObjectFile::uniqueIndexes()
{
    std::vector<TOdbIndex*> out;
    for (TListNode* n = Indexes().FirstNode; n; n = n->Next) {
        auto* ix = static_cast<TOdbIndex*>(n->Item);
        // An index counts as unique when it has the primary or the unique option.
        if (ix->Has(ioPrimary) || ix->Has(ioUnique))
            out.push_back(ix);
    }
    return out;
}

std::vector<QByteArray> TObjectFile::keyValues() const
{
    std::vector<QByteArray> out;
    for (TListNode* n = m_fields.FirstNode; n; n = n->Next)
        out.push_back(static_cast<TOdbField*>(n->Item)->Value);
    return out;
}

void TObjectFile::restoreKeyValues(const std::vector<QByteArray>& values)
{
    size_t i = 0;
    for (TListNode* n = m_fields.FirstNode; n && i < values.size(); n = n->Next)
        static_cast<TOdbField*>(n->Item)->Value = values[i++];
}

void TObjectFile::checkKeyViolations(const std::vector<TOdbIndex*>& indexes)
{
    // Whether a key is found or not, and whether the loop raises or not, the saved bookmark brings
    // back the original index and row.
    std::unique_ptr<TOdbBookmark> mark = GetBookmark();
    auto restore = [&] {
        SetIndexName(mark->IndexName);
        driver().GotoBookmark(m_handle, *mark->DriverBookmark);
    };
    try {
        for (TOdbIndex* ix : indexes) {
            SetIndexName(ix->Name);
            // Any hit raises EOdbKeyViolation naming that index. For example, a new primary key
            // "A" raises when a row "A" already exists.
            if (driver().FindKey(m_handle, m_fields, *ix))
                RaiseOdbError<EOdbKeyViolation>(ix->Name);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TObjectFile::writeObject(TMemoryStream& out)
{
    // The current object is streamed, and the BeforeWriteStream hook sees the bytes from position
    // 0. The stream is then rewound for the driver.
    TObjectStream os;
    os.WriteObject(m_current.get());
    out.SetBytes(os.Bytes());
    out.SetPosition(0);
    BeforeWriteStream(out);
    out.SetPosition(0);
}

void TObjectFile::Insert()
{
    ensureDefined();
    BeforeInsert();
    if (!m_current)
        RaiseOdbError<EOdbObjectFileNotPositioned>();
    // No check is needed when the driver does not ask for one, or when the table is empty and no
    // row can collide.
    if (!driver().NeedsKeyCheck() || IsEmpty()) {
        ObjectToFields(m_current.get());
    } else {
        const std::vector<QByteArray> previous = keyValues();
        ObjectToFields(m_current.get());
        // A key the storage numbers itself cannot be taken already.
        std::vector<TOdbIndex*> unique;
        for (TOdbIndex* ix : uniqueIndexes()) {
            bool numbered = false;
            for (const QString& name : ix->Fields())
                numbered = numbered || FindOdbField(name, m_fields).Type == oftAutoInc;
            if (!numbered)
                unique.push_back(ix);
        }
        if (!unique.empty()) {
            try {
                checkKeyViolations(unique);
            } catch (...) {
                restoreKeyValues(previous); // the fields show the previous key again
                throw;
            }
        }
    }
    TMemoryStream stream;
    // With an auto-increment field, an empty record is appended first so that the storage assigns
    // the number. FieldsToObject copies the number into the object, and only then is the object
    // streamed and the record updated.
    if (HasAutoIncField(m_fields)) {
        // The number comes from the storage and goes into the object before it is stored.
        TMemoryStream empty;
        driver().AppendRecord(m_handle, m_fields, empty);
        m_positioned = true;
        FieldsToObject(m_current.get());
        writeObject(stream);
        driver().UpdateRecord(m_handle, m_fields, stream);
    } else {
        writeObject(stream);
        driver().AppendRecord(m_handle, m_fields, stream);
        m_positioned = true;
    }
    AfterInsert();
}

void TObjectFile::Update()
{
    if (!m_current || !m_positioned)
        RaiseOdbError<EOdbObjectFileNotPositioned>();
    BeforeUpdate();
    // Only unique indexes whose key differs from the loaded row are checked. Checking an unchanged
    // key would find the row itself and raise. Renaming "A" to "B" checks the primary index for
    // "B".
    if (driver().NeedsUniqueCheckOnUpdate()) {
        const std::vector<QByteArray> previous = keyValues();
        // The key is copied here because ObjectToFields is about to overwrite m_fields with the
        // object's key.
        std::vector<std::unique_ptr<TOdbField>> loaded; // the key of the row as it was loaded
        for (TListNode* n = m_fields.FirstNode; n; n = n->Next) {
            const auto* f = static_cast<TOdbField*>(n->Item);
            auto copy = std::make_unique<TOdbField>(f->Name, f->Size, f->Type);
            copy->Value = f->Value;
            loaded.push_back(std::move(copy));
        }
        ObjectToFields(m_current.get());
        std::vector<TOdbIndex*> changed;
        for (TOdbIndex* ix : uniqueIndexes()) {
            bool differs = false;
            for (const QString& name : ix->Fields()) {
                const TOdbField& now = FindOdbField(name, m_fields);
                for (const auto& was : loaded)
                    if (was->Name.compare(name, Qt::CaseInsensitive) == 0 && !was->SameValue(now))
                        differs = true;
            }
            if (differs)
                changed.push_back(ix);
        }
        if (!changed.empty()) {
            try {
                checkKeyViolations(changed);
            } catch (...) {
                restoreKeyValues(previous);
                throw;
            }
        }
    } else {
        ObjectToFields(m_current.get());
    }
    TMemoryStream stream;
    writeObject(stream);
    driver().UpdateRecord(m_handle, m_fields, stream);
    AfterUpdate();
}

void TObjectFile::Delete()
{
    if (!m_positioned)
        RaiseOdbError<EOdbObjectFileNotPositioned>();
    BeforeDelete();
    driver().DeleteRecord(m_handle);
    AfterDelete();
    // After a delete, the row the driver now stands on is loaded, and an unreadable object raises.
    // A table left empty leaves no object and no position.
    if (IsEmpty()) {
        SetObject(nullptr);
        m_positioned = false;
    } else {
        loadCurrent();
    }
}

QString TObjectFile::StoredKey(const QString& fieldName)
{
    const TOdbField& f = FieldByName(fieldName);
    // String fields come back as their text, float fields through QString::number, and every other
    // type as an integer.
    return f.Type == oftString ? f.GetAsString() : f.Type == oftFloat ? QString::number(f.GetAsFloat())
                                                                       : QString::number(f.GetAsInteger());
}

int32_t TObjectFile::RecordCount()
{
    return driver().RecordCount(m_handle);
}

bool TObjectFile::IsEmpty()
{
    return driver().IsEmpty(m_handle);
}

std::unique_ptr<TOdbBookmark> TObjectFile::GetBookmark()
{
    return std::make_unique<TOdbBookmark>(GetIndexName(), driver().GetBookmark(m_handle), this);
}

// ---- streaming -------------------------------------------------------------------------------

void RegisterOdbLibrary()
{
    // A static flag makes later calls do nothing. The object library is registered first because
    // the index stream relies on its lists and string combos.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterObjLibrary();
    RegisterCompareFunc(QStringLiteral("CompareOdbField"), CompareOdbField);
    RegisterCompareFunc(QStringLiteral("CompareOdbIndex"), CompareOdbIndex);

    // Version 0 of a field is stored as: name, type, size, then exactly size raw bytes of value.
    RegisterStreamable<TOdbField>(
        {[](TObject* o, TObjectReader& r) {
            auto* f = static_cast<TOdbField*>(o);
            f->Name = r.ReadString();
            const int32_t type = r.ReadInteger();
            const int32_t size = r.ReadInteger();
            // The type must lie between oftString and oftAutoInc, and the size must fit a byte. A
            // size of 300 raises before any value byte is read.
            if (type < oftString || type > oftAutoInc || size < 0 || size > 255)
                throw EReadError(QStringLiteral("Invalid property value"));
            f->Type = TOdbFieldType(type);
            f->Size = uint8_t(size);
            f->Value = r.ReadBytes(size);
        }},
        {[](const TObject* o, TObjectWriter& w) {
            auto* f = static_cast<const TOdbField*>(o);
            w.WriteString(f->Name);
            w.WriteInteger(f->Type);
            w.WriteInteger(f->Size);
            QByteArray v = f->Value;
            // The value is padded with zeros or cut to Size so that the reader takes exactly Size
            // bytes. With Size 4, a 2-byte value is followed by 2 zero bytes.
            v.resize(f->Size, '\0');
            w.Write(v.constData(), v.size());
        }});

    // Version 0 of an index is stored as: the nested list of field names (or nil), the name, the
    // count of options set, then the number of each set option.
    RegisterStreamable<TOdbIndex>(
        {[](TObject* o, TObjectReader& r) {
            auto* ix = static_cast<TOdbIndex*>(o);
            std::unique_ptr<TUnorderedList> names = ReadNestedAs<TUnorderedList>(r);
            // A nil list keeps the index's own FieldNames.
            if (names)
                ix->FieldNames = std::move(names);
            ix->Name = r.ReadString();
            const int32_t count = r.ReadInteger();
            if (count < 0 || count > 4)
                throw EReadError(QStringLiteral("Invalid property value"));
            // The options are reset before the stored ones are added, so no option of the empty
            // instance survives.
            ix->Options = 0;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t o = r.ReadInteger();
                if (o < ioPrimary || o > ioDescending)
                    throw EReadError(QStringLiteral("Invalid property value"));
                ix->Options |= OdbIndexOptionBit(TOdbIndexOption(o));
            }
        }},
        {[](const TObject* o, TObjectWriter& w) {
            auto* ix = static_cast<const TOdbIndex*>(o);
            WriteNestedObject(w, ix->FieldNames.get());
            w.WriteString(ix->Name);
            int32_t count = 0;
            for (int b = ioPrimary; b <= ioDescending; ++b)
                count += ix->Has(TOdbIndexOption(b)) ? 1 : 0;
            w.WriteInteger(count);
            for (int b = ioPrimary; b <= ioDescending; ++b)
                if (ix->Has(TOdbIndexOption(b)))
                    w.WriteInteger(b);
        }});
}
