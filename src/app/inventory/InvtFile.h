#pragma once
// The inventory file of the previous edition (".DTA"): records of 60 bytes,
// numbered from 0, integers little-endian, dates as day, month and a 16-bit
// year, times as hour and minute. Every record has 1 in byte 0.
//
//   control record   [1] 0 (4 bytes), [9] 1, [38] the last poll header (4),
//                    [42] in record 0 the first poll header, else 0 (4)
//   poll header      [1] its own number (4), [5] 0 (4), [9] 1, [10] store
//                    number (2), [12] machine number (2), [14] machine id
//                    (8 characters with a leading length byte), [23] ECR
//                    date, [27] poll date, [31] poll time, [33] 1, [34] Z
//                    counter (2), [36] 1 (2), [38] the previous poll header
//                    (4), [42] the record after this poll's block (4)
//   sale record      [1] its own number (4), [5] 0 (4), [9] 0, [10] PLU code
//                    (15 characters with a leading length byte), [26] line
//                    number from 1 (2), [28] quantity and [36] amount in
//                    thousandths (8, signed), [44] and [52] 1000 (8)
//
// Record 0 is a control record and the file always ends with one, whose
// offset 38 names the last poll header. A poll's block overwrites that
// closing record: its header, one sale per sold PLU, a new closing record.
// The headers form a chain: each one points back to the one before, and
// offset 42 of the one before (record 0 for the first) points to it.
//
// A block is written into a copy of the file, made by Open beside it; Commit
// puts the copy in the file's place, so the file holds a poll's whole block
// or nothing of it:
//
//   TInvtFile f(path);
//   f.Open();                      // EInvtFileNotOpened
//   f.WriteHeader(header);         // EInvtFileError "GetPolUpdtFl 20001", ...
//   f.WriteSale("123", 2000, 3500);
//   f.Close();                     // the closing record, still in the copy
//   f.Commit();                    // the file replaced; EInOutError on failure
//
// Step codes of the failures: opening 2001 (record 0 of a new file, or
// reading the last record) and 2002 (record 0 of an empty file); header
// 20001 (reading the previous header), 20002 (rewriting it), 20003 (writing
// the header); sale 2005; closing 2003 (reading the last header), 2006
// (rewriting it), 2007 (writing the closing record). A read fails when the
// record is missing or its byte 0 is not 1.

#include "SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QFile;

// "File Was Not Opened Correctly": no file name, or the file (or its copy)
// could not be opened.
class EInvtFileNotOpened : public Exception {
public:
    EInvtFileNotOpened() : Exception(QStringLiteral("File Was Not Opened Correctly")) {}
};

// A failed read ("GetPolUpdtFl <step>") or write ("PutPolUpdtFl <step>").
class EInvtFileError : public Exception {
public:
    EInvtFileError(bool write, int step);
    bool IsWrite() const { return m_write; }
    int Step() const { return m_step; }

private:
    bool m_write;
    int m_step;
};

// What a poll header holds.
struct TInvtPollHeader {
    int32_t StoreNumber = 0;   // written as 16 bits
    int32_t MachineNumber = 0; // written as 16 bits
    int32_t ZCounter = 0;      // written as 16 bits
    QString MachineId;         // its first 8 characters
    TDateTime EcrDate = 0;     // its date
    TDateTime PollDate = 0;    // its date and time (hour, minute)
};

class TInvtFile {
public:
    static constexpr int RecSize = 60;
    static constexpr int MaxCodeLength = 15;

    explicit TInvtFile(QString fileName);
    // Drops the copy unless it was committed.
    virtual ~TInvtFile();
    TInvtFile(const TInvtFile&) = delete;
    TInvtFile& operator=(const TInvtFile&) = delete;

    const QString& FileName() const { return m_fileName; }

    // Makes the copy: the file's records, or a new record 0 when the file
    // does not exist or is empty; then finds the last poll header (offset 38
    // of the closing record), and the next record is that closing record.
    void Open();
    // The poll's header at the next record; the sale lines count from 1 again.
    void WriteHeader(const TInvtPollHeader& header);
    // A sale at the next record: the code as decimal text (at most 15
    // characters, else ERangeError), quantity and amount in thousandths.
    void WriteSale(const QString& code, int64_t quantity, int64_t amount);
    // After a header: points the last header at the next record and writes
    // the closing control record there. Writes nothing without a header.
    void Close();
    // Puts the completed copy in the file's place (EInOutError on failure,
    // the file unchanged).
    void Commit();

    int32_t LastHeader() const { return m_lastHeader; }
    int64_t NextRecord() const { return m_next; }

protected:
    // One record of the copy: false when it cannot be transferred in full.
    virtual bool ReadAt(int64_t recNo, QByteArray& rec);
    virtual bool WriteAt(int64_t recNo, const QByteArray& rec);

private:
    QByteArray readRecord(int64_t recNo, int step);
    void writeRecord(int64_t recNo, QByteArray rec, int step);
    QByteArray controlRecord(int32_t lastHeader) const;
    void discard();

    QString m_fileName;
    QString m_copyName;
    std::unique_ptr<QFile> m_copy;
    int32_t m_lastHeader = 0;
    int64_t m_next = 0;
    int m_line = 0;
    bool m_headerWritten = false;
};

// A stored floating-point value as an integer of 10^-decimals units,
// rounded half to even on the value's shortest decimal form (3.505 with 2
// decimals is 350, 2.5 with 0 is 2), never through a binary product.
// ERangeError for a value that does not fit 64 bits or is not a number.
int64_t ScaledDecimal(double value, int decimals);
