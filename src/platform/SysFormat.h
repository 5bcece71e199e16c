#pragma once
// The formatting routines of the run-time library that printed reports and
// exports are written against: number masks ("#,##0.00", "$###,###,###.00"),
// the general, fixed, number and currency forms of a floating value, and
// date-time patterns ("m/d/yyyy", "h:nn:ss AMPM"), all under one set of
// regional settings.
//
// Numbers are taken to 15 significant digits (all a double holds) and then
// rounded to the wanted decimals half away from zero, so 2.675 with two
// decimals gives "2.68" as the value was written, not as it is stored.

#include "SysUtils.h"

#include <QString>
#include <QStringList>

// Regional settings used by the routines below. The defaults are those of the
// United States, the settings the system's forms were laid out for.
struct TFormatSettings {
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;       // 0 "($1)" ... 15 "(1 $)", as the old run-time library numbers them
    int CurrencyDecimals = 2;
    QChar ThousandSeparator = QLatin1Char(',');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
    QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList LongMonthNames = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};
    QStringList ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

// The settings in use (process-wide, like the old global variables).
TFormatSettings& FormatSettings();

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// A value under a mask of up to three sections "positive;negative;zero":
//   0  a digit, or 0 where the value has none
//   #  a digit where the value has one
//   .  the decimal separator (printed only when decimals follow it)
//   ,  thousands separators throughout the integer part
//   'x' "x"  literal text; any other character is printed as it stands.
// A value that rounds to zero takes the zero section when there is one; a
// negative value takes the negative section (printed without its sign) when
// there is one, else the first section with a leading "-". An empty mask
// gives the general form (FloatToStr, SysUtils.h). Values of more than 18
// integer digits print in the general form.
QString FormatFloat(const QString& format, double value);

// ffGeneral: `precision` significant digits, scientific form when the value
//   has more integer digits than that or is below 0.00001; `digits` is the
//   least number of exponent digits.
// ffExponent: "-d.ddddE+xxx" with `precision` digits and at least `digits`
//   exponent digits.
// ffFixed: `digits` decimals; scientific form when the value has more integer
//   digits than `precision`.
// ffNumber: as ffFixed with thousands separators.
// ffCurrency: `digits` decimals with thousands separators, placed by
//   CurrencyFormat / NegCurrFormat.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// A date-time under a pattern (letters in any case):
//   c  short date, then the long time unless the time is midnight
//   d dd ddd dddd ddddd dddddd   day, day with zero, short and long day name, short and long date
//   m mm mmm mmmm   month likewise (minutes when right after an hour)
//   yy yyyy   year in two or four digits
//   h hh  n nn  s ss  z zzz   hour, minute, second, millisecond
//   t tt   short and long time
//   am/pm a/p ampm   the half of the day (the hour then counts 1 to 12)
//   /  :   the date and time separators; 'x' "x" literal text
QString FormatDateTime(const QString& format, TDateTime dt);
QString DateToStr(TDateTime dt);
QString TimeToStr(TDateTime dt);
QString DateTimeToStr(TDateTime dt);
