/*
 * Loads received register blocks into a fixed 6001-byte buffer, checks their framing and record
 * counts against the record size, and reads and writes fields at byte positions as packed BCD
 * numbers, dates, times, bit groups, single bits and zero-terminated strings. ReplayBlocks feeds
 * each block of a file to a handler and keeps BlockNo and BlockLen current for it. CheckTables
 * builds the type's table description and hands it to the schema engine. The option helpers
 * range-check and stream the ten integer and ten numeric options. Every buffer access goes through
 * TEcrBlockBuf::Check, so a position outside the buffer raises ERangeError instead of touching
 * memory.
 */
#include "EcrUnit.h"
#include "ObjPerst.h"

#include "BlockFile.h"
#include "Database.h"
#include "SchemaEngine.h"
#include "TableDefs.h"
#include "UiServices.h"

#include <cmath>
#include <cstring>

// DataBaseName returns this, so every function type works in the data alias database unless it
// overrides that.
const QString CV_TEC_DATA = QString::fromLatin1(DataAliasName);
const QString StreamedEcrKey = QStringLiteral("StreamedEcr");

void TEcrBlockBuf::Load(const QByteArray& block)
{
    if (block.size() > Size)
        throw ERangeError(QStringLiteral("Block of %1 bytes is longer than the %2-byte block buffer")
                              .arg(block.size())
                              .arg(Size));
    std::memcpy(m_bytes.data(), block.constData(), size_t(block.size()));
    // Zeroing the tail matters because ReplayBlocks reuses one buffer: without it, bytes of a
    // longer earlier block would show through past the end of a shorter one.
    std::memset(m_bytes.data() + block.size(), 0, size_t(Size - block.size()));
}

QByteArray TEcrBlockBuf::Left(int len) const
{
    // A negative length or one above 6001 raises here, before any bytes are copied.
    Check(0, len);
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), len);
}

ERecMismatch BlockSizeMismatch(int32_t len, int64_t expecting)
{
    return ERecMismatch(
        QStringLiteral("Block Size Mismatch, got: %1  expecting: %2").arg(len < 0 ? 9999 : len).arg(expecting));
}

int32_t FramedRecordBytes(const TEcrBlockBuf& buf, int32_t blockLen, int header, int trailer, int endMark)
{
    // Example: blockLen 100, header 2, trailer 3 gives framed 97 and area 95; if byte 96 equals
    // endMark the area is 94.
    const int32_t framed = blockLen - trailer;
    int32_t area = framed - header;
    // The end mark stands between the records and the trailer of the last block.
    if (endMark >= 0 && area > 0 && framed - 1 < TEcrBlockBuf::Size && buf[framed - 1] == endMark)
        --area;
    return area;
}

uint16_t tEcrFnct::RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    if (len < 0)
        throw BlockSizeMismatch(len, qint64(recSize) * maxRecs);
    const int64_t n = recSize == 0 ? 0 : len / recSize;
    // The count must fit the uint16_t result, so this check comes before the layout check.
    if (n < 0 || n > 65535)
        throw ERangeError();
    if (n <= maxRecs && n * recSize == len)
        return uint16_t(n);
    throw BlockSizeMismatch(len, qint64(recSize) * maxRecs);
}

int64_t UnpackBcd(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned)
{
    TEcrBlockBuf::Check(pos, len);
    // Nibbles are not validated: a nibble above 9 counts with its own value.
    uint64_t v = 0;
    bool negative = false;
    for (int i = 0; i < len; ++i) {
        const uint8_t b = buf[pos + i];
        if (isSigned && i == len - 1) {
            v = v * 10 + (b >> 4);
            negative = (b & 0x0F) == 0x0D;
        } else {
            v = (v * 10 + (b >> 4)) * 10 + (b & 0x0F);
        }
    }
    return negative ? -int64_t(v) : int64_t(v);
}

void PackBcd(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value)
{
    TEcrBlockBuf::Check(pos, len);
    const bool negative = isSigned && value < 0;
    // Subtracting in unsigned arithmetic gives the magnitude even for the most negative int64,
    // where negating the signed value would overflow.
    uint64_t mag = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    // The field must hold every digit of the value.
    const int digits = 2 * len - (isSigned ? 1 : 0);
    // From 20 digits on, the limit would overflow uint64, and any int64 magnitude has at most 19
    // digits, so it always fits. The check runs before any byte is written.
    if (digits < 20) {
        uint64_t limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        if (mag >= limit)
            throw ERangeError();
    }
    // Example, signed, 3 bytes, -12345: the last byte is 5D, then 34, then 12. Digits fill from
    // the last byte backwards.
    for (int i = len - 1; i >= 0; --i) {
        uint8_t b;
        if (isSigned && i == len - 1) {
            b = uint8_t(((mag % 10) << 4) | (negative ? 0x0D : 0x0C));
            mag /= 10;
        } else {
            const uint8_t units = uint8_t(mag % 10);
            mag /= 10;
            const uint8_t tens = uint8_t(mag % 10);
            mag /= 10;
            b = uint8_t((tens << 4) | units);
        }
        buf[pos + i] = b;
    }
}

int64_t tEcrFnct::BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const
{
    TEcrBlockBuf::Check(pos, len);
    // FF FF in a 2-byte field is a marker; plain BCD decoding would turn it into 16665 instead of
    // 65535. It applies to signed and unsigned fields alike.
    if (len == 2 && buf[pos] == 0xFF && buf[pos + 1] == 0xFF)
        return 65535;
    return UnpackBcd(buf, pos, len, isSigned);
}

// An unsigned field stores the magnitude of a negative value.
void tEcrFnct::BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value) const
{
    TEcrBlockBuf::Check(pos, len);
    // This is the counterpart of the FF FF read in BcdNumFromBuf, so 65535 round-trips. PackBcd
    // alone would raise, since 65535 has five digits and an unsigned 2-byte field holds four.
    if (value == 65535 && len == 2) {
        buf[pos] = 0xFF;
        buf[pos + 1] = 0xFF;
        return;
    }
    PackBcd(buf, pos, len, isSigned, value);
}

TDateTime DateFromBcdNumber(int64_t v, uint8_t layout, bool century)
{
    int64_t yy = 0, mm = 0, dd = 0;
    switch (layout) {
    case 0:
        // Example: layout 1, v 123199 gives month 12, day 31, year 99, which becomes 1999 with
        // century; layout 0, v 250101 gives 2025-01-01.
        yy = v / 10000, mm = v % 10000 / 100, dd = v % 100;
        break;
    case 1:
        mm = v / 10000, dd = v % 10000 / 100, yy = v % 100;
        break;
    case 2:
        dd = v / 10000, mm = v % 10000 / 100, yy = v % 100;
        break;
    default:
        break;
    }
    if (v == 0)
        return 0;
    const int64_t year = !century ? yy : yy < 90 ? 2000 + yy : 1900 + yy;
    // Only a year above 9999, a month above 12 or a day above 31 is rejected here; any other
    // impossible date is left to EncodeDate.
    if (year > 9999 || mm > 12 || dd > 31)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return EncodeDate(int(year), int(mm), int(dd));
}

TDateTime tEcrFnct::DateFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, uint8_t layout) const
{
    // The century pivot always applies, so a two-digit stored year comes back as 1990 to 2089.
    return DateFromBcdNumber(BcdNumFromBuf(buf, pos, len, false), layout, true);
}

void tEcrFnct::DateToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, uint8_t layout, TDateTime date) const
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    // The century is dropped. Example: 2025-03-07 in layout 2 gives 70325, stored unsigned, so a
    // 3-byte field holds 07 03 25. An unknown layout writes nothing.
    const int yy = y % 100;
    int64_t v;
    switch (layout) {
    case 0:
        v = yy * 10000 + m * 100 + d;
        break;
    case 1:
        v = m * 10000 + d * 100 + yy;
        break;
    case 2:
        v = d * 10000 + m * 100 + yy;
        break;
    default:
        return;
    }
    BcdNumToBuf(buf, pos, len, false, v);
}

TDateTime tEcrFnct::TimeFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const
{
    // The field holds HHMM, so 1745 is 17:45 with zero seconds. The FF FF marker reads as 65535,
    // hour 655, and raises.
    const int64_t v = BcdNumFromBuf(buf, pos, len, false);
    const int64_t h = v / 100, m = v % 100;
    if (h > 23 || m > 59)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return EncodeTime(int(h), int(m), 0, 0);
}

void tEcrFnct::TimeToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, TDateTime time) const
{
    int h, m, s, ms;
    DecodeTime(time, h, m, s, ms);
    // Seconds and milliseconds are dropped: 09:05:30 is stored as 905, which is 09 05 in two
    // bytes.
    BcdNumToBuf(buf, pos, len, false, h * 100 + m);
}

namespace {
void checkBits(uint8_t firstBit, uint8_t count)
{
    // Example: firstBit 6 with count 3 would end at bit 8 and raises.
    if (firstBit > 7 || firstBit + count - 1 > 7)
        throw ERangeError();
}
} // namespace

int tEcrFnct::BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count) const
{
    if (count == 0)
        return 0;
    checkBits(firstBit, count);
    // Example: byte 10110100, firstBit 2, count 3: shifting gives 101101, and masking 111 leaves
    // 5.
    return (buf[pos] >> firstBit) & ((1 << count) - 1);
}

void tEcrFnct::BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value) const
{
    if (count == 0)
        return;
    checkBits(firstBit, count);
    if (value < 0 || (int64_t(value) << firstBit) > 255)
        throw ERangeError();
    // Example: byte FF, firstBit 2, count 2, value 1: mask 0C, so the result is F3 | 04 = F7. Bits
    // of value above count are cut off by the mask.
    const uint8_t mask = uint8_t(((1 << count) - 1) << firstBit);
    buf[pos] = uint8_t((buf[pos] & ~mask) | ((value << firstBit) & mask));
}

bool tEcrFnct::BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit) const
{
    if (bit > 7)
        throw ERangeError();
    return (buf[pos] >> bit) & 1;
}

void tEcrFnct::BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value) const
{
    if (bit > 7)
        throw ERangeError();
    if (value)
        buf[pos] = uint8_t(buf[pos] | (1 << bit));
    else
        buf[pos] = uint8_t(buf[pos] & ~(1 << bit));
}

void tEcrFnct::StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const
{
    TEcrBlockBuf::Check(pos, len);
    s.clear();
    // Reading stops at the first zero byte; a field with no zero yields all len bytes, each taken
    // as a Latin-1 character.
    for (int i = 0; i < len; ++i) {
        const uint8_t b = buf[pos + i];
        if (b == 0)
            break;
        s.append(b == 0xFD ? QChar('~') : QChar(b));
    }
}

void tEcrFnct::StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s) const
{
    TEcrBlockBuf::Check(pos, len);
    // Zero-filling the whole field first leaves a terminator after a shorter string. A longer
    // string is cut to len bytes, and '~' becomes FD, the inverse of StrFromBuf.
    std::memset(buf.Data() + pos, 0, len);
    const QByteArray bytes = BytesFromStr(s);
    const int n = std::min<int>(int(bytes.size()), len);
    for (int i = 0; i < n; ++i)
        buf[pos + i] = bytes[i] == '~' ? 0xFD : uint8_t(bytes[i]);
}

QString tEcrFnct::DataBaseName() const
{
    return CV_TEC_DATA;
}

// The base decodes nothing and leaves pos where it was.
void tEcrFnct::BufToRec(TableCursor&, TEcrBlockBuf&, int16_t, int16_t&) {}

void tEcrFnct::DefineTable(TableDef&) const {}

void tEcrFnct::ReplayBlocks(BlockFileReader& file, const std::function<void(TEcrBlockBuf&)>& handle)
{
    const int32_t count = file.Count();
    std::unique_ptr<IProgress> progress;
    // The meter appears only when count is above 1, so the percentage division never sees a count
    // of 0. With count 3 it shows 33, 66 and 100, and SetPercent is called only when the whole
    // percent changes.
    if (count > 1)
        progress = Ui().OpenProgress(QStringLiteral("Save Progress"));
    int percent = -1;
    TEcrBlockBuf buf;
    QByteArray block;
    // Reset before the loop, so the handler sees BlockNo counting from 1 for this file.
    BlockNo = 0;
    BlockLen = 0;
    while (file.ReadBlock(block)) {
        BlockLen = int32_t(block.size());
        ++BlockNo;
        if (progress) {
            const int now = int(std::min<int64_t>(100, int64_t(BlockNo) * 100 / count));
            if (now != percent)
                progress->SetPercent(percent = now);
        }
        if (BlockLen > 0) {
            buf.Load(block);
            handle(buf);
        }
    }
}

Database& DatabaseOfCheck(const QVariantList& params, const QString& databaseName)
{
    // The parameter's type is checked, not its value: an integer 1 fails too.
    if (params.isEmpty() || params[0].typeId() != QMetaType::Bool)
        throw Exception(QStringLiteral("CheckTables invalid parameter"));
    const QString folder = params.size() > 1 ? params[1].toString() : QString();
    return folder.isEmpty() ? OpenDatabase(databaseName) : DatabaseForFolder(folder);
}

void tEcrFnct::CheckTables(const QVariantList& params)
{
    Database& db = DatabaseOfCheck(params, DataBaseName());
    // The definition starts under DataTableName and is filled by the type's DefineTable; the base
    // adds nothing, so the engine gets an empty definition.
    TableDef def(DataTableName());
    DefineTable(def);
    SchemaEngine::CheckTable(db, def);
}

int32_t tEcrFnct::GetOpt(int index) const
{
    // The index range 0..9 matches the ten slots of Opts and OptNums.
    RangeCheck(index, 0, 9);
    return Opts[size_t(index)];
}

void tEcrFnct::SetOpt(int index, int32_t value)
{
    RangeCheck(index, 0, 9);
    if (Opts[size_t(index)] != value)
        Opts[size_t(index)] = value;
}

double tEcrFnct::GetOptNum(int index) const
{
    RangeCheck(index, 0, 9);
    return double(OptNums[size_t(index)]);
}

void tEcrFnct::SetOptNum(int index, int64_t value)
{
    RangeCheck(index, 0, 9);
    if (OptNums[size_t(index)] != value)
        OptNums[size_t(index)] = value;
}

void WriteFnctOptions(const tEcrFnct& f, TObjectWriter& w)
{
    // The order here must match ReadFnctOptions: all option numbers first, then the integers.
    for (int64_t v : f.OptNums)
        w.WriteFloat(double(v));
    for (int32_t v : f.Opts)
        w.WriteInteger(v);
}

void ReadFnctOptions(tEcrFnct& f, TObjectReader& r)
{
    for (int64_t& v : f.OptNums) {
        v = 0;
        // Only an extended float is taken as an option number. Anything else is left unread for
        // the integer loop, which is how streams without option numbers still load.
        if (r.NextValue() != vaExtended)
            continue;
        const double d = r.ReadFloat();
        // A value that no 64-bit option number can hold is damage, not data.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            throw EReadError(QStringLiteral("Invalid property value"));
        // Rounds to the nearest integer, halves away from zero.
        v = std::llround(d);
    }
    for (int32_t& v : f.Opts)
        v = r.ReadInteger();
}

void CreateInReadingContext(tEcrFnct& f, TObjectReader& r)
{
    auto* owner = As<TComponent>(r.ObjectStream().Context(StreamedEcrKey));
    try {
        f.Create(owner);
    } catch (const Exception&) {
        f.Create(nullptr);
    }
}
