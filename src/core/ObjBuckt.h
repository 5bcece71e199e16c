/*
 * Declares a text paired with an optional object, and byte buckets whose subclasses read their
 * held bytes as one typed value each. A bucket holds its bytes in a QByteArray. Each subclass made
 * by RUV_BUCKET inherits the constructors and adds a Value() that decodes the bytes. Decoding and
 * streaming are defined in ObjBuckt.cpp.
 */
#pragma once
// A text with an optional object, and buckets of raw bytes read as typed values.

#include "ObjType.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

// The destructor deletes Obj while OwnsObject is set. That flag starts true, so a combo built with
// an object takes it over unless the caller clears the flag.
class TStringCombo : public TObject {
    RUV_CLASS(TStringCombo, TObject)
    TStringCombo() = default;
    TStringCombo(QString text, TObject* obj) : Text(std::move(text)), Obj(obj) {}
    ~TStringCombo() override
    {
        if (OwnsObject)
            delete Obj;
    }

    QString Text;
    TObject* Obj = nullptr;
    bool OwnsObject = true;
};

uint8_t CompareStringCombo(const TObject* a, const TObject* b);
uint8_t CompareStringComboNoCase(const TObject* a, const TObject* b);

class TBucket : public TObject {
    RUV_CLASS(TBucket, TObject)
    TBucket() = default;
    // Copies size bytes from source, so source must hold at least that many.
    TBucket(uint16_t size, const void* source) : Data(static_cast<const char*>(source), size) {}
    // Casts the byte count to 16 bits; readBucket keeps streamed data within that range.
    uint16_t Size() const { return uint16_t(Data.size()); }
    void GetData(void* dest) const;

    QByteArray Data;

protected:
    // Reads the first sizeof(T) held bytes (little-endian); missing bytes read as zero.
    template <class T> T as() const
    {
        T v{};
        std::memcpy(&v, Data.constData(), std::min<size_t>(sizeof(T), size_t(Data.size())));
        return v;
    }
};

// Each bucket type adds only a Value() decoder; its definition lives in ObjBuckt.cpp and uses the
// protected as<T>().
#define RUV_BUCKET(Name, ValueType)                                                  \
    class Name : public TBucket {                                                    \
        RUV_CLASS(Name, TBucket)                                                     \
        using TBucket::TBucket;                                                      \
        ValueType Value() const;                                                     \
    };

RUV_BUCKET(TShortIntBucket, int8_t)
RUV_BUCKET(TIntegerBucket, int32_t)
RUV_BUCKET(TLongIntBucket, int32_t)
RUV_BUCKET(TByteBucket, uint8_t)
RUV_BUCKET(TCharBucket, uint8_t)
RUV_BUCKET(TBooleanBucket, uint8_t)
RUV_BUCKET(TWordBucket, uint16_t)
RUV_BUCKET(TWordBoolBucket, bool)
RUV_BUCKET(TLongBoolBucket, bool)
RUV_BUCKET(TRealBucket, double)     // 6-byte real
RUV_BUCKET(TSingleBucket, float)
RUV_BUCKET(TDoubleBucket, double)
RUV_BUCKET(TDateTimeBucket, double)
RUV_BUCKET(TExtendedBucket, double) // 80-bit float
RUV_BUCKET(TCompBucket, int64_t)

void RegisterObjBuckt();
