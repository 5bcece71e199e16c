#pragma once
// The settings file: INI-style text of sections and "key=value" lines.
//
// Sections and keys are matched without regard to case; keys may hold
// blanks ("Zero Skip"). Everything the class does not touch stays as it was:
// the order of sections and keys, comments (lines starting with ';' or '#'),
// blank lines, unknown sections and lines, the spelling of existing names and
// the file's line ends. Text is one character per byte (Latin-1).
//
// Booleans read "1"/"0" and "True"/"False" (any case; any other whole number
// counts as True when not 0) and are written as "1"/"0". A key that is
// missing or does not hold a value of the asked type yields the default.

#include <QByteArray>
#include <QString>
#include <QStringList>

class IniFile {
public:
    IniFile() = default;
    // Loads the file when it exists.
    explicit IniFile(const QString& path);

    const QString& Path() const { return m_path; }
    // Re-reads the file; false (and empty content) when it does not exist.
    // EInOutError when it exists but cannot be read.
    bool Load();
    // Writes the whole file atomically, this user's alone (0600) whatever
    // mode the file had, creating its folder; EInOutError on failure.
    void Save() const;

    void SetText(const QByteArray& bytes);
    QByteArray Text() const;

    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;
    // Appends an empty section header when the section is missing.
    void AddSection(const QString& section);
    // Removes the section header and its lines.
    void EraseSection(const QString& section);
    // The keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void DeleteKey(const QString& section, const QString& key);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;

    // Replaces the value of an existing key in place, else adds the key at
    // the end of its section, else adds the section at the end of the file.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);

private:
    int findSection(const QString& section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;
    bool value(const QString& section, const QString& key, QString& out) const;

    QString m_path;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\n");
    bool m_finalEol = true;
};

// One section of a settings file, as the settings object of the system
// offers it: reads and writes keys of the current section. Every read looks
// at the file as it is now and every write goes to the file at once
// (re-read, changed, saved), so objects opened one after another, or side by
// side, see each other's values.
class SettingsFile {
public:
    // Opens the file (created when missing) on the section, which is added
    // (an empty section header) when the file does not have it yet.
    SettingsFile(const QString& path, const QString& section);

    const QString& Path() const { return m_ini.Path(); }
    const QString& CurrentSection() const { return m_section; }
    void SetCurrentSection(const QString& section) { m_section = section; }

    QString ReadString(const QString& key, const QString& def);
    int ReadInteger(const QString& key, int def);
    bool ReadBool(const QString& key, bool def);
    double ReadFloat(const QString& key, double def);
    bool ValueExists(const QString& key);

    void WriteString(const QString& key, const QString& value);
    void WriteInteger(const QString& key, int value);
    void WriteBool(const QString& key, bool value);
    void WriteFloat(const QString& key, double value);
    void DeleteKey(const QString& key);

    // The whole file, as last read.
    const IniFile& Ini() const { return m_ini; }

private:
    void refresh();
    template <class F> void change(F&& f);

    IniFile m_ini;
    QString m_section;
};
