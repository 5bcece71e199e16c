/*
 * Writes polls into the fixed-record inventory file through a private copy. Open copies the file
 * beside itself and finds the closing control record. WriteHeader and WriteSale overwrite that
 * record and append after it, Close relinks the header chain and writes a new closing record, and
 * Commit syncs the copy and renames it over the file. m_next, m_lastHeader, m_line and
 * m_headerWritten carry the position from call to call, so the calls must come in that order.
 * ScaledDecimal, apart from the file, turns a double into integer units by rounding its shortest
 * decimal text.
 */
#include "InvtFile.h"

#include "Classes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace invt_file {

void put8(QByteArray& rec, int offset, int value)
{
    rec[offset] = char(uint8_t(value));
}

// Writes the low width bytes, least significant first; a negative value keeps its two's-complement
// bytes (-1 in 2 bytes is FF FF) and bits above width are dropped.
void putLE(QByteArray& rec, int offset, int64_t value, int width)
{
    const auto v = uint64_t(value);
    for (int i = 0; i < width; ++i)
        rec[offset + i] = char(uint8_t(v >> (8 * i)));
}

int32_t get32(const QByteArray& rec, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(rec[offset + i])) << (8 * i);
    return int32_t(v);
}

// A string with a leading length byte, cut to maxLength characters.
void putShortString(QByteArray& rec, int offset, const QString& text, int maxLength)
{
    // The cut is in characters, before conversion; the length byte holds the converted byte count,
    // and those bytes follow at offset+1.
    const QByteArray bytes = BytesFromStr(text.left(maxLength));
    put8(rec, offset, int(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); ++i)
        rec[offset + 1 + int(i)] = bytes[i];
}

void putDate(QByteArray& rec, int offset, TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    put8(rec, offset, day);
    put8(rec, offset + 1, month);
    putLE(rec, offset + 2, year, 2);
}

void putTime(QByteArray& rec, int offset, TDateTime value)
{
    // Seconds and milliseconds are decoded but not stored: the time is two bytes, hour then
    // minute.
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(value, hour, minute, second, msec);
    put8(rec, offset, hour);
    put8(rec, offset + 1, minute);
}

constexpr qint64 CopyChunk = 1 << 20;

} // namespace invt_file

// The message names the direction and the step, e.g. a failed read at step 20001 gives
// "GetPolUpdtFl 20001".
EInvtFileError::EInvtFileError(bool write, int step)
    : Exception(QStringLiteral("%1 %2").arg(write ? QStringLiteral("PutPolUpdtFl") : QStringLiteral("GetPolUpdtFl")).arg(step)),
      m_write(write), m_step(step)
{
}

TInvtFile::TInvtFile(QString fileName) : m_fileName(std::move(fileName)) {}

TInvtFile::~TInvtFile()
{
    discard();
}

void TInvtFile::discard()
{
    if (m_copy) {
        m_copy->close();
        m_copy.reset();
        QFile::remove(m_copyName);
    }
}

void TInvtFile::Open()
{
    using namespace invt_file;
    // A second Open drops any earlier copy and resets the block state, so the new copy starts from
    // the file as it is on disk.
    discard();
    m_headerWritten = false;
    m_line = 0;
    if (m_fileName.trimmed().isEmpty())
        throw EInvtFileNotOpened();
    const QFileInfo info(m_fileName);
    const bool exists = info.exists();
    // A file that may not be written is not replaced either.
    if (exists && (!info.isFile() || !info.isWritable()))
        throw EInvtFileNotOpened();

    // The copy beside the file, so that putting it in the file's place is a rename.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // Auto-removal is off so the unique name outlives the QTemporaryFile; the copy is reopened as
    // a QFile that this object holds until Commit or discard.
    temp.setAutoRemove(false);
    if (!temp.open())
        throw EInvtFileNotOpened();
    m_copyName = temp.fileName();
    temp.close();
    m_copy = std::make_unique<QFile>(m_copyName);
    if (!m_copy->open(QIODevice::ReadWrite)) {
        discard();
        throw EInvtFileNotOpened();
    }
    // The copy takes the original's permissions so the rename keeps them; a new file gets owner
    // read-write and read for group and others.
    QFile::setPermissions(m_copyName, exists ? info.permissions()
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (exists) {
        QFile original(m_fileName);
        bool copied = original.open(QIODevice::ReadOnly);
        // A read that returns no bytes before atEnd, or a short write, ends the loop as a failed
        // copy.
        while (copied && !original.atEnd()) {
            const QByteArray chunk = original.read(CopyChunk);
            copied = !chunk.isEmpty() && m_copy->write(chunk) == chunk.size();
        }
        if (!copied || original.error() != QFileDevice::NoError) {
            discard();
            throw EInvtFileNotOpened();
        }
    }

    const qint64 size = m_copy->size();
    if (size == 0) {
        // A new or empty file starts with its control record.
        writeRecord(0, controlRecord(0), exists ? 2002 : 2001);
        m_lastHeader = 0;
        m_next = 1;
        return;
    }
    if (size % RecSize != 0)
        throw EInvtFileError(false, 2001);
    // The last record is the closing control record that the next block overwrites: a 600-byte
    // file has records 0 to 9, so m_next is 9 and offset 38 of record 9 gives the last header.
    m_next = size / RecSize - 1;
    m_lastHeader = get32(readRecord(m_next, 2001), 38);
}

void TInvtFile::WriteHeader(const TInvtPollHeader& header)
{
    using namespace invt_file;
    // The new header takes the closing record's place; record m_lastHeader (record 0 when there is
    // none yet) is pointed at it through offset 42 first.
    const int64_t at = m_next;
    QByteArray previous = readRecord(m_lastHeader, 20001);
    putLE(previous, 42, at, 4);
    writeRecord(m_lastHeader, previous, 20002);

    // Unset bytes stay 0, among them offset 42, which Close fills once the block's end is known.
    QByteArray rec(RecSize, '\0');
    putLE(rec, 1, at, 4);
    put8(rec, 9, 1);
    putLE(rec, 10, header.StoreNumber, 2);
    putLE(rec, 12, header.MachineNumber, 2);
    putShortString(rec, 14, header.MachineId, 8);
    putDate(rec, 23, header.EcrDate);
    putDate(rec, 27, header.PollDate);
    putTime(rec, 31, header.PollDate);
    put8(rec, 33, 1);
    putLE(rec, 34, header.ZCounter, 2);
    putLE(rec, 36, 1, 2);
    putLE(rec, 38, m_lastHeader, 4);
    writeRecord(at, rec, 20003);
    m_lastHeader = int32_t(at);
    m_next = at + 1;
    m_line = 0;
    m_headerWritten = true;
}

void TInvtFile::WriteSale(const QString& code, int64_t quantity, int64_t amount)
{
    using namespace invt_file;
    if (!m_headerWritten)
        throw Exception(QStringLiteral("A sale needs its poll header first"));
    if (code.size() > MaxCodeLength)
        throw ERangeError(QStringLiteral("The PLU code %1 is longer than %2 characters").arg(code).arg(MaxCodeLength));
    QByteArray rec(RecSize, '\0');
    putLE(rec, 1, m_next, 4);
    putShortString(rec, 10, code, MaxCodeLength);
    // Byte 9 stays 0, which tells a sale from a header or control record (1); lines count 1, 2,
    // ... within the block.
    putLE(rec, 26, m_line + 1, 2);
    putLE(rec, 28, quantity, 8);
    putLE(rec, 36, amount, 8);
    putLE(rec, 44, 1000, 8);
    putLE(rec, 52, 1000, 8);
    writeRecord(m_next, rec, 2005);
    ++m_line;
    ++m_next;
}

void TInvtFile::Close()
{
    using namespace invt_file;
    if (!m_headerWritten)
        return;
    // For a new file: record 0 control, header at 1, sales at 2 and 3; here at is 4, header 1 gets
    // 42 = 4 and record 4 becomes the closing record with 38 = 1. m_next stays 4 for the next
    // block.
    const int64_t at = m_next;
    QByteArray last = readRecord(m_lastHeader, 2003);
    putLE(last, 42, at, 4);
    writeRecord(m_lastHeader, last, 2006);
    writeRecord(at, controlRecord(m_lastHeader), 2007);
    m_headerWritten = false;
}

void TInvtFile::Commit()
{
    if (!m_copy)
        throw EInOutError(QStringLiteral("The inventory file %1 is not open").arg(m_fileName));
    // Data is flushed and synced before the rename; if either fails the rename is skipped and the
    // original stays as it was.
    const bool flushed = m_copy->flush() && ::fsync(m_copy->handle()) == 0;
    m_copy->close();
    std::error_code error;
    if (flushed)
        std::filesystem::rename(m_copyName.toStdString(), m_fileName.toStdString(), error);
    if (!flushed || error) {
        const QString reason = flushed ? QString::fromStdString(error.message()) : QStringLiteral("the copy could not be written");
        discard();
        throw EInOutError(QStringLiteral("The inventory file %1 could not be written: %2").arg(m_fileName, reason));
    }
    // Without this reset the destructor's discard would act on the copy again; after it, nothing
    // is deleted.
    m_copy.reset();
}

QByteArray TInvtFile::controlRecord(int32_t lastHeader) const
{
    using namespace invt_file;
    QByteArray rec(RecSize, '\0');
    put8(rec, 9, 1);
    putLE(rec, 38, lastHeader, 4);
    return rec;
}

QByteArray TInvtFile::readRecord(int64_t recNo, int step)
{
    QByteArray rec;
    // A record never written, or not starting with 1, fails here instead of being linked into the
    // chain.
    if (!m_copy || recNo < 0 || !ReadAt(recNo, rec) || rec.size() != RecSize || rec[0] != 1)
        throw EInvtFileError(false, step);
    return rec;
}

void TInvtFile::writeRecord(int64_t recNo, QByteArray rec, int step)
{
    rec[0] = 1;
    if (!m_copy || recNo < 0 || !WriteAt(recNo, rec))
        throw EInvtFileError(true, step);
}

bool TInvtFile::ReadAt(int64_t recNo, QByteArray& rec)
{
    // Record n starts at byte n*60; writing at the record just past the end extends the copy.
    if (!m_copy->seek(recNo * RecSize))
        return false;
    rec = m_copy->read(RecSize);
    return rec.size() == RecSize;
}

bool TInvtFile::WriteAt(int64_t recNo, const QByteArray& rec)
{
    return m_copy->seek(recNo * RecSize) && m_copy->write(rec) == RecSize;
}

// ---- decimal rounding -------------------------------------------------------

int64_t ScaledDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        throw ERangeError();
    // The shortest decimal form that reads back as the value: d.ddde±x.
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (r.ec != std::errc())
        throw ERangeError();
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::string digits;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = 0;
    // from_chars takes no leading '+', so it is skipped; a '-' exponent parses as negative.
    if (p < r.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    // value = digits * 10^(exponent - (digits - 1)); the wanted units move the point.
    const int shift = exponent - int(digits.size() - 1) + decimals;
    // 3.505 with 2 decimals: digits 3505, exponent 0, shift 0-3+2 = -1, keep 3, so units is 350
    // and a 5 is dropped. 1200 with 3 decimals: digits 12, exponent 3, keep 7, units 1200000 with
    // zeros filled in.
    const int keep = int(digits.size()) + shift; // digits left of the point
    __int128 units = 0;
    const __int128 limit = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < keep; ++i) {
        units = units * 10 + (i < int(digits.size()) ? digits[size_t(i)] - '0' : 0);
        if (units > limit)
            throw ERangeError();
    }
    // Half to even on the dropped digits.
    if (keep < int(digits.size())) {
        // With keep negative every digit lies two or more places below the unit, so nothing rounds
        // up; with keep 0 the first digit decides, e.g. 0.006 with 2 decimals drops a 6 and gives
        // 1.
        const int first = std::max(keep, 0);
        const int dropped = keep < 0 ? 0 : digits[size_t(first)] - '0';
        bool rest = false;
        for (size_t i = size_t(first) + (keep < 0 ? 0 : 1); i < digits.size(); ++i)
            rest = rest || digits[i] != '0';
        // A dropped 5 with only zeros after it goes to even: 350 stays, 351 would become 352.
        if (keep >= 0 && (dropped > 5 || (dropped == 5 && (rest || units % 2 != 0))))
            ++units;
        if (units > limit)
            throw ERangeError();
    }
    // The magnitude is at most the int64 maximum, so the negation cannot overflow.
    return int64_t(negative ? -units : units);
}
