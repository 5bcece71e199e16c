#pragma once
// Blocks of TEC reports as the work file stores them (offsets from the DLE
// STX): the header block, 16-byte total items and records, data and end
// blocks, and a whole department poll. The report tests replay them from a
// block file (TecReportHome.h); the driver tests have the simulated register
// send their payloads (Payload).

#include "EcrUnit.h"

#include <QByteArray>
#include <QList>

// A value as packed BCD of len bytes (signed: the sign in the last nibble).
inline QByteArray bcd(int len, bool isSigned, int64_t value)
{
    TEcrBlockBuf b;
    PackBcd(b, 0, uint8_t(len), isSigned, value);
    return b.Left(len);
}

// A 16-byte total item: a prefix (its first byte `tag`), the amount in
// cents and the count, with the generic widths (or others).
inline QByteArray totalItem(int64_t amount, int64_t count, char tag = 0, int amountWidth = 6, int countWidth = 5)
{
    QByteArray r(5, '\0');
    r[0] = tag;
    r += bcd(amountWidth, true, amount);
    r += bcd(countWidth, true, count);
    return r;
}

struct Header {
    char letter = 'Z';
    int year = 2024, month = 3, day = 5;
    int misc3 = 4; // register number
    int zCounter = 0;
};

// The header block: 50 bytes.
inline QByteArray headerBlock(const Header& h)
{
    QByteArray b(50, '\0');
    b[4] = '1';
    b[9] = h.letter;
    b.replace(12, 2, bcd(2, false, 123)); // also the block kind byte 0x01
    b[14] = char(0xC8);
    b.replace(16, 4, "ABCD");
    b.replace(20, 2, bcd(2, false, h.year));
    b.replace(22, 1, bcd(1, false, h.month));
    b.replace(23, 1, bcd(1, false, h.day));
    b.replace(24, 3, "EFG");
    b.replace(27, 3, bcd(3, false, h.misc3));
    b.replace(30, 5, "HIJKL");
    b.replace(50 - 10, 2, bcd(2, false, h.zCounter));
    return b;
}

// A data block (kind "D", or "E" for the end block) around the records; the
// end block's Z counter `zFromEnd` bytes before its end (10, or 26 for the
// cashier reports).
inline QByteArray dataBlock(const QList<QByteArray>& records, char kind = 'D', int zCounter = 0, int zFromEnd = 10)
{
    QByteArray b(30, '\0');
    b[4] = '1';
    b[12] = kind;
    for (const QByteArray& r : records)
        b += r;
    b += QByteArray(3, '\0');
    if (kind == 'E')
        b.replace(b.size() - zFromEnd, 2, bcd(2, false, zCounter));
    return b;
}

// A department record: class, level, code byte, amount (cents) and count.
inline QByteArray record(char cls, int level, int code, int64_t amount, int64_t count, bool bcdCode = false)
{
    QByteArray r = totalItem(amount, count, cls);
    r[2] = char(level);
    r[4] = bcdCode ? bcd(1, false, code)[0] : char(code);
    return r;
}
inline QByteArray dept(int code, int64_t amount, int64_t count)
{
    return record('3', 3, code, amount, count, true);
}

// A department poll: department 5 with its returns, totals and a few rows
// that are stored but never printed, department 7 that sold nothing, a
// group, a main group and a reset line.
inline QList<QByteArray> departmentPoll(int zCounter)
{
    return {
        headerBlock({'R', 2024, 3, 5, 4, 0}),
        dataBlock({dept(5, 123456, 300), record('1', 0, 'c', -1250, 100), record('1', 0, 'R', 0, 7),
                   record('1', 0, 0x10, 50, 12345), record('1', 0, 0x02, 123456, 300), record('1', 0, 0x0F, -250, 100),
                   dept(7, 0, 0), record('1', 0, 'c', 0, 0)}),
        dataBlock({record('3', 2, 7, 99900, 4200, true), record('1', 2, 'Q', 99900, 4200),
                   record('3', 1, 3, 5000, 100, true), record('6', 0, 0, 250, 9)}),
        dataBlock({}, 'E', zCounter),
    };
}

// What the register sends for a stored block: the bytes between the DLE STX
// and the DLE ETX.
inline QByteArray Payload(const QByteArray& stored)
{
    return stored.mid(2, stored.size() - 5);
}
