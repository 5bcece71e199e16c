/*
 * Parses a registry export into a map from normalised key path to values, keyed by upper-cased
 * value names. Parse decodes the bytes and checks the header for the version. parseLines then
 * walks the rest: bracketed lines set, add or remove the current key, and other lines go to
 * parseValue; unreadable lines are recorded as problems and skipped. NormalKey is applied both
 * while parsing and on every lookup, so queries ignore case, root abbreviations and the 32-bit
 * view. The typed Read methods convert a found value by its kind.
 */
#include "RegFile.h"

#include "SysUtils.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace RegFileUnit {

// The text of a file and whether it is in a Unicode form.
QString decodeText(const QByteArray& bytes, bool& unicode)
{
    // A UTF-16LE mark, a UTF-8 mark or a plain version 5 header counts as Unicode; the mark is cut
    // off before decoding, and anything else is read as Windows-1252.
    unicode = true;
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("Windows Registry Editor"))
        return QString::fromUtf8(bytes);
    unicode = false;
    return FromCp1252(bytes);
}

QString wholeRoot(const QString& root)
{
    // Only these five abbreviations are expanded, and only on an exact upper-case match; NormalKey
    // upper-cases the path before calling.
    static const std::pair<const char*, const char*> short_[] = {{"HKLM", "HKEY_LOCAL_MACHINE"},
                                                                 {"HKCU", "HKEY_CURRENT_USER"},
                                                                 {"HKCR", "HKEY_CLASSES_ROOT"},
                                                                 {"HKU", "HKEY_USERS"},
                                                                 {"HKCC", "HKEY_CURRENT_CONFIG"}};
    for (const auto& [s, whole] : short_)
        if (root == QLatin1String(s))
            return QLatin1String(whole);
    return root;
}

// Reads a quoted string starting at `pos` (on the opening quote); leaves
// `pos` after the closing quote. False when it is not closed.
bool readQuoted(const QString& line, qsizetype& pos, QString& out)
{
    out.clear();
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A backslash takes the next character as it is, so backslash-quote gives a quote; a
        // backslash as the last character is kept.
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            out.append(line.at(++i));
        } else if (c == QLatin1Char('"')) {
            pos = i + 1;
            return true;
        } else {
            out.append(c);
        }
    }
    return false;
}

bool readHexBytes(const QString& text, QByteArray& out)
{
    out.clear();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // Each comma-separated part must be one or two hex digits: "0a, ff" gives two bytes, while
    // "100" or an empty part from a trailing comma fails the whole value.
    for (const QString& part : t.split(QLatin1Char(','))) {
        bool ok = false;
        const QString p = part.trimmed();
        const uint v = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2)
            return false;
        out.append(static_cast<char>(v));
    }
    return true;
}

// The text of a hex(1)/hex(2)/hex(7) value: UTF-16LE in version 5, the ANSI
// code page in REGEDIT4; ends at the first NUL (hex(7): the strings joined
// with line breaks).
QString hexText(const QByteArray& bytes, int version, bool multi)
{
    QString s;
    if (version >= 5) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        s = d(bytes);
    } else {
        s = FromCp1252(bytes);
    }
    if (multi) {
        // Trailing empty pieces come from the final NULs: A, NUL, B, NUL, NUL splits into A, B and
        // two empty pieces, giving A and B on two lines.
        QStringList parts = s.split(QChar(0));
        while (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        return parts.join(QLatin1Char('\n'));
    }
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

std::optional<qint64> integerOf(const RegValue& v)
{
    // A dword is read as signed, so 0xFFFFFFFF gives -1.
    if (v.kind == RegValue::Dword)
        return static_cast<qint32>(v.dword);
    if (v.kind == RegValue::Binary && v.bytes.size() >= 1 && v.bytes.size() <= 4) {
        quint32 u = 0;
        // Bytes are little-endian: 01 02 gives 513. Only exactly four bytes are sign-extended, so
        // FF FF FF gives 16777215 but FF FF FF FF gives -1.
        for (qsizetype i = v.bytes.size() - 1; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(v.bytes.at(i));
        return v.bytes.size() == 4 ? static_cast<qint64>(static_cast<qint32>(u)) : static_cast<qint64>(u);
    }
    return std::nullopt;
}

} // namespace RegFileUnit

RegFile RegFile::Load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot read the registry export %1: %2").arg(path, f.errorString()));
    try {
        return Parse(f.readAll());
    } catch (const EInOutError& e) {
        throw EInOutError(QStringLiteral("%1: %2").arg(path, e.Message()));
    }
}

RegFile RegFile::Parse(const QByteArray& bytes)
{
    bool unicode = false;
    const QString text = RegFileUnit::decodeText(bytes, unicode);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    RegFile r;
    const QString first = lines.isEmpty() ? QString() : lines.first().trimmed();
    if (first == QLatin1String("REGEDIT4"))
        r.m_version = 4;
    else if (first.startsWith(QLatin1String("Windows Registry Editor Version")))
        r.m_version = 5;
    else
        throw EInOutError(QStringLiteral("not a registry export (it does not start with \"REGEDIT4\" or "
                                         "\"Windows Registry Editor Version 5.00\")"));
    lines.removeFirst();
    r.parseLines(lines);
    return r;
}

QString RegFile::NormalKey(const QString& key)
{
    // E.g. "hklm/Software/Wow6432Node/Foo/" becomes HKLM\SOFTWARE\WOW6432NODE\FOO, then
    // HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432NODE\FOO, then HKEY_LOCAL_MACHINE\SOFTWARE\FOO.
    QString k = key.trimmed().toUpper();
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    while (k.startsWith(QLatin1Char('\\')))
        k.remove(0, 1);
    const qsizetype cut = k.indexOf(QLatin1Char('\\'));
    // Only the first path element is treated as a root; a path without a backslash is a root
    // alone.
    k = RegFileUnit::wholeRoot(cut < 0 ? k : k.left(cut)) + (cut < 0 ? QString() : k.mid(cut));
    k.replace(QLatin1String("\\SOFTWARE\\WOW6432NODE\\"), QLatin1String("\\SOFTWARE\\"));
    // Chops the 12 characters of \WOW6432NODE, so a path ending in \SOFTWARE\WOW6432NODE ends in
    // \SOFTWARE.
    if (k.endsWith(QLatin1String("\\SOFTWARE\\WOW6432NODE")))
        k.chop(12);
    return k;
}

void RegFile::addKey(const QString& key)
{
    QString k = key;
    while (!k.isEmpty()) {
        // operator[] creates an empty Key when it is missing and leaves an existing one untouched;
        // each ancestor up to the root is added, so KeyExists finds a parent named only through
        // its sub-key.
        m_keys[k];
        const qsizetype cut = k.lastIndexOf(QLatin1Char('\\'));
        k = cut < 0 ? QString() : k.left(cut);
    }
}

void RegFile::removeKey(const QString& key)
{
    // Matching on the key plus a backslash removes sub-keys but keeps a sibling such as FOOBAR
    // when FOO is removed.
    const QString under = key + QLatin1Char('\\');
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it.key() == key || it.key().startsWith(under))
            it = m_keys.erase(it);
        else
            ++it;
    }
}

void RegFile::parseLines(const QStringList& lines)
{
    QString key; // current key; empty after a removed key
    // Whether the current key's written path went through Wow6432Node before NormalKey folded it
    // away; parseValue needs it.
    bool wow = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The header line was removed and numbers are 1-based; a value continued over lines is
        // reported under its first line.
        const int lineNo = static_cast<int>(i) + 2;
        QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A value continued over lines ending in a backslash.
        while (line.endsWith(QLatin1Char('\\')) && !line.startsWith(QLatin1Char('[')) && i + 1 < lines.size()) {
            // The backslash is dropped and the next trimmed line appended, e.g. hex:01,02, then 03
            // gives hex:01,02,03; a key line is never joined.
            line.chop(1);
            line += lines.at(++i).trimmed();
        }
        if (line.startsWith(QLatin1Char('['))) {
            // An unclosed key line clears the current key, so the values after it are reported as
            // outside a key rather than added to the previous one.
            if (!line.endsWith(QLatin1Char(']'))) {
                m_problems << QStringLiteral("line %1: %2").arg(lineNo).arg(line);
                key.clear();
                continue;
            }
            const QString inner = line.mid(1, line.size() - 2);
            if (inner.startsWith(QLatin1Char('-'))) {
                removeKey(NormalKey(inner.mid(1)));
                key.clear();
            } else {
                key = NormalKey(inner);
                // The flag is read from the written text, because NormalKey has already removed
                // the Wow6432Node part from key.
                wow = inner.contains(QLatin1String("\\WOW6432NODE"), Qt::CaseInsensitive);
                addKey(key);
            }
            continue;
        }
        if (key.isEmpty()) {
            m_problems << QStringLiteral("line %1: %2 (outside a key)").arg(lineNo).arg(line);
            continue;
        }
        parseValue(key, wow, line, lineNo);
    }
}

void RegFile::parseValue(const QString& key, bool wow, const QString& line, int lineNo)
{
    QString name;
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else if (!line.startsWith(QLatin1Char('"')) || !RegFileUnit::readQuoted(line, pos, name)) {
        m_problems << QStringLiteral("line %1: %2").arg(lineNo).arg(line);
        return;
    }
    const QString rest = line.mid(pos).trimmed();
    if (!rest.startsWith(QLatin1Char('='))) {
        m_problems << QStringLiteral("line %1: %2").arg(lineNo).arg(line);
        return;
    }
    const QString data = rest.mid(1).trimmed();
    Key& k = m_keys[key];
    const QString upperName = name.toUpper();
    // A plain key does not override what the 32-bit view holds.
    if (!wow && k.fromWow.value(upperName))
        return;
    // The rule above also skips a removal, so a plain key cannot remove a value the 32-bit view
    // set.
    if (data == QLatin1String("-")) {
        k.values.remove(upperName);
        return;
    }
    RegValue v;
    bool ok = true;
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype p = 0;
        ok = RegFileUnit::readQuoted(data, p, v.text) && data.mid(p).trimmed().isEmpty();
    } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString hex = data.mid(6).trimmed();
        v.kind = RegValue::Dword;
        v.dword = hex.toUInt(&ok, 16);
        // At most eight hex digits: dword:1 gives 1, while dword:100000000 fails.
        ok = ok && !hex.isEmpty() && hex.size() <= 8;
    } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = data.indexOf(QLatin1Char(':'));
        // The text between hex and the colon is empty for hex: and "(7)" for hex(7):. Its number
        // is read as hex, so hex(b): gives 11.
        QString type = colon < 0 ? QString() : data.mid(3, colon - 3);
        if (colon < 0) {
            ok = false;
        } else if (!type.isEmpty()) {
            ok = type.startsWith(QLatin1Char('(')) && type.endsWith(QLatin1Char(')'));
            v.hexType = ok ? type.mid(1, type.size() - 2).toInt(&ok, 16) : 0;
        }
        QByteArray bytes;
        ok = ok && RegFileUnit::readHexBytes(data.mid(colon + 1), bytes);
        // Types 1, 2 and 7 become strings, and type 4 with exactly four bytes becomes a
        // little-endian dword. Every other type stays binary with its bytes; ReadFloat reads eight
        // such bytes as a double.
        if (ok && (v.hexType == 1 || v.hexType == 2 || v.hexType == 7)) {
            v.kind = RegValue::String;
            v.text = RegFileUnit::hexText(bytes, m_version, v.hexType == 7);
        } else if (ok && v.hexType == 4 && bytes.size() == 4) {
            v.kind = RegValue::Dword;
            v.dword = qFromLittleEndian<quint32>(bytes.constData());
        } else {
            v.kind = RegValue::Binary;
            v.bytes = bytes;
        }
    } else {
        ok = false;
    }
    if (!ok) {
        m_problems << QStringLiteral("line %1: %2").arg(lineNo).arg(line);
        return;
    }
    k.values.insert(upperName, v);
    k.fromWow.insert(upperName, wow);
}

bool RegFile::KeyExists(const QString& key) const
{
    return m_keys.contains(NormalKey(key));
}

const RegValue* RegFile::Value(const QString& key, const QString& name) const
{
    // The query path is normalised like the parsed ones and the name upper-cased, so lookups
    // ignore case.
    const auto k = m_keys.constFind(NormalKey(key));
    if (k == m_keys.constEnd())
        return nullptr;
    const auto v = k->values.constFind(name.toUpper());
    return v == k->values.constEnd() ? nullptr : &*v;
}

std::optional<bool> RegFile::ReadBool(const QString& key, const QString& name) const
{
    const RegValue* v = Value(key, name);
    if (!v)
        return std::nullopt;
    if (v->kind != RegValue::String) {
        const std::optional<qint64> i = RegFileUnit::integerOf(*v);
        return i ? std::optional<bool>(*i != 0) : std::nullopt;
    }
    const QString t = v->text.trimmed();
    // Text True or False in any case; otherwise a whole number, so "yes" gives nullopt.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? std::optional<bool>(n != 0) : std::nullopt;
}

std::optional<int> RegFile::ReadInteger(const QString& key, const QString& name) const
{
    const RegValue* v = Value(key, name);
    if (!v)
        return std::nullopt;
    if (v->kind != RegValue::String) {
        const std::optional<qint64> i = RegFileUnit::integerOf(*v);
        if (!i || *i > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(*i);
    }
    bool ok = false;
    // Text is read as a whole number: " 42 " gives 42, while "4.2" gives nullopt.
    const int n = v->text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<double> RegFile::ReadFloat(const QString& key, const QString& name) const
{
    const RegValue* v = Value(key, name);
    if (!v)
        return std::nullopt;
    // Eight binary bytes are taken as a little-endian double before integerOf, which reads only
    // one to four bytes.
    if (v->kind == RegValue::Binary && v->bytes.size() == 8) {
        double d = 0;
        const quint64 u = qFromLittleEndian<quint64>(v->bytes.constData());
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    if (v->kind != RegValue::String) {
        const std::optional<qint64> i = RegFileUnit::integerOf(*v);
        return i ? std::optional<double>(static_cast<double>(*i)) : std::nullopt;
    }
    QString t = v->text.trimmed();
    // A comma counts as the decimal separator only when no dot is present: "3,5" gives 3.5, while
    // "1.234,5" gives nullopt.
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<QString> RegFile::ReadString(const QString& key, const QString& name) const
{
    const RegValue* v = Value(key, name);
    if (!v || v->kind == RegValue::Binary)
        return std::nullopt;
    // Unsigned decimal, so 0xFFFFFFFF reads as "4294967295" here but as -1 through ReadInteger.
    if (v->kind == RegValue::Dword)
        return QString::number(v->dword);
    return v->text;
}
