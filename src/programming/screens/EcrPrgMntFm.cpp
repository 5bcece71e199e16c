/*
 * Implements the screen logic behind the program maintenance windows, kept apart from the widgets.
 * A base screen keeps a table cursor in edit, writes defaults into each new row and closes through
 * OnClose. A grid screen adds row checks before each post, a live row count, search, index order,
 * copy, delete, print, export and import. A control screen's close runs OK, and a detail screen
 * moves between rows only after OK's checks pass and the row is posted. Export and import go
 * through TKDBBackup in a folder under the data alias, asking for choices through an installable
 * IPrgScreenDialogs that refuses every choice when none is installed.
 */
#include "EcrPrgMntFm.h"

#include "Classes.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecQr.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "InputGuards.h"
#include "KDbBckp.h"
#include "PrgGridRecord.h"
#include "PrgRowChecks.h"
#include "PrgDescribed.h"
#include "ReportPage.h"
#include "TableDataSource.h"
#include "UiServices.h"
#include "WallClock.h"

#include <QDir>
#include <QSaveFile>

namespace EcrPrgMntFm {

// The dialogs in use when none is installed: every method choice is refused and every file name is
// empty, so an export or import that asks stops there.
class CancelDialogs : public IPrgScreenDialogs {
public:
    bool ChooseExportMethod(ExportMethodChoice&) override { return false; }
    QString SaveFileName(const QString&, const QString&) override { return {}; }
    QString OpenFileName(const QString&) override { return {}; }
};

// A function-local static, built on first use and kept to the end of the program, so
// PrgScreenDialogs can hand out a reference.
CancelDialogs& cancelDialogs()
{
    static CancelDialogs d;
    return d;
}

// Null means cancelDialogs answers; SetPrgScreenDialogs changes it.
IPrgScreenDialogs* installedDialogs = nullptr;

// A program whose rows are its keys: none is added or deleted.
QString fixedRowsMessage(const tEcrPrg* prg)
{
    return QStringLiteral("The rows of %1 are fixed: a row cannot be added or deleted.").arg(prg->PrgName());
}

bool inEditOrInsert(const TableCursor& t)
{
    return t.State() == CursorState::Edit || t.State() == CursorState::Insert;
}

// The export component as the screens set it up.
TKDBBackup exporter()
{
    // Each export or import gets a fresh component on ProgDatabaseName working in
    // ProgramExportsFolder; mkpath also succeeds when the folder is already there.
    TKDBBackup b;
    b.SetDatabaseName(ProgDatabaseName);
    b.WorkDir = ProgramExportsFolder();
    QDir().mkpath(b.WorkDir);
    return b;
}

QString exportedMessage(const TKDBBackup& b, const QString& file)
{
    // The file is WorkDir/name.txt, shown with native separators: table "PLU" gives ".../Program
    // Exports/PLU.txt", with backslashes on Windows.
    return QStringLiteral("Data exported to ") +
           QDir::toNativeSeparators(b.WorkDir + QLatin1Char('/') + file + QStringLiteral(".txt"));
}

} // namespace EcrPrgMntFm

IPrgScreenDialogs& PrgScreenDialogs()
{
    return EcrPrgMntFm::installedDialogs ? *EcrPrgMntFm::installedDialogs : EcrPrgMntFm::cancelDialogs();
}

IPrgScreenDialogs* SetPrgScreenDialogs(IPrgScreenDialogs* dialogs)
{
    // Returns the dialogs installed before, so a caller can put them back; passing nullptr returns
    // to the refusing dialogs.
    return std::exchange(EcrPrgMntFm::installedDialogs, dialogs);
}

QString ProgramExportsFolder()
{
    return GetAliasPath(QString::fromLatin1(DataAliasName)) + QStringLiteral("/Program Exports");
}

// ---- ExportMethodChoice ----

ExportMethodChoice::ExportMethodChoice()
    : Caption(QStringLiteral("Export")), OverwriteText(QStringLiteral("Overwrite existing file")),
      AppendText(QStringLiteral("Append to existing file")), AppendUpdateText(QStringLiteral("Append/Update")),
      ChangesText(QStringLiteral("Export changes only"))
{
}

// Turns the choice into the import form; m_import is what makes SetChanges govern AppendUpdate.
void ExportMethodChoice::MakeImport()
{
    m_import = true;
    Caption = QStringLiteral("Import PLU File");
    OverwriteText = QStringLiteral("Overwrite existing PLU file");
    AppendText = QStringLiteral("Append to existing PLU file");
    ChangesText = QStringLiteral("Import partial PLU file");
    AppendUpdateVisible = true;
}

// On import, checking Changes disables AppendUpdate and moves a chosen AppendUpdate to Append;
// unchecking enables it again but leaves Chosen as it is. On export only Changes is stored.
void ExportMethodChoice::SetChanges(bool checked)
{
    Changes = checked;
    if (!m_import)
        return;
    if (checked) {
        if (Chosen == AppendUpdate)
            Chosen = Append;
        AppendUpdateEnabled = false;
    } else {
        AppendUpdateEnabled = true;
    }
}

// ---- PrgMaintScreen ----

PrgMaintScreen::PrgMaintScreen(TableCursor& table, tEcrPrg* prg) : m_table(&table), m_prg(prg)
{
    // The cursor calls NewRecord for each new row; the destructor clears this hook, so the cursor
    // must outlive the screen.
    table.OnNewRecord = [this](TableCursor& t) { NewRecord(t); };
}

PrgMaintScreen::~PrgMaintScreen()
{
    m_table->OnNewRecord = nullptr;
}

QString PrgMaintScreen::Caption() const
{
    return m_prg ? m_prg->PrgName() : QString();
}

TDateTime PrgMaintScreen::Now() const
{
    // A set m_clock replaces the system clock for new-row timestamps.
    return (m_clock ? *m_clock : SystemWallClock()).Now();
}

void PrgMaintScreen::Reopened()
{
    // A window shown again starts with no close request and no result, so its close runs the
    // checks again.
    m_closeRequested = false;
    ModalResult = 0;
}

void PrgMaintScreen::Activate()
{
    // An open table is put into edit so the controls write straight into the current row.
    if (m_table->Active())
        m_table->Edit();
}

void PrgMaintScreen::OkClick(int tag)
{
    if (Validate())
        BaseOk(tag);
}

// A nonzero tag only records mrOk: PassesOk calls with tag 1 to run the checks without posting or
// closing. With tag 0 the window closes only when the post succeeds.
void PrgMaintScreen::BaseOk(int tag)
{
    ModalResult = mrOk;
    if (tag != 0)
        return;
    if (!PostPending())
        return;
    RequestClose();
}

void PrgMaintScreen::CancelClick()
{
    // The row's changes are dropped before closing.
    if (inEditOrInsertState())
        m_table->Cancel();
    RequestClose();
}

bool PrgMaintScreen::CanClose()
{
    // Closes at once after a close request or when nothing is in edit; an unchanged row is
    // cancelled, and a changed one must pass Validate and post.
    if (m_closeRequested || !inEditOrInsertState())
        return true;
    if (!m_table->Modified()) {
        m_table->Cancel(); // an untouched row (a new one disappears)
        return true;
    }
    return Validate() && PostPending();
}

bool PrgMaintScreen::inEditOrInsertState() const
{
    return EcrPrgMntFm::inEditOrInsert(*m_table);
}

void PrgMaintScreen::NewRecord(TableCursor& table)
{
    WriteNewRowDefaults(table, Now());
}

void PrgMaintScreen::WriteNewRowDefaults(TableCursor& table, TDateTime now)
{
    // Every field gets a fixed default by type: empty text, 0, false, 1 Jan 1999, 01:00, or the
    // creation time for timestamps.
    for (int i = 0; i < table.FieldCount(); ++i) {
        TableField& f = table.FieldByName(table.Fields(i).FieldName());
        switch (f.DataType()) {
        case FieldType::Alpha:
            f.SetAsString(QString());
            break;
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::Number:
        case FieldType::Money:
            f.SetAsInteger(0);
            break;
        case FieldType::Logical:
            f.SetAsBoolean(false);
            break;
        case FieldType::Date:
            f.SetAsDateTime(EncodeDate(1999, 1, 1));
            break;
        case FieldType::Time:
            f.SetAsDateTime(EncodeTime(1, 0, 0, 0));
            break;
        case FieldType::Timestamp:
            f.SetAsDateTime(now);
            break;
        default: // blobs, memos, auto-increment: left blank
            break;
        }
    }
}

bool PrgMaintScreen::Guarded(const std::function<void()>& fn)
{
    // Turns any std::exception into a message and a false result, so callers can chain steps with
    // plain ifs.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Ui().ShowMessage(ExceptionMessage(e));
        return false;
    }
}

bool PrgMaintScreen::PostPending()
{
    // True with nothing to do when not editing, or in Edit with no change; a row in Insert is
    // posted even unchanged.
    if (!inEditOrInsertState() || (m_table->State() == CursorState::Edit && !m_table->Modified()))
        return true;
    return Guarded([this] { m_table->Post(); });
}

bool PrgMaintScreen::ImportIntoTable(const std::function<bool()>& import)
{
    TableCursor& t = *m_table;
    // The bookmark is taken before the table closes, empty when it was closed; the import runs on
    // the closed table.
    const TableBookmark at = t.Active() ? t.GetBookmark() : TableBookmark{};
    t.Close();
    const bool imported = import();
    Guarded([&] {
        t.Open();
        // Refused (a file not found, a line the table refuses): the table is
        // as it was, and so is the row the user was on.
        if (!imported && t.BookmarkValid(at))
            t.GotoBookmark(at);
    });
    return imported;
}

void PrgMaintScreen::RequestClose()
{
    // The flag is set before OnClose so the window's closeEvent sees CloseRequested and skips its
    // checks.
    m_closeRequested = true;
    if (OnClose)
        OnClose();
}

// ---- PrgGridScreen ----

PrgGridScreen::PrgGridScreen(TableCursor& table, tEcrPrg* prg) : PrgMaintScreen(table, prg) {}

PrgGridScreen::~PrgGridScreen()
{
    // Clears the hooks that Activate binds.
    Table().AfterPost = nullptr;
    Table().AfterDelete = nullptr;
    Table().BeforePost = nullptr;
}

void PrgGridScreen::Activate()
{
    PrgMaintScreen::Activate();
    // The search items are filled once, one field list per index; SearchIndex is reset only on
    // that first fill.
    if (m_searchItems.isEmpty()) {
        for (const IndexDef& ix : Table().IndexDefs())
            m_searchItems << ix.FieldList();
        SearchIndex = 0;
    }
    updateCount();
    Table().AfterPost = [this](TableCursor&) { updateCount(); };
    Table().AfterDelete = [this](TableCursor&) { updateCount(); };
    // CheckRow throws on a refusal, so the post itself fails with that message.
    Table().BeforePost = [this](TableCursor& t) { CheckRow(t); };
    if (PrgRowsFixed(Prg()))
        Table().BeforeDelete = [this](TableCursor&) { throw Exception(EcrPrgMntFm::fixedRowsMessage(Prg())); };
}

bool PrgGridScreen::WriteCell(int column, const QString& text)
{
    TableCursor& t = Table();
    TableField& f = t.Fields(column);
    const QString name = f.FieldName();
    // Text with characters that cannot be stored is refused before the cursor is touched.
    if (f.DataType() == FieldType::Alpha && !StorableText(name, text))
        return false;
    try {
        t.Edit();
        f.SetAsString(text);
        // The value is rounded by the program's record rules after it is set; any exception
        // becomes a message naming the field and a false result.
        PrgRecord::Round(t, Prg(), name);
    } catch (const std::exception& e) {
        Ui().ShowMessage(FieldEntryMessage(name, ExceptionMessage(e)));
        return false;
    }
    return true;
}

int PrgGridScreen::TextLimit(int column) const
{
    const TableField& f = Table().Fields(column);
    if (f.DataType() != FieldType::Alpha)
        return 0;
    const int record = PrgRecord::TextWidth(Prg(), f.FieldName());
    // The smaller of the record width and the field size, ignoring a width or size of zero or
    // less: width 12, size 20 gives 12; width 0, size 20 gives 20; width 12, size 0 gives 12.
    // Non-text columns give 0.
    return record > 0 && (f.Size() <= 0 || record < f.Size()) ? record : f.Size();
}

void PrgGridScreen::CheckRow(TableCursor& row)
{
    // Checks run in order (fixed rows on insert, unstorable characters, detail checks, record
    // rules) and the first refusal throws its message.
    if (row.State() == CursorState::Insert && PrgRowsFixed(Prg()))
        throw Exception(EcrPrgMntFm::fixedRowsMessage(Prg()));
    for (int i = 0; i < row.FieldCount(); ++i) {
        const TableField& f = row.Fields(i);
        if (f.DataType() != FieldType::Alpha)
            continue;
        const QString chars = UnstorableChars(f.AsString());
        if (!chars.isEmpty())
            throw Exception(UnstorableMessage(f.FieldName(), chars));
    }
    // The detail screen's checks first, in its own words, as its OK runs them.
    if (DetailChecks)
        if (const std::optional<RowRefusal> refused = DetailScreenRefusal(row, Prg()))
            throw Exception(refused->Message);
    if (const std::optional<QString> refused = PrgRecord::FirstRefusal(row, Prg()))
        throw Exception(*refused);
}

bool PrgGridScreen::SaveChangedRow()
{
    TableCursor& t = Table();
    // Unlike PostPending, an unchanged row in Insert is cancelled, so an untouched new row
    // disappears instead of being stored.
    if (EcrPrgMntFm::inEditOrInsert(t) && !t.Modified()) {
        t.Cancel();
        return true;
    }
    return PostPending();
}

void PrgGridScreen::updateCount()
{
    // Empty text while the table is closed.
    m_countText = Table().Active() ? QString::number(Table().RecordCount()) : QString();
    if (OnCountChanged)
        OnCountChanged();
}

bool PrgGridScreen::HasDetail() const
{
    return Prg() && Prg()->DetailFormClass();
}

QList<int> PrgGridScreen::BooleanFields() const
{
    QList<int> out;
    for (int i = 0; i < Table().FieldCount(); ++i)
        if (Table().Fields(i).DataType() == FieldType::Logical)
            out << i;
    return out;
}

void PrgGridScreen::Search(const QString& value)
{
    // An empty value or a SearchIndex out of range does nothing.
    if (value.isEmpty() || SearchIndex < 0 || SearchIndex >= m_searchItems.size())
        return;
    // An index of several fields is searched on its first key field.
    const QString field = m_searchItems[SearchIndex].section(QLatin1Char(';'), 0, 0);
    if (field.isEmpty() || !Table().FindField(field))
        return;
    try {
        // Partial and case-insensitive; when nothing matches the cursor is left where Locate
        // leaves it.
        Table().Locate(field, {value}, LocateOption::CaseInsensitive | LocateOption::PartialKey);
    } catch (const std::exception&) {
        // a value the field cannot hold matches nothing
    }
}

void PrgGridScreen::TitleClick(const QString& fieldName)
{
    for (const IndexDef& ix : Table().IndexDefs()) {
        // Picks the first index whose first field matches, ignoring case; the primary index is
        // chosen by an empty name. No match leaves the order as it is.
        if (!ix.Fields.isEmpty() && ix.Fields.first().compare(fieldName, Qt::CaseInsensitive) == 0) {
            Guarded([&] { Table().SetIndexName(ix.IsPrimary() ? QString() : ix.Name); });
            return;
        }
    }
}

void PrgGridScreen::Copy(const QStringList& columns)
{
    TableCursor& t = Table();
    if (!t.Active() || t.IsEmpty())
        return;
    // Texts are read before Insert moves to the new row; null and empty fields are not written, so
    // the copy keeps NewRecord's defaults there, and a field that refuses its text does not stop
    // the others.
    const QStringList fields = columns.isEmpty() ? t.FieldNames() : columns;
    QStringList texts;
    for (const QString& name : fields) {
        TableField* f = t.FindField(name);
        texts << (f && !f->IsNull() ? f->AsString() : QString());
    }
    if (!Guarded([&] { t.Insert(); }))
        return;
    for (int i = 0; i < fields.size(); ++i)
        if (!texts[i].isEmpty())
            Guarded([&] { t.FieldByName(fields[i]).SetAsString(texts[i]); });
}

void PrgGridScreen::NextClick()
{
    Guarded([this] { Table().Next(); });
}
void PrgGridScreen::PreviousClick()
{
    Guarded([this] { Table().Prior(); });
}
void PrgGridScreen::FirstClick()
{
    Guarded([this] { Table().First(); });
}
void PrgGridScreen::LastClick()
{
    Guarded([this] { Table().Last(); });
}
void PrgGridScreen::InsertClick()
{
    Guarded([this] { Table().Append(); });
}
void PrgGridScreen::EditClick()
{
    Guarded([this] { Table().Edit(); });
}
void PrgGridScreen::SaveClick()
{
    SaveChangedRow();
}
void PrgGridScreen::CancelRowClick()
{
    if (EcrPrgMntFm::inEditOrInsert(Table()))
        Table().Cancel();
}

void PrgGridScreen::DeleteClick()
{
    TableCursor& t = Table();
    if (t.IsEmpty())
        return;
    // The prompt defaults to Cancel; an unposted new row is only cancelled, not deleted.
    if (Ui().MessageDlg(DeleteRecordPrompt(RecordName()), TMsgDlgType::mtConfirmation, mbOK | mbCancel, mrCancel) !=
        mrOk)
        return;
    if (t.State() == CursorState::Insert)
        t.Cancel();
    else
        Guarded([&] { t.Delete(); });
}

bool PrgGridScreen::HasPrintForm() const
{
    const TClassRef cls = Prg() ? Prg()->PrintFormClass() : nullptr;
    // A print form exists only when its class name is among the registered print form names.
    return cls && PrgPrintFormNames().contains(cls->ClassName());
}

ReportDocument PrgGridScreen::PrintDocument()
{
    const TClassRef cls = Prg() ? Prg()->PrintFormClass() : nullptr;
    if (!cls)
        return {};
    // A second cursor on the same table, primary order, first row first:
    // a row still being edited prints as stored.
    TableCursor rows(Table().GetDatabase(), Table().TableName());
    rows.Open();
    TableDataSource data(rows);
    // No form for that name gives an empty document.
    std::unique_ptr<Report> form = CreatePrgPrintForm(cls->ClassName(), &data);
    if (!form)
        return {};
    return form->Layout();
}

bool PrgGridScreen::IsPluLike() const
{
    const QString name = Caption();
    // PLU-like means the caption is exactly one of these four names.
    return Prg() && (name == QLatin1String("Dynamic UPC") || name == QLatin1String("UPC/EAN") ||
                     name == QLatin1String("PLU/UPC") || name == QLatin1String("PLU"));
}

bool PrgGridScreen::Export()
{
    TableCursor& t = Table();
    // A row in edit is stored first; a refusal stops the export.
    if (t.State() == CursorState::Edit && !SaveChangedRow())
        return false;
    ExportMethodChoice choice;
    choice.Chosen = ExportMethodChoice::Overwrite; // other programs: overwrite, all rows
    if (IsPluLike()) {
        choice.Chosen = ExportMethodChoice::None;
        // A refused choice puts the table back into edit before returning.
        if (!PrgScreenDialogs().ChooseExportMethod(choice)) {
            if (t.Active() && t.State() == CursorState::Browse)
                Guarded([&] { t.Edit(); });
            return false;
        }
    }
    bool ok = Guarded([&] {
        TKDBBackup b = EcrPrgMntFm::exporter();
        const QString name = t.TableName();
        // Overwrite empties the export file first; PLU-like programs also pass changes-only and
        // the program's last-sent date.
        b.EmptyTables = choice.Chosen == ExportMethodChoice::Overwrite;
        if (IsPluLike()) {
            b.ExportChanges = choice.Changes;
            b.DateLastSent = Prg()->LastSnt;
        }
        b.ExportTable(name, name);
        Ui().ShowMessage(EcrPrgMntFm::exportedMessage(b, name));
    });
    // Back into edit afterwards, success or not, so the controls keep writing to the row.
    if (t.Active() && t.State() == CursorState::Browse)
        Guarded([&] { t.Edit(); });
    return ok;
}

bool PrgGridScreen::Import()
{
    TableCursor& t = Table();
    bool emptyFirst = true, partial = false, update = false;
    QString partialFile;
    if (IsPluLike()) {
        ExportMethodChoice choice;
        choice.MakeImport();
        if (!PrgScreenDialogs().ChooseExportMethod(choice))
            return false;
        // Overwrite empties the table first; AppendUpdate updates only while still enabled, and a
        // partial import asks for its file, an empty name cancelling.
        emptyFirst = choice.Chosen == ExportMethodChoice::Overwrite;
        partial = choice.Changes;
        update = choice.Chosen == ExportMethodChoice::AppendUpdate && choice.AppendUpdateEnabled;
        if (partial) {
            partialFile = PrgScreenDialogs().OpenFileName(QStringLiteral("Select Import File"));
            if (partialFile.isEmpty())
                return false;
        }
    } else if (Ui().MessageDlg(QStringLiteral("Are you sure you want to Import from file?"),
                               TMsgDlgType::mtConfirmation, mbYes | mbNo, mrNo) != mrYes) {
        return false;
    }
    // The row is stored before ImportIntoTable closes the table.
    if (!SaveChangedRow())
        return false;
    const QString name = t.TableName();
    // Both imports check the whole file first and run in one transaction: a
    // bad file leaves the table as it was.
    const bool ok = ImportIntoTable([&] {
        bool imported = false;
        Guarded([&] {
            TKDBBackup b = EcrPrgMntFm::exporter();
            b.EmptyTables = emptyFirst;
            b.Update = update;
            if (partial) {
                b.ImportWithHeader(name, partialFile);
                imported = true;
            } else {
                imported = b.Import(name, name);
            }
        });
        return imported;
    });
    // Activate puts the table back in edit and, on the grid, refreshes the count and hooks.
    Activate();
    return ok;
}

// ---- PrgCtrlScreen ----

bool PrgCtrlScreen::CanClose()
{
    // The close box runs OK; CloseRequested afterwards tells whether OK stored the row and closed.
    // A Validate that refuses leaves no request, so the close is refused.
    if (CloseRequested())
        return true;
    OkClick(0);
    return CloseRequested();
}

void PrgCtrlScreen::ExportShortcut()
{
    // The shortcuts do nothing while the matching button is hidden.
    if (ExportVisible)
        Export();
}

void PrgCtrlScreen::ImportShortcut()
{
    if (ImportVisible)
        Import();
}

bool PrgCtrlScreen::Export()
{
    TableCursor& t = Table();
    // A changed row is stored only as OK would store it.
    if (t.State() == CursorState::Edit && t.Modified() && !PassesOk())
        return false;
    const bool ok = Guarded([&] {
        TKDBBackup b = EcrPrgMntFm::exporter();
        if (t.State() == CursorState::Edit && t.Modified())
            t.Post();
        b.ExportTable(t.TableName(), t.TableName());
        Ui().ShowMessage(EcrPrgMntFm::exportedMessage(b, t.TableName()));
    });
    if (t.Active() && t.State() == CursorState::Browse)
        Guarded([&] { t.Edit(); });
    return ok;
}

bool PrgCtrlScreen::Import()
{
    TableCursor& t = Table();
    // A row in edit must pass PassesOk when changed, then post, before the table is closed for the
    // import.
    if (t.State() == CursorState::Edit && ((t.Modified() && !PassesOk()) || !PostPending()))
        return false;
    const QString name = t.TableName();
    const bool ok = ImportIntoTable([&] {
        try {
            TKDBBackup b = EcrPrgMntFm::exporter();
            b.EmptyTables = true;
            // Any exception while importing shows one fixed message and counts as refused, so
            // ImportIntoTable goes back to the old row.
            return b.Import(name, name);
        } catch (const std::exception&) {
            Ui().ShowMessage(QStringLiteral("Error opening import file."));
            return false;
        }
    });
    Activate();
    return ok;
}

// ---- PrgDetailScreen ----

PrgDetailScreen::PrgDetailScreen(TableCursor& table, tEcrPrg* prg) : PrgCtrlScreen(table, prg)
{
    // Hidden here, so ExportShortcut and ImportShortcut never run on the detail screen.
    ExportVisible = false;
    ImportVisible = false;
}

void PrgDetailScreen::Activate()
{
    PrgCtrlScreen::Activate();
    // The arrow button states start clear on each activation.
    NextHot = PrevHot = ArrowDown = false;
}

bool PrgDetailScreen::NextButtonClick()
{
    return move(true);
}

bool PrgDetailScreen::PrevButtonClick()
{
    return move(false);
}

bool PrgDetailScreen::PassesOk()
{
    // OkClick(1) sets mrOk only when Validate passes; std::exchange resets ModalResult for the
    // next call. Validate false leaves mrNone, giving false.
    ModalResult = mrNone;
    OkClick(1);
    // Still none: the screen's own check refused the row, with its message.
    return std::exchange(ModalResult, mrNone) != mrNone;
}

bool PrgDetailScreen::move(bool forward)
{
    // Moves only after the checks pass and the row posts; a move that throws shows its message but
    // still returns true, so the window reloads its controls.
    if (!PassesOk() || !PostPending())
        return false;
    TableCursor& t = Table();
    Guarded([&] {
        if (forward)
            t.Next();
        else
            t.Prior();
        t.Edit();
    });
    Activate();
    return true;
}

bool PrgDetailScreen::FirstClick()
{
    if (!PassesOk() || !PostPending())
        return false;
    Guarded([this] {
        Table().First();
        Table().Edit();
    });
    Activate();
    return true;
}

bool PrgDetailScreen::LastClick()
{
    if (!PassesOk() || !PostPending())
        return false;
    // No Edit here: Activate puts the open table back into edit.
    Guarded([this] { Table().Last(); });
    Activate();
    return true;
}

bool PrgDetailScreen::SaveClick()
{
    // Stores the row without moving.
    return PassesOk() && PostPending();
}

void PrgDetailScreen::CancelRowClick()
{
    if (EcrPrgMntFm::inEditOrInsert(Table()))
        Table().Cancel();
    Activate();
}

void PrgDetailScreen::DeleteClick()
{
    TableCursor& t = Table();
    // A new row is cancelled; a row in edit is posted first, then deleted; in browse nothing is
    // deleted. No confirmation is asked, unlike the grid.
    if (t.State() == CursorState::Insert) {
        t.Cancel();
    } else if (t.State() == CursorState::Edit) {
        if (PostPending())
            Guarded([&] { t.Delete(); });
    }
    Activate();
}
