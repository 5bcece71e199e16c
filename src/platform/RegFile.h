#pragma once
// A registry export file (".reg"), read in place of the registry.
//
// Both forms the registry editor writes are read: "REGEDIT4" in the ANSI
// code page (Windows-1252) and "Windows Registry Editor Version 5.00" in
// UTF-16LE with a byte-order mark (UTF-8 with or without a mark is read
// too). Keys are "[HKEY_...\path]" lines, "[-path]" removes a key with its
// sub-keys; values are `"name"=` or `@=` followed by a quoted string,
// `dword:xxxxxxxx`, `hex:..` or `hex(n):..` (continued over lines ending
// in a backslash), or `-` (removed). Lines starting with ';' are comments.
//
// Key paths are matched without regard to case; "HKLM" stands for
// "HKEY_LOCAL_MACHINE", and a key of the 32-bit view below
// "SOFTWARE\Wow6432Node" is found under its plain path (its values win over
// a plain key of the same path, since a 32-bit program wrote them there).
// The file is only read, never changed.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

struct RegValue {
    enum Kind { String, Dword, Binary };
    Kind kind = String;
    QString text;        // String; also hex(1)/hex(2)/hex(7) decoded as text
    quint32 dword = 0;   // Dword
    QByteArray bytes;    // Binary (hex: or hex(n): other than the string kinds)
    int hexType = 3;     // n of hex(n); 3 for plain hex:
};

class RegFile {
public:
    RegFile() = default;
    // Reads a file; EInOutError when it cannot be read or is no registry export.
    static RegFile Load(const QString& path);
    // Reads the bytes of an export; EInOutError when they are no registry export.
    static RegFile Parse(const QByteArray& bytes);

    // 4 for "REGEDIT4", 5 for version 5.00.
    int Version() const { return m_version; }
    // A key exists when a line names it or one of its sub-keys.
    bool KeyExists(const QString& key) const;
    // nullptr when the key or the value is missing ("" names the default value).
    const RegValue* Value(const QString& key, const QString& name) const;
    // Lines that could not be read, as "line N: text"; they are skipped.
    const QStringList& Problems() const { return m_problems; }

    // Typed reads as a settings object reads them; nullopt when the value is
    // missing or does not hold that type:
    //  Bool: a dword, or an integer of 1 to 4 bytes, not 0; "1"/"0" or
    //        "True"/"False" (any case), any other whole number not 0;
    //  Integer: a dword (signed), an integer of 1 to 4 little-endian bytes,
    //        a whole number as text;
    //  Float: 8 bytes as a little-endian double, an integer as above, a
    //        number as text ("." or "," as the decimal separator);
    //  String: a string value, or a dword as decimal text.
    std::optional<bool> ReadBool(const QString& key, const QString& name) const;
    std::optional<int> ReadInteger(const QString& key, const QString& name) const;
    std::optional<double> ReadFloat(const QString& key, const QString& name) const;
    std::optional<QString> ReadString(const QString& key, const QString& name) const;

    // The normalised form of a key path: upper case, backslashes, the root
    // spelled out, the 32-bit view folded into the plain path.
    static QString NormalKey(const QString& key);

private:
    void parseLines(const QStringList& lines);
    void parseValue(const QString& key, bool wow, const QString& line, int lineNo);
    void addKey(const QString& key);
    void removeKey(const QString& key);

    struct Key {
        QHash<QString, RegValue> values; // upper-case name -> value
        QHash<QString, bool> fromWow;    // upper-case name -> set by the 32-bit view
    };
    int m_version = 0;
    QHash<QString, Key> m_keys;          // normal key path -> key
    QStringList m_problems;
};
