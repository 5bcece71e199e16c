// The table cursor over thousands of rows: every order walked both ways,
// positions, random access, ranges, deletes and edits while walking, each
// checked against the order worked out here from the rules of TableCursor.h
// (blanks first in an ascending field and last in a descending one, case
// of ASCII letters ignored by a case-insensitive index, ties in the order
// the rows were added). The rows are many more than one read of the cursor
// takes, so every move crosses what it holds.

#include "Failure.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>

namespace {

constexpr int kScaleRows = 3000;

struct ScaleRow {
    int Added = 0; // the order in which rows were added
    int Id = 0;
    QVariant Name, Grp, Score;
};

// Blanks first; text compared as a case-insensitive index does (ASCII letters folded).
int scaleCompare(const QVariant& a, const QVariant& b, bool noCase)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == QMetaType::QString) {
        QByteArray x = a.toString().toUtf8(), y = b.toString().toUtf8();
        if (noCase) {
            x = x.toLower(); // QByteArray lowers ASCII letters only
            y = y.toLower();
        }
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

struct ScaleOrder {
    const char* Index;
    std::function<int(const ScaleRow&, const ScaleRow&)> Compare; // the order's fields only
};

const std::vector<ScaleOrder>& scaleOrders()
{
    static const std::vector<ScaleOrder> orders = {
        {"", [](const ScaleRow& a, const ScaleRow& b) { return scaleCompare(a.Id, b.Id, false); }},
        {"Name", [](const ScaleRow& a, const ScaleRow& b) { return scaleCompare(a.Name, b.Name, true); }},
        {"Grp",
         [](const ScaleRow& a, const ScaleRow& b) {
             const int c = scaleCompare(a.Grp, b.Grp, false);
             return c != 0 ? c : scaleCompare(a.Id, b.Id, false);
         }},
        // Descending: larger first, blanks last.
        {"Score", [](const ScaleRow& a, const ScaleRow& b) { return -scaleCompare(a.Score, b.Score, false); }},
    };
    return orders;
}

class CursorAtScale : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        TableDef t("Items");
        t.AddField("Id", FieldType::Long)
            .AddField("Name", FieldType::Alpha, 12)
            .AddField("Grp", FieldType::Short)
            .AddField("Score", FieldType::Number)
            .AddIndex("", "Id", IndexOption::Primary)
            .AddIndex("Name", "Name", IndexOption::CaseInsensitive)
            .AddIndex("Grp", "Grp;Id")
            .AddIndex("Score", "Score", IndexOption::Descending);
        SchemaEngine::CheckTable(Data(), t);
        static const char* names[] = {"apple", "Apple", "bread", nullptr, "Cake", "cake", "\xc3\x89" "clair", "BREAD"};
        std::vector<int> ids(kScaleRows);
        for (int i = 0; i < kScaleRows; ++i)
            ids[size_t(i)] = i * 3 + 1;
        std::shuffle(ids.begin(), ids.end(), *QRandomGenerator::global());
        Transaction tr(Data());
        TableCursor c(Data(), "Items");
        c.Open();
        for (int i = 0; i < kScaleRows; ++i) {
            ScaleRow r;
            r.Added = i;
            r.Id = ids[size_t(i)];
            if (const char* n = names[r.Id % 8])
                r.Name = QString::fromUtf8(n);
            if (r.Id % 11 != 0)
                r.Grp = r.Id % 5;
            if (r.Id % 13 != 0)
                r.Score = (r.Id * 7919) % 100 / 4.0;
            c.Append();
            c.FieldByName("Id").SetAsInteger(r.Id);
            c.FieldByName("Name").SetValue(r.Name);
            c.FieldByName("Grp").SetValue(r.Grp);
            c.FieldByName("Score").SetValue(r.Score);
            c.Post();
            rows.push_back(r);
        }
        c.Close();
        tr.Commit();
    }
    // The ids in an order, the rows kept by `keep`.
    QList<int> expected(const ScaleOrder& o, const std::function<bool(const ScaleRow&)>& keep = {}) const
    {
        std::vector<ScaleRow> v;
        for (const ScaleRow& r : rows)
            if (!keep || keep(r))
                v.push_back(r);
        std::sort(v.begin(), v.end(), [&](const ScaleRow& a, const ScaleRow& b) {
            const int c = o.Compare(a, b);
            return c != 0 ? c < 0 : a.Added < b.Added;
        });
        QList<int> out;
        for (const ScaleRow& r : v)
            out << r.Id;
        return out;
    }
    std::vector<ScaleRow> rows;
};

int scaleId(TableCursor& c)
{
    return c.FieldByName("Id").AsInteger();
}

// The ids of every row, walked from the first row (or back from the last).
QList<int> scaleWalk(TableCursor& c, bool back = false)
{
    QList<int> out;
    for (back ? c.Last() : c.First(); !(back ? c.Bof() : c.Eof()); back ? c.Prior() : c.Next())
        out << scaleId(c);
    return out;
}

} // namespace

TEST_F(CursorAtScale, EveryOrderWalksTheSameBothWays)
{
    TableCursor c(Data(), "Items");
    c.Open();
    for (const ScaleOrder& o : scaleOrders()) {
        SCOPED_TRACE(o.Index);
        c.SetIndexName(o.Index);
        const QList<int> want = expected(o);
        EXPECT_EQ(c.RecordCount(), kScaleRows);
        EXPECT_EQ(scaleWalk(c), want);
        QList<int> back = want;
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(scaleWalk(c, true), back);
    }
}

TEST_F(CursorAtScale, PositionsRandomAccessAndLongMovesAgree)
{
    TableCursor c(Data(), "Items");
    c.Open();
    for (const ScaleOrder& o : scaleOrders()) {
        SCOPED_TRACE(o.Index);
        c.SetIndexName(o.Index);
        const QList<int> want = expected(o);
        const int idField = c.FieldByName("Id").Index();
        // Grid reads in the order a grid jumps about: ends, page edges, the middle.
        for (int p : {kScaleRows - 1, 0, 63, 64, 1023, 1024, 1500, 1499, 2990, 17, kScaleRows - 64}) {
            EXPECT_EQ(c.ValueAt(p, idField).toInt(), want[p]) << "position " << p;
        }
        EXPECT_FALSE(c.ValueAt(kScaleRows, idField).isValid());
        for (int recNo : {1500, 1, kScaleRows, 1025, 64}) {
            c.SetRecNo(recNo);
            EXPECT_EQ(scaleId(c), want[recNo - 1]) << "RecNo " << recNo;
            EXPECT_EQ(c.RecNo(), recNo);
        }
        c.First();
        EXPECT_EQ(c.MoveBy(2500), 2500);
        EXPECT_EQ(scaleId(c), want[2500]);
        EXPECT_EQ(c.RecNo(), 2501);
        EXPECT_EQ(c.MoveBy(-1800), -1800);
        EXPECT_EQ(scaleId(c), want[700]);
        EXPECT_EQ(c.MoveBy(5000), kScaleRows - 701);
        EXPECT_TRUE(c.Eof());
        EXPECT_EQ(c.MoveBy(-9000), -(kScaleRows - 1));
        EXPECT_TRUE(c.Bof());
        EXPECT_EQ(scaleId(c), want[0]);
    }
    // A row found by key knows its place: the first row of its key in the order.
    c.SetIndexName("Name");
    const QList<int> byName = expected(scaleOrders()[1]);
    ASSERT_TRUE(c.FindKey({"CAKE"}));
    const int first = int(byName.indexOf(scaleId(c)));
    EXPECT_EQ(c.RecNo(), first + 1);
    c.Prior();
    EXPECT_EQ(scaleId(c), byName[first - 1]);
    c.SetIndexName("Score");
    c.FindNearest({QVariant(20.0)});
    const QList<int> byScore = expected(scaleOrders()[3]);
    const int at = int(byScore.indexOf(scaleId(c)));
    EXPECT_EQ(c.RecNo(), at + 1);
    EXPECT_LE(c.FieldByName("Score").AsFloat(), 20.0) << "descending: the first score not above 20";
    EXPECT_GT(c.ValueAt(at - 1, c.FieldByName("Score").Index()).toDouble(), 20.0);
}

TEST_F(CursorAtScale, RangesHoldTheirRowsOnly)
{
    TableCursor c(Data(), "Items");
    c.Open();
    c.SetIndexName("Grp");
    c.SetRange({1}, {3});
    const auto inRange = [](const ScaleRow& r) { return !r.Grp.isNull() && r.Grp.toInt() >= 1 && r.Grp.toInt() <= 3; };
    const QList<int> want = expected(scaleOrders()[2], inRange);
    EXPECT_EQ(c.RecordCount(), want.size());
    EXPECT_EQ(scaleWalk(c), want);
    c.SetRecNo(900);
    EXPECT_EQ(scaleId(c), want[899]);
    EXPECT_FALSE(c.FindKey({4})) << "outside the range";
    c.SetRange({2}, {2});
    const QList<int> two = expected(scaleOrders()[2], [](const ScaleRow& r) { return r.Grp == QVariant(2); });
    QList<int> back = two;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(scaleWalk(c, true), back);
    c.CancelRange();
    EXPECT_EQ(c.RecordCount(), kScaleRows);
}

TEST_F(CursorAtScale, DeletingWhileWalkingStandsOnTheNextRow)
{
    TableCursor c(Data(), "Items");
    c.Open();
    c.SetIndexName("Name");
    QList<int> want = expected(scaleOrders()[1]);
    c.First();
    int i = 0;
    while (!c.Eof()) {
        if (i % 3 == 0) {
            const int gone = scaleId(c);
            const int at = int(want.indexOf(gone));
            const bool last = at == want.size() - 1;
            c.Delete();
            want.removeAt(at);
            if (last)
                break;
            ASSERT_EQ(scaleId(c), want[at]) << "the row after the deleted one";
            ASSERT_EQ(c.RecNo(), at + 1);
        } else {
            c.Next();
        }
        ++i;
    }
    EXPECT_EQ(c.RecordCount(), want.size());
    EXPECT_EQ(scaleWalk(c), want);
}

TEST_F(CursorAtScale, AnEditedRowTakesItsNewPlaceAndOthersSeeIt)
{
    TableCursor a(Data(), "Items");
    TableCursor b(Data(), "Items");
    a.Open();
    b.Open();
    a.SetIndexName("Name");
    b.SetIndexName("Name");
    a.SetRecNo(1200);
    const int moved = scaleId(a);
    a.Edit();
    a.FieldByName("Name").SetAsString("zz");
    a.Post();
    for (ScaleRow& r : rows)
        if (r.Id == moved)
            r.Name = QStringLiteral("zz");
    const QList<int> want = expected(scaleOrders()[1]);
    const int at = int(want.indexOf(moved));
    ASSERT_GT(at, 1200);
    EXPECT_EQ(a.RecNo(), at + 1);
    a.Next();
    EXPECT_EQ(scaleId(a), want[at + 1]);
    a.Prior();
    a.Prior();
    EXPECT_EQ(scaleId(a), want[at - 1]);

    // b stands on a row that a deletes: b goes on from where that row was.
    b.SetRecNo(2000);
    const int idField = b.FieldByName("Id").Index();
    const int follower = b.ValueAt(2000, idField).toInt(), next = b.ValueAt(2001, idField).toInt();
    a.SetIndexName("");
    ASSERT_TRUE(a.FindKey({scaleId(b)}));
    a.Delete();
    b.Next();
    EXPECT_EQ(scaleId(b), next) << "the row after the one now where b's row was";
    EXPECT_EQ(b.RecNo(), 2001);
    EXPECT_EQ(b.ValueAt(1999, idField).toInt(), follower) << "the order closed up";
}

// What a grid draws of the row being edited elsewhere comes from the row as
// stored: cancelled, the edit leaves nothing behind.
TEST_F(CursorAtScale, ARowBeingEditedIsDrawnAsStoredOnceCancelled)
{
    TableCursor c(Data(), "Items");
    c.Open();
    const int idField = c.FieldByName("Id").Index(), nameField = c.FieldByName("Name").Index();
    c.SetRecNo(2000);
    const QVariant stored = c.FieldByName("Name").Value();
    c.ValueAt(10, idField); // the grid draws rows far from it
    c.Edit();
    c.FieldByName("Name").SetAsString("pending");
    EXPECT_EQ(c.RecNo(), 2000);
    c.Cancel();
    EXPECT_EQ(c.ValueAt(1999, nameField), stored);
    EXPECT_EQ(c.FieldByName("Name").Value(), stored);
}

// Locate compares by its own rules for every character; what finds the
// candidate rows must never leave a match out.
TEST_F(CursorAtScale, LocateByEveryCharacter)
{
    TableCursor c(Data(), "Items");
    c.Open();
    c.EmptyTable();
    const QStringList names = {QString::fromUtf8("\xe2\x84\xaa" "elvin"), "kelvin", QString::fromUtf8("\xc3\x84rger"),
                               QString::fromUtf8("Stra\xc3\x9f" "e"), "STRASSE", "100%", "1000", "a_b", "axb",
                               "back\\slash", QString(), QString::fromUtf8("\xc5\xbf" "un")};
    for (int i = 0; i < names.size(); ++i) {
        c.Append();
        c.FieldByName("Id").SetAsInteger(i + 1);
        c.FieldByName("Name").SetAsString(names[i]);
        c.Post();
    }
    struct Case {
        const char* value;
        LocateOptions options;
        int id; // 0: not found
    };
    const LocateOptions ci = LocateOption::CaseInsensitive, partial = LocateOption::PartialKey;
    const Case cases[] = {
        {"KELVIN", ci, 1},       // the Kelvin sign folds to k
        {"kelvin", {}, 2},
        {"\xc3\xa4rger", ci, 3}, // letters outside ASCII ignore their case too
        {"\xc3\xa4rger", {}, 0},
        {"stra\xc3\x9f" "e", ci, 4},
        {"STRA", ci | partial, 4},
        {"STRA", partial, 5},
        {"100%", {}, 6},
        {"100", partial, 6},
        {"a_b", {}, 8},
        {"A_", ci | partial, 8},
        {"a", partial, 8},
        {"back\\", partial, 10},
        {"", {}, 11},
        {"SUN", ci, 12}, // the long s folds to s
        {"sun", {}, 0},
        {"nothing", ci | partial, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        c.First();
        EXPECT_EQ(c.Locate("Name", {QString::fromUtf8(k.value)}, k.options), k.id != 0);
        EXPECT_EQ(scaleId(c), k.id != 0 ? k.id : 1) << "not found: the cursor stays";
    }
    // Several fields, numbers by value.
    c.Last();
    c.Edit();
    c.FieldByName("Grp").SetAsInteger(4);
    c.FieldByName("Score").SetAsFloat(2.5);
    c.Post();
    c.First();
    EXPECT_TRUE(c.Locate("Grp;Score;Name", {"4", 2.5, QString::fromUtf8("\xc5\xbf" "UN")}, ci));
    EXPECT_EQ(scaleId(c), 12);
    EXPECT_FALSE(c.Locate("Grp;Score", {4, 2.4}));
    EXPECT_FALSE(c.Locate("Grp", {"four"}));
}
