#pragma once
// Object streaming: a registry of streamable classes with one reader and one
// writer procedure per layout version, the filer value encoding, and the
// registry of compare functions by name.
//
// One streamed object: "TPF0", the class name as a string ("*NilObject*" for
// nil), then (not for nil) the version as 2 raw bytes and the writer's output.

#include "ObjType.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class TObjectStream;

// Filer value type bytes.
enum TValueType : uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5,
    vaString = 6, vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11,
    vaLString = 12,
};

class TObjectReader {
public:
    TObjectReader(TObjectStream& owner, TMemoryStream& stream) : m_owner(owner), m_stream(stream) {}

    TObjectStream& ObjectStream() const { return m_owner; }
    // The type byte of the next value, without consuming it.
    TValueType NextValue() const;
    bool EndOfStream() const { return m_stream.Position() >= m_stream.Size(); }
    // The position in the underlying stream, for readers that keep the raw
    // bytes of a value they cannot read.
    qint64 Position() const { return m_stream.Position(); }
    void SetPosition(qint64 pos) { m_stream.SetPosition(pos); }
    qint64 Size() const { return m_stream.Size(); }

    int32_t ReadInteger();
    QString ReadString();
    bool ReadBoolean();
    double ReadFloat();
    // Raw bytes, no type byte.
    void Read(void* dst, qint64 count) { m_stream.ReadBuffer(dst, count); }
    uint16_t ReadWord();
    QByteArray ReadBytes(qint64 count);
    void ReadSignature();

private:
    uint8_t readByte();
    TObjectStream& m_owner;
    TMemoryStream& m_stream;
};

class TObjectWriter {
public:
    TObjectWriter(TObjectStream& owner, TMemoryStream& stream) : m_owner(owner), m_stream(stream) {}

    TObjectStream& ObjectStream() const { return m_owner; }
    void WriteInteger(int32_t v);
    void WriteString(const QString& s);
    void WriteBoolean(bool v);
    void WriteFloat(double v);
    void Write(const void* src, qint64 count) { m_stream.Write(src, count); }
    void WriteWord(uint16_t v);
    void WriteSignature();

private:
    void writeByte(uint8_t b) { m_stream.Write(&b, 1); }
    TObjectStream& m_owner;
    TMemoryStream& m_stream;
};

using TReaderProc = std::function<void(TObject*, TObjectReader&)>;
using TWriterProc = std::function<void(const TObject*, TObjectWriter&)>;
using TObjectFactory = std::function<TObject*()>;

class TStreamableInterface {
public:
    QString Name;
    TClassRef Class = nullptr;
    TObjectFactory Factory;
    std::vector<TReaderProc> Readers;
    std::vector<TWriterProc> Writers;

    uint16_t CurrentVersion() const { return uint16_t(Writers.size()); }
    const TReaderProc& ReaderFor(uint16_t version) const;
    const TWriterProc& WriterFor(uint16_t version) const;
};

// Registers a class; reader i and writer i serve version i. The factory builds
// an empty instance that the reader fills. A name registered twice raises
// EDuplicateRegisteredClass.
void RegisterStreamable(TClassRef cls, TObjectFactory factory, std::vector<TReaderProc> readers,
                        std::vector<TWriterProc> writers);
template <class T>
void RegisterStreamable(std::vector<TReaderProc> readers, std::vector<TWriterProc> writers)
{
    RegisterStreamable(T::StaticClass(), [] { return new T(); }, std::move(readers), std::move(writers));
}
bool IsStreamableRegistered(const QString& name);
const TStreamableInterface& FindStreamable(const QString& name); // exact; EClassNotRegistered
TClassRef FindStreamableClass(const QString& name);
// A new empty instance of a registered class, as the stream reader builds it.
std::unique_ptr<TObject> CreateStreamable(const QString& name);

void RegisterCompareFunc(const QString& name, TCompareFunc func);
QString CompareFuncName(TCompareFunc func);
TCompareFunc FindCompareFunc(const QString& name);

class TObjectStream {
public:
    TObjectStream();
    explicit TObjectStream(std::unique_ptr<TMemoryStream> stream);
    explicit TObjectStream(const QByteArray& bytes);
    ~TObjectStream();

    void WriteObject(const TObject* obj);
    std::unique_ptr<TObject> ReadObject();
    void Rewind() { m_stream->SetPosition(0); }
    TMemoryStream& Stream() { return *m_stream; }
    const QByteArray& Bytes() const { return m_stream->Bytes(); }
    int Depth() const { return m_depth; }

    // Objects a reader may need besides the stream (the machine an action
    // belongs to, the model being read). Set by the caller before reading.
    void SetContext(const QString& key, TObject* obj) { m_context[key] = obj; }
    TObject* Context(const QString& key) const { return m_context.value(key); }

private:
    std::unique_ptr<TMemoryStream> m_stream;
    std::unique_ptr<TObjectReader> m_reader;
    std::unique_ptr<TObjectWriter> m_writer;
    int m_depth = 0;
    QHash<QString, TObject*> m_context;
};

std::unique_ptr<TObject> ReadNestedObject(TObjectReader& reader);
void WriteNestedObject(TObjectWriter& writer, const TObject* obj);
// A nested object that must be nil or of class T; another class raises EReadError.
template <class T> std::unique_ptr<T> ReadNestedAs(TObjectReader& reader)
{
    std::unique_ptr<TObject> o = ReadNestedObject(reader);
    if (o && !o->Is<T>())
        throw EReadError(QStringLiteral("Invalid property value"));
    return std::unique_ptr<T>(static_cast<T*>(o.release()));
}

// Deep copy through a fresh stream; nil clones to nil.
std::unique_ptr<TObject> CloneObject(const TObject* obj);
// The same, with one reading context set on the stream (see TObjectStream::SetContext).
std::unique_ptr<TObject> CloneObject(const TObject* obj, const QString& contextKey, TObject* context);
template <class T> std::unique_ptr<T> CloneAs(const T* obj)
{
    return std::unique_ptr<T>(static_cast<T*>(CloneObject(obj).release()));
}
// The bytes of one streamed object, and the object read back from them.
QByteArray StreamObject(const TObject* obj);
std::unique_ptr<TObject> UnstreamObject(const QByteArray& bytes);

// Container headers: item class name and compare function name.
void WriteContainerHeader(const TContainer* c, TObjectWriter& w);
void ReadContainerHeader(TContainer* c, TObjectReader& r);

// Graphics kept as the bytes their class saves; no stored object of this
// system holds one, but streams that do remain readable.
class TGraphic : public TObject {
    RUV_CLASS(TGraphic, TObject)
    QByteArray Data;
};
class TBitmap : public TGraphic { RUV_CLASS(TBitmap, TGraphic) };
class TIcon : public TGraphic { RUV_CLASS(TIcon, TGraphic) };
class TMetafile : public TGraphic { RUV_CLASS(TMetafile, TGraphic) };

// Registers every streamable class and compare function of the object
// library (lists, stack, array, string combo, buckets, memory stream,
// graphics). Safe to call more than once.
void RegisterObjLibrary();
