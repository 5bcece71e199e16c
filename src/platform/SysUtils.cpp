#include "SysUtils.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// Splits a date-time into whole days and milliseconds of the day, counting
// negative values the way the day-count representation does: the integer
// part is the day, the magnitude of the fraction is the time.
void split(TDateTime dt, qint64& days, qint64& ms)
{
    double whole = std::trunc(dt);
    double frac = std::fabs(dt - whole);
    days = static_cast<qint64>(whole);
    ms = static_cast<qint64>(std::llround(frac * kMsPerDay));
    if (ms >= 86400000) {
        ms -= 86400000;
        days += dt < 0 ? -1 : 1;
    }
}
} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    out = static_cast<double>(kEpoch.daysTo(QDate(year, month, day)));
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
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    qint64 days, ms;
    split(dt, days, ms);
    kEpoch.addDays(days).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec)
{
    qint64 days, ms;
    split(dt, days, ms);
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
    return static_cast<double>(kEpoch.daysTo(d));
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
    return QDateToDateTime(dt.date()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}
