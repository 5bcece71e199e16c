#pragma once
// The run-time basics the rest of the system is written against: the
// exception classes with their fixed messages and the date-time value
// (days since 30 December 1899, fraction = time of day).

#include <QString>
#include <QDate>
#include <QDateTime>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The text of any exception: an Exception's own message, else what() as UTF-8.
inline QString ExceptionMessage(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->Message();
    return QString::fromUtf8(e.what());
}

#define RUV_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                     \
    public:                                                        \
        using Base::Base;                                          \
    };

// "Range check error": an index, position or value outside its declared bounds.
class ERangeError : public Exception {
public:
    ERangeError() : Exception(QStringLiteral("Range check error")) {}
    using Exception::Exception;
};
RUV_EXCEPTION(EConvertError, Exception)
RUV_EXCEPTION(EStreamError, Exception)
RUV_EXCEPTION(EReadError, EStreamError)
RUV_EXCEPTION(EWriteError, EStreamError)
RUV_EXCEPTION(EInOutError, Exception)

// Raises ERangeError unless lo <= v <= hi.
template <typename T, typename U, typename V>
inline void RangeCheck(T v, U lo, V hi)
{
    if (v < lo || v > hi)
        throw ERangeError();
}

using TDateTime = double;

// Date-time arithmetic on the day-count representation.
TDateTime EncodeDate(int year, int month, int day);          // EConvertError on an impossible date
TDateTime EncodeTime(int hour, int minute, int second, int msec); // EConvertError on an impossible time
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec);
QDateTime DateTimeToQDateTime(TDateTime dt);
TDateTime QDateTimeToDateTime(const QDateTime& dt);
QDate DateTimeToQDate(TDateTime dt);
TDateTime QDateToDateTime(const QDate& d);
// The current local date and time.
TDateTime Now();

// Text to number and back, decimal only. Each reader raises EConvertError
// with the run-time library's own message: "'%s' is not a valid integer
// value" or "'%s' is not a valid floating point value".
int StrToInt(const QString& text);
bool TryStrToInt(const QString& text, int& out);
// A decimal number with an optional sign, point and exponent ("12.5", ".5",
// "999.", "-1.7E+0308"); blanks around it are allowed. Infinities and NaNs
// are not numbers here.
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& out);
// The general floating-point text with up to 15 significant digits: fixed
// notation while the decimal exponent lies between -5 and 14, else
// scientific without a plus sign or leading exponent zeros ("12.5", "1E20",
// "1E-5", "-0.25").
QString FloatToStr(double value);

// Windows code page 1252, the text of the old system's files and tables.
// The bytes it leaves undefined read as U+FFFD; characters it lacks are
// written as '?'.
QString FromCp1252(const QByteArray& bytes);
QByteArray ToCp1252(const QString& text);
