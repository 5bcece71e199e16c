#pragma once
// Records of the generic TEC report types as the registers send them, for
// building block files in tests (see TecReportHome.h for the blocks).

#include "TecReportHome.h"

inline QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// Group report: a group (level 2) or major group (level 1) line.
inline QByteArray group(int level, int code, int64_t amount, int64_t count) { return record('3', level, code, amount, count, true); }

// Hourly report: a block of kind text of kind text `kind` (offsets 8 to 12).
inline QByteArray hourlyBlock(const QList<QByteArray>& records, const char* kind, int zCounter = 0)
{
    QByteArray b = dataBlock(records, kind[4], zCounter);
    b.replace(8, 5, kind);
    return b;
}

// A time-slot pair: time HHMM, amount and item count in hundredths, customers.
inline QList<QByteArray> slot(int hhmm, int64_t amount, int64_t items, int64_t customers)
{
    return {with(record('1', 0, 0, amount, items), 3, bcd(2, false, hhmm)), record('2', 0, 0, 0, customers)};
}

// PLU reports: a pair: linked department, PLU code, amount and item count in hundredths.
inline QList<QByteArray> plu(int linkDp, int64_t code, int64_t amount, int64_t items)
{
    QByteArray first = with(zeros(16), 0, "1");
    first[4] = bcd(1, false, linkDp)[0];
    first.replace(9, 7, bcd(7, false, code));
    return {first, record('1', 0, 0, amount, items)};
}

// Media reports: the media items k = 1 .. 28: amount k * 101 cents, count k.
inline QByteArray mediaRecord(int from, int to)
{
    QByteArray r;
    for (int k = from; k <= to; ++k)
        r += record('0', 0, 0, k * 101, k);
    return r;
}

inline QByteArray recordBlock(const QByteArray& record, char kind = 'D', int zCounter = 0)
{
    return dataBlock({record}, kind, zCounter);
}

// Credit card report: a company line.
inline QByteArray company(int code, int64_t amount, int64_t count)
{
    QByteArray r = with(zeros(16), 0, "2");
    r[4] = bcd(1, false, code)[0];
    r.replace(6, 5, bcd(5, true, amount));
    r.replace(12, 4, bcd(4, true, count));
    return r;
}

// Customer report: a customer record and an amount record.
inline QByteArray customer(int64_t number)
{
    return with(with(zeros(16), 0, "4"), 10, bcd(6, false, number));
}
inline QByteArray charged(int64_t amount) { return record('1', 0, 0, amount, 0); }

// Salesperson report: a total of a kind (0x84, 0x86, 0x63) and a reset line.
inline QByteArray total(int kind, int64_t amount, int64_t items) { return record('1', 0, kind, amount, items); }
inline QByteArray salesReset(int counter, int regNo)
{
    return with(with(with(zeros(16), 0, "6"), 9, bcd(2, true, counter)), 13, bcd(3, true, regNo));
}
