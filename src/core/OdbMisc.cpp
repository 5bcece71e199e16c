/*
 * Small helpers of the object database: a safe left-substring and a fixed-width timestamp key that
 * sorts as the moments do.
 */
#include "OdbMisc.h"

QString LeftStr(const QString& text, int n)
{
    return text.left(std::max(n, 0));
}

QString DateTimeKey(TDateTime moment)
{
    int y, m, d, h, mi, s, ms;
    DecodeDate(moment, y, m, d);
    DecodeTime(moment, h, mi, s, ms);
    // Each part is zero-padded to a fixed width, so the keys compare correctly as strings. The
    // milliseconds are dropped.
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}
