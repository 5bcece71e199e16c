/*
 * Builds and queries table definitions from the old engine's numeric codes and from plain names.
 * Type codes are range-checked and sorted into text, integer, float, date-time and byte groups,
 * and option codes become index flags. A definition is put together field by field and index by
 * index. Indexes given by field number resolve against the fields already added, so those fields
 * must be added first.
 */
#include "TableDefs.h"

#include "Database.h"

bool IsFieldTypeCode(int code)
{
    // Valid codes are the enum's contiguous range, Alpha (257) through AutoInc (271).
    return code >= int(FieldType::Alpha) && code <= int(FieldType::AutoInc);
}

QString FieldTypeName(FieldType type)
{
    static const char* const names[] = {"Alpha", "Number", "Money", "Date", "Short", "Memo", "Blob", "FmtMemo",
                                        "Ole", "Graphic", "Long", "Time", "Timestamp", "Logical", "AutoInc"};
    // The enum values run on from Alpha, so the offset is the array slot: Money (259) gives 2,
    // which is "Money". Any code outside the 15 names gives "Unknown".
    const int i = int(type) - int(FieldType::Alpha);
    return i >= 0 && i < 15 ? QString::fromLatin1(names[i]) : QStringLiteral("Unknown");
}

bool IsTextType(FieldType t)
{
    return t == FieldType::Alpha || t == FieldType::Memo;
}

bool IsIntegerType(FieldType t)
{
    return t == FieldType::Short || t == FieldType::Long || t == FieldType::AutoInc;
}

bool IsFloatType(FieldType t)
{
    return t == FieldType::Number || t == FieldType::Money;
}

bool IsDateTimeType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::Timestamp;
}

bool IsBytesType(FieldType t)
{
    return t == FieldType::Blob || t == FieldType::FmtMemo || t == FieldType::Ole || t == FieldType::Graphic;
}

IndexOptions IndexOptionsFromCode(int code)
{
    // Each set bit adds one flag and other bits are ignored: 6 gives Primary and Unique, 68 gives
    // Unique and CaseInsensitive, and 0 gives none.
    IndexOptions o;
    if (code & 2)
        o |= IndexOption::Primary;
    if (code & 4)
        o |= IndexOption::Unique;
    if (code & 8)
        o |= IndexOption::Descending;
    if (code & 64)
        o |= IndexOption::CaseInsensitive;
    return o;
}

QString TableNameFromFile(const QString& fileName)
{
    // The suffix test ignores case, so "AllPolls.DB" and "AllPolls.db" both give "AllPolls". A
    // name without the suffix is kept whole.
    if (fileName.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        return fileName.chopped(3);
    return fileName;
}

namespace {
void splitRename(const QString& text, QString& name, QString& oldName)
{
    // Only the first ";" splits: "New;Old" gives New and Old, and "A;B;C" gives A and "B;C". A
    // name without ";" leaves the old name empty.
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    name = semi < 0 ? text : text.left(semi);
    oldName = semi < 0 ? QString() : text.mid(semi + 1);
}
} // namespace

TableDef::TableDef(const QString& fileName) : Name(TableNameFromFile(fileName)) {}

TableDef::TableDef(const QString& fileName, const QString& oldFileName)
    : Name(TableNameFromFile(fileName)), OldName(TableNameFromFile(oldFileName))
{
}

TableDef& TableDef::AddField(const QString& name, FieldType type, int size)
{
    FieldDef f;
    splitRename(name, f.Name, f.OldName);
    f.Type = type;
    // Size is kept only for Alpha, so two non-text fields of the same type have the same layout
    // whatever size was passed.
    f.Size = type == FieldType::Alpha ? size : 0;
    Fields << f;
    return *this;
}

TableDef& TableDef::AddField(const QString& name, int typeCode, int size)
{
    if (!IsFieldTypeCode(typeCode))
        throw EDatabaseError(QStringLiteral("Field %1 of table %2 has the unknown type %3").arg(name, Name).arg(typeCode));
    return AddField(name, FieldType(typeCode), size);
}

TableDef& TableDef::AddIndex(const QString& name, const QString& fields, IndexOptions options)
{
    return AddIndex(name, fields.split(QLatin1Char(';'), Qt::SkipEmptyParts), options);
}

TableDef& TableDef::AddIndex(const QString& name, const QStringList& fields, IndexOptions options)
{
    IndexDef ix;
    // The primary index is stored without a name and put first, because PrimaryIndex looks only at
    // the first entry.
    ix.Name = options.testFlag(IndexOption::Primary) ? QString() : name;
    for (const QString& f : fields)
        ix.Fields << f.trimmed();
    ix.Options = options;
    if (ix.IsPrimary())
        Indexes.prepend(ix);
    else
        Indexes << ix;
    return *this;
}

TableDef& TableDef::AddIndex(const QString& name, std::initializer_list<int> fieldNumbers, int optionCode)
{
    QStringList names;
    for (int n : fieldNumbers) {
        // Numbers are 1-based and checked against the fields added so far, so an index naming
        // field 3 of a table with two fields throws.
        if (n < 1 || n > Fields.size())
            throw EDatabaseError(QStringLiteral("Index %1 of table %2 names field number %3, which does not exist")
                                     .arg(name, Name)
                                     .arg(n));
        names << Fields[n - 1].Name;
    }
    return AddIndex(name, names, IndexOptionsFromCode(optionCode));
}

int TableDef::FieldIndex(const QString& name) const
{
    // The first field whose name matches, ignoring case, wins.
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const IndexDef* TableDef::FindIndex(const QString& name) const
{
    for (const IndexDef& ix : Indexes)
        if (ix.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

const IndexDef* TableDef::PrimaryIndex() const
{
    return !Indexes.isEmpty() && Indexes.first().IsPrimary() ? &Indexes.first() : nullptr;
}

// Returns the first AutoInc field only, scanning in field order.
int TableDef::AutoIncField() const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Type == FieldType::AutoInc)
            return i;
    return -1;
}
