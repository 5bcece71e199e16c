/*
 * Reads and writes the block work file in two ways. BlockFileWriter builds it step by step: Create
 * writes a placeholder count of 0, each AppendBlock adds a length and its bytes at the end and
 * flushes, and UpdateCount writes the real count at offset 0, so the count is only right after
 * UpdateCount. BlockFileReader checks the whole layout in its constructor, and ReadBlock then
 * hands out blocks until the end of the file. WriteBlockFileSynced builds the whole file in memory
 * instead, then writes it under a temporary name and renames it into place.
 */
#include "BlockFile.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QByteArray BlockFileInt32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

QString WorkFileName(const QString& folder, const QString& title, int slot)
{
    // For example, title "A" and slot 2 give "AWORKFILE2.ECR" inside the folder.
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
    // Closing first lets one writer be reused for a new file; the counter starts again at 0.
    Close();
    m_path = path;
    m_count = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        fail(m_file.errorString());
    // The count stays 0 on the file until UpdateCount runs. A reader takes such a file, since only
    // a count above the blocks found is refused.
    if (m_file.write(BlockFileInt32(0)) != 4)
        fail(m_file.errorString());
}

void BlockFileWriter::AppendBlock(const QByteArray& block)
{
    if (!m_file.isOpen())
        fail(QStringLiteral("not open"));
    // The seek to the end is needed on every call because UpdateCount leaves the file position at
    // the start. Each block is flushed, so blocks already appended stay in the file if a later one
    // fails.
    if (!m_file.seek(m_file.size()) || m_file.write(BlockFileInt32(int32_t(block.size()))) != 4
        || m_file.write(block) != block.size() || !m_file.flush())
        fail(m_file.errorString());
    // The block is counted only after its length, its bytes and the flush have all succeeded.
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
    // m_path is kept after Close, so Discard also deletes a file that was already closed.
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
    // With a size of 0, m_count stays 0 and ReadBlock returns false at once, because the file is
    // at its end.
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
    // Only the length fields are read here. Example: a 20-byte file holds the count, then a length
    // of 4 with 4 bytes, which ends at 12, then another length of 4 with 4 bytes, which ends at
    // 20. That makes 2 blocks.
    while (pos < size) {
        if (size - pos < 4 || !m_file.seek(pos) || m_file.read(b, 4) != 4)
            fail(QStringLiteral("the length of block %1 is cut short").arg(blocks + 1));
        const int32_t len = qFromLittleEndian<qint32>(b);
        if (len < 0)
            fail(QStringLiteral("block %1 has a negative length (%2)").arg(blocks + 1).arg(len));
        // The length is checked against the bytes left after its own field, so pos never moves
        // past the end of the file.
        if (len > size - pos - 4)
            fail(QStringLiteral("block %1 of %2 bytes runs past the end of the file").arg(blocks + 1).arg(len));
        pos += 4 + len;
        ++blocks;
    }
    // Only a shortfall is refused: extra blocks past the count are read as well.
    if (blocks < m_count)
        fail(QStringLiteral("holds %1 blocks, its count says %2").arg(blocks).arg(m_count));
    // This goes back to the first length field, so the first ReadBlock returns block 1.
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
    // The constructor has already checked every length, so a short read here can only come from an
    // I/O error after the file was opened.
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

void WriteBlockFileSynced(const QString& path, const std::vector<QByteArray>& blocks)
{
    // The whole file image is built before anything is opened, so a failure never leaves part of
    // it under the target name.
    QByteArray bytes = BlockFileInt32(int32_t(blocks.size()));
    for (const QByteArray& b : blocks)
        bytes += BlockFileInt32(int32_t(b.size())) + b;
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // The temporary file sits in the target's own folder, so the rename is a rename within one
    // file system. The leading dot hides it from a plain listing.
    const QByteArray temp = folder + "/." + QFile::encodeName(info.fileName()) + ".part";
    // Cleans up (fd, temp file) and raises, with the error that stopped it.
    const auto fail = [&](const char* what, int fd) {
        // errno is saved first, because the close and unlink that follow can change it.
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        throw EInOutError(QStringLiteral("Block file %1: %2 (%3)")
                              .arg(path, QLatin1String(what), QString::fromLocal8Bit(std::strerror(err))));
    };
    // O_NOFOLLOW refuses a symbolic link at the temporary name. The file is created readable and
    // writable by its owner only.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("cannot be created", -1);
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A write cut off by a signal is tried again. A short write goes on from `done`.
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as a failure, so the loop cannot spin forever.
        if (n <= 0)
            fail("cannot be written", fd);
        done += n;
    }
    // The data reaches the disk before the rename, so the target name never points at bytes that
    // are not yet stored.
    if (::fsync(fd) != 0)
        fail("cannot be synced", fd);
    if (::close(fd) != 0)
        fail("cannot be written", -1);
    if (::rename(temp.constData(), target.constData()) != 0)
        fail("cannot be renamed into place", -1);
    // The new name reaches the disk with its folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By this point the file is already under its final name. This error path leaves it there and
    // does not use `fail`, which would unlink the temporary name.
    if (dir < 0 || ::fsync(dir) != 0) {
        const int err = errno;
        if (dir >= 0)
            ::close(dir);
        throw EInOutError(QStringLiteral("Block file %1: its folder cannot be synced (%2)")
                              .arg(path, QString::fromLocal8Bit(std::strerror(err))));
    }
    ::close(dir);
}
