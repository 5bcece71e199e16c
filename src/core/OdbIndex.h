#pragma once
// An index of an object file: its key field names, its options and its name.

#include "ObjList.h"
#include "OdbMisc.h"

#include <memory>

enum TOdbIndexOption : uint8_t { ioPrimary = 0, ioUnique = 1, ioCaseInsensitive = 2, ioDescending = 3 };
// A set of options: bit n stands for option n.
using TOdbIndexOptions = uint8_t;
constexpr TOdbIndexOptions OdbIndexOptionBit(TOdbIndexOption o) { return TOdbIndexOptions(1u << o); }

class TOdbIndex : public TObject {
    RUV_CLASS(TOdbIndex, TObject)
    TOdbIndex();
    TOdbIndex(const QString& name, TOdbIndexOptions options);

    // One TStringCombo per key field, in key order (compare "CompareStringComboNoCase").
    std::unique_ptr<TUnorderedList> FieldNames;
    TOdbIndexOptions Options = 0;
    QString Name;

    bool Has(TOdbIndexOption o) const { return Options & OdbIndexOptionBit(o); }
    QStringList Fields() const;
    // The field names joined by the separator.
    QString FieldList(QChar separator) const;
};

// Names without regard to case.
uint8_t CompareOdbIndex(const TObject* a, const TObject* b);
