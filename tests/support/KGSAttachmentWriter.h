/*
 * Lays attachment sessions onto a program file's bytes: each item is a fixed-size header followed
 * by its zlib-compressed data, and a trailer ends the session. The header and the trailer are both
 * framed with a head magic at offset 0, a checksum of everything before the checksum field, and a
 * tail magic after it. appendSession drives itemBytes and trailerBytes, which build on the small
 * writers above them.
 */
#pragma once
// Writes attachment sessions onto a program file's bytes, laid out as
// TKGSExeAttachment reads them (see KGSExeAttachment.h), for fixtures.

#include "KGSExeAttachment.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace KGSWriter {
using namespace KGSFormat;

// A small writer of attachment sessions, laid out as the extractor reads them.
struct Item {
    QString name;
    QString folder;
    QByteArray data;
    uint32_t level = clDefault;
    int64_t fileTime = 0;
};

inline void put32(QByteArray& b, int at, uint32_t v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

inline void putShort(QByteArray& b, int at, const QString& s)
{
    const QByteArray bytes = s.toLatin1();
    // A length byte, then the Latin-1 bytes over the zeroed buffer, so the buffer keeps its size.
    b[at] = char(bytes.size());
    b.replace(at + 1, bytes.size(), bytes);
}

inline void frame(QByteArray& b, int checksumAt)
{
    put32(b, 0, MagicHead);
    // The sum covers bytes 0 to checksumAt - 1, head magic included, so the magic must be written
    // before it.
    put32(b, checksumAt, Checksum(b.constData(), checksumAt));
    put32(b, checksumAt + 4, MagicTail);
}

inline QByteArray deflated(const QByteArray& data)
{
    // compress2 shrinks `size` from the worst-case bound to the bytes it wrote; the resize then
    // trims the buffer to that.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6),
              Z_OK);
    out.resize(int(size));
    return out;
}

inline QByteArray itemBytes(const Item& item)
{
    const QByteArray stored = deflated(item.data);
    QByteArray h(HeaderSize, '\0');
    putShort(h, HeaderName, item.name);
    putShort(h, HeaderFolder, item.folder);
    put32(h, HeaderItemSize, uint32_t(item.data.size()));
    put32(h, HeaderStoredSize, uint32_t(stored.size()));
    qToLittleEndian<qint64>(item.fileTime, h.data() + HeaderFileTime);
    put32(h, HeaderLevel, item.level);
    frame(h, HeaderChecksum);
    return h + stored;
}

inline QByteArray trailerBytes(uint32_t firstItem, uint32_t count, uint32_t total, const QString& name)
{
    QByteArray t(TrailerSize, '\0');
    put32(t, TrailerFirstItem, firstItem);
    put32(t, TrailerItemCount, count);
    put32(t, TrailerTotalSize, total);
    putShort(t, TrailerName, name);
    frame(t, TrailerChecksum);
    return t;
}

// Appends a session to the file's bytes.
inline void appendSession(QByteArray& file, const QString& name, const std::vector<Item>& items)
{
    // The first header's offset is the file's size before the append: a 1000-byte file gives 1000.
    const uint32_t first = uint32_t(file.size());
    uint32_t total = 0;
    for (const Item& item : items) {
        file += itemBytes(item);
        // The total counts uncompressed bytes, not the deflated bytes stored.
        total += uint32_t(item.data.size());
    }
    file += trailerBytes(first, uint32_t(items.size()), total, name);
}

} // namespace KGSWriter
