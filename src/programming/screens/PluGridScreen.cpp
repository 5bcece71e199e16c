/*
 * Runs the PLU grid of a family as described by its PluGridSpec. It puts BeforePost and
 * OnNewRecord hooks on the table, and as a cursor observer it refreshes the code box text whenever
 * the row moves or changes. PluEntered saves or drops the row being edited and then edits the
 * typed PLU or appends it. Verify, FillBlanks, the listing export and delete all work over the
 * whole table. m_listen pauses box refreshes while PluEntered moves the cursor, and DetailChecks
 * is off during Fill so that BeforePost skips the code checks.
 */
#include "PluGridScreen.h"

#include "Classes.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "OwnFile.h"
#include "PrgGridRecord.h"
#include "PrgRowChecks.h"
#include "UiServices.h"

#include <QHash>
#include <QScopeGuard>
#include <cmath>
#include <optional>

namespace PluGridScreenU {

// True while the cursor holds a row that is not yet saved.
bool inEditOrInsert(const TableCursor& t)
{
    return t.State() == CursorState::Edit || t.State() == CursorState::Insert;
}

// The shortest decimal text of a number: no exponent, no thousands
// separator, no trailing zeros (123, 0, 12.5).
QString shortestNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // An integral value prints without decimals, so 123.0 gives "123"; the bound keeps the
    // qlonglong cast in range.
    if (v == std::trunc(v) && std::fabs(v) < 9.2e18)
        return QString::number(qlonglong(v));
    // Six fixed decimals, then trailing zeros and point are trimmed: 12.5 becomes "12.500000" and
    // then "12.5". Digits beyond six are rounded.
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// A price with exactly two decimals, never in exponent form.
QString priceText(double v)
{
    QString s = QString::number(std::isfinite(v) ? v : 0.0, 'f', 2);
    // A small negative such as -0.004 rounds to "-0.00", which is shown as zero.
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

QString quoted(const QString& text)
{
    QString t = text;
    // CSV quoting: inner quotes are doubled, so ab"c becomes "ab""c".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace PluGridScreenU

std::optional<QString> PluCheckRefusal(TableCursor& row, const PluCheck& check)
{
    TableField& f = row.FieldByName(check.Field);
    // AboveZero fails below 1, so 0.5 fails too; any other kind fails only on empty text.
    const bool fails = check.What == PluCheck::AboveZero ? f.AsFloat() < 1 : f.AsString().isEmpty();
    if (!fails)
        return std::nullopt;
    if (!check.Message.isEmpty())
        return check.Message;
    // Without its own message, the text is built from the field, for example "Field PLU Code must
    // be greater than 0".
    return QStringLiteral("Field ") + check.Field +
           (check.What == PluCheck::AboveZero ? QStringLiteral(" must be greater than 0") : QStringLiteral(" is blank"));
}

QString PaddedPluName(double code, int digits, int width)
{
    const qlonglong n = std::isfinite(code) ? qlonglong(std::llround(code)) : 0;
    // Code 7 with 4 digits and width 6 gives "PLU0007", cut to "PLU000"; a non-finite code counts
    // as 0.
    return (QStringLiteral("PLU") + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'))).left(width);
}

std::vector<PluCheck> PluBlankChecks(const QStringList& fields)
{
    std::vector<PluCheck> out;
    for (const QString& f : fields)
        out.push_back({f});
    return out;
}

std::vector<PluFieldValue> PluFixedValues(const QStringList& fields, const QVariant& value)
{
    std::vector<PluFieldValue> out;
    for (const QString& f : fields)
        out.push_back({f, value});
    return out;
}

std::vector<std::vector<PluListingColumn>> PluListingLayouts(const std::vector<PluListingColumn>& columns,
                                                             const PluListingColumn& dept)
{
    // The three layouts are: a running number first, the columns alone, and the columns plus the
    // department. ListingIndex picks one of them.
    std::vector<PluListingColumn> numbered = {{"AutoNum", PluListingColumn::RunningNumber}};
    numbered.insert(numbered.end(), columns.begin(), columns.end());
    std::vector<PluListingColumn> withDept = columns;
    withDept.push_back(dept);
    return {numbered, columns, withDept};
}

const PluGridSpec& TecPluGridSpec()
{
    // Built once on the first call and shared by every TEC grid after that.
    static const PluGridSpec spec = [] {
        using C = PluListingColumn;
        PluGridSpec s;
        s.ClassName = QStringLiteral("TfrmEcrPrgTecPluGrd");
        s.CodeField = QStringLiteral("PLU Code");
        s.NameField = QStringLiteral("PLU Name");
        s.BoxUsesPrimaryIndex = false;
        s.NameCheckedOnSave = true;
        s.ListingSavesRow = false;
        // Every new row gets the screen's time in DtAdded (Now is true).
        s.NewRow = {{QStringLiteral("DtAdded"), {}, {}, true}};
        s.Listings = PluListingLayouts({{"PLU Num", C::Number, "PLU Code"},
                                        {"PLU Name", C::Text, "PLU Name"},
                                        {"Price 1", C::Price, "Preset Price"}},
                                       {"Dept Num", C::Integer, "Link-Dept"});
        return s;
    }();
    return spec;
}

PluGridScreen::PluGridScreen(TableCursor& table, tEcrPrg* prg, const PluGridSpec& spec)
    : PrgGridScreen(table, prg), m_spec(&spec), m_hooks(table)
{
    // Paired with RemoveObserver in the destructor, so the table never calls a destroyed screen.
    table.AddObserver(this);
}

PluGridScreen::~PluGridScreen()
{
    Table().RemoveObserver(this);
    m_hooks.Release();
}

void PluGridScreen::setValue(TableCursor& row, const PluFieldValue& v)
{
    TableField& f = row.FieldByName(v.Field);
    // Now takes the time at the moment of writing; other values are made from the row as it stands
    // then.
    if (v.Now)
        f.SetAsDateTime(Now());
    else
        f.SetValue(v.Of(row));
}

bool PluGridScreen::RegisterDefaultsForNewRows()
{
    // Register defaults are assumed when the setting is missing.
    return OpenSettings(QStringLiteral("TECExport"))->ReadBool(QStringLiteral("Default"), true);
}

void PluGridScreen::Activate()
{
    // The hooks first: the activation begins a new row on an empty table,
    // which takes the grid's defaults as every new row does; and again after
    // it, in place of the generic grid's own.
    InstallHooks();
    // An empty search list marks the first activation; only then does the spec adjust the base's
    // items.
    const bool first = SearchItems().isEmpty();
    PrgGridScreen::Activate();
    if (first && m_spec->SearchItems)
        SetSearchItems(m_spec->SearchItems(SearchItems()));
    InstallHooks();
    showCode();
}

void PluGridScreen::Copy(const QStringList& columns)
{
    PrgGridScreen::Copy(columns);
    TableCursor& t = Table();
    // Only a copy that left a new row gets the CopyValues, and each value is written in its own
    // Guarded call.
    if (t.State() != CursorState::Insert)
        return;
    for (const PluFieldValue& v : m_spec->CopyValues)
        Guarded([&] { setValue(t, v); });
}

void PluGridScreen::InstallHooks()
{
    m_hooks.Set(&TableCursor::BeforePost, [this](TableCursor& t) { BeforePost(t); });
    m_hooks.Set(&TableCursor::OnNewRecord, [this](TableCursor& t) { NewRecord(t); });
}

void PluGridScreen::BeforePost(TableCursor& t)
{
    // The generic row checks come first; the code checks below also need DetailChecks, which Fill
    // turns off.
    CheckRow(t);
    // A PLU is stored once it has a code, as the PLU boxes and the detail
    // screen store one: Verify's checks of the code, with its messages.
    if (DetailChecks)
        for (const PluCheck& c : m_spec->Checks)
            if (c.Field.compare(m_spec->CodeField, Qt::CaseInsensitive) == 0)
                if (const std::optional<QString> failed = PluCheckRefusal(t, c))
                    throw Exception(*failed);
    if (!m_spec->ModifiedField.isEmpty())
        t.FieldByName(m_spec->ModifiedField).SetAsDateTime(Now());
}

void PluGridScreen::NewRecord(TableCursor& table)
{
    // Base defaults come first, then NewRow in order, so a later entry overwrites an earlier one.
    PrgGridScreen::NewRecord(table);
    for (const PluFieldValue& v : m_spec->NewRow)
        setValue(table, v);
    // A negative BlankFrom never blanks a field, and neither does the register-defaults setting
    // when it is on.
    if (m_spec->BlankFrom < 0 || RegisterDefaultsForNewRows())
        return;
    // The new PLU starts blank, ready for Fill Blanks.
    for (int i = m_spec->BlankFrom; i < table.FieldCount() - m_spec->BlankKeepLast; ++i)
        table.Fields(i).SetAsString(QString());
}

void PluGridScreen::CursorChanged(TableCursor& cursor, CursorEvent event, int)
{
    // A change dropped (Cancel, Escape) brings the row's own values back
    // without a move: the boxes show them again.
    const bool dropped = event == CursorEvent::StateChanged && cursor.State() == CursorState::Browse;
    // While m_listen is false, PluEntered's own Post, Cancel and moves do not reset the typed text
    // mid-way.
    if (m_listen && (event == CursorEvent::Scrolled || event == CursorEvent::FieldChanged ||
                     event == CursorEvent::Opened || event == CursorEvent::RowsChanged || dropped))
        showCode();
}

void PluGridScreen::showCode()
{
    TableCursor& t = Table();
    TableField* f = t.Active() ? t.FindField(m_spec->CodeField) : nullptr;
    // An inactive table or a missing code field shows an empty box.
    m_pluText = f ? f->AsString() : QString();
    // A refresh clears the changed flag, so leaving the box without typing does nothing.
    m_pluChanged = false;
    if (OnPluTextChanged)
        OnPluTextChanged();
}

void PluGridScreen::SetPluText(const QString& text)
{
    if (text == m_pluText)
        return;
    m_pluText = text;
    m_pluChanged = true;
}

void PluGridScreen::PluEntered()
{
    // Nothing happens when the box was not typed into or the spec disables it.
    if (!m_pluChanged || !m_spec->BoxEnabled)
        return;
    TableCursor& t = Table();
    m_listen = false;
    const QString typed = m_pluText.trimmed();
    const bool ok = Guarded([&] {
        if (PluGridScreenU::inEditOrInsert(t)) {
            // A row nobody changed is not saved again.
            if (t.Modified() && t.FieldByName(m_spec->CodeField).AsFloat() >= 1)
                t.Post();
            else
                t.Cancel();
        }
        // FindKey then searches the primary index, the code, and the search index shown falls back
        // to 0.
        if (m_spec->BoxUsesPrimaryIndex && !t.IndexName().isEmpty()) {
            t.SetIndexName(QString());
            SearchIndex = 0;
            if (OnSearchIndexChanged)
                OnSearchIndexChanged();
        }
        bool number = false;
        const double code = typed.toDouble(&number);
        // A text that is no number, or a code not found, appends a row: "abc" becomes a new row
        // whose code field is given "abc".
        if (number && t.FindKey({code})) {
            t.Edit();
        } else {
            t.Append();
            t.FieldByName(m_spec->CodeField).SetAsString(typed);
        }
    });
    // Restored on either outcome; after a failure m_pluChanged stays set, so the next leave of the
    // box tries again.
    m_listen = true;
    if (ok)
        m_pluChanged = false;
    showCode();
}

bool PluGridScreen::Verify()
{
    TableCursor& t = Table();
    // A pending edit is saved first, so the pass reads stored rows; if saving fails nothing is
    // checked.
    if (!SaveChangedRow())
        return false;
    QVariant previous;
    // Maps each UniqueField value to the code of the first row that holds it.
    QHash<QString, QString> holders; // UniqueField's values, and the code of the first row of each
    for (t.First(); !t.Eof(); t.Next()) {
        if (!m_spec->DuplicateField.isEmpty()) {
            const QVariant code = t.FieldByName(m_spec->DuplicateField).Value();
            // DuplicateField is compared only with the row before it in table order, and null
            // values never match.
            if (previous.isValid() && !code.isNull() && code == previous) {
                Ui().ShowMessage(m_spec->DuplicateMessage);
                return false;
            }
            previous = code;
        }
        for (const PluCheck& c : m_spec->Checks) {
            if (const std::optional<QString> failed = PluCheckRefusal(t, c)) {
                Ui().ShowMessage(*failed);
                return false;
            }
        }
        // A value the detail screen refuses never reaches the register.
        if (const std::optional<RowRefusal> refused = DetailScreenRefusal(t, Prg())) {
            Ui().ShowMessage(refused->Message);
            return false;
        }
        if (!m_spec->UniqueField.isEmpty()) {
            const QString value = t.FieldByName(m_spec->UniqueField).AsString();
            const QString code = t.FieldByName(m_spec->CodeField).AsString();
            if (const auto held = holders.constFind(value); held != holders.cend()) {
                // For example: PLU 12 has the same field value as PLU 5; the first holder is
                // named.
                Ui().ShowMessage(QStringLiteral("This file will not send correctly because PLU %1 has the same %2 "
                                                "(%3) as PLU %4.  Please change one of them before sending!")
                                     .arg(code, m_spec->UniqueField, value, *held));
                return false;
            }
            holders.insert(value, code);
        }
    }
    // Shown only after every row has passed every check.
    Ui().ShowMessage(m_spec->VerifiedMessage);
    return true;
}

bool PluGridScreen::FillBlanks()
{
    // No option means the dialog was closed without OK, so no row is changed.
    const std::optional<int> option = PluFillDialogs().FillOption();
    if (!option)
        return false;
    // Position 0, or a family without user defaults, fills from the register defaults.
    if (*option != 1 || !m_spec->UserDefaults)
        return Fill(m_spec->RegisterDefaults);
    PluFillForm form(*m_spec->UserDefaults);
    if (!PluFillDialogs().UserDefaults(form))
        return false;
    // The form stays alive through Fill, which the makers in Defaults need.
    return Fill(form.Defaults());
}

bool PluGridScreen::Fill(const std::vector<PluFieldValue>& values)
{
    TableCursor& t = Table();
    if (!SaveChangedRow())
        return false;
    // The pass writes the family's defaults into the rows as it finds them
    // (the FS 1650's department 0, a row still without a code).
    DetailChecks = false;
    // Restores DetailChecks on every return and on exceptions alike.
    const auto checksBack = qScopeGuard([this] { DetailChecks = true; });
    // The rows in the order shown; a row whose key a fill changes moves, so
    // each row is found again by its bookmark.
    std::vector<TableBookmark> rows;
    // Bookmarks are taken before any edit, because a row whose key changes moves within the order.
    for (t.First(); !t.Eof(); t.Next())
        rows.push_back(t.GetBookmark());
    for (const TableBookmark& at : rows) {
        bool failed = false;
        Guarded([&] {
            t.GotoBookmark(at);
            t.Edit();
            bool changed = false;
            try {
                for (const PluFieldValue& v : values) {
                    TableField& f = t.FieldByName(v.Field);
                    // Only fields with empty text are filled; a row with nothing blank is
                    // cancelled, not posted, so it is not stamped.
                    if (!f.AsString().isEmpty())
                        continue;
                    setValue(t, v);
                    changed = true;
                }
                if (changed)
                    t.Post();
                else
                    t.Cancel();
            } catch (...) {
                // The failing row is cancelled and the exception passes on to Guarded; the fill
                // stops there, and rows already posted keep their new values.
                failed = true;
                if (PluGridScreenU::inEditOrInsert(t))
                    t.Cancel(); // the row keeps its stored values
                throw;
            }
        });
        if (failed)
            return false;
    }
    // The pass ends on the last row.
    Guarded([&] { t.Last(); });
    Ui().ShowMessage(m_spec->FilledMessage);
    return true;
}

QStringList PluGridScreen::ListingLines(int layout, bool headers)
{
    using PluGridScreenU::quoted;
    QStringList out;
    // A layout index outside the spec gives no lines, not even headers.
    if (layout < 0 || layout >= int(m_spec->Listings.size()))
        return out;
    const std::vector<PluListingColumn>& columns = m_spec->Listings[size_t(layout)];
    if (headers) {
        QStringList titles;
        for (const PluListingColumn& c : columns)
            titles << quoted(c.Title);
        out << titles.join(QLatin1Char(','));
    }
    TableCursor& t = Table();
    t.First();
    int n = 0;
    for (; !t.Eof(); t.Next()) {
        // Rows are numbered from 1 in table order for the RunningNumber column.
        ++n;
        QStringList values;
        for (const PluListingColumn& c : columns) {
            if (c.What == PluListingColumn::RunningNumber) {
                values << QString::number(n);
                continue;
            }
            const TableField& f = t.FieldByName(c.Field);
            switch (c.What) {
            case PluListingColumn::Number: values << PluGridScreenU::shortestNumber(f.AsFloat()); break;
            case PluListingColumn::Text: values << quoted(f.AsString()); break;
            case PluListingColumn::Price: values << PluGridScreenU::priceText(f.AsFloat()); break;
            // Integer columns and any other kind are rounded, so 12.6 is written as 13.
            default: values << QString::number(qlonglong(std::llround(f.AsFloat()))); break;
            }
        }
        out << values.join(QLatin1Char(','));
    }
    // Leaves the cursor on the first row after walking the table.
    t.First();
    return out;
}

bool PluGridScreen::WriteListing(const QString& path)
{
    if (m_spec->ListingSavesRow && !SaveChangedRow())
        return false;
    return Guarded([&] {
        std::unique_ptr<SettingsFile> s = OpenSettings(QStringLiteral("TecExport"));
        // Layout 0 and headers on are the defaults; every line, the last included, ends in CRLF.
        const int layout = s->ReadInteger(QStringLiteral("ListingIndex"), 0);
        const bool headers = s->ReadBool(QStringLiteral("Headers"), true);
        QString text;
        for (const QString& l : ListingLines(layout, headers))
            text += l + QStringLiteral("\r\n");
        WriteOwnFile(path, BytesFromStr(text));
    });
}

bool PluGridScreen::ListingExport()
{
    const QString path =
        PrgScreenDialogs().SaveFileName(QStringLiteral("txt"), QStringLiteral("Text File (*.txt);;All Files (*)"));
    // An empty path means the save dialog was cancelled, and nothing is written.
    return !path.isEmpty() && WriteListing(path);
}

QString PluGridScreen::RecordName()
{
    TableCursor& t = Table();
    // Gives "PLU 123 Coffee", or "PLU 123" when the name is blank.
    const TableField* code = t.Active() ? t.FindField(m_spec->CodeField) : nullptr;
    const TableField* name = t.Active() ? t.FindField(m_spec->NameField) : nullptr;
    if (!code)
        return PrgGridScreen::RecordName();
    QString out = QStringLiteral("PLU ") + code->AsString();
    if (name && !name->AsString().trimmed().isEmpty())
        out += QLatin1Char(' ') + name->AsString().trimmed();
    return out;
}

void PluGridScreen::DeleteClick()
{
    TableCursor& t = Table();
    if (!t.Active() || t.IsEmpty())
        return;
    // A new row that was never written is only cancelled, with no prompt.
    if (t.State() == CursorState::Insert) {
        t.Cancel(); // a new row not yet written: nothing to delete on the scale
        return;
    }
    // The generic prompt runs first, then the family's own confirmation; either can stop the
    // delete.
    if (m_spec->ConfirmDelete && Ui().MessageDlg(DeleteRecordPrompt(RecordName()), TMsgDlgType::mtConfirmation,
                                                 mbOK | mbCancel, mrCancel) != mrOk)
        return;
    if (ConfirmRowDelete && !ConfirmRowDelete(t))
        return;
    Guarded([&] { t.Delete(); });
}
