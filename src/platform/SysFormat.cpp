/*
 * Formats doubles and date-times as text under one shared TFormatSettings. A number is first
 * turned into a Decimal (a digit string and a power of ten) from snprintf. The FloatToStrF forms
 * (general, exponent, fixed, number, currency) then lay it out, or FormatFloat's masks do, with
 * sections split at semicolons and built from '0', '#', '.' and ','. Date patterns go through
 * formatInto, which reads the pattern token by token and remembers whether an m follows an hour,
 * in which case it means minutes. The c, ddddd, dddddd and t tokens expand the configured patterns
 * by recursion, at most two levels deep.
 */
#include "SysFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

TFormatSettings& FormatSettings()
{
    // One settings object for the process, made on first use. Every formatter here reads it on
    // each call, so a changed field affects all later results.
    static TFormatSettings settings;
    return settings;
}

namespace {

// A finite value as decimal digits: value = 0.d1d2d3... x 10^Exponent.
// Digits holds no trailing zeros; an empty Digits is zero.
struct Decimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

// Rounds the digit string half away from zero so that `keep` digits stay.
void roundTo(Decimal& d, int keep)
{
    // keep counts digits from the front of Digits. Example: Digits "995" with Exponent 0 is 0.995;
    // keep 2 rounds up, both 9s turn to 0, a leading 1 is inserted and Exponent becomes 1, giving
    // "1", that is 1.0.
    if (keep >= int(d.Digits.size()))
        return;
    // A negative keep means the whole value lies below the last kept decimal place, so it becomes
    // zero.
    if (keep < 0) {
        d.Digits.clear();
        return;
    }
    const bool up = d.Digits[size_t(keep)] >= '5';
    d.Digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.Digits[size_t(i)] == '9')
            d.Digits[size_t(i--)] = '0';
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[size_t(i)];
        }
    }
    // Zeros left by a carry are trimmed to keep the no-trailing-zero rule.
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
}

// The value to `precision` significant digits (at most 15), then to at most
// `decimals` decimals when decimals >= 0.
Decimal toDecimal(double value, int precision, int decimals = -1)
{
    Decimal d;
    // signbit also catches -0.0; callers test IsZero before printing a minus.
    d.Negative = std::signbit(value);
    // Clamped to 1..15, about the number of decimal digits a double holds reliably.
    precision = std::clamp(precision, 1, 15);
    if (value == 0)
        return d;
    char buf[40];
    // Precision minus one decimals in %e give exactly `precision` significant digits: 1234.5 at
    // precision 3 prints "1.23e+03".
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    // "d.ddddde+XX"
    const std::string s(buf);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.Digits.push_back(s[i]);
    // The +1 moves from the d.ddd form to the 0.ddd form, so "1.23e+03" gives Exponent 4.
    d.Exponent = std::stoi(s.substr(e + 1)) + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (decimals >= 0)
        roundTo(d, d.Exponent + decimals);
    if (d.IsZero())
        d.Exponent = 0;
    return d;
}

char digitAt(const Decimal& d, int index) // index 0 = first digit of Digits
{
    // Positions outside Digits read as '0'. For 0.05 (Digits "5", Exponent -1), index -1 gives
    // '0'.
    return index >= 0 && index < int(d.Digits.size()) ? d.Digits[size_t(index)] : '0';
}

// Integer part digits ("" for a value below 1).
QString integerDigits(const Decimal& d)
{
    // The first Exponent digits, padded with '0': Digits "12" with Exponent 4 gives "1200".
    QString s;
    for (int i = 0; i < d.Exponent; ++i)
        s += QLatin1Char(digitAt(d, i));
    return s;
}

QString groupThousands(const QString& digits, QChar sep)
{
    QString out;
    const int n = int(digits.size());
    // A separator follows each digit that has a non-zero multiple of three digits after it, so
    // "1234567" gives "1,234,567".
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        const int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0)
            out += sep;
    }
    return out;
}

// The fixed form "iii.ff" with exactly `decimals` decimals (integer part "0"
// when empty), optionally grouped.
QString fixedText(const Decimal& d, int decimals, bool grouped)
{
    const TFormatSettings& fs = FormatSettings();
    QString ip = integerDigits(d);
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    if (grouped)
        ip = groupThousands(ip, fs.ThousandSeparator);
    if (decimals > 0) {
        ip += fs.DecimalSeparator;
        // Reads from position Exponent on, padding with '0': 2.5 with 3 decimals gives "2.500". No
        // sign is added here; callers add it.
        for (int i = 0; i < decimals; ++i)
            ip += QLatin1Char(digitAt(d, d.Exponent + i));
    }
    return ip;
}

QString exponentText(const Decimal& d, int precision, int expDigits, bool general)
{
    const TFormatSettings& fs = FormatSettings();
    QString s;
    if (d.Negative && !d.IsZero())
        s += QLatin1Char('-');
    s += QLatin1Char(d.IsZero() ? '0' : d.Digits[0]);
    // The general form shows only the digits there are. The others pad the mantissa to `precision`
    // digits.
    const int mant = general ? int(d.Digits.size()) : precision;
    if (mant > 1) {
        s += fs.DecimalSeparator;
        for (int i = 1; i < mant; ++i)
            s += QLatin1Char(digitAt(d, i));
    }
    // Back to the d.ddd form: 1234 at precision 4 with 2 exponent digits gives "1.234E+03".
    const int exp = d.IsZero() ? 0 : d.Exponent - 1;
    s += QLatin1Char('E');
    if (exp < 0)
        s += QLatin1Char('-');
    else if (!general)
        s += QLatin1Char('+');
    // Padded to expDigits, clamped to 0..4. The general form prints no '+'.
    s += QString::number(std::abs(exp)).rightJustified(std::clamp(expDigits, 0, 4), QLatin1Char('0'));
    return s;
}

QString specialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString generalText(double value, int precision, int expDigits)
{
    const TFormatSettings& fs = FormatSettings();
    const Decimal d = toDecimal(value, precision);
    if (d.IsZero())
        return QStringLiteral("0");
    // Plain notation is used only while the integer part fits in precision digits and the value is
    // at least 0.0001. At precision 4, 123456 rounds to Digits "1235" with Exponent 6 and becomes
    // "1.235E5" when expDigits is 0.
    if (d.Exponent > std::clamp(precision, 1, 15) || d.Exponent < -3)
        return exponentText(d, precision, expDigits, true);
    QString s;
    if (d.Negative)
        s += QLatin1Char('-');
    QString ip = integerDigits(d);
    s += ip.isEmpty() ? QStringLiteral("0") : ip;
    // A separator appears only when digits reach past the integer part, so 25 prints "25" and 2.5
    // prints "2.5".
    if (int(d.Digits.size()) > d.Exponent) {
        s += fs.DecimalSeparator;
        for (int i = d.Exponent; i < int(d.Digits.size()); ++i)
            s += QLatin1Char(digitAt(d, i));
    }
    return s;
}

QString currencyText(const QString& number, bool negative)
{
    const TFormatSettings& fs = FormatSettings();
    const QString& c = fs.CurrencyString;
    const QString& n = number;
    if (!negative) {
        // The number comes in unsigned. CurrencyFormat 0..3 and NegCurrFormat 0..15 choose where
        // the symbol, a space, and the minus or parentheses go, and any other value falls back to
        // form 0. With c "$" and n "1.50", NegCurrFormat 8 gives "-1.50 $".
        switch (fs.CurrencyFormat) {
        case 1: return n + c;
        case 2: return c + QLatin1Char(' ') + n;
        case 3: return n + QLatin1Char(' ') + c;
        default: return c + n;
        }
    }
    switch (fs.NegCurrFormat) {
    case 1: return QLatin1Char('-') + c + n;
    case 2: return c + QLatin1Char('-') + n;
    case 3: return c + n + QLatin1Char('-');
    case 4: return QLatin1Char('(') + n + c + QLatin1Char(')');
    case 5: return QLatin1Char('-') + n + c;
    case 6: return n + QLatin1Char('-') + c;
    case 7: return n + c + QLatin1Char('-');
    case 8: return QLatin1Char('-') + n + QLatin1Char(' ') + c;
    case 9: return QLatin1Char('-') + c + QLatin1Char(' ') + n;
    case 10: return n + QLatin1Char(' ') + c + QLatin1Char('-');
    case 11: return c + QLatin1Char(' ') + n + QLatin1Char('-');
    case 12: return c + QLatin1Char(' ') + QLatin1Char('-') + n;
    case 13: return n + QLatin1Char('-') + QLatin1Char(' ') + c;
    case 14: return QLatin1Char('(') + c + QLatin1Char(' ') + n + QLatin1Char(')');
    case 15: return QLatin1Char('(') + n + QLatin1Char(' ') + c + QLatin1Char(')');
    default: return QLatin1Char('(') + c + n + QLatin1Char(')');
    }
}

// Splits a mask into its sections at semicolons outside quotes.
QStringList maskSections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar ch : format) {
        // Quotes only shield semicolons here and stay in the section text for scanMask to strip
        // later. "0;(0);'zero'" gives three sections.
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += ch;
    }
    out << cur;
    return out;
}

// What a mask section asks for.
struct MaskSection {
    int IntPlaces = 0;    // '0' and '#' before the decimal point
    int FirstZero = -1;   // index of the first '0' among them (-1: none)
    int DecPlaces = 0;    // placeholders after the decimal point
    int MinDecimals = 0;  // up to the last '0' after the point
    bool Thousands = false;
};

// Calls fn(ch, quoted) for each character of a mask section; the quote
// characters themselves are not passed.
template <typename Fn>
void scanMask(const QString& section, Fn fn)
{
    QChar quote;
    for (QChar ch : section) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                fn(ch, true);
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else {
            fn(ch, false);
        }
    }
}

MaskSection analyse(const QString& section)
{
    MaskSection m;
    bool afterPoint = false;
    scanMask(section, [&](QChar ch, bool quoted) {
        if (quoted)
            return;
        if (ch == QLatin1Char('.')) {
            afterPoint = true;
        } else if (ch == QLatin1Char(',')) {
            // A comma before the point turns on grouping; commas after the point set nothing and
            // are printed as text. "#,##0.0#" gives IntPlaces 4, FirstZero 3, DecPlaces 2,
            // MinDecimals 1, and grouping on.
            m.Thousands = m.Thousands || !afterPoint;
        } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#')) {
            if (afterPoint) {
                ++m.DecPlaces;
                if (ch == QLatin1Char('0'))
                    m.MinDecimals = m.DecPlaces;
            } else {
                if (ch == QLatin1Char('0') && m.FirstZero < 0)
                    m.FirstZero = m.IntPlaces;
                ++m.IntPlaces;
            }
        }
    });
    return m;
}

QString applySection(const QString& section, const MaskSection& m, const Decimal& d)
{
    const TFormatSettings& fs = FormatSettings();
    const QString intDigits = integerDigits(d);
    const int nInt = int(intDigits.size());
    // At least MinDecimals and at most DecPlaces. For 3.5 with "0.00#", one digit is raised to 2,
    // giving "3.50".
    int decimals = std::max<int>(0, int(d.Digits.size()) - d.Exponent);
    decimals = std::clamp(decimals, m.MinDecimals, m.DecPlaces);

    QString out;
    bool afterPoint = false;
    int intIndex = 0;
    int decIndex = 0;
    // pos is the digit's power of ten, so under grouping a separator follows the digits at 10^3,
    // 10^6 and so on.
    auto emitIntDigit = [&](int pos, QChar digit) { // pos: power of ten of the digit
        out += digit;
        if (m.Thousands && pos > 0 && pos % 3 == 0)
            out += fs.ThousandSeparator;
    };
    scanMask(section, [&](QChar ch, bool quoted) {
        if (quoted) {
            out += ch;
        } else if (ch == QLatin1Char(',')) {
            if (afterPoint)
                out += ch; // thousands separators come from the flag, not from here
        } else if (ch == QLatin1Char('.')) {
            if (afterPoint) {
                out += ch; // a second point is plain text
            } else {
                afterPoint = true;
                if (decimals > 0)
                    out += fs.DecimalSeparator;
            }
        } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#')) {
            if (afterPoint) {
                if (decIndex < decimals)
                    out += QLatin1Char(digitAt(d, d.Exponent + decIndex));
                ++decIndex;
                return;
            }
            // Placeholders line up from the right, the first standing for 10^(IntPlaces-1). For
            // 12345 with "#,##0", the first '#' is pos 3, so the digit for 10^4 goes out ahead of
            // it, giving "12,345".
            const int pos = m.IntPlaces - 1 - intIndex;
            if (intIndex == 0)
                for (int p = nInt - 1; p > pos; --p)
                    emitIntDigit(p, intDigits[nInt - 1 - p]); // more digits than places: all at the first
            // A placeholder past the value's digits prints '0' only from the first '0' placeholder
            // on, so 5 with "#00" gives "05".
            if (pos < nInt)
                emitIntDigit(pos, intDigits[nInt - 1 - pos]);
            else if (m.FirstZero >= 0 && intIndex >= m.FirstZero)
                emitIntDigit(pos, QLatin1Char('0'));
            ++intIndex;
        } else {
            out += ch;
        }
    });
    return out;
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    if (!std::isfinite(value))
        return specialText(value);
    precision = std::clamp(precision, 1, 15);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return generalText(value, precision, digits);
    case TFloatFormat::ffExponent:
        return exponentText(toDecimal(value, precision), precision, digits, false);
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        // Decimals are clamped to 0..18. The value is rounded to precision significant digits
        // first, then to that many decimals.
        digits = std::clamp(digits, 0, 18);
        const Decimal d = toDecimal(value, precision, digits);
        // Negative only when something non-zero is printed, so -0.001 with 2 decimals gives
        // "0.00".
        const bool negative = d.Negative && !d.IsZero();
        // Fixed and number forms switch to exponent form once the integer part needs more than
        // precision digits: 1e20 at precision 15 gives "1.00000000000000E+020". Currency never
        // switches.
        if (format != TFloatFormat::ffCurrency && d.Exponent > precision)
            return exponentText(toDecimal(value, precision), precision, 3, false);
        const QString number = fixedText(d, digits, format != TFloatFormat::ffFixed);
        if (format == TFloatFormat::ffCurrency)
            return currencyText(number, negative);
        return negative ? QLatin1Char('-') + number : number;
    }
    }
    return QString();
}

QString FormatFloat(const QString& format, double value)
{
    if (!std::isfinite(value))
        return specialText(value);
    if (format.isEmpty())
        return FloatToStr(value);
    const QStringList sections = maskSections(format);
    int index = 0;
    // Section 1 serves negative values when it is present and not empty. It is printed as written,
    // because only section 0 gets a minus added.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        index = 1;
    MaskSection m = analyse(sections[index]);
    Decimal d = toDecimal(value, 15, m.DecPlaces);
    // The zero section is chosen after rounding to the first section's decimals, so 0.004 with
    // "0.00;;'none'" prints "none".
    if (d.IsZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        index = 2;
        m = analyse(sections[index]);
    }
    // Values of 10^18 and above fall back to FloatToStr.
    if (d.Exponent > 18)
        return FloatToStr(value);
    QString out = applySection(sections[index], m, d);
    if (index == 0 && d.Negative && !d.IsZero())
        out.prepend(QLatin1Char('-'));
    return out;
}

// ---- dates and times ------------------------------------------------------

namespace {

// Every letter of a pattern is tried against the half-day tokens: compared
// in place, without a copy, and only where the first letter matches.
bool startsWithCI(const QString& s, int at, const char* token)
{
    const QLatin1StringView t(token);
    // Tokens are ASCII letters: one bit folds the case of both sides.
    if (at >= s.size() || (s[at].unicode() | 0x20) != (char16_t(t.front().unicode()) | 0x20))
        return false;
    // mid clips at the end of s, so a tail shorter than the token fails the comparison.
    return QStringView(s).mid(at, t.size()).compare(t, Qt::CaseInsensitive) == 0;
}

// Quoted text is skipped, so a quoted "am/pm" does not switch the hours to the 12-hour clock.
bool hasHalfDayToken(const QString& f)
{
    QChar quote;
    for (int i = 0; i < f.size(); ++i) {
        const QChar ch = f[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (startsWithCI(f, i, "am/pm") || startsWithCI(f, i, "a/p") || startsWithCI(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

void formatInto(QString& out, const QString& f, TDateTime dt, int depth)
{
    const TFormatSettings& fs = FormatSettings();
    int year, month, day, hour, minute, second, msec;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, minute, second, msec);
    // dayOfWeek runs 1..7 with Monday first; % 7 makes Sunday 0 for indexing the day names.
    const int dow = DateTimeToQDate(dt).dayOfWeek() % 7; // 0 = Sunday
    // Decided once for the whole pattern: any half-day token makes every h print a 12-hour value.
    const bool halfDay = hasHalfDayToken(f);
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    bool afterHour = false;

    int i = 0;
    const int n = int(f.size());
    while (i < n) {
        const QChar ch = f[i];
        const QChar up = ch.toUpper();
        auto run = [&](QChar c) {
            int k = i;
            while (k < n && f[k].toUpper() == c)
                ++k;
            return k - i;
        };
        // Copies the quoted text without its quotes; an unclosed quote copies to the end of the
        // pattern.
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            int k = i + 1;
            while (k < n && f[k] != ch)
                out += f[k++];
            i = k + 1;
            continue;
        }
        if (startsWithCI(f, i, "am/pm")) {
            // Prints the pattern's own letters with their case, so at 14:00 "AM/PM" gives "PM" and
            // "am/pm" gives "pm".
            out += hour < 12 ? f.mid(i, 2) : f.mid(i + 3, 2);
            i += 5;
            continue;
        }
        if (startsWithCI(f, i, "a/p")) {
            out += hour < 12 ? f.mid(i, 1) : f.mid(i + 2, 1);
            i += 3;
            continue;
        }
        if (startsWithCI(f, i, "ampm")) {
            out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        // Hour 0 and hour 12 both show as 12; hour 13 shows as 1.
        const int h12 = halfDay ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        if (up == QLatin1Char('C')) {
            // depth limits the nesting through configured patterns to two levels, so a settings
            // pattern that contains c cannot recurse without end.
            if (depth < 2) {
                formatInto(out, fs.ShortDateFormat, dt, depth + 1);
                // The time is appended only when the time of day is not exactly midnight.
                if (hour || minute || second || msec) {
                    out += QLatin1Char(' ');
                    formatInto(out, fs.LongTimeFormat, dt, depth + 1);
                }
            }
            ++i;
        } else if (up == QLatin1Char('D')) {
            const int k = run(up);
            switch (k) {
            case 1: out += QString::number(day); break;
            case 2: out += two(day); break;
            case 3: out += fs.ShortDayNames.value(dow); break;
            case 4: out += fs.LongDayNames.value(dow); break;
            case 5: if (depth < 2) formatInto(out, fs.ShortDateFormat, dt, depth + 1); break;
            default: if (depth < 2) formatInto(out, fs.LongDateFormat, dt, depth + 1); break;
            }
            // Longer runs are taken six at a time, so "ddddddd" prints the long date and then the
            // day number.
            i += std::min(k, 6);
        } else if (up == QLatin1Char('M')) {
            const int k = run(up);
            // m or mm after an hour means minutes; the hour context also lasts across ':' and
            // spaces. mmm and longer always mean month names.
            if (afterHour && k <= 2) {
                out += k == 1 ? QString::number(minute) : two(minute);
            } else {
                switch (k) {
                case 1: out += QString::number(month); break;
                case 2: out += two(month); break;
                case 3: out += fs.ShortMonthNames.value(month - 1); break;
                default: out += fs.LongMonthNames.value(month - 1); break;
                }
            }
            afterHour = false;
            i += std::min(k, 4);
            continue;
        } else if (up == QLatin1Char('Y')) {
            const int k = run(up);
            // One or two y's print the last two digits; more print the year padded to four, so
            // year 7 gives "07" or "0007".
            out += k <= 2 ? two(year % 100) : QString::number(year).rightJustified(4, QLatin1Char('0'));
            i += k;
        } else if (up == QLatin1Char('H')) {
            const int k = run(up);
            out += k == 1 ? QString::number(h12) : two(h12);
            i += k;
            afterHour = true;
            continue;
        } else if (up == QLatin1Char('N')) {
            const int k = run(up);
            out += k == 1 ? QString::number(minute) : two(minute);
            i += k;
        } else if (up == QLatin1Char('S')) {
            const int k = run(up);
            out += k == 1 ? QString::number(second) : two(second);
            i += k;
        } else if (up == QLatin1Char('Z')) {
            const int k = run(up);
            // z and zz leave milliseconds unpadded, while zzz and longer pad to three: 7 gives "7"
            // or "007".
            out += k < 3 ? QString::number(msec) : QString::number(msec).rightJustified(3, QLatin1Char('0'));
            i += k;
        } else if (up == QLatin1Char('T')) {
            const int k = run(up);
            if (depth < 2)
                formatInto(out, k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1);
            i += k;
        } else if (ch == QLatin1Char('/')) {
            // '/' and ':' print the configured separators, not themselves.
            out += fs.DateSeparator;
            ++i;
        } else if (ch == QLatin1Char(':')) {
            out += fs.TimeSeparator;
            ++i;
            continue; // "h:m" still means minutes
        } else {
            out += ch;
            ++i;
            if (ch == QLatin1Char(' '))
                continue;
        }
        // Any other token ends the hour context, so in "h d m" the m is a month.
        afterHour = false;
    }
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime dt)
{
    QString out;
    // An empty format means "c": the short date, plus the long time when the time is not midnight.
    formatInto(out, format.isEmpty() ? QStringLiteral("c") : format, dt, 0);
    return out;
}

QString DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }
QString TimeToStr(TDateTime dt) { return FormatDateTime(FormatSettings().LongTimeFormat, dt); }
QString DateTimeToStr(TDateTime dt) { return FormatDateTime(QStringLiteral("c"), dt); }
