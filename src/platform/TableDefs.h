#pragma once
// Table definitions: fields with the old engine's type codes, indexes with
// their options, and the description of a whole table. The schema engine
// builds tables from them; a table cursor reports its table with them.
//
// A table is named without the ".DB"/".db" of its old file name
// ("AllPolls", "Default.tEcrPrgTecPLU"). Field names keep their spelling,
// blanks included, and are matched without regard to case. A field name
// written "New;Old" renames the existing field Old to New; a table is
// renamed only by a definition that names its old table.

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

// The old engine's field type codes, kept as the values.
enum class FieldType : int {
    Alpha = 257,     // text of at most Size characters
    Number = 258,    // floating point
    Money = 259,     // floating point shown as an amount
    Date = 260,
    Short = 261,     // 16-bit integer
    Memo = 262,      // text of any length
    Blob = 263,      // bytes ("Binary")
    FmtMemo = 264,   // formatted memo (bytes)
    Ole = 265,       // bytes
    Graphic = 266,   // bytes
    Long = 267,      // 32-bit integer
    Time = 268,      // time of day
    Timestamp = 269, // date and time
    Logical = 270,   // Boolean
    AutoInc = 271,   // 32-bit integer numbered by the table, never reused
};

bool IsFieldTypeCode(int code);
QString FieldTypeName(FieldType type); // "Alpha", "Number", ...
bool IsTextType(FieldType type);       // Alpha, Memo
bool IsIntegerType(FieldType type);    // Short, Long, AutoInc
bool IsFloatType(FieldType type);      // Number, Money
bool IsDateTimeType(FieldType type);   // Date, Time, Timestamp
bool IsBytesType(FieldType type);      // Blob, FmtMemo, Ole, Graphic

struct FieldDef {
    QString Name;
    FieldType Type = FieldType::Alpha;
    int Size = 0;    // characters of an Alpha field; 0 for the other types
    QString OldName; // in a definition: the existing field this one renames

    bool SameLayout(const FieldDef& o) const { return Type == o.Type && Size == o.Size; }
};

enum class IndexOption {
    Primary = 1,         // the table's own order; always unique
    Unique = 2,
    CaseInsensitive = 4,
    Descending = 8,
};
Q_DECLARE_FLAGS(IndexOptions, IndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(IndexOptions)

// The option numbers of the old definition protocol: 6 primary, 64
// case-insensitive, 68 case-insensitive unique, 0 none. Bits: 2 primary,
// 4 unique, 8 descending, 64 case-insensitive.
IndexOptions IndexOptionsFromCode(int code);

struct IndexDef {
    QString Name; // empty for the primary index
    QStringList Fields;
    IndexOptions Options;

    bool IsPrimary() const { return Options.testFlag(IndexOption::Primary); }
    bool IsUnique() const { return IsPrimary() || Options.testFlag(IndexOption::Unique); }
    // The field names joined by ";" ("Machine Id;Poll Date").
    QString FieldList() const { return Fields.join(QLatin1Char(';')); }
};

class TableDef {
public:
    TableDef() = default;
    // A table file name ("AllPolls.DB") or a plain name, taken as it
    // stands: a ";" in it is part of the name, never a rename.
    explicit TableDef(const QString& fileName);
    // A table that renames the existing table `oldFileName` when it does
    // not exist yet (the definition's own request).
    TableDef(const QString& fileName, const QString& oldFileName);

    QString Name;
    QString OldName; // the existing table this one renames
    QList<FieldDef> Fields;
    QList<IndexDef> Indexes; // the primary index, when there is one, first

    // Field names may be "New;Old". Size counts the characters of an Alpha field.
    TableDef& AddField(const QString& name, FieldType type, int size = 0);
    TableDef& AddField(const QString& name, int typeCode, int size); // EDatabaseError for an unknown code
    // Fields by name, separated by ";" or given as a list.
    TableDef& AddIndex(const QString& name, const QString& fields, IndexOptions options = {});
    TableDef& AddIndex(const QString& name, const QStringList& fields, IndexOptions options = {});
    // As the old protocol gives an index: 1-based field numbers and the option number.
    TableDef& AddIndex(const QString& name, std::initializer_list<int> fieldNumbers, int optionCode);

    int FieldIndex(const QString& name) const; // -1 when absent
    const IndexDef* FindIndex(const QString& name) const;
    const IndexDef* PrimaryIndex() const;
    int AutoIncField() const; // -1 when none
};

// "AllPolls.DB" -> "AllPolls"; other names unchanged.
QString TableNameFromFile(const QString& fileName);
