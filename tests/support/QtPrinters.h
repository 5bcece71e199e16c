/*
 * Defines PrintTo overloads next to the Qt types so that GoogleTest finds them, printing strings
 * quoted, lists in braces and byte arrays as spaced hex.
 */
#pragma once
// Lets GoogleTest print Qt strings and byte arrays readably in failures.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", " : "") << '"' << l[i].toStdString() << '"';
    *os << '}';
}
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << "hex[" << b.toHex(' ').toStdString() << ']';
}
// A null variant prints as null, so it can be told apart from an empty string.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("null") : v.toString().toStdString());
}
QT_END_NAMESPACE
