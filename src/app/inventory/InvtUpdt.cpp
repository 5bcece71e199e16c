/*
 * Hands polls over to the inventory file. The polls table is filtered to the kind chosen in
 * CVInventoryUpdate, and Updatable lists the shown polls whose key is not yet in Updated. For a
 * chosen poll, a header and one sale per counted row of its report table go through TInvtFile. The
 * report table and its fields come from the poll's EcrRptClass through a fixed list of four
 * classes. The file name comes from the settings, through the Change File dialog when none is on
 * record.
 */
#include "InvtUpdt.h"

#include "Classes.h"
#include "DmAllPolls.h"
#include "GlobalValues.h"
#include "InvtFile.h"
#include "PollExport.h"
#include "SchemaEngine.h"
#include "UiServices.h"

#include <QFile>
#include <QSet>
#include <array>

namespace invt_updt {

// Each entry pairs a report class with its table file and the three fields writePoll reads for
// count, amount and PLU code; a class not listed makes UpdatePoll show "Table Error".
constexpr std::array<TInvtReportTable, 4> kReportTables = {{
    {"tEcrRptCrs3000PLU", "tEcrRptCRS3000Plu.db", "Count", "Total", "Memory Number"},
    {"tEcrRptSamPLU", "tEcrRptSamPLU.db", "Count", "Amount", "Number"},
    {"tEcrRptSharp750Plu", "tEcrRptSharp750Plu.DB", "Quantity", "Amount", "PLU NUM"},
    {"tEcrRptSharp450PLU", "tEcrRptSharp450Plu.DB", "Quantity", "Amount", "PLU"},
}};

const char* const kSection = "CVInvtUpdate";
const char* const kKey = "File Name";

// The five values by which a poll is known once handed over.
const std::array<const char*, 5> kPollKey = {"Poll Date", "Ecr Date", "Machine Id", "Store Number", "Machine Number"};

// The values follow kPollKey, the field order of Updated's primary index, so the list goes to
// FindKey as it stands.
QVariantList pollKey(TableCursor& polls)
{
    QVariantList key;
    for (const char* f : kPollKey)
        key << polls.FieldByName(f).Value();
    return key;
}

// Thousandths of an amount kept in hundredths.
int64_t amountThousandths(double amount)
{
    // Rounded to hundredths first, then scaled: a stored 12.345 is 1234 hundredths (the dropped 5
    // goes to even) and 12340 thousandths. The bound check keeps the multiplication inside 64
    // bits.
    const int64_t hundredths = ScaledDecimal(amount, 2);
    if (hundredths > std::numeric_limits<int64_t>::max() / 10 || hundredths < std::numeric_limits<int64_t>::min() / 10)
        throw ERangeError();
    return hundredths * 10;
}

} // namespace invt_updt

// Both the default for an absent setting and the marker callers compare against to mean no file is
// chosen.
const QString NoFileOnRecord = QStringLiteral("NO FILE ON RECORD");

const TInvtReportTable* FindInvtReportTable(const QString& ecrRptClass)
{
    // An exact, case-sensitive match on the class name; nullptr when no entry has it.
    for (const TInvtReportTable& t : invt_updt::kReportTables)
        if (ecrRptClass == QLatin1String(t.EcrRptClass))
            return &t;
    return nullptr;
}

// ---- the file name ------------------------------------------------------------

// The settings file holds a byte a character: the name is kept as the bytes
// of the file system's name (UTF-8), so that any file can be named; a name
// that is no UTF-8 (written by hand or by an older program) reads as it stands.
QString SettingsInvtFileName::Read()
{
    const QString kept =
        OpenSettings(QLatin1String(invt_updt::kSection))->ReadString(QLatin1String(invt_updt::kKey), NoFileOnRecord);
    const QString name = QFile::decodeName(BytesFromStr(kept));
    return name.contains(QChar::ReplacementCharacter) ? kept : name;
}

void SettingsInvtFileName::Write(const QString& fileName)
{
    // The reverse of Read: the name's file-system bytes, one character each, so a round trip gives
    // back the same name.
    OpenSettings(QLatin1String(invt_updt::kSection))
        ->WriteString(QLatin1String(invt_updt::kKey), StrFromBytes(QFile::encodeName(fileName)));
}

QString FetchInvtFileName(IInvtFileName& setting, IInvtUpdtDialogs& dialogs)
{
    // When nothing is on record the Change File dialog is shown once and the setting is read
    // again; if the dialog stores nothing, the marker comes back.
    const QString name = setting.Read();
    if (name != NoFileOnRecord)
        return name;
    dialogs.ChangeFile();
    return setting.Read();
}

// ---- the window and the Change File Name dialog --------------------------------

bool InvtUpdtForm::FormCreate()
{
    m_outFile = FetchInvtFileName(m_setting, m_dialogs);
    // False when, even after the dialog, no file is on record.
    return m_outFile != NoFileOnRecord;
}

void InvtUpdtForm::btnOutputClick()
{
    if (m_outFile.isEmpty()) {
        Ui().ShowMessage(QStringLiteral("Specify a file to write to."));
        return;
    }
    m_dialogs.SelectPoll(m_outFile);
}

void InvtUpdtForm::Button1Click()
{
    m_dialogs.ChangeFile();
    // The name is read back rather than taken from the dialog, so a cancelled dialog leaves the
    // recorded name in force.
    m_outFile = FetchInvtFileName(m_setting, m_dialogs);
}

void ChangeFileForm::btnBrowseClick()
{
    QString name = OutFile;
    // OutFile changes only when the browse dialog reports a choice.
    if (m_dialogs.BrowseFile(name))
        OutFile = name;
}

bool ChangeFileForm::btnOKClick()
{
    if (OutFile.isEmpty()) {
        Ui().MessageDlg(QStringLiteral("Please enter a File Name"), TMsgDlgType::mtWarning, mbOK, mrOk);
        return false;
    }
    // Only a non-empty name reaches the setting; false keeps the dialog from accepting an empty
    // one.
    m_setting.Write(OutFile);
    return true;
}

// ---- the tables ---------------------------------------------------------------

TdmInvtUpdate::TdmInvtUpdate(IInvtFileName& setting, IInvtUpdtDialogs& dialogs)
    : tblAllPolls(GetDataAlias(), QStringLiteral("AllPolls")),
      tblCVInvtUpdate(GetDataAlias(), QStringLiteral("CVInventoryUpdate")),
      tblUpdated(GetDataAlias(), QStringLiteral("Updated")), tblUpdatable(GetDataAlias(), QStringLiteral("Updatable")),
      TheTable(GetDataAlias(), QString()), m_setting(setting), m_dialogs(dialogs)
{
    // writePoll builds each file writer through MakeFile, so assigning another factory changes the
    // writer it uses.
    MakeFile = [](const QString& fileName) { return std::make_unique<TInvtFile>(fileName); };
}

TdmInvtUpdate::~TdmInvtUpdate()
{
    CloseTables();
}

const QStringList& TdmInvtUpdate::GridColumns()
{
    static const QStringList columns = {QStringLiteral("Machine Id"), QStringLiteral("Poll Date"),
                                        QStringLiteral("Store Number"), QStringLiteral("Machine Number")};
    return columns;
}

TableDef TdmInvtUpdate::DefineCVInvtUpdate()
{
    TableDef t(QStringLiteral("CVInventoryUpdate.db"));
    t.AddField(QStringLiteral("Report Name"), FieldType::Alpha, 24);
    t.AddField(QStringLiteral("Poll Type"), FieldType::Alpha, 16);
    t.AddField(QStringLiteral("Polled Area"), FieldType::Alpha, 16);
    t.AddIndex(QString(), QStringLiteral("Report Name"), IndexOption::Primary);
    return t;
}

TableDef TdmInvtUpdate::DefineUpdated()
{
    TableDef t(QStringLiteral("Updated.db"));
    t.AddField(QStringLiteral("Poll Date"), FieldType::Timestamp);
    t.AddField(QStringLiteral("Ecr Date"), FieldType::Timestamp);
    t.AddField(QStringLiteral("Machine Id"), FieldType::Alpha, 24);
    t.AddField(QStringLiteral("Store Number"), FieldType::Long);
    t.AddField(QStringLiteral("Machine Number"), FieldType::Long);
    t.AddIndex(QString(), QStringLiteral("Poll Date;Ecr Date;Machine Id;Store Number;Machine Number"), IndexOption::Primary);
    return t;
}

TableDef TdmInvtUpdate::DefineUpdatable()
{
    TableDef t(QStringLiteral("Updatable.db"));
    t.AddField(QStringLiteral("Poll Id"), FieldType::Long);
    // Updatable repeats Updated's fields after Poll Id, so the key fillUpdatable copies fits both
    // tables.
    for (const FieldDef& f : DefineUpdated().Fields)
        t.AddField(f.Name, f.Type, f.Size);
    t.AddIndex(QString(), QStringLiteral("Poll Id;Poll Date;Ecr Date;Machine Id;Store Number;Machine Number"),
               IndexOption::Primary);
    return t;
}

void TdmInvtUpdate::OpenTables()
{
    // The wait message stays up until OpenTables returns and the pointer is destroyed.
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Opening Tables.\nPlease Wait..."));
    Database& db = tblAllPolls.GetDatabase();
    // The poll table's definition carries the index "InventoryUpdate": the
    // shared cursor's check adds it to an older table.
    dmAllPolls().Open();
    tblAllPolls.Open();

    // Tested before CheckTable, which creates a missing table, so the default PLU/Z/AREA 1 row
    // goes only into a table that did not exist before.
    const bool newKinds = !db.TableExists(QStringLiteral("CVInventoryUpdate"));
    SchemaEngine::CheckTable(db, DefineCVInvtUpdate());
    tblCVInvtUpdate.Open();
    if (newKinds) {
        tblCVInvtUpdate.Append();
        tblCVInvtUpdate.FieldByName("Report Name").SetAsString(QStringLiteral("PLU"));
        tblCVInvtUpdate.FieldByName("Poll Type").SetAsString(QStringLiteral("Z"));
        tblCVInvtUpdate.FieldByName("Polled Area").SetAsString(QStringLiteral("AREA 1"));
        tblCVInvtUpdate.Post();
    }
    // The first kind becomes the master row whose polls AllPolls shows once showWantedPolls binds
    // it.
    tblCVInvtUpdate.First();
    showWantedPolls();

    SchemaEngine::CheckTable(db, DefineUpdated());
    tblUpdated.Open();
    SchemaEngine::CheckTable(db, DefineUpdatable());
    tblUpdatable.Open();
    // Must follow the filter and the opening of Updated: it walks the filtered polls and looks
    // each one up in Updated.
    fillUpdatable();
}

void TdmInvtUpdate::CloseTables()
{
    TheTable.Close();
    tblUpdatable.Close();
    tblUpdated.Close();
    tblAllPolls.Close();
    tblCVInvtUpdate.Close();
}

void TdmInvtUpdate::showWantedPolls()
{
    tblAllPolls.SetIndexName(QStringLiteral("InventoryUpdate"));
    // AllPolls shows, on the InventoryUpdate index, only the polls whose report name, poll type
    // and polled area match the current CVInventoryUpdate row.
    tblAllPolls.SetMasterSource(&tblCVInvtUpdate, QStringLiteral("Report Name;Poll Type;Polled Area"));
}

void TdmInvtUpdate::fillUpdatable()
{
    Transaction tr(tblUpdatable.GetDatabase());
    // Rebuilt from nothing each time: every shown poll whose key is absent from Updated gets a row
    // with its Poll Id and the five key values.
    tblUpdatable.EmptyTable();
    tblUpdated.SetIndexName(QString());
    for (tblAllPolls.First(); !tblAllPolls.Eof(); tblAllPolls.Next()) {
        const QVariantList key = invt_updt::pollKey(tblAllPolls);
        if (tblUpdated.FindKey(key))
            continue;
        tblUpdatable.Append();
        tblUpdatable.FieldByName("Poll Id").SetAsInteger(tblAllPolls.FieldByName("Poll Id").AsInteger());
        for (int i = 0; i < int(key.size()); ++i)
            tblUpdatable.FieldByName(invt_updt::kPollKey[size_t(i)]).SetValue(key[i]);
        tblUpdatable.Post();
    }
    tr.Commit();
    tblUpdatable.First();
}

void TdmInvtUpdate::btnOkClick()
{
    if (!tblUpdatable.Active() || tblUpdatable.IsEmpty())
        return;
    const TableField& id = tblUpdatable.FieldByName("Poll Id");
    if (!id.IsNull())
        UpdatePoll(id.AsInteger());
}

void TdmInvtUpdate::Button1Click()
{
    QSet<int32_t> tried;
    for (;;) {
        int32_t next = 0;
        // Each pass rescans from the first row because a handed-over poll leaves Updatable; tried
        // keeps a failed poll from being tried again, so the loop ends once every remaining id has
        // had its attempt, 0 meaning none is left.
        for (tblUpdatable.First(); !tblUpdatable.Eof() && !tblUpdatable.IsEmpty(); tblUpdatable.Next()) {
            const int32_t id = tblUpdatable.FieldByName("Poll Id").AsInteger();
            if (!tried.contains(id)) {
                next = id;
                break;
            }
        }
        if (next == 0)
            break;
        tried.insert(next);
        UpdatePoll(next);
    }
    tblUpdatable.First();
}

bool TdmInvtUpdate::UpdatePoll(int32_t pollId)
{
    if (tblUpdatable.IsEmpty()) {
        Ui().ShowMessage(QStringLiteral("No more non-updated polls."));
        return false;
    }
    // The poll by its id; the wanted kind is shown again whatever happens.
    tblAllPolls.SetMasterSource(nullptr, QString());
    tblAllPolls.SetIndexName(QString());
    // Runs on every return from here on, and on exceptions: it closes and unbinds the report table
    // and restores the kind filter, showing rather than throwing any exception of its own.
    struct Rebind {
        TdmInvtUpdate& dm;
        ~Rebind()
        {
            try {
                dm.TheTable.Close();
                dm.TheTable.SetMasterSource(nullptr, QString());
                dm.showWantedPolls();
            } catch (const Exception& e) {
                Ui().ShowMessage(e.Message());
            }
        }
    } rebind{*this};
    if (!tblAllPolls.FindKey({pollId})) {
        Ui().ShowMessage(QStringLiteral("Not Found"));
        return false;
    }
    const TInvtReportTable* kind = FindInvtReportTable(tblAllPolls.FieldByName("EcrRptClass").AsString());
    if (!kind) {
        Ui().ShowMessage(QStringLiteral("Table Error"));
        return false;
    }
    return writePoll(pollId, *kind);
}

bool TdmInvtUpdate::writePoll(int32_t pollId, const TInvtReportTable& kind)
{
    // The poll's rows in its report table.
    try {
        TheTable.SetTableName(QLatin1String(kind.Table));
        TheTable.Open();
        // Looking up each field makes a table that lacks one fail here, as "Table Error", before
        // anything is written.
        for (const char* f : {"Poll Id", kind.CountField, kind.AmountField, kind.CodeField})
            TheTable.FieldByName(f);
        TheTable.SetIndexFieldNames(QStringLiteral("Poll Id"));
        // Bound to the current AllPolls row, the report table shows only this poll's rows.
        TheTable.SetMasterSource(&tblAllPolls, QStringLiteral("Poll Id"));
    } catch (const Exception&) {
        Ui().ShowMessage(QStringLiteral("Table Error"));
        return false;
    }

    TInvtPollHeader header;
    const TableField& pollDate = tblAllPolls.FieldByName("Poll Date");
    const TableField& ecrDate = tblAllPolls.FieldByName("Ecr Date");
    if (pollDate.IsNull()) {
        Ui().ShowMessage(QStringLiteral("Poll %1 of %2 has no Poll Date; it was not handed over.")
                             .arg(pollId)
                             .arg(tblAllPolls.FieldByName("Machine Id").AsString()));
        return false;
    }
    header.PollDate = pollDate.AsDateTime();
    header.EcrDate = ecrDate.IsNull() ? header.PollDate : ecrDate.AsDateTime();
    header.StoreNumber = tblAllPolls.FieldByName("Store Number").AsInteger();
    header.MachineNumber = tblAllPolls.FieldByName("Machine Number").AsInteger();
    header.ZCounter = tblAllPolls.FieldByName("Z Counter").AsInteger();
    header.MachineId = tblAllPolls.FieldByName("Machine Id").AsString();

    QString fileName = FetchInvtFileName(m_setting, m_dialogs);
    std::unique_ptr<TInvtFile> file;
    try {
        // The marker, a blank name and a PrepareFile failure all end as EInvtFileNotOpened, so
        // they show the same message and nothing is written.
        if (fileName == NoFileOnRecord || fileName.trimmed().isEmpty())
            throw EInvtFileNotOpened();
        try {
            fileName = PollExporter::PrepareFile(fileName);
        } catch (const EInOutError&) {
            throw EInvtFileNotOpened();
        }
        // Open works on a copy beside the file, so the file itself stays untouched until Commit.
        file = MakeFile(fileName);
        file->Open();
    } catch (const EInvtFileNotOpened& e) {
        Ui().ShowMessage(e.Message());
        return false;
    }

    Database& db = tblUpdated.GetDatabase();
    try {
        file->WriteHeader(header);
        TableField& count = TheTable.FieldByName(kind.CountField);
        TableField& amount = TheTable.FieldByName(kind.AmountField);
        TableField& code = TheTable.FieldByName(kind.CodeField);
        for (TheTable.First(); !TheTable.Eof() && !TheTable.IsEmpty(); TheTable.Next()) {
            // Only rows with a count of exactly zero are skipped; negative counts are written.
            if (count.AsFloat() == 0)
                continue;
            // Code 123, count 2 and amount 3.5 give the sale "123", 2000, 3500; a code of more
            // than 15 digits makes WriteSale throw ERangeError.
            file->WriteSale(QString::number(ScaledDecimal(code.AsFloat(), 0)), ScaledDecimal(count.AsFloat(), 3),
                            invt_updt::amountThousandths(amount.AsFloat()));
        }
        file->Close();

        // "Updated" and "Updatable" change with the file or not at all.
        Transaction tr(db);
        const QVariantList key = invt_updt::pollKey(tblAllPolls);
        tblUpdated.Append();
        for (int i = 0; i < int(key.size()); ++i)
            tblUpdated.FieldByName(invt_updt::kPollKey[size_t(i)]).SetValue(key[i]);
        tblUpdated.Post();
        if (tblUpdatable.Locate(QStringLiteral("Poll Id"), {pollId}))
            tblUpdatable.Delete();
        // The file is replaced before the transaction commits, so a failing Commit throws while
        // the table changes are still uncommitted.
        file->Commit();
        tr.Commit();
    } catch (const Exception& e) {
        // An append not yet posted is cancelled; the writer is destroyed on return, and its
        // destructor removes an uncommitted copy.
        if (tblUpdated.State() != CursorState::Browse)
            tblUpdated.Cancel();
        Ui().ShowMessage(e.Message());
        return false;
    }
    return true;
}
