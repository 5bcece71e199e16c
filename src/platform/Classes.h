#pragma once
// The object base of the system: classes that know their own name and
// ancestry (class references are compared and stored by name), the
// component base with its owner, and the in-memory byte stream.
//
// Text of the old system is a byte string. It is held in QString with one
// character per byte (Latin-1), so every byte value survives a round trip.

#include "SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TObject;

// A class reference: the class name and its parent. Static classes get one
// through RUV_CLASS; a class known only by name at run time can be built
// with the public constructor and lives as long as its owner keeps it.
class TClass {
public:
    TClass(const char* name, const TClass* parent) : m_name(QString::fromLatin1(name)), m_parent(parent) {}
    TClass(QString name, const TClass* parent) : m_name(std::move(name)), m_parent(parent) {}
    const QString& ClassName() const { return m_name; }
    const TClass* ClassParent() const { return m_parent; }
    bool InheritsFrom(const TClass* other) const
    {
        for (const TClass* c = this; c; c = c->m_parent)
            if (c == other)
                return true;
        return false;
    }

private:
    QString m_name;
    const TClass* m_parent;
};
using TClassRef = const TClass*;

#define RUV_CLASS(Class, Parent)                                                   \
public:                                                                            \
    static TClassRef StaticClass()                                                 \
    {                                                                              \
        static const TClass cls(#Class, Parent::StaticClass());                    \
        return &cls;                                                               \
    }                                                                              \
    TClassRef ClassType() const override { return StaticClass(); }                \
                                                                                   \
public:

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClassRef StaticClass()
    {
        static const TClass cls("TObject", nullptr);
        return &cls;
    }
    virtual TClassRef ClassType() const { return StaticClass(); }
    QString ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(TClassRef c) const { return ClassType()->InheritsFrom(c); }
    template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }
};

// `obj is T` followed by a cast; nullptr when obj is nil or of another class.
template <class T> T* As(TObject* obj)
{
    return obj && obj->Is<T>() ? static_cast<T*>(obj) : nullptr;
}
template <class T> const T* As(const TObject* obj)
{
    return obj && obj->Is<T>() ? static_cast<const T*>(obj) : nullptr;
}

// A component knows the component that owns it (a register model for its
// program and report types, a machine for its model). The owner link does
// not free anything: whoever holds a component frees it.
class TComponent : public TObject {
    RUV_CLASS(TComponent, TObject)
    explicit TComponent(TComponent* owner = nullptr) : m_owner(owner) {}
    TComponent* Owner() const { return m_owner; }
    void SetOwner(TComponent* owner) { m_owner = owner; }

private:
    TComponent* m_owner = nullptr;
};

// A growable byte buffer with a read/write position.
class TMemoryStream : public TObject {
    RUV_CLASS(TMemoryStream, TObject)
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes) : m_data(std::move(bytes)) {}

    qint64 Size() const { return m_data.size(); }
    qint64 Position() const { return m_pos; }
    void SetPosition(qint64 pos) { m_pos = qBound<qint64>(0, pos, m_data.size()); }
    void Clear() { m_data.clear(); m_pos = 0; }
    // Reads up to count bytes; returns the number read.
    qint64 Read(void* dst, qint64 count);
    // Reads exactly count bytes or raises EReadError "Stream read error".
    void ReadBuffer(void* dst, qint64 count);
    void Write(const void* src, qint64 count);
    const QByteArray& Bytes() const { return m_data; }
    void SetBytes(QByteArray bytes) { m_data = std::move(bytes); m_pos = 0; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// Conversions between the byte strings of the old system and QString.
inline QString StrFromBytes(const QByteArray& b) { return QString::fromLatin1(b); }
inline QByteArray BytesFromStr(const QString& s) { return s.toLatin1(); }
