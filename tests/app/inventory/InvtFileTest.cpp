// The inventory file of the previous edition, byte for byte: a new file
// after one poll, a second poll appended, failures at every step leaving the
// file as it was, files that are not inventory files, and the decimal
// rounding of quantities and amounts.

#include "InvtFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// Tests TInvtFile against its byte layout, read back as fixed-size records. The small helpers read
// the whole file, cut it into records, decode little-endian fields and build expected records that
// are zero everywhere else. The fixture's writePoll always calls Open, WriteHeader, WriteSale for
// each sale, Close and Commit, in that order. FailingInvtFile overrides ReadAt and WriteAt to fail
// one chosen call, so each step's error and the untouched file can be checked. Further tests cover
// files that are refused or never created, a code length limit, and ScaledDecimal's rounding.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a comparison with expected bytes fails
    // visibly instead of matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns from this helper only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray rec(const QByteArray& file, int n)
{
    // Record n starts at n * RecSize; past the end, mid gives a short or empty result, which then
    // fails the comparison.
    return file.mid(qsizetype(n) * TInvtFile::RecSize, TInvtFile::RecSize);
}

int64_t le(const QByteArray& r, int offset, int width)
{
    uint64_t v = 0;
    // Byte i supplies bits 8i to 8i+7: little-endian order.
    for (int i = 0; i < width; ++i)
        v |= uint64_t(uint8_t(r[offset + i])) << (8 * i);
    // Sign extension for widths under 8. With width 2 and bytes 06 FF, v is 0xFF06; bit 15 is set,
    // so the upper bits fill with ones and the result is -250.
    if (width < 8 && (v >> (8 * width - 1)) & 1)
        v |= ~uint64_t(0) << (8 * width); // sign
    return int64_t(v);
}

// A record of zeros with the given little-endian values.
QByteArray expected(std::initializer_list<std::tuple<int, int64_t, int>> values, const QByteArray& text = {}, int at = 0)
{
    // Every byte not named stays 0, so comparing whole records also checks the unnamed bytes.
    QByteArray r(TInvtFile::RecSize, '\0');
    for (auto [offset, value, width] : values)
        for (int i = 0; i < width; ++i)
            r[offset + i] = char(uint8_t(uint64_t(value) >> (8 * i)));
    // The text is copied raw from offset at, with no terminator; the bytes after it stay zero.
    for (qsizetype i = 0; i < text.size(); ++i)
        r[at + int(i)] = text[i];
    return r;
}

TInvtPollHeader header(int store, int machine, int z, const QString& id, TDateTime ecr, TDateTime poll)
{
    TInvtPollHeader h;
    h.StoreNumber = store;
    h.MachineNumber = machine;
    h.ZCounter = z;
    h.MachineId = id;
    h.EcrDate = ecr;
    h.PollDate = poll;
    return h;
}

// A file whose reads or writes fail at the n-th call.
class FailingInvtFile : public TInvtFile {
public:
    FailingInvtFile(const QString& name, std::optional<int> failWrite, std::optional<int> failRead)
        : TInvtFile(name), m_failWrite(failWrite), m_failRead(failRead)
    {
    }

protected:
    bool ReadAt(int64_t recNo, QByteArray& r) override
    {
        // The counter moves only when a failure is armed. The n-th call returns false without
        // reaching the base, and later calls pass through again, so exactly one call fails.
        return !(m_failRead && ++m_reads == *m_failRead) && TInvtFile::ReadAt(recNo, r);
    }
    bool WriteAt(int64_t recNo, const QByteArray& r) override
    {
        return !(m_failWrite && ++m_writes == *m_failWrite) && TInvtFile::WriteAt(recNo, r);
    }

private:
    std::optional<int> m_failWrite, m_failRead;
    // Counts start at zero for each instance, so each case counts its calls from its own Open.
    int m_writes = 0, m_reads = 0;
};

class InvtFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + "/STORE1.DTA"; }
    // One poll with the given sales, written, closed and committed.
    void writePoll(TInvtFile& f, const TInvtPollHeader& h, const QList<std::tuple<QString, int64_t, int64_t>>& sales)
    {
        f.Open();
        f.WriteHeader(h);
        for (const auto& [code, qty, amount] : sales)
            f.WriteSale(code, qty, amount);
        f.Close();
        f.Commit();
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    const TDateTime ecr = EncodeDate(2024, 3, 5);
    // Fixed dates keep the header bytes predictable: the ECR date shows up as day 5, month 3 and
    // year 2024 at offsets 23 to 25.
    const TDateTime poll = EncodeDate(2024, 3, 6) + EncodeTime(18, 30, 15, 0);
};

TEST_F(InvtFileTest, ANewFileHoldsControlHeaderSalesAndClosingRecord)
{
    TInvtFile f(path());
    writePoll(f, header(12, 3, 517, "REGISTER-LONG", ecr, poll), {{"123", 2000, 3500}, {"4001", 1500, -250}});
    const QByteArray file = readAll(path());
    // Five records: the control record, the header, two sales and the closing control record.
    ASSERT_EQ(file.size(), 5 * 60);
    EXPECT_EQ(entries(), QStringList({"STORE1.DTA"})) << "the copy has taken the file's place";

    EXPECT_EQ(rec(file, 0), expected({{0, 1, 1}, {9, 1, 1}, {38, 0, 4}, {42, 1, 4}})) << "control, first header 1";
    EXPECT_EQ(rec(file, 1), expected({{0, 1, 1},
                                      {1, 1, 4},
                                      {9, 1, 1},
                                      {10, 12, 2},
                                      {12, 3, 2},
                                      {14, 8, 1},
                                      {23, 5, 1},
                                      {24, 3, 1},
                                      {25, 2024, 2},
                                      {27, 6, 1},
                                      {28, 3, 1},
                                      {29, 2024, 2},
                                      {31, 18, 1},
                                      {32, 30, 1},
                                      {33, 1, 1},
                                      {34, 517, 2},
                                      {36, 1, 2},
                                      {38, 0, 4},
                                      {42, 4, 4}},
                                     "REGISTER", 15))
        << "header: machine id cut to 8 characters, the record after the block at 42";
    // The count 2 is stored as 2000, a quantity with three decimals.
    EXPECT_EQ(rec(file, 2), expected({{0, 1, 1},
                                      {1, 2, 4},
                                      {10, 3, 1},
                                      {26, 1, 2},
                                      {28, 2000, 8},
                                      {36, 3500, 8},
                                      {44, 1000, 8},
                                      {52, 1000, 8}},
                                     "123", 11))
        << "a sale of code 123, count 2, amount 3.50; every byte not named is 0";
    EXPECT_EQ(le(rec(file, 3), 1, 4), 3);
    EXPECT_EQ(le(rec(file, 3), 26, 2), 2) << "line number 2";
    EXPECT_EQ(le(rec(file, 3), 36, 8), -250) << "amounts are signed";
    EXPECT_EQ(rec(file, 4), expected({{0, 1, 1}, {9, 1, 1}, {38, 1, 4}, {42, 0, 4}})) << "closing control, last header 1";
}

TEST_F(InvtFileTest, ASecondPollOverwritesTheClosingRecordAndExtendsTheChain)
{
    TInvtFile first(path());
    writePoll(first, header(12, 3, 1, "A", ecr, poll), {{"123", 2000, 3500}, {"77", 1000, 100}});
    const QByteArray before = readAll(path());

    TInvtFile second(path());
    writePoll(second, header(12, 4, 2, "B", ecr, poll), {{"5", 1000, 990}});
    const QByteArray file = readAll(path());
    ASSERT_EQ(file.size(), 7 * 60);
    // The second poll changes nothing before record 4: the old closing record becomes the new
    // header.
    EXPECT_EQ(file.left(4 * 60), before.left(4 * 60)) << "records 0 to 3 as they were (record 1 points to 4 again)";
    EXPECT_EQ(le(rec(file, 1), 42, 4), 4);
    EXPECT_EQ(le(rec(file, 4), 1, 4), 4) << "the new header at the old closing record";
    EXPECT_EQ(le(rec(file, 4), 38, 4), 1) << "pointing back to the first header";
    EXPECT_EQ(le(rec(file, 4), 42, 4), 6);
    EXPECT_EQ(le(rec(file, 4), 12, 2), 4);
    EXPECT_EQ(le(rec(file, 5), 1, 4), 5);
    EXPECT_EQ(le(rec(file, 5), 26, 2), 1) << "line numbers start again for each poll";
    // The new closing record's field at 38 names record 4, the second poll's header.
    EXPECT_EQ(rec(file, 6), expected({{0, 1, 1}, {9, 1, 1}, {38, 4, 4}}));
}

TEST_F(InvtFileTest, AFailureAtAnyStepLeavesTheFileAsItWas)
{
    // Existing file: writes are 20002, 20003, 2005, 2005, 2006, 2007; reads 2001, 20001, 2003.
    TInvtFile first(path());
    writePoll(first, header(1, 1, 1, "A", ecr, poll), {{"1", 1000, 1000}});
    const QByteArray before = readAll(path());
    struct Case {
        std::optional<int> write, read;
        QString message;
    };
    // Each case fails one call, by number: writes 1 to 6 and reads 1 to 3, matching the codes
    // listed above. Writes 3 and 4 give the same code.
    const QList<Case> cases = {
        {1, {}, "PutPolUpdtFl 20002"}, {2, {}, "PutPolUpdtFl 20003"}, {3, {}, "PutPolUpdtFl 2005"},
        {4, {}, "PutPolUpdtFl 2005"},  {5, {}, "PutPolUpdtFl 2006"},  {6, {}, "PutPolUpdtFl 2007"},
        {{}, 1, "GetPolUpdtFl 2001"},  {{}, 2, "GetPolUpdtFl 20001"}, {{}, 3, "GetPolUpdtFl 2003"},
    };
    for (const Case& c : cases) {
        QString message;
        try {
            // A new object per case resets the counters. The exception ends writePoll at the
            // failing step, so the later calls do not run.
            FailingInvtFile f(path(), c.write, c.read);
            writePoll(f, header(2, 2, 2, "B", ecr, poll), {{"7", 1000, 500}, {"8", 2000, 600}});
        } catch (const EInvtFileError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.message);
        // The file is read only after f has been destroyed at the end of the try block.
        EXPECT_EQ(readAll(path()), before) << c.message.toStdString();
        EXPECT_EQ(entries(), QStringList({"STORE1.DTA"})) << "no copy left behind";
    }
}

TEST_F(InvtFileTest, ANewOrEmptyFileFailingItsFirstRecordIsNotCreated)
{
    // The first pass leaves no file behind, so in the second pass writeAll creates the empty file.
    for (const bool empty : {false, true}) {
        if (empty)
            writeAll(path(), {});
        QString message;
        try {
            FailingInvtFile f(path(), 1, {});
            f.Open();
        } catch (const EInvtFileError& e) {
            message = e.Message();
        }
        // The code tells the cases apart: 2001 for a file that did not exist, 2002 for an empty
        // one.
        EXPECT_EQ(message, empty ? "PutPolUpdtFl 2002" : "PutPolUpdtFl 2001");
        EXPECT_EQ(entries(), empty ? QStringList({"STORE1.DTA"}) : QStringList());
    }
    // An empty file is started like a new one.
    TInvtFile f(path());
    writePoll(f, header(1, 1, 1, "A", ecr, poll), {});
    const QByteArray file = readAll(path());
    // Three records: control, header and closing record, since the poll has no sales.
    ASSERT_EQ(file.size(), 3 * 60);
    EXPECT_EQ(le(rec(file, 0), 42, 4), 1);
    EXPECT_EQ(le(rec(file, 1), 42, 4), 2);
}

TEST_F(InvtFileTest, FilesThatAreNoInventoryFilesAreRefusedUntouched)
{
    QByteArray control(60, '\0');
    control[0] = 1;
    QByteArray farHeader = control;
    // The last record's field at 38 names record 9, but the file holds only two records.
    farHeader[38] = 9; // a last header beyond the file
    const QList<std::pair<QByteArray, QString>> cases = {
        {QByteArray(61, '\1'), "GetPolUpdtFl 2001"},       // not whole records
        {QByteArray(120, '\0'), "GetPolUpdtFl 2001"},      // the last record not in use
        {control + farHeader, "GetPolUpdtFl 20001"},       // the chain points nowhere
    };
    for (const auto& [bytes, message] : cases) {
        writeAll(path(), bytes);
        QString got;
        try {
            TInvtFile f(path());
            writePoll(f, header(1, 1, 1, "A", ecr, poll), {{"1", 1000, 1000}});
        } catch (const EInvtFileError& e) {
            got = e.Message();
        }
        EXPECT_EQ(got, message);
        // A refused file keeps its bytes exactly.
        EXPECT_EQ(readAll(path()), bytes);
    }
    if (::geteuid() != 0) { // the super-user may write any file
        // Owner read only, then restored so the file is writable again.
        QFile::setPermissions(path(), QFile::ReadOwner);
        TInvtFile f(path());
        EXPECT_THROW(f.Open(), EInvtFileNotOpened) << "a read-only file";
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // An empty name, a name in a folder that does not exist, and a folder's own path are each
    // refused at Open.
    for (const QString& name : {QString(), dir.path() + "/missing/STORE.DTA", dir.path()}) {
        TInvtFile f(name);
        EXPECT_THROW(f.Open(), EInvtFileNotOpened) << name.toStdString();
    }
}

TEST_F(InvtFileTest, CodesLongerThanTheFieldAreRefused)
{
    TInvtFile f(path());
    f.Open();
    f.WriteHeader(header(1, 1, 1, "A", ecr, poll));
    // Fifteen characters fit; sixteen throw ERangeError, which marks the field's limit.
    f.WriteSale("123456789012345", 1000, 0);
    EXPECT_THROW(f.WriteSale("1234567890123456", 1000, 0), ERangeError);
}

TEST(InvtDecimal, QuantitiesAndAmountsRoundOnTheirDecimalForm)
{
    // Halves of the decimal form round to the even neighbour. 3.505 gives 350.5, which becomes
    // 350; 3.515 gives 351.5, which becomes 352; -2.5 becomes -2 and -3.5 becomes -4. 0.1 + 0.2
    // still gives 300.
    const QList<std::tuple<double, int, int64_t>> cases = {
        {2.0, 3, 2000},     {3.5, 2, 350},      {2.675, 2, 268}, // 267.49999... as a binary product
        {3.505, 2, 350},    {3.515, 2, 352},    {1.0005, 3, 1000}, {1.0015, 3, 1002},
        {0.1 + 0.2, 3, 300}, {-2.5, 0, -2},     {-3.5, 0, -4},     {0.005, 2, 0},
        {0.0051, 2, 1},     {0.004, 0, 0},      {123.0, 0, 123},   {4001.0, 0, 4001},
        {1e15, 3, 1000000000000000000},          {0.0, 3, 0},
    };
    for (const auto& [value, decimals, units] : cases)
        EXPECT_EQ(ScaledDecimal(value, decimals), units) << value << " with " << decimals;
    // 1e19 is above the int64 maximum of about 9.22e18, and so is 1e16 scaled by 1000. 1e15 scaled
    // by 1000 is 1e18, which still fits.
    EXPECT_THROW(ScaledDecimal(1e19, 0), ERangeError);
    EXPECT_THROW(ScaledDecimal(1e16, 3), ERangeError);
    EXPECT_THROW(ScaledDecimal(std::numeric_limits<double>::quiet_NaN(), 2), ERangeError);
}

} // namespace
