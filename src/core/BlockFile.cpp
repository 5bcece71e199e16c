#include "BlockFile.h"

#include <QDir>
#include <QtEndian>

QByteArray BlockFileInt32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

QString WorkFileName(const QString& folder, const QString& title, int slot)
{
    return QDir(folder).filePath(title + QStringLiteral("WORKFILE") + QString::number(slot) + QStringLiteral(".ECR"));
}

BlockFileWriter::~BlockFileWriter()
{
    Close();
}

void BlockFileWriter::fail(const QString& what) const
{
    throw EInOutError(QStringLiteral("Block file %1: %2").arg(m_path, what));
}

void BlockFileWriter::Create(const QString& path)
{
    Close();
    m_path = path;
    m_count = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        fail(m_file.errorString());
    if (m_file.write(BlockFileInt32(0)) != 4)
        fail(m_file.errorString());
}

void BlockFileWriter::AppendBlock(const QByteArray& block)
{
    if (!m_file.isOpen())
        fail(QStringLiteral("not open"));
    if (!m_file.seek(m_file.size()) || m_file.write(BlockFileInt32(int32_t(block.size()))) != 4
        || m_file.write(block) != block.size() || !m_file.flush())
        fail(m_file.errorString());
    ++m_count;
}

void BlockFileWriter::UpdateCount()
{
    if (!m_file.isOpen())
        fail(QStringLiteral("not open"));
    if (!m_file.seek(0) || m_file.write(BlockFileInt32(m_count)) != 4 || !m_file.flush())
        fail(m_file.errorString());
}

void BlockFileWriter::Close()
{
    if (m_file.isOpen())
        m_file.close();
}

void BlockFileWriter::Discard()
{
    Close();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

// The whole layout is checked when the file is opened, so a damaged file is
// refused before its first block is handed out.
BlockFileReader::BlockFileReader(const QString& path) : m_file(path), m_path(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file.errorString());
    const qint64 size = m_file.size();
    if (size == 0) // an empty file holds no blocks
        return;
    char b[4];
    if (m_file.read(b, 4) != 4)
        fail(QStringLiteral("the block count is cut short"));
    m_count = qFromLittleEndian<qint32>(b);
    if (m_count < 0)
        fail(QStringLiteral("negative block count (%1)").arg(m_count));
    int32_t blocks = 0;
    qint64 pos = 4;
    while (pos < size) {
        if (size - pos < 4 || !m_file.seek(pos) || m_file.read(b, 4) != 4)
            fail(QStringLiteral("the length of block %1 is cut short").arg(blocks + 1));
        const int32_t len = qFromLittleEndian<qint32>(b);
        if (len < 0)
            fail(QStringLiteral("block %1 has a negative length (%2)").arg(blocks + 1).arg(len));
        if (len > size - pos - 4)
            fail(QStringLiteral("block %1 of %2 bytes runs past the end of the file").arg(blocks + 1).arg(len));
        pos += 4 + len;
        ++blocks;
    }
    if (blocks < m_count)
        fail(QStringLiteral("holds %1 blocks, its count says %2").arg(blocks).arg(m_count));
    m_file.seek(4);
}

void BlockFileReader::fail(const QString& what) const
{
    throw EInOutError(QStringLiteral("Block file %1: %2").arg(m_path, what));
}

bool BlockFileReader::ReadBlock(QByteArray& block)
{
    if (m_file.atEnd())
        return false;
    char b[4];
    if (m_file.read(b, 4) != 4)
        fail(m_file.errorString());
    const int32_t len = qFromLittleEndian<qint32>(b);
    block = m_file.read(len);
    if (block.size() != len)
        fail(m_file.errorString());
    ++m_read;
    return true;
}

void WriteBlockFile(const QString& path, const std::vector<QByteArray>& blocks)
{
    BlockFileWriter w;
    w.Create(path);
    for (const QByteArray& b : blocks)
        w.AppendBlock(b);
    w.UpdateCount();
    w.Close();
}

std::vector<QByteArray> ReadBlockFile(const QString& path)
{
    BlockFileReader r(path);
    std::vector<QByteArray> blocks;
    QByteArray b;
    while (r.ReadBlock(b))
        blocks.push_back(b);
    return blocks;
}
