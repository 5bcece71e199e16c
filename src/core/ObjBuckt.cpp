/*
 * Implements the string-combo compare functions, decodes each bucket's raw bytes into its typed
 * value, and registers streaming and comparing for every bucket class. Each bucket is streamed as
 * a length followed by raw bytes. Its compare function decodes both sides with Value() and orders
 * them by that value. RegisterObjBuckt must run once only, because registering a name twice
 * throws.
 */
#include "ObjBuckt.h"
#include "ObjCmp.h"
#include "ObjPerst.h"

#include "FloatFormats.h"

// Copies every held byte, so dest must have room for Size() bytes.
void TBucket::GetData(void* dest) const
{
    std::memcpy(dest, Data.constData(), size_t(Data.size()));
}

// Orders combos by Text alone; Obj is ignored. Both arguments must really be TStringCombo, since
// the casts are unchecked.
uint8_t CompareStringCombo(const TObject* a, const TObject* b)
{
    return CompareStrings(static_cast<const TStringCombo*>(a)->Text, static_cast<const TStringCombo*>(b)->Text);
}

uint8_t CompareStringComboNoCase(const TObject* a, const TObject* b)
{
    return CompareStringsNoCase(static_cast<const TStringCombo*>(a)->Text,
                                static_cast<const TStringCombo*>(b)->Text);
}

int8_t TShortIntBucket::Value() const { return as<int8_t>(); }
int32_t TIntegerBucket::Value() const { return as<int32_t>(); }
int32_t TLongIntBucket::Value() const { return as<int32_t>(); }
uint8_t TByteBucket::Value() const { return as<uint8_t>(); }
uint8_t TCharBucket::Value() const { return as<uint8_t>(); }
uint8_t TBooleanBucket::Value() const { return as<uint8_t>(); }
uint16_t TWordBucket::Value() const { return as<uint16_t>(); }
bool TWordBoolBucket::Value() const { return as<uint16_t>() != 0; }
bool TLongBoolBucket::Value() const { return as<uint32_t>() != 0; }
// Copies at most 6 bytes into a zeroed buffer, so a shorter bucket still gives Real48ToDouble a
// full 6-byte input with zero padding.
double TRealBucket::Value() const
{
    uint8_t b[6] = {};
    std::memcpy(b, Data.constData(), std::min<size_t>(6, size_t(Data.size())));
    return Real48ToDouble(b);
}
float TSingleBucket::Value() const { return as<float>(); }
double TDoubleBucket::Value() const { return as<double>(); }
double TDateTimeBucket::Value() const { return as<double>(); }
// The same padding rule as the 6-byte real, here with the 10 bytes of an 80-bit value.
double TExtendedBucket::Value() const
{
    TExtended80 e{};
    std::memcpy(e.data(), Data.constData(), std::min<size_t>(10, size_t(Data.size())));
    return ExtendedToDouble(e);
}
int64_t TCompBucket::Value() const { return as<int64_t>(); }

namespace {

// Both objects must be of bucket class B. For floating values a NaN on either side fails both ==
// and <, so the result is cmpGreater.
template <class B> uint8_t compareBucket(const TObject* a, const TObject* b)
{
    const auto x = static_cast<const B*>(a)->Value();
    const auto y = static_cast<const B*>(b)->Value();
    return x == y ? cmpEqual : (x < y ? cmpLess : cmpGreater);
}

// The length is rejected outside 0..0xFFFF because Size() reports it as 16 bits. ReadBytes then
// throws when the stream holds fewer bytes than the length.
void readBucket(TObject* o, TObjectReader& r)
{
    const int32_t size = r.ReadInteger();
    if (size < 0 || size > 0xFFFF)
        throw EReadError(QStringLiteral("Invalid property value"));
    static_cast<TBucket*>(o)->Data = r.ReadBytes(size);
}

// Writes the mirror image of readBucket: a tagged integer length, then the raw bytes untagged.
void writeBucket(const TObject* o, TObjectWriter& w)
{
    const auto* b = static_cast<const TBucket*>(o);
    w.WriteInteger(b->Size());
    w.Write(b->Data.constData(), b->Data.size());
}

// Passes a single reader and a single writer, so the class is known in version 1 only. The compare
// function is registered under the given name so containers of this bucket can be streamed.
template <class B> void registerBucket(const char* compareName)
{
    RegisterStreamable<B>({readBucket}, {writeBucket});
    RegisterCompareFunc(QString::fromLatin1(compareName), compareBucket<B>);
}

} // namespace

void RegisterObjBuckt()
{
    RegisterCompareFunc(QStringLiteral("CompareStringCombo"), CompareStringCombo);
    RegisterCompareFunc(QStringLiteral("CompareStringComboNoCase"), CompareStringComboNoCase);
    // Plain TBucket can be streamed, but it gets no compare function because it has no typed Value
    // to order by.
    RegisterStreamable<TBucket>({readBucket}, {writeBucket});
    registerBucket<TShortIntBucket>("CompareShortIntBucket");
    registerBucket<TIntegerBucket>("CompareIntegerBucket");
    registerBucket<TLongIntBucket>("CompareLongIntBucket");
    registerBucket<TByteBucket>("CompareByteBucket");
    registerBucket<TCharBucket>("CompareCharBucket");
    registerBucket<TBooleanBucket>("CompareBooleanBucket");
    registerBucket<TWordBucket>("CompareWordBucket");
    registerBucket<TWordBoolBucket>("CompareWordBoolBucket");
    registerBucket<TLongBoolBucket>("CompareLongBoolBucket");
    registerBucket<TRealBucket>("CompareRealBucket");
    registerBucket<TSingleBucket>("CompareSingleBucket");
    registerBucket<TDoubleBucket>("CompareDoubleBucket");
    registerBucket<TDateTimeBucket>("CompareDateTimeBucket");
    registerBucket<TExtendedBucket>("CompareExtendedBucket");
    registerBucket<TCompBucket>("CompareCompBucket");
}
