#pragma once
// The table cursor: one table of a database, walked row by row in the order
// of an index, with a current row that is read and written through its
// fields. Report types, program types and screens reach every table row
// through it.
//
//   TableCursor t(QStringLiteral("CV_TEC_DATA"), QStringLiteral("AllPolls"));
//   t.Open();                                  // on the first row, primary order
//   t.Append();                                // a new row, OnNewRecord fills defaults
//   t.FieldByName("Report Name").SetAsString(QStringLiteral("Department"));
//   t.Post();                                  // written; the cursor stands on it
//   int id = t.FieldByName("Poll Id").AsInteger(); // the AutoInc number it got
//   for (t.First(); !t.Eof(); t.Next()) ...
//
// States. Inactive (closed), Browse, Edit (the current row is being
// changed), Insert (a new row not yet written). Fields can be set only in
// Edit and Insert ("Dataset not in edit or insert mode" otherwise).
//   Edit     puts the current row into Edit; on an empty table it begins a
//            new row instead (Insert); in Edit or Insert it does nothing.
//   Insert, Append  begin a new row (the pending change of the current row
//            is settled first, see below). All fields start blank; a detail
//            cursor copies its master's link values into its link fields;
//            then OnNewRecord runs, and what it sets does not count as a
//            change. Append shows the new row at the end of a grid, Insert
//            before the current row; once written, a row takes its place in
//            the index order either way.
//   Post     writes the row (BeforePost first, which may raise to refuse it),
//            leaves the cursor on it in Browse state, then AfterPost; in
//            Browse state it raises "Dataset not in edit or insert mode". A
//            failure (a key violation: EDBEngineError DbeKeyViolation
//            "Key violation. PLU Code 4011 already exists; change the
//            code.", naming the unique key's fields and values) leaves the
//            row in Edit or Insert state with its values, so the caller can
//            correct it or Cancel.
//   Cancel   drops the change: an edited row gets its stored values back, a
//            new row disappears and the cursor returns where it was.
//   Delete   removes the current row (BeforeDelete, then AfterDelete) and
//            stands on the next row, or the previous one when it was the last;
//            in Insert state it cancels the new row instead. An empty table
//            raises "Cannot perform this operation on an empty dataset".
//   Every move (First, Next, FindKey, Locate, SetIndexName, ...) settles a
//   pending change first: a modified row is posted, an unmodified one
//   cancelled (CheckBrowseMode). Close cancels a pending change.
//
// Moving. First/Last/Next/Prior/MoveBy/SetRecNo follow the current order.
// Bof is true after First and after Prior on the first row; Eof after Last
// and after Next on the last row; both when the table (or range) is empty.
// The current row stays where it was when a move cannot go further. RecNo
// counts from 1 in the current order.
//
// Fields. FieldByName finds a field without regard to case and raises
// "Field '<name>' not found" for an unknown name; FindField returns nullptr.
// A TableField stays valid while the cursor is open. Values follow the
// rules of FieldValue.h: an Alpha field keeps its first Size characters,
// a fraction given to an integer field rounds half to even, "" blanks a
// field, a blank field reads as "" / 0 / False and IsNull() is true.
// Field objects are found through a hash, statements are prepared once per
// open cursor: appending rows costs little more than the SQL insert itself.
//
// Cost. The cursor reads only the rows it shows or moves over: a move, a
// grid's rows, FindKey, FindNearest and Locate are queries that an index of
// the order (or of the fields located) answers, so their cost does not grow
// with the table (TableRows.h). RecordCount and RecNo count index entries.
//
// Order and search. The table opens in the order of its primary index (in
// the order rows were added when it has none). SetIndexName selects an index
// by its name ("" the primary); SetIndexFieldNames orders by fields
// ("Poll Id;Number"), using an index's case rule when one starts with them.
//   FindKey(values)     exact match on the leading fields of the order; on
//                       failure the cursor does not move and false returns.
//   FindNearest(values) the first row whose key is not below the values (a
//                       key given in part compares that part); the last row,
//                       with Eof, when every key is below.
//   Locate(fields, values, options)  the first row in the current order
//                       whose fields equal the values: CaseInsensitive
//                       compares text without regard to case, PartialKey
//                       lets a text field match by its beginning. Not found:
//                       the cursor stays, false returns.
// Comparisons follow the index: a case-insensitive index ignores the case of
// ASCII letters; blank keys sort first and equal each other.
//
// Ranges. SetRange(start, end) limits the rows to keys between start and end
// (inclusive, on the leading fields of the order); CancelRange lifts it.
// Changing the order lifts a range.
//
// Master and detail. SetMasterSource(master, "Poll Id") makes this cursor
// show only the rows whose leading order fields (set SetIndexFieldNames or
// SetIndexName first) equal the given fields of the master's current row;
// it follows every move and write of the master and shows nothing while the
// master is closed, empty or inserting.
//
// Bookmarks. GetBookmark names the current row; GotoBookmark returns to it
// ("Record not found" when it was deleted).
//
// Hooks (std::function members, assigned and cleared by their users):
// OnNewRecord, AfterInsert, BeforePost, AfterPost, BeforeDelete, AfterDelete,
// AfterScroll. Grids and other views register a CursorObserver instead.
//
// Several cursors may be open on one table: each sees the others' writes as
// soon as it moves (a row being shown keeps its values until then).
// Nothing here runs the event loop; all calls come from the GUI thread.

#include "Database.h"
#include "FieldValue.h"
#include "TableDefs.h"

#include <QAnyStringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class TableCursor;
struct CursorRow;

enum class CursorState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// A row of a table, by its row id.
struct TableBookmark {
    qint64 RowId = 0;
    bool Valid = false;
    bool operator==(const TableBookmark&) const = default;
};

// One field of the cursor's current row.
class TableField {
public:
    const QString& FieldName() const { return Def().Name; }
    FieldType DataType() const { return Def().Type; }
    int Size() const { return Def().Size; }
    int Index() const { return m_index; }
    const FieldDef& Def() const;

    bool IsNull() const { return value().isNull(); }
    // The value as held (see FieldValue.h for the kind per type).
    QVariant Value() const { return value(); }
    QString AsString() const { return FieldValue::AsString(Def(), value()); }
    int AsInteger() const { return FieldValue::AsInteger(Def(), value()); }
    double AsFloat() const { return FieldValue::AsFloat(Def(), value()); }
    bool AsBoolean() const { return FieldValue::AsBoolean(Def(), value()); }
    TDateTime AsDateTime() const { return FieldValue::AsDateTime(Def(), value()); }
    QByteArray AsBytes() const { return FieldValue::AsBytes(Def(), value()); }
    QString DisplayText() const { return FieldValue::DisplayText(Def(), value()); }

    void SetValue(const QVariant& v);
    void SetAsString(const QString& v);
    void SetAsInteger(qint64 v);
    void SetAsFloat(double v);
    void SetAsBoolean(bool v);
    void SetAsDateTime(TDateTime v);
    void SetAsBytes(const QByteArray& v);
    void Clear();

private:
    friend class TableCursor;
    TableField(TableCursor* cursor, int index) : m_cursor(cursor), m_index(index) {}
    const QVariant& value() const;
    TableCursor* m_cursor;
    int m_index;
};

enum class CursorEvent {
    Opened,
    Closed,
    Scrolled,     // another row became current (or a new row began)
    StateChanged, // Browse / Edit / Insert
    FieldChanged, // a field of the current row was set (field index given)
    RowsChanged,  // rows were written, deleted, or the order or range changed
    Destroyed,
};

class CursorObserver {
public:
    virtual ~CursorObserver() = default;
    virtual void CursorChanged(TableCursor& cursor, CursorEvent event, int field) = 0;
};

class TableCursor {
public:
    using Hook = std::function<void(TableCursor&)>;

    TableCursor();
    // A table of a database or alias name ("CV_TEC_DATA", "ProgDatabase").
    TableCursor(const QString& databaseName, const QString& tableName);
    TableCursor(Database& database, const QString& tableName);
    ~TableCursor();
    TableCursor(const TableCursor&) = delete;
    TableCursor& operator=(const TableCursor&) = delete;

    // ---- binding (while closed) ----
    void SetDatabaseName(const QString& name);
    const QString& DatabaseName() const { return m_databaseName; }
    void SetDatabase(Database* database);
    // The database, resolved from the name when needed.
    Database& GetDatabase();
    // A table file name ("AllPolls.DB") is taken without its extension.
    void SetTableName(const QString& name);
    const QString& TableName() const { return m_tableName; }

    // ---- the table ----
    // EDBEngineError DbeNoSuchTable when the table does not exist.
    void Open();
    void Close();
    bool Active() const { return m_state != CursorState::Inactive; }
    bool Exists();
    // Creates the table from a definition (DbeTableExists when it exists).
    void CreateTable(const TableDef& def);
    // Deletes every row of the table, open or closed (a range does not limit it).
    void EmptyTable();
    // Reads the current row and the order again.
    void Refresh();
    // The table's fields and indexes as stored (read from the database when
    // the cursor has not been opened yet).
    const TableDef& Definition();

    // ---- state and editing ----
    CursorState State() const { return m_state; }
    // A value of the row in edit or insert differs from what it held when
    // the edit began (a value written again as it stands does not count).
    bool Modified() const { return m_modified; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();

    // ---- moving ----
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // the distance moved
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const { return !m_hasRow && m_state != CursorState::Insert; }
    // Rows in the table, or in the range.
    int RecordCount();
    // 1-based position of the current row in the order; 0 without one.
    int RecNo();
    void SetRecNo(int recNo);

    // ---- fields ----
    int FieldCount() const { return int(m_fields.size()); }
    TableField& Fields(int index);
    TableField& FieldByName(QAnyStringView name);
    TableField* FindField(QAnyStringView name);
    QStringList FieldNames() const;

    // ---- order, search, range ----
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& fields);
    QList<IndexDef> IndexDefs() const;
    // The fields of the current order.
    QStringList OrderFields() const;
    bool FindKey(const QVariantList& key);
    void FindNearest(const QVariantList& key);
    bool Locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();

    void SetMasterSource(TableCursor* master, const QString& masterFields);
    TableCursor* MasterSource() const { return m_master; }

    // ---- bookmarks ----
    TableBookmark GetBookmark() const;
    void GotoBookmark(const TableBookmark& bookmark);
    bool BookmarkValid(const TableBookmark& bookmark);

    // ---- reading other rows without moving (grids) ----
    // The stored value of a field of the row at a 0-based position in the order.
    QVariant ValueAt(int position, int field);
    // The row at a 0-based position in the order (not Valid outside it), to
    // return to once a pending change has been settled and the rows have
    // taken their places again.
    TableBookmark BookmarkAt(int position);
    // Where a new row is shown while the cursor is in Insert state: the
    // position of the row it was begun before, or RecordCount() for Append.
    int InsertPosition();
    // The rows whose field holds one of the values, in the current order
    // (and range): their field values, or their 0-based positions. Values
    // that no row holds are left out.
    QVariantList ValuesInOrder(const QString& field, const QVariantList& values);
    std::vector<int> PositionsOf(const QString& field, const QVariantList& values);

    // ---- hooks and observers ----
    Hook OnNewRecord;
    Hook AfterInsert;
    Hook BeforePost;
    Hook AfterPost;
    Hook BeforeDelete;
    Hook AfterDelete;
    Hook AfterScroll;
    void AddObserver(CursorObserver* observer);
    void RemoveObserver(CursorObserver* observer);

private:
    friend class TableField;
    class MasterLink;
    class Rows;
    struct OrderField {
        int Field;
        bool NoCase;
        bool Desc;
    };
    struct Spot {
        bool HasRow = false;
        qint64 RowId = 0;
        std::vector<QVariant> Buf;
        QVariantList Key;
        bool Bof = true, Eof = true;
    };

    void checkActive() const;
    void checkSchema();
    void setField(int index, QVariant v);
    const QVariant& fieldValue(int index) const;
    void notify(CursorEvent e, int field = -1);
    void scrolled();
    void buildFields();
    // Drops the cursor's statements; keep: the table keeps them for its next cursors.
    void releaseStatements(bool keep);
    QSqlQuery& statement(const QString& sql);
    QString columns() const;
    QString quotedTable() const;
    QString orderSql(bool reverse) const;
    // The range as SQL conditions and their values.
    void rangeSql(QStringList& conds, QVariantList& params) const;
    QString keyCompare(int count, const char* op) const;
    // Runs a statement with its values; EDBEngineError on failure.
    QSqlQuery& run(const QString& sql, const QVariantList& params);
    void toEnd(bool last);
    std::vector<QVariant> readRow(QSqlQuery& q, int first) const;
    // Runs a query that selects the row id and every field; true and the row
    // made current when it returned a row.
    bool positionOn(QSqlQuery& q);
    void clearRow();
    void setRow(CursorRow&& row);
    // The key of values in the current order, as stored.
    QVariantList keyOf(const std::vector<QVariant>& values) const;
    // The key of the current row in the current order.
    QVariantList currentKey() const;
    // The current row as it is stored now, to move from; a row deleted
    // elsewhere (or now outside the range) gives way to the row that stands
    // where it was. False without a row.
    bool anchor(CursorRow& out);
    bool standWhereItWas();
    void invalidateOrder();
    void setOrder(std::vector<OrderField> order);
    QVariant keyValue(int orderIndex, const QVariant& v) const;
    void checkUniqueBlanks();
    // Another row holds the row's key of a unique index (its fields, then the case rule).
    bool keyTaken(const std::vector<int>& ix);
    // Raises the key violation, naming the index's fields and the row's
    // values ("Key violation. PLU Code 4011 already exists; change the
    // code."); without an index, of the first whose key another row holds.
    [[noreturn]] void failKeyViolation(const std::vector<int>* ix);
    // Raises the error of a failed insert or update, a key violation named.
    [[noreturn]] void failWrite(const QSqlQuery& q, const QString& sql);
    void beginRow(bool append);
    void applyMasterRange(bool force);

    // binding
    QString m_databaseName;
    QString m_tableName;
    Database* m_db = nullptr;
    bool m_dbFixed = false;
    std::shared_ptr<TableShared> m_shared;
    std::shared_ptr<const TableDef> m_def;
    quint64 m_schemaGen = 0;

    // fields
    std::vector<std::unique_ptr<TableField>> m_fields;
    std::vector<int> m_nameSlots; // open addressing: field index + 1, 0 empty
    std::vector<std::vector<int>> m_uniqueIndexes;

    // state and current row
    CursorState m_state = CursorState::Inactive;
    bool m_modified = false;
    bool m_hasRow = false;
    qint64 m_rowId = 0;
    std::vector<QVariant> m_buf;
    QVariantList m_key;            // the row's key as stored, in the order of m_keyConfig
    quint64 m_keyConfig = 0;
    std::vector<QVariant> m_saved; // Edit: the row as stored
    quint64 m_bufGen = 0;          // data generation the row was read at
    Spot m_return;                 // Insert/Append: where Cancel goes back to
    bool m_appending = false;
    bool m_bof = true, m_eof = true;
    // RecNo and InsertPosition, counted once for a row and a generation
    int m_recNo = 0;
    qint64 m_recNoRow = 0;
    quint64 m_recNoGen = 0, m_recNoConfig = 0;

    // order and range
    QString m_indexName;
    QString m_indexFieldNames;
    std::vector<OrderField> m_order;
    bool m_ranged = false;
    bool m_rangeNone = false; // a detail without master row: no rows at all
    bool m_rangeEquality = false;
    QVariantList m_rangeStart, m_rangeEnd; // SQL values
    quint64 m_config = 1;

    // reading (TableRows.h)
    std::unique_ptr<Rows> m_rows;

    // statements, prepared once per open
    QString m_sqlInsert, m_sqlUpdate, m_sqlDelete, m_sqlRow;
    QSqlQuery* m_qInsert = nullptr;
    QSqlQuery* m_qUpdate = nullptr;
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> m_statements;

    // master and observers
    TableCursor* m_master = nullptr;
    QStringList m_masterFields;
    std::unique_ptr<MasterLink> m_link;
    QVariantList m_linkValues;
    bool m_linkApplied = false;
    std::vector<CursorObserver*> m_observers;
};
