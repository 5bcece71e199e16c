#pragma once
// The block work file that carries register data between a driver and a
// program or report object: a 32-bit block count, then for each block a
// 32-bit length and its bytes; every integer little-endian.

#include "SysUtils.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

// A 32-bit integer as the file holds it (little-endian).
QByteArray BlockFileInt32(int32_t v);

// "<title>WORKFILE<slot>.ECR" in the given folder.
QString WorkFileName(const QString& folder, const QString& title, int slot);

class BlockFileWriter {
public:
    BlockFileWriter() = default;
    ~BlockFileWriter();
    BlockFileWriter(const BlockFileWriter&) = delete;
    BlockFileWriter& operator=(const BlockFileWriter&) = delete;

    // Creates (or truncates) the file with a count of 0; the block counter restarts.
    void Create(const QString& path);
    // Appends one block and counts it.
    void AppendBlock(const QByteArray& block);
    // Writes the block counter over the count at offset 0.
    void UpdateCount();
    void Close();
    // Closes and deletes the file, so no partial capture is left behind.
    void Discard();

    int32_t BlockCount() const { return m_count; }
    const QString& Path() const { return m_path; }
    bool IsOpen() const { return m_file.isOpen(); }

private:
    [[noreturn]] void fail(const QString& what) const;
    QFile m_file;
    QString m_path;
    int32_t m_count = 0;
};

class BlockFileReader {
public:
    // Opens the file and reads its count; EInOutError when it cannot be read.
    explicit BlockFileReader(const QString& path);

    // The count field (only informative: the end of the file ends the reading).
    int32_t Count() const { return m_count; }
    // Reads the next block; false at the end of the file. A negative length,
    // a length past the end of the file, or fewer blocks than the count
    // raise EInOutError naming the file.
    bool ReadBlock(QByteArray& block);
    int32_t BlocksRead() const { return m_read; }

private:
    [[noreturn]] void fail(const QString& what) const;
    QFile m_file;
    QString m_path;
    int32_t m_count = 0;
    int32_t m_read = 0;
};

// Writes a whole file of blocks (count included) in one go.
void WriteBlockFile(const QString& path, const std::vector<QByteArray>& blocks);
// Writes a new file of blocks that is on the disk when the call returns:
// written under a temporary name beside it, synced, renamed to `path` and
// its folder synced, so that after a crash or a power cut the file is there
// whole or not at all. EInOutError naming the file when it cannot be made.
void WriteBlockFileSynced(const QString& path, const std::vector<QByteArray>& blocks);
// Reads every block of a file.
std::vector<QByteArray> ReadBlockFile(const QString& path);
