// Reading a Paradox table through pxlib: its header, its fields and their
// values, its memo and blob data, all from the file's bytes in memory.
#include "ParadoxImport.h"
#include "ParadoxPx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ParadoxImportUnit {

// The ".MB" file beside a table, whatever the case of its extension.
QString blobFileOf(const QString& path)
{
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks))
        if (QFileInfo(name).completeBaseName() == fi.completeBaseName() &&
            QFileInfo(name).suffix().compare(QLatin1String("MB"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

// The bytes of a table's file: a plain file only, never read through a
// symbolic link, nor a FIFO or device (which could hold the reader forever).
bool readPlainFile(const QString& path, QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    QFile f;
    const bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && f.open(fd, QIODevice::ReadOnly);
    if (good)
        bytes = f.readAll();
    f.close();
    ::close(fd);
    return good && bytes.size() == st.st_size;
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


TParadoxTable::TParadoxTable(const QString& path) : m_path(path), m_lastError(std::make_unique<QString>())
{
    using namespace ParadoxImportUnit;
    {
        m_bytes = std::make_unique<TableBytes>();
        if (!readPlainFile(path, m_bytes->data))
            throw EParadoxError(problem(path, QStringLiteral("not a readable Paradox table"), nullptr));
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
            if (!readPlainFile(mb, m_blobs))
                throw EParadoxError(problem(mb, QStringLiteral("the blob file cannot be read"), nullptr));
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
