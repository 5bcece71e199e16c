/*
 * Tests an object database on SQLite. Each TObjectFile subclass declares key fields and indexes
 * and copies key values out of the current object, and the whole object is stored, streamed, in a
 * blob column named Object beside those fields. The fixture registers the stream and database
 * classes, opens a fresh TObjectDatabase on a SQLite driver for each test, and resets it before
 * the storage home is torn down. Tests cover creating a table on open, navigation by the selected
 * index, Find and FindNearest by the current object's key, key violations, table-assigned numbers,
 * file handles, field and index value types, small folder and text helpers, and driver
 * transactions.
 */
#include "Dbexcept.h"
#include "Failure.h"
#include "ObjBuckt.h"
#include "Odb.h"
#include "OdbSqlite.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TestObjects.h"

namespace {

// Items keyed by their Tag (a string key of size 32: 31 characters).
class TItemFile : public TObjectFile {
    RUV_CLASS(TItemFile, TObjectFile)
    using TObjectFile::TObjectFile;
    // Counted by the stream hooks below, so tests can check how many objects were written and
    // read.
    int streamsWritten = 0;
    int streamsRead = 0;

protected:
    // A key field declared with size 32 stores at most 31 characters, and longer tags are cut to
    // 31 when copied in.
    void DefineFields() override { AddField("Tag", oftString, 32); }
    // A single primary, unique index named Tag over the Tag field. An insert or update that
    // repeats a tag fails and reports this name.
    void DefineIndexes() override { AddIndex("Tag", OdbIndexOptionBit(ioPrimary) | OdbIndexOptionBit(ioUnique), {"Tag"}); }
    // Only the key is copied into fields. Value exists only in the streamed blob.
    void ObjectToFields(TObject* o) override { FieldByName("Tag").SetAsString(static_cast<TTestItem*>(o)->Tag); }
    // The stored bytes are kept inverted, to show that both hooks see them.
    void BeforeWriteStream(TMemoryStream& s) override
    {
        // Complementing every byte is its own inverse, so an object reads back correctly only if
        // AfterReadStream undoes what BeforeWriteStream did.
        invert(s);
        ++streamsWritten;
    }
    void AfterReadStream(TMemoryStream& s) override
    {
        invert(s);
        ++streamsRead;
    }
    static void invert(TMemoryStream& s)
    {
        QByteArray b = s.Bytes();
        for (char& c : b)
            c = char(~c);
        s.SetBytes(b);
    }
};

// Items numbered by the table, with a second index on the value.
class TNumberedFile : public TObjectFile {
    RUV_CLASS(TNumberedFile, TObjectFile)
    using TObjectFile::TObjectFile;

protected:
    void DefineFields() override
    {
        // Size 0 is given here because the type sets the width, as the field test below shows: an
        // integer takes 4 bytes and a float 10.
        AddField("Id", oftAutoInc, 0);
        AddField("Value", oftInteger, 0);
        AddField("Weight", oftFloat, 0);
    }
    void DefineIndexes() override
    {
        // Id is primary but not marked unique. Value is a plain secondary index that can be
        // selected by name.
        AddIndex("Id", OdbIndexOptionBit(ioPrimary), {"Id"});
        AddIndex("Value", 0, {"Value"});
    }
    void ObjectToFields(TObject* o) override
    {
        auto* t = static_cast<TTestItem*>(o);
        FieldByName("Value").SetAsInteger(t->Value);
        // Weight is derived from Value: 30 gives 30 / 4.0 = 7.5, which the numbered test reads
        // back from the table.
        FieldByName("Weight").SetAsFloat(t->Value / 4.0);
        // An empty Tag leaves Id for the table to assign. A numeric Tag sets Id so that Find can
        // locate that row.
        if (!t->Tag.isEmpty())
            FieldByName("Id").SetAsInteger(t->Tag.toInt());
    }
    // Copies the table's Id back into Tag, so after an insert the current object shows its number,
    // "1" for the first row.
    void FieldsToObject(TObject* o) override { static_cast<TTestItem*>(o)->Tag = QString::number(FieldByName("Id").GetAsInteger()); }
};

// No index at all.
class TPlainFile : public TObjectFile {
    RUV_CLASS(TPlainFile, TObjectFile)
    using TObjectFile::TObjectFile;

protected:
    void DefineFields() override { AddField("Value", oftInteger, 0); }
    // There are no indexes, yet the file still opens on its first row, as the handles test shows.
    void DefineIndexes() override {}
    void ObjectToFields(TObject* o) override { FieldByName("Value").SetAsInteger(static_cast<TTestItem*>(o)->Value); }
};

class OdbTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTestObjects();
        RegisterOdbLibrary();
        // The registry outlives each test and a second registration throws, so TDerivedItem is
        // registered only once. It reuses TTestItem's readers and writers, so it streams the same
        // fields.
        if (!IsStreamableRegistered("TDerivedItem")) {
            const TStreamableInterface& base = FindStreamable("TTestItem");
            RegisterStreamable<TDerivedItem>(base.Readers, base.Writers);
        }
        // The database must be opened before any file; after Close, opening a file throws
        // EOdbDatabaseNotOpened.
        db = std::make_unique<TObjectDatabase>(std::make_unique<TSqliteOdbDriver>(QString::fromLatin1(DataAliasName)));
        db->Open();
    }
    void TearDown() override
    {
        // The database is reset first so that it is closed before the storage home is torn down.
        db.reset();
        StorageHome::TearDown();
    }
    void insert(TObjectFile& f, int value, const QString& tag)
    {
        TTestItem item(value, tag);
        // SetObject must come before Insert, because it sets the object whose key fields and
        // stream are written.
        f.SetObject(&item);
        f.Insert();
    }
    // GetObject throws EOdbObjectFileNotPositioned when the file stands on no row, so this helper
    // fails the same way.
    static TTestItem& current(TObjectFile& f) { return *static_cast<TTestItem*>(f.GetObject()); }
    std::unique_ptr<TObjectDatabase> db;
};

} // namespace

TEST_F(OdbTest, MissingTableIsCreatedOnOpen)
{
    TItemFile f(db.get(), TTestItem::StaticClass(), "Items");
    try {
        // Open alone never creates the table: a missing table is reported as DbeNoSuchTable and
        // the file stays closed.
        f.Open();
        ADD_FAILURE() << "opened a table that does not exist";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbeNoSuchTable);
    }
    EXPECT_FALSE(f.IsOpen());
    f.OpenOrCreate();
    EXPECT_TRUE(f.IsOpen());
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_EQ(f.GetIndexName(), "Tag") << "the declared primary index is selected and reported by its name";
    const TableDef t = SchemaEngine::ReadTable(Data(), "Items");
    ASSERT_EQ(t.Fields.size(), 2);
    EXPECT_EQ(t.Fields[0].Name, "Tag");
    EXPECT_EQ(t.Fields[0].Size, 31) << "a string key of size 32 holds 31 characters";
    EXPECT_EQ(t.Fields[1].Name, "Object");
    // The object itself goes in an added blob column named Object, after the declared fields.
    EXPECT_EQ(t.Fields[1].Type, FieldType::Blob);
    ASSERT_EQ(t.Indexes.size(), 1);
    EXPECT_TRUE(t.Indexes[0].IsPrimary());

    // An existing table is opened as it is, rows kept.
    insert(f, 1, "kept");
    f.Close();
    TItemFile again(db.get(), TTestItem::StaticClass(), "Items");
    // OpenOrCreate on an existing table reopens it with its rows kept.
    again.OpenOrCreate();
    EXPECT_EQ(again.RecordCount(), 1);
}

TEST_F(OdbTest, InsertFindNearestUpdateDelete)
{
    TItemFile f(db.get(), TTestItem::StaticClass(), "Items");
    f.OpenOrCreate();
    EXPECT_FALSE(f.Find()) << "no current object: nothing to find";
    insert(f, 2, "b");
    insert(f, 1, "a");
    insert(f, 3, "c");
    EXPECT_EQ(f.RecordCount(), 3);
    // Each insert writes one stream.
    EXPECT_EQ(f.streamsWritten, 3);

    QStringList order;
    // Rows come in Tag order from the primary index, not insertion order: a1, b2, c3.
    for (bool more = f.First(); more; more = f.Next())
        order << current(f).Tag + QString::number(current(f).Value);
    EXPECT_EQ(order, QStringList({"a1", "b2", "c3"}));
    EXPECT_EQ(current(f).Tag, "c") << "Next at the end keeps the last object";
    EXPECT_EQ(Column(Data(), "SELECT Tag FROM Items ORDER BY Tag"), QStringList({"a", "b", "c"}));

    // Find by the key written into the current object.
    current(f).Tag = "b";
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(current(f).Value, 2);
    current(f).Value = 20;
    // Update rewrites the row with the new Value, as the later Find returning 20 shows.
    f.Update();

    // A failed Find leaves the file on its row with the searched key, and no write reaches that row.
    current(f).Tag = "zz";
    EXPECT_FALSE(f.Find());
    EXPECT_EQ(current(f).Tag, "zz");
    EXPECT_EQ(f.FieldByName("Tag").GetAsString(), "zz");
    // After a failed Find the file is not positioned, so Update and Delete throw instead of
    // touching any row.
    EXPECT_EQ(FailureOf([&] { f.Update(); }), "EOdbObjectFileNotPositioned");
    EXPECT_EQ(FailureOf([&] { f.Delete(); }), "EOdbObjectFileNotPositioned");
    EXPECT_EQ(Column(Data(), "SELECT count(*) FROM Items"), QStringList({"3"}));

    current(f).Tag = "bb";
    // FindNearest with "bb" lands on the next key above it, "c".
    f.FindNearest();
    EXPECT_EQ(current(f).Tag, "c");
    current(f).Tag = "zz";
    f.FindNearest();
    EXPECT_EQ(current(f).Tag, "c") << "every key below: the last row";

    current(f).Tag = "b";
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(current(f).Value, 20);
    // After each Delete the next row becomes current, or the previous one when the last row went:
    // deleting b gives c, then deleting c gives a.
    f.Delete();
    EXPECT_EQ(current(f).Tag, "c") << "the next row is loaded";
    f.Delete();
    EXPECT_EQ(current(f).Tag, "a") << "after the last row, the one before it";
    f.Delete();
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_EQ(FailureOf([&] { f.GetObject(); }), "EOdbObjectFileNotPositioned");
    EXPECT_EQ(FailureOf([&] { f.Delete(); }), "EOdbObjectFileNotPositioned");
    // This is only a lower bound, since several steps above load rows.
    EXPECT_GE(f.streamsRead, 6);
}

TEST_F(OdbTest, DuplicateKeysAreRefusedWithTheirIndexName)
{
    TItemFile f(db.get(), TTestItem::StaticClass(), "Items");
    f.OpenOrCreate();
    insert(f, 1, "a");
    insert(f, 2, "b");
    f.First();
    ASSERT_EQ(current(f).Tag, "a");
    EXPECT_EQ(f.FieldByName("Tag").GetAsString(), "a");

    TTestItem dup(9, "b");
    f.SetObject(&dup);
    // The failure text is the exception name, a full stop, a carriage return, then the violated
    // index name.
    EXPECT_EQ(FailureOf([&] { f.Insert(); }), QStringLiteral("EOdbKeyViolation.\rTag"));
    EXPECT_EQ(f.FieldByName("Tag").GetAsString(), "a") << "the key fields show the previous key again";
    EXPECT_EQ(f.GetIndexName(), "Tag");
    EXPECT_EQ(Column(Data(), "SELECT count(*) FROM Items"), QStringList({"2"}));

    // An update that would take another row's key is refused the same way.
    current(f).Tag = "a";
    ASSERT_TRUE(f.Find());
    current(f).Tag = "b";
    EXPECT_EQ(FailureOf([&] { f.Update(); }), QStringLiteral("EOdbKeyViolation.\rTag"));
    EXPECT_EQ(Column(Data(), "SELECT Tag FROM Items ORDER BY Tag"), QStringList({"a", "b"}));
    // An update that keeps its key rewrites the row.
    current(f).Tag = "a";
    current(f).Value = 5;
    f.Update();
    current(f).Tag = "a";
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(current(f).Value, 5);
    EXPECT_EQ(f.RecordCount(), 2);

    const QString longTag(40, 'x');
    // The 40-character tag is cut to 31 characters in the key field, as the size-32 declaration
    // requires.
    insert(f, 3, longTag);
    EXPECT_EQ(f.FieldByName("Tag").GetAsString(), QString(31, 'x'));
}

TEST_F(OdbTest, NumbersFromTheTableGoIntoTheObject)
{
    TNumberedFile f(db.get(), TTestItem::StaticClass(), "Numbered");
    f.OpenOrCreate();
    // The tag is empty, so the table assigns the Id and FieldsToObject writes "1" into Tag.
    insert(f, 10, {});
    EXPECT_EQ(current(f).Tag, "1");
    insert(f, 30, {});
    insert(f, 20, {});
    EXPECT_EQ(current(f).Tag, "3");
    // On the Value index, First and Next go in ascending Value order (10, 20, 30), which holds Ids
    // 1, 3 and 2.
    f.SetIndexName("Value");
    QStringList stored;
    for (bool more = f.First(); more; more = f.Next())
        stored << current(f).Tag + "=" + QString::number(current(f).Value);
    EXPECT_EQ(stored, QStringList({"1=10", "3=20", "2=30"})) << "the stored objects carry their numbers";
    // Id 2 holds value 30, so its stored Weight is 30 / 4.0 = 7.5.
    EXPECT_EQ(Column(Data(), "SELECT Weight FROM Numbered WHERE Id=2"), QStringList({"7.5"}));
    // Switches back to the Id index so that Find searches by Id, which ObjectToFields fills from
    // Tag "2".
    f.SetIndexName("Id");
    current(f).Tag = "2";
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(current(f).Value, 30);
}

TEST_F(OdbTest, HandlesDriverStateAndObjectClass)
{
    TItemFile a(db.get(), TTestItem::StaticClass(), "A");
    TItemFile b(db.get(), TTestItem::StaticClass(), "B");
    TPlainFile c(db.get(), TTestItem::StaticClass(), "C");
    a.OpenOrCreate();
    b.OpenOrCreate();
    // Handles are numbered from 1 in the order files are opened.
    EXPECT_EQ(a.Handle(), 1);
    EXPECT_EQ(b.Handle(), 2);
    a.Close();
    c.OpenOrCreate();
    EXPECT_EQ(c.Handle(), 1) << "the smallest free handle";
    // The closed file a still counts, so the database holds all three files.
    EXPECT_EQ(db->DatabaseFiles().size(), 3u);
    // Asking for a handle that no open file holds throws.
    EXPECT_EQ(FailureOf([&] { db->Driver().GetTable(7); }), "EOdbInvalidObjectFileHandle");

    // A file without indexes still opens on its first row.
    insert(c, 4, {});
    c.Close();
    c.Open();
    EXPECT_EQ(current(c).Value, 4);

    TOtherItem other;
    // SetObject checks the class: an unrelated class is refused, while TDerivedItem, a subclass of
    // the item class, is accepted.
    EXPECT_EQ(FailureOf([&] { c.SetObject(&other); }), "Invalid object type in TContainer");
    TDerivedItem derived(5);
    c.SetObject(&derived);
    EXPECT_EQ(current(c).ClassName(), "TDerivedItem");
    c.SetObject(nullptr);
    // With no object set, Insert throws as not positioned.
    EXPECT_EQ(FailureOf([&] { c.Insert(); }), "EOdbObjectFileNotPositioned");
    // The unknown field name appears after the carriage return in the failure text.
    EXPECT_EQ(FailureOf([&] { c.FieldByName("Nope"); }), QStringLiteral("EOdbFieldDoesNotExist.\rNope"));

    db->Close();
    EXPECT_FALSE(b.IsOpen()) << "closing the database closes its files";
    EXPECT_EQ(FailureOf([&] { b.Open(); }), "EOdbDatabaseNotOpened");
}

TEST_F(OdbTest, KeyFieldsAndIndexesStreamAndCompare)
{
    TOdbField s("Name", 8, oftString), i("N", 0, oftInteger), a("Id", 0, oftAutoInc), fl("W", 0, oftFloat);
    // Float fields take 10 bytes and integer fields 4, whatever size is given.
    EXPECT_EQ(fl.Size, 10);
    EXPECT_EQ(i.Size, 4);
    s.SetAsString("abcdefghij");
    // A size-8 string field holds 7 characters, and the first byte of Value stores that length,
    // here 7.
    EXPECT_EQ(s.GetAsString(), "abcdefg");
    EXPECT_EQ(s.Value.at(0), 7);
    a.SetAsInteger(-5);
    i.SetAsInteger(-5);
    fl.SetAsFloat(-5);
    // AutoInc, integer and float fields holding -5 compare equal, but a string field cannot be
    // compared with an integer one.
    EXPECT_TRUE(a.SameValue(i));
    EXPECT_TRUE(fl.SameValue(i));
    EXPECT_EQ(FailureOf([&] { s.SameValue(i); }), "EOdbFieldsNotComparable");
    // Getting or setting a value of the wrong type throws EOdbInvalidFieldType.
    EXPECT_EQ(FailureOf([&] { s.GetAsFloat(); }), "EOdbInvalidFieldType");
    EXPECT_EQ(FailureOf([&] { fl.SetAsInteger(1); }), "EOdbInvalidFieldType");
    EXPECT_EQ(FailureOf([&] { i.SetAsString("1"); }), "EOdbInvalidFieldType");

    // The clone keeps the name and the exact value bytes.
    std::unique_ptr<TOdbField> back = CloneAs(&s);
    EXPECT_EQ(back->Name, "Name");
    EXPECT_EQ(back->GetAsString(), "abcdefg");
    EXPECT_EQ(back->Value, s.Value);

    // Options are a bit set built from OdbIndexOptionBit; here they are descending and
    // case-insensitive.
    TOdbIndex ix("Machine Id", OdbIndexOptionBit(ioDescending) | OdbIndexOptionBit(ioCaseInsensitive));
    ix.FieldNames->Append(new TStringCombo("Machine Id", nullptr));
    ix.FieldNames->Append(new TStringCombo("Poll Date", nullptr));
    // FieldList joins the field names with the given separator.
    EXPECT_EQ(ix.FieldList(';'), "Machine Id;Poll Date");
    const QByteArray bytes = StreamObject(&ix);
    // ... the name, then 2 options present, then their ordinals ascending: 2 and 3.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x06\x0aMachine Id\x02\x02\x02\x02\x02\x03", 18))) << bytes.toHex().toStdString();
    std::unique_ptr<TOdbIndex> ixBack = CloneAs(&ix);
    EXPECT_EQ(ixBack->Options, ix.Options);
    EXPECT_EQ(ixBack->Fields(), ix.Fields());
    // The streamed copy compares equal to its source.
    EXPECT_EQ(CompareOdbIndex(&ix, ixBack.get()), cmpEqual);
    TOdbField upper("NAME", 8, oftString);
    // Fields named Name and NAME compare equal, even though only s holds a value.
    EXPECT_EQ(CompareOdbField(&s, &upper), cmpEqual);
}

TEST_F(OdbTest, FoldersAndKeys)
{
    // An empty path cannot be created, so the call throws.
    EXPECT_EQ(FailureOf([] { ForceDirectories(""); }), "Unable to create directory");
    const QString deep = Home() + "/a/b/c/";
    // Every missing level is created, and the trailing slash is accepted.
    ForceDirectories(deep);
    EXPECT_TRUE(DirectoryExists(Home() + "/a/b/c"));
    EXPECT_TRUE(DirectoryExists(Home() + "/a"));
    EXPECT_FALSE(DirectoryExists(Home() + "/a/none"));
    // DateTimeKey writes year through second with no separators and drops milliseconds:
    // 14:07:09.999 gives 140709, not rounded up.
    EXPECT_EQ(DateTimeKey(EncodeDate(2003, 3, 5) + EncodeTime(14, 7, 9, 999)), "20030305140709");
    EXPECT_EQ(LeftStr("abcdef", 3), "abc");
    // A count past the end returns the whole string.
    EXPECT_EQ(LeftStr("ab", 3), "ab");
}

TEST_F(OdbTest, UnreadableRowsCanStillBeDeleted)
{
    TItemFile f(db.get(), TTestItem::StaticClass(), "Items");
    f.OpenOrCreate();
    insert(f, 1, "a");
    insert(f, 2, "b");
    // Replaces the first row's blob with four bytes that are not a valid stream, bypassing the
    // file.
    Data().Exec("UPDATE Items SET Object = x'00010203' WHERE Tag = 'a'");
    f.Close();
    EXPECT_THROW(f.Open(), EReadError) << "the first row's object cannot be read";
    EXPECT_EQ(FailureOf([&] { f.GetObject(); }), "EOdbObjectFileNotPositioned");
    // Although reading failed, the file stands on row a, so Delete removes it and loads b.
    f.Delete(); // the row the file stands on goes
    EXPECT_EQ(current(f).Tag, "b");
    EXPECT_EQ(f.RecordCount(), 1);
}

TEST_F(OdbTest, TransactionsOfTheDriver)
{
    TItemFile f(db.get(), TTestItem::StaticClass(), "Items");
    f.OpenOrCreate();
    db->Driver().StartTransaction();
    insert(f, 1, "a");
    insert(f, 2, "b");
    // Rollback drops both inserts, and RecordCount shows it.
    db->Driver().Rollback();
    EXPECT_EQ(f.RecordCount(), 0);
    db->Driver().StartTransaction();
    insert(f, 3, "c");
    // Commit keeps only the insert made in the second transaction.
    db->Driver().Commit();
    EXPECT_EQ(Column(Data(), "SELECT Tag FROM Items"), QStringList({"c"}));
}
