// Writing a Paradox table through pxlib, and the split of an old shared
// poll table that keeps one maker's records.
#include "ParadoxImport.h"
#include "ParadoxPx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Creates the table at a path. Any file already there is deleted first, and the removal result is
// not checked, so a missing file is not a problem. A failure in setBlobFile calls Close itself,
// because a constructor that throws never reaches the destructor.
TParadoxWriter::TParadoxWriter(const QString& path, const QList<TPxField>& fields, int primaryKeyFields,
                               const QString& blobFile)
    : m_path(path), m_fields(fields), m_lastError(std::make_unique<QString>())
{
    QFile::remove(path);
    create(fields, primaryKeyFields, nullptr);
    setBlobFile(blobFile);
}

// Writes into a descriptor that the caller opened. The writer works on its own duplicate, so the
// caller's descriptor stays open and stays the caller's to close. No blob file is attached on this
// path.
TParadoxWriter::TParadoxWriter(int fd, const QString& path, const QList<TPxField>& fields, int primaryKeyFields)
    : m_path(path), m_fields(fields), m_lastError(std::make_unique<QString>())
{
    // The duplicate gets close-on-exec. fdopen wraps it in a stream, and Close's fclose closes the
    // duplicate as well.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    m_file = own < 0 ? nullptr : ::fdopen(own, "w+");
    if (!m_file) {
        if (own >= 0)
            ::close(own);
        throw EParadoxError(ParadoxImportUnit::problem(path, QStringLiteral("cannot be created"), nullptr));
    }
    create(fields, primaryKeyFields, m_file);
}

// Must run only once per writer, because m_recordSize is a running sum of field lengths: fields of
// 10, 4 and 8 bytes give 22-byte records. Field names go to pxlib in CP1252. On failure,
// everything made so far is released before the throw, including a stream from the descriptor
// constructor.
void TParadoxWriter::create(const QList<TPxField>& fields, int primaryKeyFields, FILE* file)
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
    // A positive key count makes an indexed table. Zero or less gives a table without a primary
    // key.
    const int type = primaryKeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB;
    // A file given open is written through its stream, which pxlib leaves open.
    const int made = file ? PX_create_fp(m_doc, list, int(fields.size()), file, type)
                          : PX_create_file(m_doc, list, int(fields.size()), local(m_path).constData(), type);
    if (made < 0) {
        // The message is built from the pxlib error sink before the document is deleted.
        const QString text = problem(m_path, QStringLiteral("cannot be created"), m_lastError.get());
        PX_delete(m_doc);
        m_doc = nullptr;
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
        throw EParadoxError(text);
    }
    // The key count is written into the created header rather than passed to the create call.
    m_doc->px_head->px_primarykeyfields = primaryKeyFields;
}

void TParadoxWriter::setBlobFile(const QString& blobFile)
{
    using namespace ParadoxImportUnit;
    // An empty name attaches no blob file.
    if (!blobFile.isEmpty() && PX_set_blob_file(m_doc, local(blobFile).constData()) < 0) {
        const QString text = problem(blobFile, QStringLiteral("cannot be created"), m_lastError.get());
        Close();
        throw EParadoxError(text);
    }
}

TParadoxWriter::~TParadoxWriter()
{
    try {
        // Close can throw when the stream fails to flush, and an exception escaping a destructor
        // would terminate the program.
        Close();
    } catch (const EParadoxError&) {
        // A writer left without Close was given up already.
    }
}

// Each handle is nulled as it is released, so a second call does nothing. pxlib finishes writing
// before the stream is closed. The fclose result is checked because buffered data are flushed
// there.
void TParadoxWriter::Close()
{
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
        m_doc = nullptr;
    }
    if (m_file) {
        const bool written = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!written)
            throw EParadoxError(ParadoxImportUnit::problem(m_path, QStringLiteral("cannot be written"), nullptr));
    }
}

void TParadoxWriter::put(const QByteArray& record)
{
    if (!m_doc)
        throw EParadoxError(ParadoxImportUnit::problem(m_path, QStringLiteral("is closed"), nullptr));
    // PX_put_record takes a non-const buffer, so it is given a copy and the caller's array stays
    // as it was.
    QByteArray copy = record;
    if (PX_put_record(m_doc, copy.data()) < 0)
        throw EParadoxError(
            ParadoxImportUnit::problem(m_path, QStringLiteral("a record cannot be written"), m_lastError.get()));
}

void TParadoxWriter::CopyRecord(const QByteArray& record)
{
    // Only the byte length is checked. A record from a table with other fields of the same total
    // size is accepted.
    if (record.size() != m_recordSize)
        throw EParadoxError(ParadoxImportUnit::problem(m_path, QStringLiteral("a record of another layout"), nullptr));
    put(record);
}

// Each field fills its own slice of a zero-filled record. The offset moves on before the value is
// read, so a blank field still advances it; with lengths 10 and 4, the second field starts at byte
// 10. values.value(i) gives a null variant past the end, so a short list leaves the trailing
// fields blank.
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
            // After the CP1252 conversion, text is cut to the field length.
            QByteArray text = ToCp1252(v.toString()).left(f.Length);
            PX_put_data_alpha(m_doc, data, f.Length, text.data());
            break;
        }
        case pxfDate:
            // The offset is added first, then the floor drops the fraction of the day.
            PX_put_data_long(m_doc, data, f.Length, int(std::floor(v.toDouble() + kDayOffset)));
            break;
        case pxfTime:
            // The value is scaled by kMsPerDay and rounded to the nearest whole number.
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
            // Shifted by the same kDayOffset as dates, then scaled and rounded, but stored as a
            // double.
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
            // A byte array is stored as it is, and any other value as CP1252 text. A failed blob
            // throws before put, so no part of that row is written.
            QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : ToCp1252(v.toString());
            if (PX_put_data_blob(m_doc, data, f.Length, bytes.data(), int(bytes.size())) < 0)
                throw EParadoxError(problem(m_path, QStringLiteral("the blob of \"%1\" cannot be written").arg(f.Name),
                                            m_lastError.get()));
            break;
        }
        default: {
            // Raw bytes are zero-padded or cut to exactly the field length: 3 bytes in a 5-byte
            // field end with two zero bytes.
            QByteArray bytes = v.toByteArray().leftJustified(f.Length, '\0', true);
            PX_put_data_bytes(m_doc, data, f.Length, bytes.data());
            break;
        }
        }
    }
    put(record);
}

// ---- poll table split ----------------------------------------------------------------

int SplitPollTable(const QString& from, const QString& code, int intoFd, const QString& into)
{
    // The class field is matched by name regardless of case. If several names match, the last one
    // wins.
    const TParadoxTable table(from);
    int classField = -1;
    for (int i = 0; i < table.Fields().size(); ++i)
        if (table.Fields().at(i).Name.compare(QLatin1String("EcrClass"), Qt::CaseInsensitive) == 0)
            classField = i;
    if (classField < 0)
        throw EParadoxError(ParadoxImportUnit::problem(from, QStringLiteral("has no field \"EcrClass\""), nullptr));
    QList<int> kept;
    // A row is kept when its class text contains code as a case-sensitive substring; the code need
    // not be the whole value.
    for (int r = 0; r < table.RecordCount(); ++r)
        if (table.Row(r).at(classField).toString().contains(code, Qt::CaseSensitive))
            kept << r;

    // The new table keeps the old records byte for byte; their blob data stay
    // in the ".MB" file of the old table, which is placed beside it.
    TParadoxWriter out(intoFd, into, table.Fields(), table.PrimaryKeyFields());
    for (int r : kept)
        out.CopyRecord(table.RawRecord(r));
    // Close flushes the stream before the table is reopened and throws if that flush failed.
    out.Close();
    // Reading back checks the count and every kept record byte for byte, in order. When no rows
    // are kept, an empty table passes and 0 is returned.
    const TParadoxTable back(into);
    bool same = back.RecordCount() == kept.size();
    for (int i = 0; same && i < kept.size(); ++i)
        same = back.RawRecord(i) == table.RawRecord(kept.at(i));
    if (!same)
        throw EParadoxError(ParadoxImportUnit::problem(into, QStringLiteral("does not read back as written"), nullptr));
    return int(kept.size());
}

// Tables match when the record count, the key count, every field's name, type and length in order,
// and every raw record all agree. Names are compared case-sensitively. A table that cannot be read
// gives false instead of an exception.
bool SameTableRecords(const QString& a, const QString& b)
{
    try {
        const TParadoxTable one(a);
        const TParadoxTable two(b);
        if (one.RecordCount() != two.RecordCount() || one.PrimaryKeyFields() != two.PrimaryKeyFields() ||
            one.Fields().size() != two.Fields().size())
            return false;
        for (int i = 0; i < one.Fields().size(); ++i) {
            const TPxField& x = one.Fields().at(i);
            const TPxField& y = two.Fields().at(i);
            if (x.Name != y.Name || x.Type != y.Type || x.Length != y.Length)
                return false;
        }
        for (int r = 0; r < one.RecordCount(); ++r)
            if (one.RawRecord(r) != two.RawRecord(r))
                return false;
        return true;
    } catch (const EParadoxError&) {
        return false;
    }
}
