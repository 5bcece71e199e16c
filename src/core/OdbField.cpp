/*
 * Converts key field values between typed values and their fixed byte buffers: strings as a length
 * byte followed by characters, floats as 10-byte 80-bit extended values, integers and
 * autoincrements as 4 little-endian bytes. Each accessor first checks the field's type and raises
 * EOdbInvalidFieldType on a mismatch. The file also compares fields by value and finds them in a
 * field list by name, without regard to case.
 */
#include "OdbField.h"

#include "FloatFormats.h"
#include "ObjCmp.h"

#include <cstring>

// Floats are always 10 bytes and integers and autoincrements 4, whatever size is passed. The
// buffer starts zero-filled, so a new string field reads as empty and a number reads as 0.
TOdbField::TOdbField(const QString& name, uint8_t size, TOdbFieldType type) : Name(name), Type(type)
{
    switch (type) {
    case oftFloat:
        Size = 10;
        break;
    case oftInteger:
    case oftAutoInc:
        Size = 4;
        break;
    default:
        Size = size;
        break;
    }
    Value = QByteArray(Size, '\0');
}

QString TOdbField::GetAsString() const
{
    if (Type != oftString)
        RaiseOdbError<EOdbInvalidFieldType>();
    if (Value.isEmpty())
        return QString();
    // The length byte is clamped to the bytes that actually follow it. For example, with a 5-byte
    // buffer whose length byte says 9, only 4 characters are returned.
    const int len = std::min<int>(uint8_t(Value[0]), int(Value.size()) - 1);
    return StrFromBytes(Value.mid(1, len));
}

void TOdbField::SetAsString(const QString& v)
{
    if (Type != oftString)
        RaiseOdbError<EOdbInvalidFieldType>();
    // At most Size - 1 bytes fit after the length byte. For example, with Size 6, "Machine1" is
    // stored as length 5 followed by "Machi". The fill zeroes what a longer earlier value left
    // behind, and a Size of 0 keeps an empty buffer with no length byte.
    const QByteArray bytes = BytesFromStr(v).left(std::max(int(Size) - 1, 0));
    Value.fill('\0', Size);
    if (Size == 0)
        return;
    Value[0] = char(bytes.size());
    std::memcpy(Value.data() + 1, bytes.constData(), size_t(bytes.size()));
}

double TOdbField::GetAsFloat() const
{
    if (Type != oftFloat)
        RaiseOdbError<EOdbInvalidFieldType>();
    TExtended80 e{};
    // Copies at most 10 bytes, so a shorter buffer leaves the remaining bytes of the extended
    // value zero.
    std::memcpy(e.data(), Value.constData(), std::min<size_t>(e.size(), size_t(Value.size())));
    return ExtendedToDouble(e);
}

void TOdbField::SetAsFloat(double v)
{
    if (Type != oftFloat)
        RaiseOdbError<EOdbInvalidFieldType>();
    const TExtended80 e = DoubleToExtended(v);
    Value = QByteArray(reinterpret_cast<const char*>(e.data()), int(e.size()));
}

int32_t TOdbField::GetAsInteger() const
{
    if (Type != oftInteger && Type != oftAutoInc)
        RaiseOdbError<EOdbInvalidFieldType>();
    uint8_t b[4] = {};
    std::memcpy(b, Value.constData(), std::min<size_t>(4, size_t(Value.size())));
    // The bytes are little-endian. For example, 01 00 00 00 gives 1, and FF FF FF FF gives -1.
    return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

void TOdbField::SetAsInteger(int32_t v)
{
    if (Type != oftInteger && Type != oftAutoInc)
        RaiseOdbError<EOdbInvalidFieldType>();
    const uint32_t u = uint32_t(v);
    const char b[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    Value = QByteArray(b, 4);
}

bool TOdbField::TypesCompatible(const TOdbField& other) const
{
    // Only strings against non-strings are incomparable; float, integer and autoincrement fields
    // are all comparable with each other.
    return (Type == oftString) == (other.Type == oftString);
}

bool TOdbField::SameValue(const TOdbField& other) const
{
    if (!TypesCompatible(other))
        RaiseOdbError<EOdbFieldsNotComparable>();
    auto number = [](const TOdbField& f) -> double {
        switch (f.Type) {
        case oftFloat:
            return f.GetAsFloat();
        case oftInteger:
        case oftAutoInc:
            return f.GetAsInteger();
        default:
            RaiseOdbError<EOdbFieldTypeNotSupported>();
        }
    };
    // Numbers are compared as doubles, so an integer field holding 3 equals a float field holding
    // 3.0.
    if (Type == oftString)
        return GetAsString() == other.GetAsString();
    return number(*this) == number(other);
}

uint8_t CompareOdbField(const TObject* a, const TObject* b)
{
    return CompareStringsNoCase(static_cast<const TOdbField*>(a)->Name, static_cast<const TOdbField*>(b)->Name);
}

// This is a linear walk of the list, comparing names without regard to case; the first match is
// returned.
TOdbField& FindOdbField(const QString& name, const TUnorderedList& fields)
{
    for (TListNode* n = fields.FirstNode; n; n = n->Next) {
        auto* f = static_cast<TOdbField*>(n->Item);
        if (f->Name.compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    }
    RaiseOdbError<EOdbFieldDoesNotExist>(name);
}

bool HasAutoIncField(const TUnorderedList& fields)
{
    for (TListNode* n = fields.FirstNode; n; n = n->Next)
        if (static_cast<TOdbField*>(n->Item)->Type == oftAutoInc)
            return true;
    return false;
}
