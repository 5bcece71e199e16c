#pragma once
// A key field of an object file: a value copied out of the stored object so
// that the table can be indexed and searched.
//
// The value lives in a buffer of Size bytes, as the old layout held it:
//   string         a length byte and at most Size - 1 characters
//   float          10 bytes, 80-bit extended
//   integer        4 bytes, 32-bit signed
//   autoincrement  4 bytes, filled by the storage when a row is inserted

#include "ObjList.h"
#include "OdbMisc.h"

enum TOdbFieldType : uint8_t { oftString = 0, oftFloat = 1, oftInteger = 2, oftAutoInc = 3 };
// A set of field types: bit n stands for type n.
using TOdbFieldTypes = uint8_t;
constexpr TOdbFieldTypes OdbFieldTypeBit(TOdbFieldType t) { return TOdbFieldTypes(1u << t); }

class TOdbField : public TObject {
    RUV_CLASS(TOdbField, TObject)
    TOdbField() = default; // for the stream reader
    // The given size is used for strings only (floats 10, integers 4).
    TOdbField(const QString& name, uint8_t size, TOdbFieldType type);

    QString Name;
    TOdbFieldType Type = oftString;
    uint8_t Size = 0;
    QByteArray Value; // Size bytes

    // String and float accessors work on their own type only, integer ones on
    // integer and autoincrement fields; other uses raise EOdbInvalidFieldType.
    virtual QString GetAsString() const;
    virtual void SetAsString(const QString& v); // keeps the first Size - 1 characters
    virtual double GetAsFloat() const;
    virtual void SetAsFloat(double v);
    virtual int32_t GetAsInteger() const;
    virtual void SetAsInteger(int32_t v);

    // Strings compare exactly (case counts), numbers by value.
    // EOdbFieldsNotComparable unless TypesCompatible.
    bool SameValue(const TOdbField& other) const;
    bool TypesCompatible(const TOdbField& other) const;
};

// Names without regard to case.
uint8_t CompareOdbField(const TObject* a, const TObject* b);
// The field of that name (any case); EOdbFieldDoesNotExist with the name otherwise.
TOdbField& FindOdbField(const QString& name, const TUnorderedList& fields);
bool HasAutoIncField(const TUnorderedList& fields);
