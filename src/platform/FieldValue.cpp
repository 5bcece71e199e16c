/*
 * Converts values between the caller's types and the QVariant a field of a given FieldType holds.
 * The From* functions turn a string, number, boolean, date-time, bytes or variant into that value,
 * the As* functions read it back as a caller's type, and ToSql/FromSql map it to and from the
 * SQLite column. An empty string or empty bytes become null, and null reads as 0, false or an
 * empty text. Date-time values are TDateTime numbers; texts are read by a small scanner for
 * yyyy-mm-dd or m/d/yyyy dates with optional times, and storage uses a fixed ISO layout.
 */
#include "FieldValue.h"

#include "Database.h"
#include "SysFormat.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace FieldValue {

namespace {

// Thrown when a field's type has no conversion to or from the type the caller asked for; `as`
// names that type in the message.
[[noreturn]] void cannotAccess(const FieldDef& f, const char* as)
{
    throw EDatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(f.Name, QLatin1String(as)));
}

[[noreturn]] void outOfRange(const FieldDef& f, double v, qint64 lo, qint64 hi)
{
    throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                             .arg(QString::number(v, 'g', 15), f.Name)
                             .arg(lo)
                             .arg(hi));
}

// Short gets the 16-bit range; any other type passed in, Long and AutoInc included, gets the
// 32-bit range.
void integerRange(FieldType t, qint64& lo, qint64& hi)
{
    if (t == FieldType::Short) {
        lo = -32768;
        hi = 32767;
    } else {
        lo = std::numeric_limits<int32_t>::min();
        hi = std::numeric_limits<int32_t>::max();
    }
}

QVariant checkedInteger(const FieldDef& f, double v)
{
    qint64 lo, hi;
    integerRange(f.Type, lo, hi);
    const double r = std::nearbyint(v); // half to even under the default rounding mode
    // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
    // Example: 32767.5 rounds half to even to 32768, which is out of range for a Short field.
    if (!(r >= double(lo) && r <= double(hi)))
        outOfRange(f, v, lo, hi);
    return QVariant(int(r));
}

// Alpha fields with a positive Size are cut to Size characters; Memo texts are kept whole. An
// empty result is stored as null, so an empty text and a missing value cannot be told apart.
QVariant text(const FieldDef& f, QString s)
{
    if (f.Type == FieldType::Alpha && f.Size > 0 && s.size() > f.Size)
        s.truncate(f.Size);
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Truncates toward zero: for -1.25 the day is -1, not -2.
double datePart(TDateTime v)
{
    return std::trunc(v);
}

// The absolute fraction keeps the time positive for days before the epoch: -1.25 gives 0.25.
double timePart(TDateTime v)
{
    return std::fabs(v - std::trunc(v));
}

// A Date field keeps only the day and a Time field only the fraction; a Timestamp keeps the whole
// value. Example: 45000.75 becomes 45000 for Date and 0.75 for Time.
QVariant dateValue(const FieldDef& f, TDateTime v)
{
    switch (f.Type) {
    case FieldType::Date:
        return QVariant(datePart(v));
    case FieldType::Time:
        return QVariant(timePart(v));
    default:
        return QVariant(v);
    }
}

// Digits into a buffer, zero-padded to `width`.
void put(QChar*& p, int v, int width)
{
    // Filled from the right so unused leading places become zeros; digits beyond `width` are
    // dropped, and width must not exceed the buffer's 8.
    QChar buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = QChar(u'0' + v % 10);
        v /= 10;
    }
    for (int i = 0; i < width; ++i)
        *p++ = buf[i];
}

// ---- parsing -----------------------------------------------------------------

struct Scanner {
    QStringView s;
    qsizetype i = 0;
    // Reads at most maxDigits digits starting at i into v; answers false when no digit was there,
    // leaving i unchanged. In "2024-01-05", number(v, 4) gives 2024 and stops at the '-'.
    bool number(int& v, int maxDigits)
    {
        const qsizetype start = i;
        v = 0;
        while (i < s.size() && s[i].isDigit() && i - start < maxDigits)
            v = v * 10 + (s[i++].unicode() - u'0');
        return i > start;
    }
    bool skip(char16_t c)
    {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    void blanks()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    bool atEnd() const { return i >= s.size(); }
};

// The first number, up to four digits, decides the layout by the separator after it: '-' means
// year-month-day, '/' means month/day/year. Whether the day exists is left to TryEncodeDate.
bool parseDate(Scanner& sc, TDateTime& out)
{
    int a, b, c;
    if (!sc.number(a, 4))
        return false;
    int y, m, d;
    if (sc.skip(u'-')) { // yyyy-mm-dd
        if (!sc.number(b, 2) || !sc.skip(u'-') || !sc.number(c, 2))
            return false;
        y = a, m = b, d = c;
    } else if (sc.skip(u'/')) { // m/d/yyyy (a two-digit year: 50-99 the 1900s, 00-49 the 2000s)
        if (!sc.number(b, 2) || !sc.skip(u'/'))
            return false;
        const qsizetype ys = sc.i;
        if (!sc.number(c, 4))
            return false;
        // Counts the year digits actually read: "1/5/07" reads two, so 7 becomes 2007, and
        // "1/5/0007" reads four and stays year 7.
        if (sc.i - ys <= 2)
            c += c < 50 ? 2000 : 1900;
        y = c, m = a, d = b;
    } else {
        return false;
    }
    return TryEncodeDate(y, m, d, out);
}

// Hours and minutes are required, seconds and up to three fraction digits optional, and an AM or
// PM suffix may follow after blanks.
bool parseTime(Scanner& sc, TDateTime& out)
{
    int h, mi, s = 0, ms = 0;
    if (!sc.number(h, 2) || !sc.skip(u':') || !sc.number(mi, 2))
        return false;
    if (sc.skip(u':')) {
        if (!sc.number(s, 2))
            return false;
        if (sc.skip(u'.')) {
            const qsizetype st = sc.i;
            if (!sc.number(ms, 3))
                return false;
            // Scales the fraction to milliseconds by the digits read: ".5" gives 500, ".05" gives
            // 50, ".123" stays 123.
            for (qsizetype k = sc.i - st; k < 3; ++k)
                ms *= 10;
        }
    }
    sc.blanks();
    const QStringView rest = sc.s.mid(sc.i);
    if (rest.startsWith(u"AM", Qt::CaseInsensitive) || rest.startsWith(u"PM", Qt::CaseInsensitive)) {
        const bool pm = rest.startsWith(u"P", Qt::CaseInsensitive);
        if (h < 1 || h > 12)
            return false;
        // Maps the 12-hour clock: 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 0 + 12 = 12, and 3 PM
        // gives 15.
        h = h % 12 + (pm ? 12 : 0);
        sc.i += 2;
    }
    // Checked after the AM/PM mapping, so a 24-hour text such as "25:00" fails here while "13:00
    // PM" was already refused above.
    if (h > 23 || mi > 59 || s > 59)
        return false;
    out = EncodeTime(h, mi, s, ms);
    return true;
}

// Parses a date, a time, or both, then cuts the result to the field's kind; any text left after
// trailing blanks fails the parse.
bool parseAny(const QString& text, FieldType kind, TDateTime& out)
{
    Scanner sc{QStringView(text).trimmed()};
    TDateTime date = 0, time = 0;
    // A colon with no '/' or '-' means a time alone, which a Date field refuses; "10:30" is a
    // time, "1/5/2024 10:30" a date first.
    const bool timeFirst = sc.s.indexOf(u':') >= 0 && sc.s.indexOf(u'/') < 0 && sc.s.indexOf(u'-') < 0;
    if (timeFirst) {
        if (kind == FieldType::Date || !parseTime(sc, time))
            return false;
    } else {
        if (!parseDate(sc, date))
            return false;
        if (!sc.atEnd()) {
            // A 'T' as in "2024-01-05T10:30" or blanks separate the parts; a date followed only by
            // blanks has no time.
            if (!sc.skip(u'T'))
                sc.blanks();
            if (!sc.atEnd() && !parseTime(sc, time))
                return false;
        }
    }
    sc.blanks();
    if (!sc.atEnd())
        return false;
    // For a day before the epoch the time is subtracted, matching timePart's absolute fraction:
    // day -1 with time 0.25 gives -1.25.
    out = date < 0 ? date - time : date + time;
    if (kind == FieldType::Date)
        out = datePart(out);
    else if (kind == FieldType::Time)
        out = timePart(out);
    return true;
}

const char* kindWord(FieldType kind)
{
    return kind == FieldType::Date ? "date" : kind == FieldType::Time ? "time" : "date and time";
}

} // namespace

// ---- assignment -----------------------------------------------------------------

QVariant FromString(const FieldDef& f, const QString& s)
{
    // An empty string is null for every field type, before any parsing.
    if (s.isEmpty())
        return QVariant();
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return text(f, s);
    case FieldType::Number:
    case FieldType::Money:
        return QVariant(StrToFloat(s));
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        // Integer text goes through FromInteger so the Short and Long ranges are checked.
        return FromInteger(f, StrToInt(s));
    case FieldType::Logical: {
        const QString t = s.trimmed();
        // Any non-empty prefix of True or False is accepted with case ignored after trimming: "t"
        // and "TRUE" give true, "fa" gives false, "yes" throws.
        if (!t.isEmpty() && QStringLiteral("True").startsWith(t, Qt::CaseInsensitive))
            return QVariant(true);
        if (!t.isEmpty() && QStringLiteral("False").startsWith(t, Qt::CaseInsensitive))
            return QVariant(false);
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(s, f.Name));
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp: {
        TDateTime dt;
        if (!parseAny(s, f.Type, dt))
            throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(s, QLatin1String(kindWord(f.Type))));
        return QVariant(dt);
    }
    default:
        // Byte fields take the string's Latin-1 bytes.
        return FromBytes(f, s.toLatin1());
    }
}

// Into integer fields the number is rounded and range-checked, into a logical field any non-zero
// value is true, and into date fields it is taken as a TDateTime.
QVariant FromFloat(const FieldDef& f, double v)
{
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return text(f, FloatToStr(v));
    case FieldType::Number:
    case FieldType::Money:
        return QVariant(v);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return checkedInteger(f, v);
    case FieldType::Logical:
        return QVariant(v != 0);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        return dateValue(f, v);
    default:
        cannotAccess(f, "Float");
    }
}

// Integer fields check the range exactly in 64 bits, so 2147483648 into a Long fails without
// passing through a double; other types fall through to FromFloat.
QVariant FromInteger(const FieldDef& f, qint64 v)
{
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return text(f, QString::number(v));
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
        qint64 lo, hi;
        integerRange(f.Type, lo, hi);
        if (v < lo || v > hi)
            outOfRange(f, double(v), lo, hi);
        return QVariant(int(v));
    }
    default:
        return FromFloat(f, double(v));
    }
}

// Into a numeric field true is 1 and false is 0, range-checked through FromInteger; other types
// refuse a boolean.
QVariant FromBool(const FieldDef& f, bool v)
{
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return text(f, v ? QStringLiteral("True") : QStringLiteral("False"));
    case FieldType::Logical:
        return QVariant(v);
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return FromInteger(f, v ? 1 : 0);
    default:
        cannotAccess(f, "Boolean");
    }
}

// `kind` is the source's kind and picks the text layout for Alpha and Memo fields, so a Date
// source is written as a date only; Number and Money keep the raw TDateTime number.
QVariant FromDateTime(const FieldDef& f, TDateTime v, FieldType kind)
{
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return text(f, DateTimeText(v, kind));
    case FieldType::Number:
    case FieldType::Money:
        return QVariant(v);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        return dateValue(f, v);
    default:
        cannotAccess(f, "DateTime");
    }
}

// Text fields read the bytes as Latin-1; byte fields keep them, with an empty array stored as
// null; any other type refuses bytes.
QVariant FromBytes(const FieldDef& f, const QByteArray& v)
{
    if (IsTextType(f.Type))
        return text(f, QString::fromLatin1(v));
    if (!IsBytesType(f.Type))
        cannotAccess(f, "Bytes");
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// Dispatches on the variant's own type, so a QDate assigned to an Alpha field becomes its date
// text; unlisted types go through their string form.
QVariant FromVariant(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QString:
        return FromString(f, v.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return FromFloat(f, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FromInteger(f, v.toLongLong());
    case QMetaType::Bool:
        return FromBool(f, v.toBool());
    case QMetaType::QByteArray:
        return FromBytes(f, v.toByteArray());
    case QMetaType::QDate:
        return FromDateTime(f, QDateToDateTime(v.toDate()), FieldType::Date);
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        // A QTime becomes a fraction of a day with no date part.
        return FromDateTime(f, EncodeTime(t.hour(), t.minute(), t.second(), t.msec()), FieldType::Time);
    }
    case QMetaType::QDateTime:
        return FromDateTime(f, QDateTimeToDateTime(v.toDateTime()), FieldType::Timestamp);
    default:
        return FromString(f, v.toString());
    }
}

// Reads a value held by field `from` as the matching caller's type and assigns it to field `to`,
// so the target's checks (range, truncation, parsing) all apply.
QVariant Convert(const FieldDef& from, const QVariant& v, const FieldDef& to)
{
    if (v.isNull())
        return QVariant();
    switch (from.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return FromString(to, v.toString());
    case FieldType::Number:
    case FieldType::Money:
        return FromFloat(to, v.toDouble());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return FromInteger(to, v.toLongLong());
    case FieldType::Logical:
        return FromBool(to, v.toBool());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        return FromDateTime(to, v.toDouble(), from.Type);
    default:
        return FromBytes(to, v.toByteArray());
    }
}

// ---- reading -----------------------------------------------------------------------

QString AsString(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Number:
    case FieldType::Money:
        return FloatToStr(v.toDouble());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return QString::number(v.toInt());
    case FieldType::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        return DateTimeText(v.toDouble(), f.Type);
    default:
        return QString::fromLatin1(v.toByteArray());
    }
}

// Number and Money values are rounded half to even and must fit 32 bits; a copy of the field typed
// Long borrows that check, so the error still names the real field. Date and byte fields refuse.
int AsInteger(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return 0;
    switch (f.Type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return v.toInt();
    case FieldType::Logical:
        return v.toBool() ? 1 : 0;
    case FieldType::Alpha:
    case FieldType::Memo:
        return StrToInt(v.toString());
    case FieldType::Number:
    case FieldType::Money: {
        FieldDef asLong = f;
        asLong.Type = FieldType::Long;
        return checkedInteger(asLong, v.toDouble()).toInt();
    }
    default:
        cannotAccess(f, "Integer");
    }
}

// Text is parsed with StrToFloat; byte types refuse, and numeric and date values come back as
// their double.
double AsFloat(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return 0;
    switch (f.Type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return StrToFloat(v.toString());
    case FieldType::Logical:
        return v.toBool() ? 1 : 0;
    default:
        if (IsBytesType(f.Type))
            cannotAccess(f, "Float");
        return v.toDouble();
    }
}

bool AsBoolean(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return false;
    switch (f.Type) {
    case FieldType::Logical:
        return v.toBool();
    case FieldType::Alpha:
    case FieldType::Memo:
        {
        FieldDef asLogical = f;
        asLogical.Type = FieldType::Logical;
        // Uses the same prefix rule as assignment to a Logical field, so "tr" is true and "no"
        // throws EConvertError.
        return FromString(asLogical, v.toString()).toBool();
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Number:
    case FieldType::Money:
        // Any non-zero number is true, 0.5 included.
        return v.toDouble() != 0;
    default:
        cannotAccess(f, "Boolean");
    }
}

// Numeric and date fields return their value as a TDateTime; text is parsed as a full date and
// time, so "1/5/2024" gives that day at midnight.
TDateTime AsDateTime(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (IsDateTimeType(f.Type) || IsFloatType(f.Type))
        return v.toDouble();
    if (IsTextType(f.Type))
        {
        FieldDef asTimestamp = f;
        asTimestamp.Type = FieldType::Timestamp;
        return FromString(asTimestamp, v.toString()).toDouble();
    }
    cannotAccess(f, "DateTime");
}

QByteArray AsBytes(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return QByteArray();
    if (IsBytesType(f.Type))
        return v.toByteArray();
    // Non-byte fields give their AsString text as Latin-1 bytes.
    return AsString(f, v).toLatin1();
}

// Money shows in currency format with the settings' decimals; blob-like fields show a word in
// parentheses, lower case when null and upper case when set, as "(memo)" or "(MEMO)"; others show
// their AsString text.
QString DisplayText(const FieldDef& f, const QVariant& v)
{
    switch (f.Type) {
    case FieldType::Money:
        return v.isNull() ? QString()
                          : FloatToStrF(v.toDouble(), TFloatFormat::ffCurrency, 15, FormatSettings().CurrencyDecimals);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FmtMemo:
    case FieldType::Ole:
    case FieldType::Graphic: {
        const QString word = f.Type == FieldType::Memo      ? QStringLiteral("Memo")
                             : f.Type == FieldType::Blob    ? QStringLiteral("Blob")
                             : f.Type == FieldType::FmtMemo ? QStringLiteral("FmtMemo")
                             : f.Type == FieldType::Ole     ? QStringLiteral("Ole")
                                                            : QStringLiteral("Graphic");
        return QLatin1Char('(') + (v.isNull() ? word.toLower() : word.toUpper()) + QLatin1Char(')');
    }
    default:
        return AsString(f, v);
    }
}

// ---- storage ----------------------------------------------------------------------

QVariant ToSql(FieldType type, const QVariant& v)
{
    // Integers and logicals are bound as 64-bit integers (a logical as 1 or 0) and date-time
    // values as IsoText, which FromSql parses back; other values pass unchanged.
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return QVariant(qlonglong(v.toInt()));
    case FieldType::Logical:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        return QVariant(IsoText(v.toDouble(), type));
    default:
        return v;
    }
}

// Undoes ToSql for a column value: empty texts and byte arrays become null, integers are narrowed
// to int, and a logical is true for any non-zero.
QVariant FromSql(FieldType type, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        const QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Number:
    case FieldType::Money:
        return QVariant(v.toDouble());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return QVariant(int(v.toLongLong()));
    case FieldType::Logical:
        return QVariant(v.toLongLong() != 0);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp: {
        // A date column may hold a number instead of text; it is taken as the TDateTime itself. A
        // text is tried in the fixed ISO layout first, then with the general parser, and one that
        // neither accepts reads as null.
        if (v.typeId() != QMetaType::QString)
            return QVariant(v.toDouble());
        TDateTime dt;
        if (ParseIsoText(v.toString(), type, dt) || parseAny(v.toString(), type, dt))
            return QVariant(dt);
        return QVariant();
    }
    default: {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    }
}

// ---- date-time texts -----------------------------------------------------------------

QString DateTimeText(TDateTime v, FieldType kind)
{
    switch (kind) {
    case FieldType::Date:
        return DateToStr(v);
    case FieldType::Time:
        return TimeToStr(v);
    default:
        return DateTimeToStr(v);
    }
}

bool ParseDateTimeText(const QString& s, FieldType kind, TDateTime& out)
{
    return parseAny(s, kind, out);
}

QString IsoText(TDateTime v, FieldType kind)
{
    int y, m, d, h, mi, s, ms;
    // At most 23 characters are written (yyyy-mm-dd hh:mm:ss.zzz); the buffer is cut afterwards to
    // what was written, 10 for a Date and 12 for a Time.
    QString out(23, Qt::Uninitialized);
    QChar* p = out.data();
    if (kind != FieldType::Time) {
        DecodeDate(v, y, m, d);
        put(p, y, 4);
        *p++ = u'-';
        put(p, m, 2);
        *p++ = u'-';
        put(p, d, 2);
    }
    if (kind == FieldType::Timestamp)
        *p++ = u' ';
    if (kind != FieldType::Date) {
        DecodeTime(v, h, mi, s, ms);
        put(p, h, 2);
        *p++ = u':';
        put(p, mi, 2);
        *p++ = u':';
        put(p, s, 2);
        *p++ = u'.';
        put(p, ms, 3);
    }
    out.truncate(p - out.data());
    return out;
}

// Accepts only exact lengths with separators at fixed places: 10 characters for a Date, 12 for a
// Time, 23 for a Timestamp. Hour, minute and second are range-checked here, the day by
// TryEncodeDate.
bool ParseIsoText(const QString& text, FieldType kind, TDateTime& out)
{
    // The fixed layouts IsoText writes; anything else goes to the general parser.
    const QStringView s(text);
    // Reads n digits at `at`; each caller checks the text's length first, so the reads stay inside
    // it.
    auto digits = [&](qsizetype at, int n, int& v) {
        v = 0;
        for (int k = 0; k < n; ++k) {
            const QChar c = s[at + k];
            if (!c.isDigit())
                return false;
            v = v * 10 + (c.unicode() - u'0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    TDateTime date = 0, time = 0;
    qsizetype at = 0;
    if (kind != FieldType::Time) {
        if (s.size() < 10 || s[4] != u'-' || s[7] != u'-' || !digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d))
            return false;
        if (!TryEncodeDate(y, m, d, date))
            return false;
        at = 10;
        if (kind == FieldType::Timestamp) {
            if (s.size() != 23 || s[10] != u' ')
                return false;
            at = 11;
        } else if (s.size() != 10) {
            return false;
        }
    }
    if (kind != FieldType::Date) {
        if (s.size() != at + 12 || s[at + 2] != u':' || s[at + 5] != u':' || s[at + 8] != u'.' ||
            !digits(at, 2, h) || !digits(at + 3, 2, mi) || !digits(at + 6, 2, sec) || !digits(at + 9, 3, ms) ||
            h > 23 || mi > 59 || sec > 59)
            return false;
        time = EncodeTime(h, mi, sec, ms);
    }
    out = date < 0 ? date - time : date + time;
    return true;
}

} // namespace FieldValue
