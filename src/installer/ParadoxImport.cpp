#include "ParadoxImport.h"

#include "Database.h"
#include "ObjPerst.h"
#include "SchemaEngine.h"
#include "FieldValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <csetjmp>
#include <cstring>
#include <QtEndian>
#include <cmath>
// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>

// pxlib's stream interface: in the library, not in its header.
extern "C" {
int PX_set_io_stream(pxdoc_t* pxdoc, size_t (*readproc)(pxdoc_t*, pxstream_t*, size_t, void*),
                     size_t (*writeproc)(pxdoc_t*, pxstream_t*, size_t, void*),
                     int (*seekproc)(pxdoc_t*, pxstream_t*, long, int), long (*tellproc)(pxdoc_t*, pxstream_t*));
int PX_open_stream(pxdoc_t* pxdoc, void* stream);
size_t px_read(pxdoc_t* p, pxstream_t* stream, size_t len, void* buffer);
int px_seek(pxdoc_t* p, pxstream_t* stream, long offset, int whence);
long px_tell(pxdoc_t* p, pxstream_t* stream);
}
}

namespace ParadoxImportUnit {

// Paradox dates count days from 1 January of the year 1 (day 1); TDateTime
// counts from 30 December 1899.
constexpr double kDayOffset = 693594.0;
constexpr double kMsPerDay = 86400000.0;

void onPxError(pxdoc_t*, int, const char* msg, void* data)
{
    if (data && msg)
        *static_cast<QString*>(data) = QString::fromLocal8Bit(msg).trimmed();
}

pxdoc_t* newDoc(QString* lastError)
{
    pxdoc_t* doc = PX_new3(onPxError, nullptr, nullptr, nullptr, lastError);
    if (!doc)
        throw EParadoxError(QStringLiteral("Out of memory for a Paradox table"));
    return doc;
}

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// The ".MB" file beside a table, whatever the case of its extension.
QString blobFileOf(const QString& path)
{
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    for (const QString& name : dir.entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName() == fi.completeBaseName() &&
            QFileInfo(name).suffix().compare(QLatin1String("MB"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

FieldType fieldType(int pxType)
{
    switch (pxType) {
    case pxfAlpha:
        return FieldType::Alpha;
    case pxfDate:
        return FieldType::Date;
    case pxfShort:
        return FieldType::Short;
    case pxfLong:
        return FieldType::Long;
    case pxfCurrency:
        return FieldType::Money;
    case pxfNumber:
    case pxfBCD:
        return FieldType::Number;
    case pxfLogical:
        return FieldType::Logical;
    case pxfMemoBLOb:
        return FieldType::Memo;
    case pxfFmtMemoBLOb:
        return FieldType::FmtMemo;
    case pxfOLE:
        return FieldType::Ole;
    case pxfGraphic:
        return FieldType::Graphic;
    case pxfTime:
        return FieldType::Time;
    case pxfTimestamp:
        return FieldType::Timestamp;
    case pxfAutoInc:
        return FieldType::AutoInc;
    default: // pxfBLOb, pxfBytes
        return FieldType::Blob;
    }
}

bool isBlobType(int pxType)
{
    return pxType == pxfMemoBLOb || pxType == pxfBLOb || pxType == pxfFmtMemoBLOb || pxType == pxfOLE ||
           pxType == pxfGraphic;
}

// The size of a field of a type of fixed size; 0 for the others.
int fixedFieldSize(int type)
{
    switch (type) {
    case pxfLogical: return 1;
    case pxfShort: return 2;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return 4;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return 8;
    case pxfBCD: return 17;
    default: return 0;
    }
}

// Frees memory that pxlib handed out.
struct PxFree {
    pxdoc_t* doc;
    char* p;
    ~PxFree()
    {
        if (p)
            doc->free(doc, p);
    }
};

QString problem(const QString& path, const QString& what, const QString* detail)
{
    QString text = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), what);
    if (detail && !detail->isEmpty())
        text += QStringLiteral(" (%1)").arg(*detail);
    return text;
}

// The table's bytes as pxlib reads them, through a stream of our own: from
// memory, never past the end and never more than a few times the file's
// size in all. pxlib follows the chain of data blocks without checking it
// and goes on after a failed read with what it read before, so a damaged
// table could hold it forever. A read past the end gives zeros and marks the
// table damaged; a read over the budget leaves pxlib altogether (a jump back
// to the guarded call, through pxlib's C frames only).
struct TableBytes {
    QByteArray data;
    qint64 pos = 0;
    qint64 budget = 0;
    bool damaged = false;
    bool armed = false;
    std::jmp_buf jump;

    static TableBytes& of(pxstream_t* s) { return *static_cast<TableBytes*>(s->s.stream); }
    // Every call counts against the budget, the bytes read and a little for
    // each seek or tell: pxlib serves a block it holds from its own cache,
    // so a chain that loops over one block only seeks and tells.
    void charge(qint64 cost)
    {
        budget -= cost;
        if (budget < 0) {
            damaged = true;
            if (armed) {
                armed = false;
                std::longjmp(jump, 1);
            }
        }
    }
    static size_t read(pxdoc_t*, pxstream_t* s, size_t size, void* buf)
    {
        TableBytes& t = of(s);
        const qint64 n = qint64(size);
        t.charge(n);
        const qint64 have = qBound<qint64>(0, t.data.size() - t.pos, n);
        if (have < n)
            t.damaged = true;
        memset(buf, 0, size);
        if (have > 0)
            memcpy(buf, t.data.constData() + t.pos, size_t(have));
        t.pos += n;
        return size;
    }
    static size_t write(pxdoc_t*, pxstream_t*, size_t, void*) { return 0; }
    static int seek(pxdoc_t*, pxstream_t* s, long offset, int whence)
    {
        TableBytes& t = of(s);
        t.charge(16);
        const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? t.pos : t.data.size();
        if (base + offset < 0)
            return -1;
        t.pos = base + offset;
        return 0;
    }
    static long tell(pxdoc_t*, pxstream_t* s)
    {
        TableBytes& t = of(s);
        t.charge(16);
        return long(t.pos);
    }
};

// Runs a pxlib call that reads the table; false when it read over the budget.
template <class Call>
bool guarded(TableBytes& bytes, Call call)
{
    if (setjmp(bytes.jump) != 0)
        return false;
    bytes.armed = true;
    call();
    bytes.armed = false;
    return true;
}

} // namespace ParadoxImportUnit

// ---- reading --------------------------------------------------------------------------

TParadoxTable::TParadoxTable(const QString& path) : m_path(path), m_lastError(std::make_unique<QString>())
{
    using namespace ParadoxImportUnit;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw EParadoxError(problem(path, QStringLiteral("not a readable Paradox table"), nullptr));
        m_bytes = std::make_unique<TableBytes>();
        m_bytes->data = f.readAll();
        // Enough for any header pxlib can read (it tells and seeks around every
        // read) and for every record several times over.
        m_bytes->budget = 32 * qint64(m_bytes->data.size()) + (16 << 20);
    }
    const auto damaged = [&] {
        return EParadoxError(problem(path, QStringLiteral("the table is damaged"), nullptr));
    };
    m_doc = newDoc(m_lastError.get());
    int openResult = -1;
    bool jumped = false;
    if (PX_set_io_stream(m_doc, &TableBytes::read, &TableBytes::write, &TableBytes::seek, &TableBytes::tell) == 0) {
        m_doc->read = px_read;
        m_doc->seek = px_seek;
        m_doc->tell = px_tell;
        jumped = !guarded(*m_bytes, [&] { openResult = PX_open_stream(m_doc, m_bytes.get()); });
    }
    const bool opened = !jumped && openResult >= 0;
    if (!opened || m_bytes->damaged) {
        const QString text = m_bytes->damaged
            ? problem(path, QStringLiteral("the table is damaged"), nullptr)
            : problem(path, QStringLiteral("not a readable Paradox table"), m_lastError.get());
        if (opened)
            PX_close(m_doc);
        else if (!jumped)
            // pxlib frees its block index when building it fails but keeps
            // the pointer, which PX_delete would free again.
            m_doc->px_indexdata = nullptr;
        PX_delete(m_doc);
        m_doc = nullptr;
        m_bytes.reset();
        throw EParadoxError(text);
    }
    try {
        const pxhead_t* h = m_doc->px_head;
        m_level = h->px_fileversion / 10;
        if (h->px_fileversion < 30 || h->px_fileversion > 70)
            throw EParadoxError(
                problem(path, QStringLiteral("table level %1 is not 3 to 7").arg(h->px_fileversion / 10.0), nullptr));
        if (h->px_filetype != pxfFileTypIndexDB && h->px_filetype != pxfFileTypNonIndexDB)
            throw EParadoxError(problem(path, QStringLiteral("not a Paradox data table"), nullptr));
        m_keyFields = h->px_primarykeyfields;
        m_autoInc = h->px_autoinc;
        bool blobs = false;
        for (int i = 0; i < h->px_numfields; ++i) {
            const pxfield_t& f = h->px_fields[i];
            m_fields.append({FromCp1252(QByteArray(f.px_fname)), int(static_cast<unsigned char>(f.px_ftype)),
                             f.px_flen});
            blobs = blobs || isBlobType(m_fields.last().Type);
        }
        // Blob data are read from the ".MB" file by our own code: pxlib's
        // reader of blob files overruns its stack on sub-allocated blocks.
        const QString mb = blobs ? blobFileOf(path) : QString();
        if (!mb.isEmpty()) {
            QFile f(mb);
            if (!f.open(QIODevice::ReadOnly))
                throw EParadoxError(problem(mb, QStringLiteral("the blob file cannot be read"), nullptr));
            m_blobs = f.readAll();
        }
        const int size = PX_get_recordsize(m_doc);
        const int count = PX_get_num_records(m_doc);
        // The fields lie in the record, one after the other, and a field of a
        // type of fixed size has that size (pxlib copies the declared length
        // into a value of the type's size).
        qint64 fieldBytes = 0;
        for (const TPxField& f : m_fields) {
            const int fixed = fixedFieldSize(f.Type);
            if (f.Length <= 0 || (fixed > 0 && f.Length != fixed) || (f.Type == pxfAlpha && f.Length > 255))
                throw damaged();
            fieldBytes += f.Length;
        }
        if (fieldBytes > size)
            throw damaged();
        // Every record lies in the file: a count beyond what it can hold is damage.
        if (size <= 0 || count < 0 || qint64(count) * size > m_bytes->data.size())
            throw damaged();
        QByteArray buffer(size, '\0');
        for (int r = 0; r < count; ++r) {
            bool read = false;
            if (!guarded(*m_bytes, [&] { read = PX_get_record(m_doc, r, buffer.data()) != nullptr; }) ||
                m_bytes->damaged)
                throw damaged();
            if (!read)
                throw EParadoxError(problem(path, QStringLiteral("record %1 cannot be read").arg(r + 1),
                                            m_lastError.get()));
            m_records.append(buffer);
        }
        if (m_bytes->damaged)
            throw damaged();
    } catch (...) {
        PX_close(m_doc);
        PX_delete(m_doc);
        m_doc = nullptr;
        m_bytes.reset();
        throw;
    }
}

TParadoxTable::~TParadoxTable()
{
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
    }
    m_bytes.reset();
}


TableDef TParadoxTable::Definition() const
{
    TableDef def(QFileInfo(m_path).fileName());
    for (const TPxField& f : m_fields) {
        const FieldType t = ParadoxImportUnit::fieldType(f.Type);
        def.AddField(f.Name, t, t == FieldType::Alpha ? f.Length : 0);
    }
    if (m_keyFields > 0) {
        QStringList key;
        for (int i = 0; i < m_keyFields && i < m_fields.size(); ++i)
            key << m_fields.at(i).Name;
        def.AddIndex(QString(), key, IndexOption::Primary);
    }
    return def;
}

QVariant TParadoxTable::value(int field, const QByteArray& record, int offset) const
{
    using namespace ParadoxImportUnit;
    const TPxField& f = m_fields.at(field);
    char* data = const_cast<char*>(record.constData()) + offset;
    const auto fail = [&]() -> QVariant {
        throw EParadoxError(problem(m_path, QStringLiteral("field \"%1\" cannot be read").arg(f.Name),
                                    m_lastError.get()));
    };
    // A blank value is all zeros in every type but the blobs. (pxlib reads
    // more bytes than a long field holds to tell.)
    if (!isBlobType(f.Type)) {
        bool blank = true;
        for (int i = 0; blank && i < f.Length; ++i)
            blank = data[i] == 0;
        if (blank)
            return {};
    }
    switch (f.Type) {
    case pxfAlpha: {
        char* s = nullptr;
        const int rc = PX_get_data_alpha(m_doc, data, f.Length, &s);
        PxFree hold{m_doc, s};
        if (rc < 0)
            return fail();
        if (rc == 0 || !s || !*s)
            return {};
        return FromCp1252(QByteArray(s));
    }
    case pxfDate:
    case pxfTime:
    case pxfLong:
    case pxfAutoInc: {
        long v = 0;
        const int rc = PX_get_data_long(m_doc, data, f.Length, &v);
        if (rc < 0)
            return fail();
        if (rc == 0)
            return {};
        if (f.Type == pxfDate)
            return double(v) - kDayOffset;
        if (f.Type == pxfTime)
            return double(v) / kMsPerDay;
        return int(v);
    }
    case pxfShort: {
        short v = 0;
        const int rc = PX_get_data_short(m_doc, data, f.Length, &v);
        if (rc < 0)
            return fail();
        return rc == 0 ? QVariant() : QVariant(int(v));
    }
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: {
        double v = 0;
        const int rc = PX_get_data_double(m_doc, data, f.Length, &v);
        if (rc < 0)
            return fail();
        if (rc == 0)
            return {};
        if (f.Type == pxfTimestamp)
            return v / kMsPerDay - kDayOffset;
        return v;
    }
    case pxfLogical: {
        char v = 0;
        const int rc = PX_get_data_byte(m_doc, data, f.Length, &v);
        if (rc < 0)
            return fail();
        return rc == 0 ? QVariant() : QVariant(v != 0);
    }
    case pxfBCD: {
        char* s = nullptr;
        const int rc = PX_get_data_bcd(m_doc, reinterpret_cast<unsigned char*>(data), f.Length, &s);
        PxFree hold{m_doc, s};
        if (rc < 0)
            return fail();
        return rc == 0 || !s ? QVariant() : QVariant(QByteArray(s).toDouble());
    }
    case pxfBytes: {
        char* s = nullptr;
        const int rc = PX_get_data_bytes(m_doc, data, f.Length, &s);
        PxFree hold{m_doc, s};
        if (rc < 0)
            return fail();
        return rc == 0 || !s ? QVariant() : QVariant(QByteArray(s, f.Length));
    }
    default:
        return blobValue(f, data);
    }
}

// A memo or blob field: a leader that holds the start of the data, then the
// data's place in the ".MB" file (4 bytes: block offset, low byte the index
// in a sub-allocated block or 255 for a block of its own), its length (4
// bytes) and a modification number (2 bytes).
QVariant TParadoxTable::blobValue(const TPxField& f, const char* data) const
{
    const int lead = f.Length - 10;
    const auto fail = [&](const QString& what) -> QVariant {
        throw EParadoxError(ParadoxImportUnit::problem(
            m_path, QStringLiteral("the data of field \"%1\" %2").arg(f.Name, what), nullptr));
    };
    if (lead < 0)
        return fail(QStringLiteral("have no place in the record"));
    const auto* p = reinterpret_cast<const uchar*>(data) + lead;
    const quint32 where = qFromLittleEndian<quint32>(p);
    const quint32 size = qFromLittleEndian<quint32>(p + 4);
    if (size == 0)
        return {};
    QByteArray bytes;
    if (where == 0 && size <= quint32(lead)) {
        bytes = QByteArray(data, size);
    } else {
        const qint64 block = where & 0xFFFFFF00u;
        const int index = int(where & 0xFF);
        qint64 start = 0;
        const auto at = [&](qint64 pos) { return pos < m_blobs.size() ? int(uchar(m_blobs.at(pos))) : -1; };
        if (m_blobs.isEmpty())
            return fail(QStringLiteral("are in a blob file that is missing"));
        if (index == 0xFF) {
            if (at(block) != 2)
                return fail(QStringLiteral("point to no blob block"));
            start = block + 9;
        } else {
            const qint64 entry = block + 12 + qint64(index) * 5;
            if (at(block) != 3 || at(entry) < 0)
                return fail(QStringLiteral("point to no blob block"));
            start = block + qint64(at(entry)) * 16;
        }
        if (start + qint64(size) > m_blobs.size())
            return fail(QStringLiteral("run past the end of the blob file"));
        bytes = m_blobs.mid(start, size);
    }
    if (f.Type == pxfGraphic)
        bytes = bytes.mid(8); // a graphic's own header
    if (f.Type == pxfMemoBLOb) {
        // A memo may end in the terminating zero of its text.
        const qsizetype end = bytes.indexOf('\0');
        return FromCp1252(end < 0 ? bytes : bytes.left(end));
    }
    return bytes;
}

QVariantList TParadoxTable::Row(int recno) const
{
    const QByteArray& record = m_records.at(recno);
    QVariantList row;
    int offset = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        row << value(i, record, offset);
        offset += m_fields.at(i).Length;
    }
    return row;
}

void TParadoxTable::ReadAll() const
{
    for (int r = 0; r < RecordCount(); ++r)
        Row(r);
}

// ---- writing --------------------------------------------------------------------------

TParadoxWriter::TParadoxWriter(const QString& path, const QList<TPxField>& fields, int primaryKeyFields,
                               const QString& blobFile)
    : m_path(path), m_fields(fields), m_lastError(std::make_unique<QString>())
{
    using namespace ParadoxImportUnit;
    m_doc = newDoc(m_lastError.get());
    // pxlib owns the field list once the file is created.
    auto* list = static_cast<pxfield_t*>(m_doc->malloc(m_doc, sizeof(pxfield_t) * size_t(fields.size()), "fields"));
    for (int i = 0; i < fields.size(); ++i) {
        list[i].px_fname = PX_strdup(m_doc, ToCp1252(fields.at(i).Name).constData());
        list[i].px_ftype = char(fields.at(i).Type);
        list[i].px_flen = fields.at(i).Length;
        list[i].px_fdc = 0;
        m_recordSize += fields.at(i).Length;
    }
    QFile::remove(path);
    if (PX_create_file(m_doc, list, int(fields.size()), local(path).constData(),
                       primaryKeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0) {
        const QString text = problem(path, QStringLiteral("cannot be created"), m_lastError.get());
        PX_delete(m_doc);
        m_doc = nullptr;
        throw EParadoxError(text);
    }
    m_doc->px_head->px_primarykeyfields = primaryKeyFields;
    if (!blobFile.isEmpty() && PX_set_blob_file(m_doc, local(blobFile).constData()) < 0) {
        const QString text = problem(blobFile, QStringLiteral("cannot be created"), m_lastError.get());
        Close();
        throw EParadoxError(text);
    }
}

TParadoxWriter::~TParadoxWriter()
{
    Close();
}

void TParadoxWriter::Close()
{
    if (!m_doc)
        return;
    PX_close(m_doc);
    PX_delete(m_doc);
    m_doc = nullptr;
}

void TParadoxWriter::put(const QByteArray& record)
{
    if (!m_doc)
        throw EParadoxError(ParadoxImportUnit::problem(m_path, QStringLiteral("is closed"), nullptr));
    QByteArray copy = record;
    if (PX_put_record(m_doc, copy.data()) < 0)
        throw EParadoxError(
            ParadoxImportUnit::problem(m_path, QStringLiteral("a record cannot be written"), m_lastError.get()));
}

void TParadoxWriter::CopyRecord(const QByteArray& record)
{
    if (record.size() != m_recordSize)
        throw EParadoxError(ParadoxImportUnit::problem(m_path, QStringLiteral("a record of another layout"), nullptr));
    put(record);
}

void TParadoxWriter::Append(const QVariantList& values)
{
    using namespace ParadoxImportUnit;
    QByteArray record(m_recordSize, '\0');
    int offset = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        const TPxField& f = m_fields.at(i);
        char* data = record.data() + offset;
        offset += f.Length;
        const QVariant v = values.value(i);
        if (v.isNull())
            continue; // a blank value is all zeros
        switch (f.Type) {
        case pxfAlpha: {
            QByteArray text = ToCp1252(v.toString()).left(f.Length);
            PX_put_data_alpha(m_doc, data, f.Length, text.data());
            break;
        }
        case pxfDate:
            PX_put_data_long(m_doc, data, f.Length, int(std::floor(v.toDouble() + kDayOffset)));
            break;
        case pxfTime:
            PX_put_data_long(m_doc, data, f.Length, int(std::llround(v.toDouble() * kMsPerDay)));
            break;
        case pxfLong:
        case pxfAutoInc:
            PX_put_data_long(m_doc, data, f.Length, v.toInt());
            break;
        case pxfShort:
            PX_put_data_short(m_doc, data, f.Length, short(v.toInt()));
            break;
        case pxfTimestamp:
            PX_put_data_double(m_doc, data, f.Length, std::round((v.toDouble() + kDayOffset) * kMsPerDay));
            break;
        case pxfCurrency:
        case pxfNumber:
            PX_put_data_double(m_doc, data, f.Length, v.toDouble());
            break;
        case pxfLogical:
            PX_put_data_byte(m_doc, data, f.Length, v.toBool() ? 1 : 0);
            break;
        case pxfMemoBLOb:
        case pxfBLOb:
        case pxfFmtMemoBLOb:
        case pxfOLE:
        case pxfGraphic: {
            QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : ToCp1252(v.toString());
            if (PX_put_data_blob(m_doc, data, f.Length, bytes.data(), int(bytes.size())) < 0)
                throw EParadoxError(problem(m_path, QStringLiteral("the blob of \"%1\" cannot be written").arg(f.Name),
                                            m_lastError.get()));
            break;
        }
        default: {
            QByteArray bytes = v.toByteArray().leftJustified(f.Length, '\0', true);
            PX_put_data_bytes(m_doc, data, f.Length, bytes.data());
            break;
        }
        }
    }
    put(record);
}

// ---- level check and poll table split ------------------------------------------------

bool IsTableFileName(const QString& name)
{
    return name.toUpper().contains(QLatin1String(".DB"));
}

QStringList UnreadableTables(const QString& folder)
{
    QStringList bad;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!IsTableFileName(name))
            continue;
        try {
            TParadoxTable(dir.filePath(name)).ReadAll();
        } catch (const EParadoxError&) {
            bad << name;
        }
    }
    return bad;
}

int SplitPollTable(const QString& path, const QString& code)
{
    const TParadoxTable table(path);
    int classField = -1;
    for (int i = 0; i < table.Fields().size(); ++i)
        if (table.Fields().at(i).Name.compare(QLatin1String("EcrClass"), Qt::CaseInsensitive) == 0)
            classField = i;
    if (classField < 0)
        throw EParadoxError(ParadoxImportUnit::problem(path, QStringLiteral("has no field \"EcrClass\""), nullptr));
    QList<int> kept;
    for (int r = 0; r < table.RecordCount(); ++r)
        if (table.Row(r).at(classField).toString().contains(code, Qt::CaseSensitive))
            kept << r;
    if (kept.size() == table.RecordCount())
        return int(kept.size());

    // The new table keeps the old records byte for byte; their blob data stay
    // in the old ".MB" file, which goes on serving the table.
    const QFileInfo fi(path);
    const QString fresh = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".new.") + fi.suffix());
    try {
        TParadoxWriter out(fresh, table.Fields(), table.PrimaryKeyFields());
        for (int r : kept)
            out.CopyRecord(table.RawRecord(r));
        out.Close();
        const TParadoxTable back(fresh);
        bool same = back.RecordCount() == kept.size();
        for (int i = 0; same && i < kept.size(); ++i)
            same = back.RawRecord(i) == table.RawRecord(kept.at(i));
        if (!same)
            throw EParadoxError(
                ParadoxImportUnit::problem(fresh, QStringLiteral("does not read back as written"), nullptr));
    } catch (...) {
        QFile::remove(fresh);
        throw;
    }
    const QString old = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".old.") + fi.suffix());
    QFile::remove(old);
    if (!QFile::rename(path, old) || !QFile::rename(fresh, path)) {
        if (!QFileInfo::exists(path))
            QFile::rename(old, path);
        QFile::remove(fresh);
        throw EParadoxError(ParadoxImportUnit::problem(path, QStringLiteral("cannot be replaced"), nullptr));
    }
    QFile::remove(old);
    return int(kept.size());
}

// ---- import -------------------------------------------------------------------------

const QList<std::pair<QString, QString>>& TParadoxImport::ObjectTables()
{
    static const QList<std::pair<QString, QString>> tables = {
        {QStringLiteral("Machine"), QStringLiteral("tMachine")},
        {QStringLiteral("Scripts"), QStringLiteral("tScrpt")},
        {QStringLiteral("Sched"), QStringLiteral("tSchedule")},
        {QStringLiteral("History"), QStringLiteral("tHistoryEvent")},
        {QStringLiteral("Pending"), QStringLiteral("tHistoryEvent")}};
    return tables;
}

int TParadoxImport::ImportTecFolder(const QString& folder, const QSet<QString>& reported)
{
    int count = importFolder(folder, reported);
    const QString programs = QDir(folder).filePath(QStringLiteral("Program Data"));
    if (QFileInfo(programs).isDir())
        count += importFolder(programs, reported);
    return count;
}

int TParadoxImport::importFolder(const QString& folder, const QSet<QString>& reported)
{
    int count = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!IsTableFileName(name))
            continue;
        try {
            if (ImportTable(dir.filePath(name), folder)) {
                ++count;
                m_report(false, QStringLiteral("%1 imported into %2").arg(name, QDir(folder).filePath(QLatin1String(Database::FileName))));
            } else {
                m_report(false, QStringLiteral("%1: the table is in the database already; it was kept").arg(name));
            }
        } catch (const Exception& e) {
            if (!reported.contains(name.toUpper()))
                m_report(true, e.Message().startsWith(name) ? e.Message()
                                                            : QStringLiteral("%1: %2").arg(name, e.Message()));
        }
    }
    return count;
}

bool TParadoxImport::ImportTable(const QString& path, const QString& targetFolder)
{
    const TParadoxTable table(path);
    TableDef def = table.Definition();
    QString objectClass;
    for (const auto& [name, cls] : ObjectTables())
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
            objectClass = cls;
    // Ruvello's object files are keyed on their first field.
    if (!objectClass.isEmpty() && !def.PrimaryIndex() && !def.Fields.isEmpty())
        def.AddIndex(QString(), QStringList{def.Fields.first().Name}, IndexOption::Primary);

    Database& db = DatabaseForFolder(targetFolder);
    if (db.TableExists(def.Name))
        return false;
    // Every value is read before anything is written.
    QList<QVariantList> rows;
    for (int r = 0; r < table.RecordCount(); ++r)
        rows << table.Row(r);
    if (!objectClass.isEmpty())
        checkObjects(table, objectClass);

    Transaction t(db);
    SchemaEngine::CreateTable(db, def);
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : def.Fields) {
        columns << SchemaEngine::QuoteName(f.Name);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(SchemaEngine::QuoteName(def.Name), columns.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')));
    for (const QVariantList& row : rows) {
        QVariantList params;
        for (int i = 0; i < def.Fields.size(); ++i) {
            const FieldDef& f = def.Fields.at(i);
            params << FieldValue::ToSql(f.Type, FieldValue::FromVariant(f, row.value(i)));
        }
        db.Exec(sql, params);
    }
    // Numbers the old table handed out are not handed out again.
    const int autoInc = def.AutoIncField();
    if (autoInc >= 0 && table.NextAutoInc() > 1)
        db.Exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"),
                {table.NextAutoInc() - 1, def.Name});
    t.Commit();
    db.DataChanged(def.Name);
    return true;
}

void TParadoxImport::checkObjects(const TParadoxTable& table, const QString& objectClass)
{
    int blobField = -1;
    for (int i = 0; i < table.Fields().size(); ++i)
        if (table.Fields().at(i).Name.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0)
            blobField = i;
    const QString name = QFileInfo(table.Path()).fileName();
    if (blobField < 0) {
        m_report(true, QStringLiteral("%1: the table has no field \"Object\"").arg(name));
        return;
    }
    for (int r = 0; r < table.RecordCount(); ++r) {
        const QVariantList row = table.Row(r);
        const QByteArray bytes = row.at(blobField).toByteArray();
        QString found;
        try {
            TObjectStream stream(bytes);
            TObjectReader reader(stream, stream.Stream());
            reader.ReadSignature();
            found = reader.ReadString();
            if (found == objectClass)
                reader.ReadWord(); // the layout version
        } catch (const Exception&) {
            found.clear();
        }
        if (found != objectClass)
            m_report(true, QStringLiteral("%1: the object of \"%2\" is no streamed %3; the row was imported as it is")
                               .arg(name, row.value(0).toString(), objectClass));
    }
}
