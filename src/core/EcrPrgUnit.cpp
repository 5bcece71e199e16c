/*
 * Implements the program type base, where the send, save and maintenance paths all reach the rows
 * through OpenPrgTable. A send writes the table as a length-prefixed block file, and a save
 * replays a received file into the table inside one durable transaction. Types override the empty
 * hooks to supply their blocks, records and default rows; the base versions produce and take
 * nothing. Both send and save close the table when they end or fail, so the next OpenPrgTable
 * rebinds and rechecks it.
 */
#include "EcrPrgUnit.h"

#include "BlockFile.h"
#include "Database.h"
#include "EcrForms.h"
#include "EcrModelUnit.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "SavedJobs.h"
#include "StopPoints.h"
#include "UiServices.h"

#include <QDir>
#include <algorithm>
#include <QSaveFile>
#include <QtEndian>

// ---- maintenance link -----------------------------------------------------

std::unique_ptr<tEcrPrgMaint> tEcrPrgMaint::CreateMaint(TComponent* owner, tEcrPrg* prg, TableCursor* dataSet,
                                                        TClassRef formClass)
{
    auto maint = std::make_unique<tEcrPrgMaint>();
    maint->SetOwner(owner);
    maint->Prg = prg;
    maint->DataSet = dataSet;
    if (formClass)
        EcrForms().ShowMaintForm(formClass, *maint, prg->PrgName());
    else
        Ui().ShowMessage(QStringLiteral("Not Implemented"));
    return maint;
}

// ---- the program ----------------------------------------------------------

tEcrPrg::tEcrPrg() = default;

tEcrPrg::~tEcrPrg()
{
    try {
        if (Table)
            Table->Close();
    } catch (const std::exception&) {
        // Closing only drops a pending change; nothing to report while being freed.
    }
}

void tEcrPrg::SetLastMod(TDateTime value)
{
    if (LastMod != value)
        LastMod = value;
}

void tEcrPrg::SetPrgId(const QString& value)
{
    if (PrgId != value)
        PrgId = value;
}

QString tEcrPrg::GetPrgId() const
{
    return PrgId.isEmpty() ? QStringLiteral("Default") : PrgId;
}

QString tEcrPrg::PrgName() const
{
    return QStringLiteral("Undefined");
}

QString tEcrPrg::DataBaseName() const
{
    // OpenProgDatabase sets ProgDatabaseName, so it has to run before the name is read.
    OpenProgDatabase();
    return ProgDatabaseName;
}

QString tEcrPrg::DataTableName() const
{
    // Uses GetPrgId rather than PrgId, so an unset id gives "Default.<TableName>".
    return GetPrgId() + QLatin1Char('.') + TableName();
}

void tEcrPrg::NewTableObj()
{
    Table = std::make_unique<TableCursor>();
}

void tEcrPrg::RecToBuf(TEcrBlockBuf&, TableCursor&, int16_t, int16_t&) {}

// The base produces no block, so a send of a type without blocks ends at once.
void tEcrPrg::FillSendBlock(TEcrBlockBuf&, int32_t&, TableCursor&, int32_t& len)
{
    len = 0;
}

void tEcrPrg::TakeRecvBlock(TableCursor&, TEcrBlockBuf&) {}
void tEcrPrg::FillDefaults(TableCursor&) {}
void tEcrPrg::BeforeRecreate(TableCursor&) {}
void tEcrPrg::AfterSendFile(const QString&) {}
void tEcrPrg::AfterSaveFile(const QString&) {}

TableCursor& tEcrPrg::OpenPrgTable()
{
    const QString dbName = DataBaseName();
    const QString name = DataTableName();
    // Fast path: the same table that is already open is reused without being checked again; only
    // its hooks are cleared and the cursor rewound.
    if (Table && Table->Active() && Table->DatabaseName() == dbName && Table->TableName() == name) {
        Table->AfterPost = nullptr;
        Table->AfterDelete = nullptr;
        Table->First();
        return *Table;
    }

    const QString dir = GetAliasPath(dbName);
    // mkpath also succeeds when the folder exists, so this throws only when the folder cannot be
    // made.
    if (!QDir().mkpath(dir))
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(dir));
    if (!Table)
        NewTableObj();
    TableCursor& t = *Table;
    // Closing first lets the new database and table name take effect when the cursor was open on
    // another PrgId.
    t.Close();
    t.AfterPost = nullptr;
    t.AfterDelete = nullptr;
    t.SetDatabaseName(dbName);
    t.SetTableName(name);

    Database& db = t.GetDatabase();
    // Existence is read before CheckTables can create the table, which decides whether the default
    // rows are filled.
    const bool existed = db.TableExists(name);
    if (existed) {
        CheckTables({false, dir});
        t.Open();
    } else {
        // A new table and its default rows appear together or not at all.
        try {
            Transaction tr(db);
            BeforeRecreate(t);
            CheckTables({false, dir});
            t.Open();
            FillDefaults(t);
            t.CheckBrowseMode();
            tr.Commit();
        } catch (...) {
            // A half-opened cursor is closed so the fast path never reuses it, and the Transaction
            // leaves scope uncommitted.
            t.Close();
            throw;
        }
    }
    t.First();
    return t;
}

namespace {

QByteArray blockRecord(const QByteArray& bytes)
{
    // Each record is a 4-byte length followed by the bytes; e.g. a 10-byte block takes 14 bytes.
    return BlockFileInt32(int32_t(bytes.size())) + bytes;
}

} // namespace

void tEcrPrg::WriteSendFile(const QString& fileName, bool isNew)
{
    WriteSendBlocks(fileName, isNew);
    LastSnt = Now();
    AfterSendFile(fileName);
}

void tEcrPrg::WriteSendBlocks(const QString& fileName, bool isNew)
{
    TEcrBlockBuf buf;
    QByteArray kept;      // the earlier program's blocks before its last one
    QByteArray lastBlock; // the earlier program's last block as it stands in the file
    int32_t old = 0;
    // BlockNo and BlockLen are members that FillSendBlock updates, so a continued file goes on
    // numbering where the earlier program stopped.
    BlockNo = 0;
    BlockLen = 0;
    if (!isNew) {
        BlockFileReader in(fileName);
        const int32_t count = in.Count();
        QByteArray block;
        // With count 3, blocks 1 and 2 are copied unchanged; block 3 is loaded into buf with
        // BlockNo 2, so FillSendBlock counts up and rewrites it as block 3.
        for (int32_t i = 1; i <= count && in.ReadBlock(block); ++i) {
            if (i < count)
                kept += blockRecord(block);
            else
                lastBlock = block;
        }
        if (count > 0) {
            buf.Load(lastBlock);
            BlockLen = int32_t(lastBlock.size());
            old = count;
            BlockNo = count - 1;
        }
    }

    QSaveFile out(fileName);
    const auto fail = [&] { throw EInOutError(QStringLiteral("Block file %1: %2").arg(fileName, out.errorString())); };
    if (!out.open(QIODevice::WriteOnly))
        fail();
    // A zero count is written as a placeholder and patched at seek(0) once the final count is
    // known; QSaveFile replaces the real file only on commit.
    if (out.write(BlockFileInt32(0)) != 4 || out.write(kept) != kept.size())
        fail();

    TableCursor& t = OpenPrgTable();
    try {
        bool produced = false;
        for (;;) {
            FillSendBlock(buf, BlockNo, t, BlockLen);
            // With the base FillSendBlock, the first call already ends the loop.
            if (BlockLen <= 0)
                break;
            const QByteArray bytes = buf.Left(BlockLen);
            if (out.write(blockRecord(bytes)) != 4 + bytes.size())
                fail();
            // Clearing buf and resetting BlockLen makes each later call start an empty block; only
            // the first call of a continued file sees the earlier last block.
            buf.Clear();
            BlockLen = 0;
            produced = true;
        }
        // A continued file whose new program produced nothing keeps its last block.
        if (!produced && old > 0 && out.write(blockRecord(lastBlock)) != 4 + lastBlock.size())
            fail();
        // With old 3 and nothing produced, BlockNo stays 2 and is raised here to 3, so the count
        // never drops.
        if (BlockNo < old)
            BlockNo = old;
        if (!out.seek(0) || out.write(BlockFileInt32(BlockNo)) != 4 || !out.commit())
            fail();
    } catch (...) {
        t.Close();
        throw; // the file stays as it was
    }
    t.Close();
}

void tEcrPrg::SaveFromWorkFile(const QString& fileName)
{
    BlockFileReader file(fileName);
    TableCursor& t = OpenPrgTable();
    try {
        // The whole program is replaced by what was received, or not at all,
        // and is on the disk when the save returns.
        Database& db = t.GetDatabase();
        Transaction tr(db, Durability::OnDisk);
        BeginReceive(t);
        ReplayBlocks(file, [&](TEcrBlockBuf& buf) { TakeRecvBlock(t, buf); });
        t.Close(); // a row left unposted is dropped
        // The queue's event finds its work stored (SavedJobs.h) once the
        // last program of its chain is: the ones before it leave it undone.
        if (!ChainedPrg(As<tEcr>(Owner())))
            MarkJobSaved(db, JobKey);
        StopPoint("program saving");
        tr.Commit();
    } catch (...) {
        // Closing the cursor drops any unposted row before the error goes to the caller.
        t.Close();
        throw;
    }
    StopPoint("program saved");
    // These run only after Commit, so a failed save leaves LastSvd untouched and skips the hook.
    LastSvd = Now();
    AfterSaveFile(fileName);
}

tEcrPrg* tEcrPrg::ChainedPrg(const tEcr* model) const
{
    const TClassRef next = NextPrgToSend();
    // No next class, or one the model does not hold, ends the chain with null.
    return next ? tEcr::FindPrgByClass(model, next->ClassName()) : nullptr;
}

void tEcrPrg::BeginReceive(TableCursor& table)
{
    table.EmptyTable();
}

void tEcrPrg::Maintain()
{
    TableCursor& t = OpenPrgTable();
    // Assigning to Maint frees the previous link; the table is closed once CreateMaint returns.
    Maint = tEcrPrgMaint::CreateMaint(this, this, &t, MaintFormClass());
    t.Close();
}

bool tEcrPrg::MntPrgOpts()
{
    const TClassRef form = PrgOptFrmClass();
    // A type without an option dialog counts as accepted.
    return !form || EcrForms().ShowOptForm(form, *this, PrgName());
}

// ---- streaming ------------------------------------------------------------

void WriteEcrPrg(const TObject* obj, TObjectWriter& w)
{
    // The cast is unchecked, so obj has to be a tEcrPrg.
    auto* p = static_cast<const tEcrPrg*>(obj);
    // GetPrgId is written, so an empty PrgId is stored as "Default" and reads back as that
    // non-empty id.
    w.WriteString(p->GetPrgId());
    w.WriteFloat(p->LastMod);
    w.WriteFloat(p->LastSvd);
    w.WriteFloat(p->LastSnt);
    WriteFnctOptions(*p, w);
}

void ReadEcrPrg(TObject* obj, TObjectReader& r)
{
    auto* p = static_cast<tEcrPrg*>(obj);
    CreateInReadingContext(*p, r);
    // Fields are read in exactly the order WriteEcrPrg writes them.
    p->SetPrgId(r.ReadString());
    p->LastMod = r.ReadFloat();
    p->LastSvd = r.ReadFloat();
    p->LastSnt = r.ReadFloat();
    ReadFnctOptions(*p, r);
}

bool FindByIndexedField(TableCursor& table, const QString& field, const QVariant& value)
{
    const QList<IndexDef> indexes = table.IndexDefs();
    // Only an index named after the field and covering that field alone counts; a compound index
    // that starts with it does not.
    const bool indexed = std::any_of(indexes.begin(), indexes.end(), [&](const IndexDef& ix) {
        return ix.Name == field && ix.Fields == QStringList{field};
    });
    if (!indexed)
        return table.Locate(field, {value});
    // The index switch changes the cursor's order and remains in effect after the call.
    if (table.IndexName() != field)
        table.SetIndexName(field);
    return table.FindKey({value});
}
