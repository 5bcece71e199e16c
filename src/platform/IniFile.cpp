/*
 * Edits INI text kept as a list of lines, so comments, blank lines and the spelling of keys
 * survive a load and a save. Section and key names match without regard to case, and each lookup
 * scans the lines anew: a section runs from its header to the next header, and the first matching
 * section or key wins. SettingsFile wraps one section of one file. Each of its reads reloads the
 * file from disk, and each write reloads it, applies the change and saves only when the text
 * changed or the file was missing.
 */
#include "IniFile.h"

#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// "[name]" (blanks around allowed): the name; else false.
bool parseHeader(const QString& line, QString& name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    // Text after the first ']' is ignored, so "[Main] ; note" gives "Main". A "[Main" without ']'
    // is neither a header nor a key line.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    name = t.mid(1, close - 1).trimmed();
    return true;
}

// "key=value": key and value without surrounding blanks; else false.
bool parseKey(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // A line without '=' or one starting with '=' is no key. The value may itself hold '=':
    // "a=b=c" gives key "a" and value "b=c".
    if (eq <= 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- IniFile -----------------------------------------------------------------

IniFile::IniFile(const QString& path) : m_path(path)
{
    Load();
}

bool IniFile::Load()
{
    // A missing file loads as empty and returns false; an existing file that cannot be opened
    // throws EInOutError.
    QFile f(m_path);
    if (!f.exists()) {
        SetText({});
        return false;
    }
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot read %1: %2").arg(m_path, f.errorString()));
    SetText(f.readAll());
    return true;
}

void IniFile::Save() const
{
    // Missing folders are created first. QSaveFile writes to a temporary file and replaces the
    // target only at commit, so a failed write leaves the old file as it was.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    // The user's alone, whatever mode an earlier file had (the save would keep it).
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(Text()) < 0 || !f.commit())
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(m_path, f.errorString()));
}

void IniFile::SetText(const QByteArray& bytes)
{
    m_lines.clear();
    // The whole file takes CR LF when any CR LF appears in it, else LF, and Text() writes that
    // line end everywhere. Example: "a=1\r\nb=2\r\n" gives the lines "a=1" and "b=2", and Text()
    // rebuilds the same bytes.
    m_eol = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_finalEol = bytes.isEmpty() || bytes.endsWith('\n');
    if (bytes.isEmpty())
        return;
    QString text = QString::fromLatin1(bytes);
    // Dropping the final '\n' keeps split from adding an empty last line; the '\r' before it is
    // removed by the loop below.
    if (m_finalEol)
        text.chop(1);
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

QByteArray IniFile::Text() const
{
    if (m_lines.isEmpty())
        return {};
    QString text = m_lines.join(m_eol);
    if (m_finalEol)
        text += m_eol;
    return text.toLatin1();
}

int IniFile::findSection(const QString& section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i)
        if (parseHeader(m_lines[i], name) && sameName(name, section))
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    QString name;
    // Returns the index of the next header, or the line count, so a section's lines run from
    // header+1 up to but not including the result.
    int i = header + 1;
    while (i < m_lines.size() && !parseHeader(m_lines[i], name))
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key) const
{
    QString k, v;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (parseKey(m_lines[i], k, v) && sameName(k, key))
            return i;
    return -1;
}

bool IniFile::value(const QString& section, const QString& key, QString& out) const
{
    const int h = findSection(section);
    if (h < 0)
        return false;
    const int i = findKey(h, key);
    if (i < 0)
        return false;
    QString k;
    // Parses the found line again to get its value; findKey has already matched it.
    parseKey(m_lines[i], k, out);
    return true;
}

QStringList IniFile::ReadSections() const
{
    QStringList out;
    QString name;
    for (const QString& l : m_lines)
        if (parseHeader(l, name))
            out << name;
    return out;
}

bool IniFile::SectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

void IniFile::AddSection(const QString& section)
{
    if (SectionExists(section))
        return;
    // Separates the new section from the text above it with a blank line, unless the last line is
    // already blank.
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines << QString();
    m_lines << QLatin1Char('[') + section + QLatin1Char(']');
    // The header is now the last line, so the file ends with a line end.
    m_finalEol = true;
}

void IniFile::EraseSection(const QString& section)
{
    const int h = findSection(section);
    // Removes the header and every line up to the next header, including comments and blank lines.
    if (h >= 0)
        m_lines.remove(h, sectionEnd(h) - h);
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList out;
    const int h = findSection(section);
    if (h < 0)
        return out;
    QString k, v;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (parseKey(m_lines[i], k, v))
            out << k;
    return out;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    QString v;
    return value(section, key, v);
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    const int h = findSection(section);
    const int i = h < 0 ? -1 : findKey(h, key);
    // Only the first matching line is removed; a repeated key then reads as its next occurrence.
    if (i >= 0)
        m_lines.removeAt(i);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    QString v;
    return value(section, key, v) ? v : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    QString v;
    if (!value(section, key, v))
        return def;
    bool ok = false;
    // Only a whole number converts, so "12abc" or an empty value gives def.
    const int n = v.toInt(&ok);
    return ok ? n : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    QString v;
    if (!value(section, key, v))
        return def;
    // Takes "True" and "False" in any case, else an integer, where any nonzero value is true;
    // "yes" gives def.
    if (sameName(v, QStringLiteral("True")))
        return true;
    if (sameName(v, QStringLiteral("False")))
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    QString v;
    if (!value(section, key, v))
        return def;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : def;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    int h = findSection(section);
    if (h < 0) {
        AddSection(section);
        // In a new section the key goes straight after its header, which is the end of the file.
        m_lines << key + QLatin1Char('=') + value;
        return;
    }
    const int i = findKey(h, key);
    if (i >= 0) {
        QString k, v;
        parseKey(m_lines[i], k, v);
        m_lines[i] = k + QLatin1Char('=') + value; // the key keeps its spelling
        return;
    }
    int at = sectionEnd(h);
    // Example: with "[A]", "x=1", "", "[B]", sectionEnd is 3 and the walk stops at 2, so "y=2"
    // goes between "x=1" and the blank line.
    while (at > h + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at; // before the blank lines that separate it from the next section
    m_lines.insert(at, key + QLatin1Char('=') + value);
    // The line was inserted as the last one, so the file must end with a line end after it.
    if (at == m_lines.size() - 1)
        m_finalEol = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, QString::number(value, 'g', 15));
}

// ---- SettingsFile --------------------------------------------------------------

SettingsFile::SettingsFile(const QString& path, const QString& section) : m_ini(path), m_section(section)
{
    // Makes sure the section exists. Through change(), this also creates the file when it is
    // missing, even if nothing else changed.
    change([&] { m_ini.AddSection(section); });
}

void SettingsFile::refresh()
{
    m_ini.Load();
}

template <class F> void SettingsFile::change(F&& f)
{
    m_ini.Load();
    const QByteArray before = m_ini.Text();
    const bool existed = QFileInfo::exists(m_ini.Path());
    f();
    // A missing file is saved even when f changed nothing, and an unchanged existing file is not
    // rewritten. Load can throw before f runs.
    if (!existed || m_ini.Text() != before)
        m_ini.Save();
}

QString SettingsFile::ReadString(const QString& key, const QString& def)
{
    // Reloading first makes changes that other processes or other SettingsFile objects wrote to
    // the file visible on every read.
    refresh();
    return m_ini.ReadString(m_section, key, def);
}

int SettingsFile::ReadInteger(const QString& key, int def)
{
    refresh();
    return m_ini.ReadInteger(m_section, key, def);
}

bool SettingsFile::ReadBool(const QString& key, bool def)
{
    refresh();
    return m_ini.ReadBool(m_section, key, def);
}

double SettingsFile::ReadFloat(const QString& key, double def)
{
    refresh();
    return m_ini.ReadFloat(m_section, key, def);
}

bool SettingsFile::ValueExists(const QString& key)
{
    refresh();
    return m_ini.ValueExists(m_section, key);
}

void SettingsFile::WriteString(const QString& key, const QString& value)
{
    change([&] { m_ini.WriteString(m_section, key, value); });
}

void SettingsFile::WriteInteger(const QString& key, int value)
{
    change([&] { m_ini.WriteInteger(m_section, key, value); });
}

void SettingsFile::WriteBool(const QString& key, bool value)
{
    change([&] { m_ini.WriteBool(m_section, key, value); });
}

void SettingsFile::WriteFloat(const QString& key, double value)
{
    change([&] { m_ini.WriteFloat(m_section, key, value); });
}

void SettingsFile::DeleteKey(const QString& key)
{
    change([&] { m_ini.DeleteKey(m_section, key); });
}
