/*
 * Tests the block file format, in which a little-endian 32-bit block count is followed by each
 * block as a little-endian 32-bit length and then its bytes. The raw helpers build and read exact
 * bytes, so the tests can compare whole file contents and plant damaged files. The tests cover
 * work-file naming, round trips through ReadBlockFile and BlockFileReader, and incremental writing
 * with BlockFileWriter, where the on-disk count changes only at UpdateCount. They also cover the
 * messages raised for malformed files.
 */
#include "BlockFile.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Encodes v as four little-endian bytes, so 5 becomes 05 00 00 00, the same layout as the count
// and length fields.
QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readRaw(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(BlockFile, Name)
{
    EXPECT_EQ(WorkFileName("/data", "Ruvello", 12), "/data/RuvelloWORKFILE12.ECR");
    EXPECT_EQ(WorkFileName("/data", "Ruvello", 3), "/data/RuvelloWORKFILE3.ECR");
}

TEST(BlockFile, RoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.ECR");
    // The counts 0, 1 and 250 cover an empty file, a single block and many blocks. Block lengths
    // run from 1 to 97, and the trailing char(i) makes each block distinct, so block 0 is a single
    // zero byte.
    for (int n : {0, 1, 250}) {
        std::vector<QByteArray> blocks;
        for (int i = 0; i < n; ++i)
            blocks.push_back(QByteArray(i % 97, char('A' + i % 26)) + QByteArray(1, char(i)));
        WriteBlockFile(path, blocks);
        EXPECT_EQ(ReadBlockFile(path), blocks) << n;
        BlockFileReader r(path);
        EXPECT_EQ(r.Count(), n);
    }
    WriteBlockFile(path, {QByteArray("\x10\x02xyz", 5)});
    // Count 1, length 5, then the five bytes as given; the leading 0x10 0x02 and the lack of a
    // terminator show the blocks are stored verbatim.
    EXPECT_EQ(readRaw(path), le32(1) + le32(5) + QByteArray("\x10\x02xyz", 5)); // 8 bytes plus the block
}

TEST(BlockFile, DriverStyleWritingAndReplacement)
{
    QTemporaryDir dir;
    const QString path = WorkFileName(dir.path(), "Ruvello", 12);
    BlockFileWriter w;
    w.Create(path);
    w.AppendBlock("first");
    w.AppendBlock("second");
    // BlockCount counts appends in memory, while the count stored in the file changes only when
    // UpdateCount is called.
    EXPECT_EQ(w.BlockCount(), 2);
    // Until the count is updated it reads 0, yet every block is read.
    EXPECT_EQ(ReadBlockFile(path), (std::vector<QByteArray>{"first", "second"}));
    w.UpdateCount();
    EXPECT_EQ(BlockFileReader(path).Count(), 2);
    w.Close();

    // A later session in the same slot replaces the file; the counter restarts.
    w.Create(path);
    w.AppendBlock("only");
    w.UpdateCount();
    w.Close();
    EXPECT_EQ(ReadBlockFile(path), (std::vector<QByteArray>{"only"}));
    EXPECT_EQ(BlockFileReader(path).Count(), 1);

    w.Create(path);
    w.AppendBlock("partial");
    // Discard removes the half-written file rather than leaving it with a wrong count.
    w.Discard();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(BlockFile, EmptyFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("e.ECR");
    // A zero count and a file with no bytes at all both read as no blocks.
    writeRaw(path, le32(0));
    EXPECT_TRUE(ReadBlockFile(path).empty());
    writeRaw(path, QByteArray());
    EXPECT_TRUE(ReadBlockFile(path).empty());
}

TEST(BlockFile, CorruptedFilesAreRefusedNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.ECR");
    const struct {
        QByteArray bytes;
        const char* what;
    } cases[] = {
        {le32(3) + le32(2) + "ab" + le32(1) + "c", "holds 2 blocks, its count says 3"},
        {le32(1) + le32(10) + "abc", "block 1 of 10 bytes runs past the end of the file"},
        {le32(1) + le32(-4) + "abcd", "block 1 has a negative length (-4)"},
        {le32(1) + le32(2) + "ab" + QByteArray("\x01\x00", 2), "the length of block 2 is cut short"},
        {QByteArray("\x01\x00", 2), "the block count is cut short"},
        {le32(-1), "negative block count (-1)"},
    };
    // Each case must make the constructor throw EInOutError, with the file path put in front of
    // the reason.
    for (const auto& c : cases) {
        writeRaw(path, c.bytes);
        try {
            BlockFileReader r(path);
            // Reached only if the constructor accepted the damaged bytes.
            ADD_FAILURE() << c.what;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Block file %1: %2").arg(path, QString::fromLatin1(c.what)));
        }
    }
    EXPECT_THROW(BlockFileReader(dir.filePath("missing.ECR")), EInOutError);
}

} // namespace
