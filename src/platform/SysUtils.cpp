/*
 * Converts between the day-count date-time and calendar dates, times and Qt date-time values,
 * reads decimal integers and floats from text, and maps Windows-1252 bytes to and from text. Dates
 * are counted in days from the date epoch() returns, through QDate, and split() turns any value
 * into whole days plus milliseconds of the day, so DecodeDate and DecodeTime agree on where a day
 * ends. Each Try reader does the checking, and its raising partner wraps it with EConvertError;
 * FloatToStr hands off to the general form of FloatToStrF.
 */
#include "SysUtils.h"

#include "SysFormat.h"

#include <QRegularExpression>

#include <cmath>
#include <charconv>

namespace {
// A function, not a static object, so that dates can be encoded during static
// initialisation of other units.
QDate epoch()
{
    return QDate(1899, 12, 30);
}
constexpr double kMsPerDay = 86400000.0;

// Splits a date-time into whole days and milliseconds of the day, counting
// negative values the way the day-count representation does: the integer
// part is the day, the magnitude of the fraction is the time.
void split(TDateTime dt, qint64& days, qint64& ms)
{
    double whole = std::trunc(dt);
    // The magnitude of the fraction is the time even for negative values: -1.25 splits into day -1
    // and 0.25 of a day, that is 6:00.
    double frac = std::fabs(dt - whole);
    days = static_cast<qint64>(whole);
    ms = static_cast<qint64>(std::llround(frac * kMsPerDay));
    // Rounding to whole milliseconds can reach a full day: 0.9999999999 gives 86400000 ms, so the
    // time wraps to 0 and the day moves one further from zero (to 1, or from -1 to -2 for
    // -1.9999999999).
    if (ms >= 86400000) {
        ms -= 86400000;
        days += dt < 0 ? -1 : 1;
    }
}
} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    // Years outside 1..9999 are refused, and so are impossible days such as 29 February 1900,
    // which QDate::isValid rejects.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    // daysTo is signed, so 31 December 1899 encodes as 1 and dates before the epoch are negative.
    out = static_cast<double>(epoch().daysTo(QDate(year, month, day)));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // The time is counted in milliseconds and divided by a day's worth: 12:00:00.000 gives
    // 43200000 / 86400000 = 0.5.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    qint64 days, ms;
    split(dt, days, ms);
    // Negative day counts reach dates before the epoch; because split keeps the integer part as
    // the day, -1.25 decodes to 29 December 1899.
    epoch().addDays(days).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec)
{
    qint64 days, ms;
    split(dt, days, ms);
    // split leaves ms below 86400000, so the hour stays within 0..23.
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

QDate DateTimeToQDate(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return QDate(y, m, d);
}

TDateTime QDateToDateTime(const QDate& d)
{
    return static_cast<double>(epoch().daysTo(d));
}

QDateTime DateTimeToQDateTime(TDateTime dt)
{
    int h, mi, s, ms;
    DecodeTime(dt, h, mi, s, ms);
    return QDateTime(DateTimeToQDate(dt), QTime(h, mi, s, ms));
}

TDateTime QDateTimeToDateTime(const QDateTime& dt)
{
    const QTime t = dt.time();
    // Only the date and clock fields of dt are read; its time zone or offset is not carried into
    // the value.
    return QDateToDateTime(dt.date()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

bool TryStrToInt(const QString& text, int& out)
{
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    // Only one leading sign is taken, and blanks are not skipped, so " 12" fails; an empty text or
    // a sign alone is not a number.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    if (i == n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // Stopping once v passes 2147483648 keeps the 64-bit sum from overflowing on long digit
        // strings; that one extra value is let through so that -2147483648 can be read, and the
        // range test below refuses it when it is positive.
        if (v > qint64(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    out = int(v);
    return true;
}

int StrToInt(const QString& text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool TryStrToFloat(const QString& text, double& out)
{
    // The pattern decides what counts as a number before any conversion, so texts such as "inf",
    // "nan" or "1,5" are refused here.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    // from_chars reads the same text in every locale; it takes no plus sign.
    QByteArray latin = text.trimmed().toLatin1();
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    double v = 0;
    const char* const last = latin.constData() + latin.size();
    const auto [end, ec] = std::from_chars(latin.constData(), last, v);
    // A value beyond the range of a double, such as "1e999", makes from_chars report an error;
    // that value, and any result that is not finite, is refused.
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double StrToFloat(const QString& text)
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QString FloatToStr(double value)
{
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
}

namespace SysUtilsUnit {
// Windows-1252 in 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
} // namespace SysUtilsUnit

QString FromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80..0x9F go through the table; every other byte maps to the code point of
        // the same value, as in Latin-1.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(SysUtilsUnit::kCp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char b = '?';
        // Characters that the code page holds at their own value are written as they are; all
        // others are looked up in the 32-entry table. U+FFFD is never looked up, so an undefined
        // byte that was read in is written back as '?' rather than as one of the undefined bytes.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            b = char(u);
        else if (u != 0xFFFD)
            for (int i = 0; i < 32; ++i)
                if (SysUtilsUnit::kCp1252High[i] == u)
                    b = char(0x80 + i);
        out.append(b);
    }
    return out;
}
