/*
 * Describes an index: its key field names are kept as TStringCombo entries in a list compared
 * without regard to case, and they are read back in list order. Indexes themselves are ordered by
 * name without regard to case.
 */
#include "OdbIndex.h"

#include "ObjBuckt.h"
#include "ObjCmp.h"

TOdbIndex::TOdbIndex() : FieldNames(std::make_unique<TUnorderedList>(TStringCombo::StaticClass(), CompareStringComboNoCase))
{
}

TOdbIndex::TOdbIndex(const QString& name, TOdbIndexOptions options) : TOdbIndex()
{
    Name = name;
    Options = options;
}

QStringList TOdbIndex::Fields() const
{
    QStringList out;
    // The names come back in list order, which is the order the key fields were given.
    for (TListNode* n = FieldNames->FirstNode; n; n = n->Next)
        out << static_cast<TStringCombo*>(n->Item)->Text;
    return out;
}

QString TOdbIndex::FieldList(QChar separator) const
{
    return Fields().join(separator);
}

uint8_t CompareOdbIndex(const TObject* a, const TObject* b)
{
    return CompareStringsNoCase(static_cast<const TOdbIndex*>(a)->Name, static_cast<const TOdbIndex*>(b)->Name);
}
