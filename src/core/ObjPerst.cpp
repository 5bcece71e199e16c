/*
 * Writes objects to a memory stream as tagged binary values and reads them back. It keeps the
 * registries that map class names to factories and versioned reader and writer procedures, and
 * that map compare functions to names. Each object record is a signature, a class name, a version
 * word, and then data from the class's writer. Nested objects reuse the outer stream's single
 * reader or writer, which a depth counter creates at the outermost call and drops when that call
 * ends. RegisterObjLibrary registers the library's containers, buckets and byte-holding classes
 * once.
 */
#include "ObjPerst.h"
#include "ObjArray.h"
#include "ObjBuckt.h"
#include "ObjCmp.h"
#include "ObjList.h"
#include "ObjStack.h"

#include "FloatFormats.h"

namespace {

// Every object record, nested ones included, begins with these four bytes, and ReadSignature
// rejects any other start.
const QByteArray kSignature("TPF0");
// Written in place of a class name for a null object. A reader seeing it returns null without
// reading a version.
const QString kNilObject = QStringLiteral("*NilObject*");

// classes owns the entries, and classByName points into them. The pointers stay valid because
// entries are never removed and moving a unique_ptr does not move the object. compares keeps
// registration order so a reverse lookup returns the first name given to a function.
struct Registries {
    std::vector<std::unique_ptr<TStreamableInterface>> classes;
    QHash<QString, TStreamableInterface*> classByName;
    std::vector<std::pair<QString, TCompareFunc>> compares; // registration order
    QHash<QString, TCompareFunc> compareByName;
};

Registries& registries()
{
    // A function-local static is built on first use, whatever the order in which registration code
    // runs.
    static Registries r;
    return r;
}

[[noreturn]] void invalidValue()
{
    throw EReadError(QStringLiteral("Invalid property value"));
}

} // namespace

// ---- reader ---------------------------------------------------------------

uint8_t TObjectReader::readByte()
{
    uint8_t b;
    m_stream.ReadBuffer(&b, 1);
    return b;
}

// Peeks at the tag without consuming it, and throws at the end of the stream.
TValueType TObjectReader::NextValue() const
{
    if (m_stream.Position() >= m_stream.Size())
        throw EReadError(QStringLiteral("Stream read error"));
    return TValueType(uint8_t(m_stream.Bytes().at(m_stream.Position())));
}

int32_t TObjectReader::ReadInteger()
{
    // The tag chooses 1, 2 or 4 following bytes, read low byte first and sign-extended; for
    // example vaInt16 with bytes 00 80 gives -32768. Any other tag throws after being consumed.
    switch (readByte()) {
    case vaInt8: {
        int8_t v;
        Read(&v, 1);
        return v;
    }
    case vaInt16: {
        uint8_t b[2];
        Read(b, 2);
        return int16_t(b[0] | (b[1] << 8));
    }
    case vaInt32: {
        uint8_t b[4];
        Read(b, 4);
        return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
    }
    default:
        invalidValue();
    }
}

QString TObjectReader::ReadString()
{
    qint64 len;
    switch (readByte()) {
    case vaString:
        len = readByte();
        break;
    case vaLString: {
        uint8_t b[4];
        Read(b, 4);
        // The 4-byte length is taken as unsigned, so it is never negative; ReadBytes still rejects
        // a length longer than what remains.
        len = qint64(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
        break;
    }
    default:
        invalidValue();
    }
    return StrFromBytes(ReadBytes(len));
}

bool TObjectReader::ReadBoolean()
{
    // Consumes one byte, and any tag other than vaTrue, malformed ones included, reads as false.
    return readByte() == vaTrue;
}

double TObjectReader::ReadFloat()
{
    // The tag is only peeked here, because ReadInteger consumes the tag itself. The extended
    // branch skips the tag and reads 10 bytes.
    switch (NextValue()) {
    case vaExtended: {
        readByte();
        TExtended80 e;
        Read(e.data(), 10);
        return ExtendedToDouble(e);
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
        return ReadInteger();
    default:
        readByte();
        invalidValue();
    }
}

// Untagged, low byte first; it pairs with WriteWord.
uint16_t TObjectReader::ReadWord()
{
    uint8_t b[2];
    Read(b, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

QByteArray TObjectReader::ReadBytes(qint64 count)
{
    // The length is checked against the remaining bytes before anything is allocated.
    if (count < 0 || m_stream.Size() - m_stream.Position() < count)
        throw EReadError(QStringLiteral("Stream read error"));
    QByteArray b(count, Qt::Uninitialized);
    Read(b.data(), count);
    return b;
}

void TObjectReader::ReadSignature()
{
    char sig[4];
    if (m_stream.Read(sig, 4) != 4 || QByteArray(sig, 4) != kSignature)
        throw EReadError(QStringLiteral("Invalid stream format"));
}

// ---- writer ---------------------------------------------------------------

void TObjectWriter::WriteInteger(int32_t v)
{
    // Chooses the smallest form: 100 takes vaInt8, 200 or -129 takes vaInt16, and 40000 takes
    // vaInt32.
    if (v >= -128 && v <= 127) {
        writeByte(vaInt8);
        writeByte(uint8_t(int8_t(v)));
    } else if (v >= -32768 && v <= 32767) {
        writeByte(vaInt16);
        WriteWord(uint16_t(int16_t(v)));
    } else {
        writeByte(vaInt32);
        const uint32_t u = uint32_t(v);
        const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        Write(b, 4);
    }
}

void TObjectWriter::WriteString(const QString& s)
{
    const QByteArray b = BytesFromStr(s);
    // The limit counts encoded bytes, not characters; a string of exactly 255 bytes still uses the
    // short form.
    if (b.size() <= 255) {
        writeByte(vaString);
        writeByte(uint8_t(b.size()));
    } else {
        writeByte(vaLString);
        const uint32_t n = uint32_t(b.size());
        const uint8_t l[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        Write(l, 4);
    }
    Write(b.constData(), b.size());
}

void TObjectWriter::WriteBoolean(bool v)
{
    writeByte(v ? vaTrue : vaFalse);
}

void TObjectWriter::WriteFloat(double v)
{
    // Doubles are always written in the 10-byte extended form, even whole numbers; ReadFloat also
    // accepts the integer tags.
    writeByte(vaExtended);
    const TExtended80 e = DoubleToExtended(v);
    Write(e.data(), 10);
}

void TObjectWriter::WriteWord(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Write(b, 2);
}

void TObjectWriter::WriteSignature()
{
    Write(kSignature.constData(), 4);
}

// ---- registries -----------------------------------------------------------

const TReaderProc& TStreamableInterface::ReaderFor(uint16_t version) const
{
    // Versions are 1-based: version 2 uses Readers[1], and version 0 is always rejected.
    if (version == 0 || version > Readers.size())
        throw EClassVersionNotRegistered();
    return Readers[version - 1];
}

const TWriterProc& TStreamableInterface::WriterFor(uint16_t version) const
{
    if (version == 0 || version > Writers.size())
        throw EClassVersionNotRegistered();
    return Writers[version - 1];
}

void RegisterStreamable(TClassRef cls, TObjectFactory factory, std::vector<TReaderProc> readers,
                        std::vector<TWriterProc> writers)
{
    Registries& r = registries();
    const QString name = cls->ClassName();
    // A duplicate name throws before anything is stored.
    if (r.classByName.contains(name))
        throw EDuplicateRegisteredClass();
    auto entry = std::make_unique<TStreamableInterface>();
    entry->Name = name;
    entry->Class = cls;
    entry->Factory = std::move(factory);
    entry->Readers = std::move(readers);
    entry->Writers = std::move(writers);
    r.classByName.insert(name, entry.get());
    r.classes.push_back(std::move(entry));
}

bool IsStreamableRegistered(const QString& name)
{
    return registries().classByName.contains(name);
}

const TStreamableInterface& FindStreamable(const QString& name)
{
    // A missing name yields a null pointer here, which becomes EClassNotRegistered.
    TStreamableInterface* e = registries().classByName.value(name);
    if (!e)
        throw EClassNotRegistered();
    return *e;
}

TClassRef FindStreamableClass(const QString& name)
{
    return FindStreamable(name).Class;
}

std::unique_ptr<TObject> CreateStreamable(const QString& name)
{
    // The caller owns the new object.
    return std::unique_ptr<TObject>(FindStreamable(name).Factory());
}

void RegisterCompareFunc(const QString& name, TCompareFunc func)
{
    Registries& r = registries();
    // One function may be registered under several names, but each name only once.
    if (r.compareByName.contains(name))
        throw EDuplicateCompareFunc();
    r.compares.emplace_back(name, func);
    r.compareByName.insert(name, func);
}

QString CompareFuncName(TCompareFunc func)
{
    // A linear scan in registration order, so the earliest name wins.
    for (const auto& [name, f] : registries().compares)
        if (f == func)
            return name;
    throw ECompareFuncNotRegistered();
}

TCompareFunc FindCompareFunc(const QString& name)
{
    TCompareFunc f = registries().compareByName.value(name);
    if (!f)
        throw ECompareFuncNotRegistered();
    return f;
}

// ---- object stream --------------------------------------------------------

TObjectStream::TObjectStream() : m_stream(std::make_unique<TMemoryStream>()) {}
TObjectStream::TObjectStream(std::unique_ptr<TMemoryStream> stream) : m_stream(std::move(stream)) {}
TObjectStream::TObjectStream(const QByteArray& bytes) : m_stream(std::make_unique<TMemoryStream>(bytes)) {}
TObjectStream::~TObjectStream() = default;

void TObjectStream::WriteObject(const TObject* obj)
{
    // The class is looked up before the depth or writer changes, so an unregistered class throws
    // with no state to undo.
    const TStreamableInterface* entry = obj ? &FindStreamable(obj->ClassName()) : nullptr;
    if (m_depth == 0)
        m_writer = std::make_unique<TObjectWriter>(*this, *m_stream);
    ++m_depth;
    // The guard lowers the depth on return or exception, and drops the writer when the outermost
    // call ends.
    struct Leave {
        TObjectStream& s;
        ~Leave()
        {
            if (--s.m_depth == 0)
                s.m_writer.reset();
        }
    } leave{*this};

    m_writer->WriteSignature();
    if (!entry) {
        m_writer->WriteString(kNilObject);
        return;
    }
    m_writer->WriteString(entry->Name);
    // The same version is written and used to pick the writer, so ReadObject chooses the matching
    // reader.
    m_writer->WriteWord(entry->CurrentVersion());
    entry->WriterFor(entry->CurrentVersion())(obj, *m_writer);
}

std::unique_ptr<TObject> TObjectStream::ReadObject()
{
    if (m_depth == 0)
        m_reader = std::make_unique<TObjectReader>(*this, *m_stream);
    ++m_depth;
    struct Leave {
        TObjectStream& s;
        ~Leave()
        {
            if (--s.m_depth == 0)
                s.m_reader.reset();
        }
    } leave{*this};

    m_reader->ReadSignature();
    const QString name = m_reader->ReadString();
    // A null record ends after its name, so the version word must not be read.
    if (name == kNilObject)
        return nullptr;
    const uint16_t version = m_reader->ReadWord();
    // The name and version are checked before anything is created. The new object is held in a
    // unique_ptr, so a throwing reader procedure frees it.
    const TStreamableInterface& entry = FindStreamable(name);
    const TReaderProc& proc = entry.ReaderFor(version);
    std::unique_ptr<TObject> obj(entry.Factory());
    proc(obj.get(), *m_reader);
    return obj;
}

std::unique_ptr<TObject> ReadNestedObject(TObjectReader& reader)
{
    // Goes back through the owning stream, so the depth count keeps the same reader and stream
    // position.
    return reader.ObjectStream().ReadObject();
}

void WriteNestedObject(TObjectWriter& writer, const TObject* obj)
{
    writer.ObjectStream().WriteObject(obj);
}

QByteArray StreamObject(const TObject* obj)
{
    // A fresh stream each time; a null obj gives a record holding only the null marker.
    TObjectStream s;
    s.WriteObject(obj);
    return s.Bytes();
}

std::unique_ptr<TObject> UnstreamObject(const QByteArray& bytes)
{
    TObjectStream s(bytes);
    return s.ReadObject();
}

std::unique_ptr<TObject> CloneObject(const TObject* obj)
{
    return CloneObject(obj, QString(), nullptr);
}

std::unique_ptr<TObject> CloneObject(const TObject* obj, const QString& contextKey, TObject* context)
{
    // Returns null without streaming. Otherwise the object is written, the stream rewound, and a
    // copy read back, so its class must be registered.
    if (!obj)
        return nullptr;
    TObjectStream s;
    // An empty key means no context is set.
    if (!contextKey.isEmpty())
        s.SetContext(contextKey, context);
    s.WriteObject(obj);
    s.Rewind();
    return s.ReadObject();
}

// ---- container streaming --------------------------------------------------

void WriteContainerHeader(const TContainer* c, TObjectWriter& w)
{
    // The compare name is looked up before either string is written, so an unregistered compare
    // function leaves no partial header.
    if (!c->ItemClass)
        throw EClassNotRegistered();
    const QString compareName = CompareFuncName(c->CompareFunc);
    w.WriteString(c->ItemClass->ClassName());
    w.WriteString(compareName);
}

void ReadContainerHeader(TContainer* c, TObjectReader& r)
{
    c->ItemClass = FindStreamableClass(r.ReadString());
    c->CompareFunc = FindCompareFunc(r.ReadString());
    // Items read back are newly created, so the container is made their owner.
    c->SetOwnsItems(true);
}

namespace {

void writeNodeContainer(const TObject* o, TObjectWriter& w)
{
    // Serves all three list kinds: a header, a count, then each item from first to last.
    auto* list = static_cast<const TOrderedList*>(o);
    WriteContainerHeader(list, w);
    w.WriteInteger(list->Count());
    for (TListNode* n = list->FirstNode; n; n = n->Next)
        WriteNestedObject(w, n->Item);
}

void readNodeContainer(TObject* o, TObjectReader& r)
{
    auto* list = static_cast<TOrderedList*>(o);
    ReadContainerHeader(list, r);
    const int32_t n = r.ReadInteger();
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<TObject> item = ReadNestedObject(r);
        // Add is virtual. An ordered list places each item by its compare function, while an
        // unordered list appends, because the cursor is left on the last inserted node. The
        // unique_ptr frees the item if Add throws, and is released only after the list has it.
        list->Add(item.get());
        item.release();
    }
}

void writeArray(const TObject* o, TObjectWriter& w)
{
    auto* a = static_cast<const TArray*>(o);
    WriteContainerHeader(a, w);
    // Writes count, capacity, delta and the sorted flag, then items 1..Count in order.
    w.WriteInteger(a->Count());
    w.WriteInteger(a->Capacity());
    w.WriteInteger(a->Delta());
    w.WriteBoolean(a->Sorted());
    for (TObject* item : *a)
        WriteNestedObject(w, item);
}

void readArray(TObject* o, TObjectReader& r)
{
    auto* a = static_cast<TArray*>(o);
    ReadContainerHeader(a, r);
    const int32_t count = r.ReadInteger();
    const int32_t capacity = r.ReadInteger();
    const int32_t delta = r.ReadInteger();
    const bool sorted = r.ReadBoolean();
    // Capacity must be 1..MaxCapacity and count 0..MaxCapacity, checked before SetCapacity runs.
    if (capacity < 1 || capacity > TArray::MaxCapacity || count < 0 || count > TArray::MaxCapacity)
        throw EInvalidArrayCapacity();
    a->SetCapacity(capacity);
    a->SetDelta(delta);
    a->SetSorted(sorted);
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TObject> item = ReadNestedObject(r);
        a->Add(item.get());
        item.release();
    }
}

void writeStack(const TObject* o, TObjectWriter& w)
{
    auto* s = static_cast<const TStack*>(o);
    WriteContainerHeader(s, w);
    // A null inner list is written as a null record.
    WriteNestedObject(w, s->Inner.get());
}

void readStack(TObject* o, TObjectReader& r)
{
    auto* s = static_cast<TStack*>(o);
    ReadContainerHeader(s, r);
    s->Inner = ReadNestedAs<TUnorderedList>(r);
    // A null inner list is replaced by an empty one with the stack's item class and compare
    // function.
    if (!s->Inner)
        s->Inner = std::make_unique<TUnorderedList>(s->ItemClass, s->CompareFunc);
}

void writeStringCombo(const TObject* o, TObjectWriter& w)
{
    auto* c = static_cast<const TStringCombo*>(o);
    w.WriteString(c->Text);
    // The flag says whether a nested object follows. OwnsObject is not written, and the reader
    // always sets it.
    w.WriteBoolean(c->Obj != nullptr);
    if (c->Obj)
        WriteNestedObject(w, c->Obj);
}

void readStringCombo(TObject* o, TObjectReader& r)
{
    auto* c = static_cast<TStringCombo*>(o);
    c->Text = r.ReadString();
    c->OwnsObject = true;
    if (r.ReadBoolean())
        c->Obj = ReadNestedObject(r).release();
}

void writeBytes(const QByteArray& b, TObjectWriter& w)
{
    // A tagged length, then the raw bytes; readBytes reads them back, and ReadBytes rejects a
    // negative or overlong length.
    w.WriteInteger(int32_t(b.size()));
    w.Write(b.constData(), b.size());
}

QByteArray readBytes(TObjectReader& r)
{
    return r.ReadBytes(r.ReadInteger());
}

} // namespace

void RegisterObjLibrary()
{
    // Later calls return at once; this matters because registering the same name again throws.
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterObjCmp();
    RegisterObjBuckt();

    RegisterStreamable<TOrderedList>({readNodeContainer}, {writeNodeContainer});
    RegisterStreamable<TUnorderedList>({readNodeContainer}, {writeNodeContainer});
    RegisterStreamable<TCircularList>({readNodeContainer}, {writeNodeContainer});
    RegisterStreamable<TArray>({readArray}, {writeArray});
    RegisterStreamable<TStack>({readStack}, {writeStack});
    RegisterStreamable<TStringCombo>({readStringCombo}, {writeStringCombo});

    RegisterStreamable<TMemoryStream>(
        {[](TObject* o, TObjectReader& r) { static_cast<TMemoryStream*>(o)->SetBytes(readBytes(r)); }},
        {[](const TObject* o, TObjectWriter& w) { writeBytes(static_cast<const TMemoryStream*>(o)->Bytes(), w); }});
    // The three graphic classes share one reader and one writer, both acting on Data.
    const TReaderProc readGraphic = [](TObject* o, TObjectReader& r) { static_cast<TGraphic*>(o)->Data = readBytes(r); };
    const TWriterProc writeGraphic = [](const TObject* o, TObjectWriter& w) {
        writeBytes(static_cast<const TGraphic*>(o)->Data, w);
    };
    RegisterStreamable<TBitmap>({readGraphic}, {writeGraphic});
    RegisterStreamable<TIcon>({readGraphic}, {writeGraphic});
    RegisterStreamable<TMetafile>({readGraphic}, {writeGraphic});
}
