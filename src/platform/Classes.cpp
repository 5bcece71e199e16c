/*
 * Implements TMemoryStream's reads and writes: each copies bytes at the current position and moves
 * it forward, and writing past the end grows the buffer.
 */
#include "Classes.h"

#include <cstring>

qint64 TMemoryStream::Read(void* dst, qint64 count)
{
    // The count is cut to what remains: 10 bytes, position 7 and count 8 read 3, and a negative
    // count reads 0.
    const qint64 n = qBound<qint64>(0, count, m_data.size() - m_pos);
    if (n > 0)
        std::memcpy(dst, m_data.constData() + m_pos, size_t(n));
    m_pos += n;
    return n;
}

void TMemoryStream::ReadBuffer(void* dst, qint64 count)
{
    if (count < 0 || m_data.size() - m_pos < count)
        throw EReadError(QStringLiteral("Stream read error"));
    Read(dst, count);
}

void TMemoryStream::Write(const void* src, qint64 count)
{
    if (count <= 0)
        return;
    const qint64 end = m_pos + count;
    if (end > m_data.size())
        m_data.resize(end);
    std::memcpy(m_data.data() + m_pos, src, size_t(count));
    m_pos = end;
}
