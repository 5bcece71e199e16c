/*
 * Checks the binary object stream format and round trips through the class registry. Scalars are
 * written as a tag byte followed by the value, and the integer width is chosen to fit the value.
 * Objects start with a four-byte signature, then the class name and a version byte, then their own
 * fields, and nested objects repeat that whole header. Readers must consume bytes in exactly the
 * order writers produced them. Classes and compare functions are found by name, so both must be
 * registered before anything is streamed, which the fixture does once per suite.
 */
#include "ObjArray.h"
#include "ObjBuckt.h"
#include "ObjCmp.h"
#include "ObjList.h"
#include "ObjStack.h"
#include "Failure.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

namespace {

// Registration is global and done once for the suite, because registering the same class again
// throws EDuplicateRegisteredClass, as the Errors test shows.
class Streaming : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestObjects(); }
};

// Every streamed object, nested or not, begins with these four bytes, and UnstreamObject rejects a
// stream whose first byte differs.
QByteArray sig() { return QByteArray("TPF0"); }
// Builds the expected encoding of a short string: tag 0x06, one length byte, then the characters,
// so "key" gives 5 bytes. It is only valid under 256 characters because the length is a single
// char.
QByteArray str(const char* s) { return QByteArray(1, '\x06') + char(strlen(s)) + QByteArray(s); }

TEST_F(Streaming, NilObject)
{
    // A null object is still written as a full record: the signature plus the string
    // "*NilObject*", which is 4 + 1 + 1 + 11 = 17 bytes, and it reads back as null.
    const QByteArray b = StreamObject(nullptr);
    EXPECT_EQ(b, sig() + str("*NilObject*"));
    EXPECT_EQ(b.size(), 17);
    EXPECT_EQ(UnstreamObject(b), nullptr);
}

TEST_F(Streaming, IntegerWidths)
{
    // Tag 02 means one value byte, 03 two and 04 four, all little-endian. 127 and -128 fit a
    // signed byte, 128 and -129 need two bytes (8000, 7fff), and 40000 needs four.
    const struct {
        int32_t v;
        const char* hex;
    } cases[] = {
        {0, "0200"},           {127, "027f"},           {-128, "0280"},
        {128, "038000"},       {-129, "037fff"},        {32767, "03ff7f"},
        {-32768, "030080"},    {40000, "04409c0000"},   {-40000, "04c063ffff"},
        {INT32_MAX, "04ffffff7f"}, {INT32_MIN, "0400000080"},
    };
    for (const auto& c : cases) {
        TObjectStream s;
        // Each case gets a fresh stream so Bytes() holds only this value. Rewind is needed before
        // the reader can start at offset 0.
        TObjectWriter w(s, s.Stream());
        w.WriteInteger(c.v);
        EXPECT_EQ(s.Bytes().toHex(), QByteArray(c.hex)) << c.v;
        s.Rewind();
        TObjectReader r(s, s.Stream());
        EXPECT_EQ(r.ReadInteger(), c.v);
        // Confirms the reader took exactly the bytes of the value, no more and no fewer.
        EXPECT_TRUE(r.EndOfStream());
    }
}

TEST_F(Streaming, ExtendedFloats)
{
    // Floats use tag 05 followed by ten bytes, so every expected hex string here is twenty digits
    // long.
    const struct {
        double v;
        const char* hex;
    } cases[] = {
        {0.0, "00000000000000000000"},
        {1.5, "00000000000000c0ff3f"},
        {-123.456, "00b8f3fdd478e9f605c0"},
        {1e20, "000062acc5eb78ad4140"},
        {12345678901234.0, "000020ffe23ca7b32a40"},
    };
    for (const auto& c : cases) {
        TObjectStream s;
        TObjectWriter w(s, s.Stream());
        w.WriteFloat(c.v);
        EXPECT_EQ(s.Bytes().toHex(), QByteArray("05") + c.hex) << c.v;
        s.Rewind();
        TObjectReader r(s, s.Stream());
        EXPECT_EQ(r.ReadFloat(), c.v);
    }
    // A float reader also takes the integer forms.
    TObjectStream s(QByteArray::fromHex("037fff"));
    // ReadFloat also accepts an integer tag: 037fff is the two-byte integer -129, returned as
    // -129.0.
    TObjectReader r(s, s.Stream());
    EXPECT_EQ(r.ReadFloat(), -129.0);
}

TEST_F(Streaming, StringsAndBooleans)
{
    TObjectStream s;
    TObjectWriter w(s, s.Stream());
    const QString longText(300, QChar('x'));
    w.WriteString(QStringLiteral("Zero Skip"));
    // At 300 characters a one-byte length no longer fits, so the long form is used: tag 0x0c and a
    // four-byte little-endian length 0x0000012c = 300, checked below.
    w.WriteString(longText);
    // Latin-1 characters above 0x7f must come back unchanged.
    w.WriteString(QString::fromLatin1("\xe9\xff"));
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    const QByteArray& b = s.Bytes();
    // "Zero Skip" has 9 characters, so tag, length and text take 11 bytes.
    EXPECT_EQ(b.left(11), str("Zero Skip"));
    EXPECT_EQ(b.mid(11, 5).toHex(), QByteArray("0c2c010000"));
    // Booleans are single tag bytes with no payload: 0x09 for true and 0x08 for false.
    EXPECT_EQ(b.right(2).toHex(), QByteArray("0908"));

    s.Rewind();
    TObjectReader r(s, s.Stream());
    EXPECT_EQ(r.ReadString(), "Zero Skip");
    EXPECT_EQ(r.ReadString(), longText);
    EXPECT_EQ(r.ReadString(), QString::fromLatin1("\xe9\xff"));
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());

    // Tag 05 announces a float where a string is expected, so the reader refuses it instead of
    // misreading the payload.
    TObjectStream bad(QByteArray::fromHex("0501"));
    TObjectReader br(bad, bad.Stream());
    ExpectError<EReadError>([&] { br.ReadString(); }, "Invalid property value");
    // Declares a string of length 5 but only three bytes follow, so the read runs past the end.
    TObjectStream shortStream(QByteArray::fromHex("0605616263"));
    TObjectReader sr(shortStream, shortStream.Stream());
    ExpectError<EReadError>([&] { sr.ReadString(); }, "Stream read error");
}

TEST_F(Streaming, ObjectLayoutAndNesting)
{
    TStringCombo combo(QStringLiteral("key"), new TTestItem(40000, QStringLiteral("t")));
    const QByteArray b = StreamObject(&combo);
    // The combo writes its header, its text, a true boolean (its OwnsObject flag, checked after
    // read-back), then the nested item as a full object with its own signature, class name and
    // version. 40000 takes the four-byte integer form.
    const QByteArray expected = sig() + str("TStringCombo") + QByteArray::fromHex("0100") + str("key") + QByteArray(1, '\x09')
                                + sig() + str("TTestItem") + QByteArray::fromHex("0100") + QByteArray::fromHex("04409c0000")
                                + str("t");
    EXPECT_EQ(b.toHex(), expected.toHex());

    auto back = UnstreamObject(b);
    auto* c = As<TStringCombo>(back.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Text, "key");
    EXPECT_TRUE(c->OwnsObject);
    auto* item = As<TTestItem>(c->Obj);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Value, 40000);
    EXPECT_EQ(item->Tag, "t");

    TStringCombo empty(QStringLiteral("none"), nullptr);
    auto e = UnstreamObject(StreamObject(&empty));
    // A null nested object round trips as null rather than failing.
    EXPECT_EQ(static_cast<TStringCombo*>(e.get())->Obj, nullptr);
}

TEST_F(Streaming, ArrayOfObjects)
{
    // Capacity is 4 and delta is 2. Items stay in insertion order, and the array is not sorted.
    TArray a(TTestItem::StaticClass(), CompareTestItems, 4, 2);
    a.Add(new TTestItem(2, "b"));
    a.Add(new TTestItem(1, "a"));
    const QByteArray b = StreamObject(&a);
    // After the header come the item class name and the compare function name as strings, then the
    // integers 2, 4 and 2 and a false boolean, and then the first item's signature.
    const QByteArray head = sig() + str("TArray") + QByteArray::fromHex("0100") + str("TTestItem") + str("CompareTestItems")
                            + QByteArray::fromHex("0202") + QByteArray::fromHex("0204") + QByteArray::fromHex("0202")
                            + QByteArray::fromHex("08") + sig();
    EXPECT_EQ(b.left(head.size()).toHex(), head.toHex());

    auto back = UnstreamObject(b);
    auto* r = As<TArray>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Count(), 2);
    EXPECT_EQ(r->Capacity(), 4);
    EXPECT_EQ(r->Delta(), 2);
    EXPECT_FALSE(r->Sorted());
    // Indexes are one-based here, so index 1 is the first item added, "b".
    EXPECT_EQ(r->GetAs<TTestItem>(1)->Tag, "b");
    EXPECT_EQ(r->GetAs<TTestItem>(2)->Tag, "a");
    EXPECT_TRUE(r->GetOwnsItems());
    EXPECT_EQ(r->ItemClass, TTestItem::StaticClass());
}

TEST_F(Streaming, ListsStackAndBucketsRoundTrip)
{
    TOrderedList ordered(TTestItem::StaticClass(), CompareTestItems);
    for (int v : {3, 1, 2})
        ordered.Add(new TTestItem(v));
    // The ordered list keeps items sorted by CompareTestItems, so after the round trip value 1
    // sits at index 1 even though 3 was added first.
    auto o = UnstreamObject(StreamObject(&ordered));
    auto* ol = As<TOrderedList>(o.get());
    ASSERT_NE(ol, nullptr);
    EXPECT_EQ(ol->ClassName(), "TOrderedList");
    EXPECT_EQ(ol->Count(), 3);
    EXPECT_EQ(static_cast<TTestItem*>(ol->GotoIndex(1))->Value, 1);

    TStack st(TTestItem::StaticClass(), CompareTestItems);
    st.Inner->Add(new TTestItem(5));
    auto so = UnstreamObject(StreamObject(&st));
    auto* s = As<TStack>(so.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Count(), 1);

    const double d = -0.25;
    TDoubleBucket bucket(8, &d);
    const QByteArray bb = StreamObject(&bucket);
    // The bucket ends with its size as a one-byte integer (0208), followed by the eight raw bytes
    // of the double in host byte order rather than the tagged float form.
    EXPECT_EQ(bb.mid(bb.size() - 10).toHex(), QByteArray("0208") + QByteArray(reinterpret_cast<const char*>(&d), 8).toHex());
    auto bo = UnstreamObject(bb);
    EXPECT_EQ(static_cast<TDoubleBucket*>(bo.get())->Value(), -0.25);

    // The length is passed explicitly because the data contains a zero byte, which checks that
    // embedded zeros survive.
    TMemoryStream ms(QByteArray("\x00\x01\x02", 3));
    auto mo = UnstreamObject(StreamObject(&ms));
    EXPECT_EQ(static_cast<TMemoryStream*>(mo.get())->Bytes(), QByteArray("\x00\x01\x02", 3));
}

TEST_F(Streaming, ReadersConsumeExactlyWhatWritersWrote)
{
    TObjectStream s;
    TTestItem a(1, "one"), b(-2, "two");
    // Three records are written back to back with a null in the middle. Each ReadObject must stop
    // exactly at the end of its record, or the next one would start at the wrong byte.
    s.WriteObject(&a);
    s.WriteObject(nullptr);
    s.WriteObject(&b);
    s.Rewind();
    auto ra = s.ReadObject();
    auto rn = s.ReadObject();
    auto rb = s.ReadObject();
    EXPECT_EQ(static_cast<TTestItem*>(ra.get())->Tag, "one");
    EXPECT_EQ(rn, nullptr);
    EXPECT_EQ(static_cast<TTestItem*>(rb.get())->Value, -2);
    // Ending exactly at Size proves that no bytes were left over or skipped.
    EXPECT_EQ(s.Stream().Position(), s.Stream().Size());
}

TEST_F(Streaming, Errors)
{
    TTestItem item(1);
    QByteArray b = StreamObject(&item);

    QByteArray badSig = b;
    badSig[0] = 'X';
    ExpectError<EReadError>([&] { UnstreamObject(badSig); }, "Invalid stream format");

    QByteArray v2 = b;
    // Offset of the version byte: 4 signature bytes, the string tag, the length byte, then the
    // class name, so 4 + 1 + 1 + 9 = 15 for TTestItem.
    const int versionAt = 4 + 1 + 1 + int(strlen("TTestItem"));
    v2[versionAt] = 2;
    // Alive counts live TTestItem instances. An unchanged count after a failed read shows that no
    // partly built object was left alive.
    const int alive = TTestItem::Alive;
    ExpectError<EClassVersionNotRegistered>([&] { UnstreamObject(v2); }, "Class version not registered");
    EXPECT_EQ(TTestItem::Alive, alive); // nothing half-built left behind

    QByteArray v0 = b;
    v0[versionAt] = 0;
    ExpectError<EClassVersionNotRegistered>([&] { UnstreamObject(v0); }, "Class version not registered");

    // Dropping the last byte makes the final field read come up short.
    ExpectError<EReadError>([&] { UnstreamObject(b.left(b.size() - 1)); }, "Stream read error");
    EXPECT_EQ(TTestItem::Alive, alive);

    TOtherItem other;
    TObjectStream s;
    ExpectError<EClassNotRegistered>([&] { s.WriteObject(&other); }, "Class not registered");
    EXPECT_EQ(s.Bytes().size(), 0); // refused before anything is written

    ExpectError<EClassNotRegistered>(
        [&] { UnstreamObject(sig() + str("TNoSuchClass") + QByteArray::fromHex("0100")); }, "Class not registered");

    ExpectError<EDuplicateRegisteredClass>(
        [] { RegisterStreamable<TTestItem>({}, {}); }, "Duplicate registered class");
    ExpectError<EDuplicateCompareFunc>([] { RegisterCompareFunc("CompareTestItems", CompareEqual); },
                                       "Duplicate compare function");
    ExpectError<ECompareFuncNotRegistered>([] { FindCompareFunc("compareTestItems"); },
                                           "Compare function not registered");
    EXPECT_THROW(FindStreamable("ttestitem"), EClassNotRegistered); // names are case-sensitive

    // The lambda has no registered name, and a list writes its compare function by name, so
    // streaming the list fails.
    auto unregistered = [](const TObject*, const TObject*) -> uint8_t { return cmpEqual; };
    TUnorderedList l(TTestItem::StaticClass(), unregistered);
    ExpectError<ECompareFuncNotRegistered>([&] { StreamObject(&l); }, "Compare function not registered");
}

TEST_F(Streaming, CloneIsADeepDistinctCopy)
{
    TStringCombo src(QStringLiteral("k"), new TTestItem(7, "seven"));
    // The copy is a separate object whose nested item is also separate, so changing the copy's
    // item leaves the source's item unchanged.
    auto copy = CloneAs(&src);
    ASSERT_NE(copy.get(), &src);
    auto* item = static_cast<TTestItem*>(copy->Obj);
    EXPECT_NE(item, src.Obj);
    EXPECT_EQ(item->Tag, "seven");
    item->Tag = "changed";
    EXPECT_EQ(static_cast<TTestItem*>(src.Obj)->Tag, "seven");
    EXPECT_EQ(CloneObject(nullptr), nullptr);
}

TEST_F(Streaming, ReaderDoesNotRunTheConstructor)
{
    // A list read back gets its class and compare function from the stream only.
    TUnorderedList l(TTestItem::StaticClass(), CompareTestItems);
    auto back = UnstreamObject(StreamObject(&l));
    auto* r = static_cast<TUnorderedList*>(back.get());
    EXPECT_EQ(r->Count(), 0);
    // Cursor and CompareFunc come only from what the reader restores. A null cursor and the
    // original function pointer show the function was found again by its streamed name.
    EXPECT_EQ(r->Cursor, nullptr);
    EXPECT_EQ(r->CompareFunc, &CompareTestItems);
}

} // namespace
