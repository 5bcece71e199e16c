// What the 1350's tax table screen does (EcrPrgTec1350TaxFM.h), without its window.

#include "EcrPrgTec1350TaxFM.h"

#include "EcrPrgTec1350Tax.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <cmath>

namespace EcrPrgTec1350TaxScreen {

constexpr int kPool = 30; // pool entry k is the offset 30 + 2k
// The largest amount a pool entry takes, $99.99, in cents.
constexpr int64_t kLargestCents = 9999;

const char* const kFlags[] = {"Tax 1A", "Tax 2A", "Tax 3A"};
// Tax 1 has no start field: its A table always begins at pool entry 1 (offset 32), and store
// writes no start for it.
const char* const kStarts[] = {nullptr, "Tax 2A Start", "Tax 3A Start"};
const char* const kEnds[] = {"Tax 1A End", "Tax 2A End", "Tax 3A End"};
const char* const kIncreases[] = {"Tax 1B Increase", "Tax 2B Increase", "Tax 3B Increase"};
const char* const kCycles[] = {"Tax 1B Cycle", "Tax 2B Cycle", "Tax 3B Cycle"};
const char* const kRates[] = {"Tax 1 % Rate", "Tax 2 % Rate", "Tax 3 % Rate"};

const QString kFillEveryRow = QStringLiteral("You must fill in every row or decrease the number of rows.");
const QString kFillA = QStringLiteral("Please Fill in the A Break entries on the table");
const QString kFillB = QStringLiteral(
    "Please Fill in the B Break entries on the table for the set number of rows, or don't use Full Breaks.");
const QString kOrderA = QStringLiteral("Table A Break entries must be in increasing order");
const QString kFollows = QStringLiteral(
    "The first value in Table B Break must be greater than or equal to the last value in Table A Break.");

TableField& field(TableCursor& t, const char* name)
{
    return t.FieldByName(QLatin1String(name));
}

int64_t cents(double amount)
{
    // Rounded to whole cents, so 0.1 * 100 = 10.000000000000002 still counts as 10.
    return std::llround(amount * 100);
}

// A cell's amount in cents, or why there is none.
enum class CellState { Filled, Empty, NoAmount };
struct Amounts {
    std::vector<int64_t> Cents;
    CellState State = CellState::Filled;
};
// Reads the first n cells and stops at the first one that has no amount. State then says whether
// that cell was blank or unreadable, and Cents holds only the amounts before it. Cells past the
// list's end count as blank.
Amounts amountsOf(const QStringList& cells, int n)
{
    Amounts out;
    for (int i = 0; i < n; ++i) {
        const QString text = i < cells.size() ? cells[i] : QString();
        const std::optional<double> v = TaxTableScreen::ReadBreak(text);
        if (!v) {
            out.State = text.trimmed().isEmpty() ? CellState::Empty : CellState::NoAmount;
            return out;
        }
        out.Cents.push_back(cents(*v));
    }
    return out;
}

// Equal neighbours pass: 10, 10, 25 is in order.
bool increasing(const std::vector<int64_t>& c)
{
    for (size_t i = 1; i < c.size(); ++i)
        if (c[i - 1] > c[i])
            return false;
    return true;
}

// The pool entries first .. first + n - 1 as cells; those outside the pool are not there.
QStringList poolCells(const std::array<double, 65>& pool, int first, int n)
{
    QStringList out;
    // The list stops at entry 64, and a first entry below 1 gives no cells at all, so a pointer
    // outside the pool yields fewer cells or none.
    for (int k = first; k < first + n && k <= Tec1350::kTaxEntries; ++k) {
        if (k < 1)
            break;
        out << TaxTableScreen::FormatBreak(pool[size_t(k)]);
    }
    return out;
}

} // namespace EcrPrgTec1350TaxScreen

QString TaxTableScreen::FormatBreak(double amount)
{
    // 5 gives "$05.00", -1.2 gives "$-01.20", and 655.35 gives "$655.35".
    const int64_t c = EcrPrgTec1350TaxScreen::cents(amount);
    const int64_t a = c < 0 ? -c : c;
    return QStringLiteral("$%1%2.%3")
        .arg(c < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100, 2, 10, QLatin1Char('0'))
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

std::optional<double> TaxTableScreen::ReadBreak(const QString& text)
{
    // "$ 5.0 " is trimmed to "$ 5.0", loses the "$" to " 5.0", and its blank becomes a zero,
    // "05.0", which reads as 5.
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('$')))
        s.remove(0, 1);
    if (s.trimmed().isEmpty())
        return std::nullopt;
    s.replace(QLatin1Char(' '), QLatin1Char('0'));
    // "$12." becomes "12.0", which reads as 12.
    if (s.endsWith(QLatin1Char('.')))
        s += QLatin1Char('0');
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Unparsable text gives nothing, and isfinite also turns away infinities and NaN.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString TaxTableScreen::LeviedText(int cents)
{
    return QStringLiteral("$%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

void TaxTableScreen::setCell(QStringList& cells, int row, const QString& text)
{
    // Rows outside 0 to 63 are dropped. Gaps before the row are filled with empty cells, so
    // setting row 5 of an empty list adds five blanks first.
    if (row < 0 || row >= kMaxRows)
        return;
    while (cells.size() <= row)
        cells << QString();
    cells[row] = text;
}

void TaxTableScreen::Activate()
{
    using namespace EcrPrgTec1350TaxScreen;
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    // Index 0 is left unused, so pool[k] is Datak.
    std::array<double, 65> pool{};
    for (int k = 1; k <= Tec1350::kTaxEntries; ++k)
        pool[size_t(k)] = t.FieldByName(QStringLiteral("Data%1").arg(k)).AsFloat();
    // The placeholder for a table with no A or B cells, so the grid opens on $00.01 rather than a
    // blank.
    const QString firstBreak = FormatBreak(0.01);
    for (int i = 0; i < kTables; ++i) {
        TaxTable tb;
        tb.Rate = field(t, kRates[i]).AsFloat();
        // The flag says whether the tax has breaks; its end field is read only then.
        if (field(t, kFlags[i]).AsBoolean()) {
            const int end = field(t, kEnds[i]).AsInteger();
            const int start = kStarts[i] ? field(t, kStarts[i]).AsInteger() : kPool + 2;
            // Both pointers are entry offsets, so the A count is (end - start + 2) / 2. Start 32
            // and end 38 give 4 entries (1 to 4); an end of 0 gives none.
            const int nA = end != 0 ? std::max(0, (end - start + 2) / 2) : 0;
            tb.A = poolCells(pool, (start - kPool) / 2, nA);
            // B begins right after A's last entry: end 38 gives entry (38 - 30) / 2 + 1 = 5, and B
            // runs for the increase count.
            tb.B = poolCells(pool, (end - kPool) / 2 + 1, std::max(0, field(t, kIncreases[i]).AsInteger()));
            // A flagged tax with no B entries reads as A-break only; an unflagged tax stays
            // RateOnly.
            tb.Type = tb.B.isEmpty() ? ABreak : FullBreaks;
        }
        // Counts are at least 1 because the row boxes' range starts at 1.
        tb.ARows = std::max(1, int(tb.A.size()));
        tb.BRows = std::max(1, int(tb.B.size()));
        if (tb.A.isEmpty())
            tb.A << firstBreak;
        if (tb.B.isEmpty())
            tb.B << firstBreak;
        m_tables[size_t(i)] = tb;
    }
    // CanClose compares against this copy to see whether anything changed.
    m_loaded = m_tables;
    m_current = 0;
}

bool TaxTableScreen::SelectTable(int index)
{
    if (index < 0 || index >= kTables || index == m_current)
        return true;
    // Only a full-break table is checked when another is chosen, and only for B following A; the
    // order checks run when a grid loses focus.
    if (CurrentKind() == FullBreaks && !CheckBFollowsA())
        return false;
    m_current = index;
    if (OnTableShown)
        OnTableShown();
    return true;
}

void TaxTableScreen::SetKind(Kind kind)
{
    m_tables[size_t(m_current)].Type = kind;
}

void TaxTableScreen::SetRate(double rate)
{
    m_tables[size_t(m_current)].Rate = rate;
}

void TaxTableScreen::SetARows(int rows)
{
    // Clamped to 1 to 64. Cells past the count are kept, so raising the count again shows them.
    m_tables[size_t(m_current)].ARows = std::clamp(rows, 1, kMaxRows);
}

void TaxTableScreen::SetBRows(int rows)
{
    m_tables[size_t(m_current)].BRows = std::clamp(rows, 1, kMaxRows);
}

void TaxTableScreen::SetACell(int row, const QString& text)
{
    setCell(m_tables[size_t(m_current)].A, row, text);
}

void TaxTableScreen::SetBCell(int row, const QString& text)
{
    setCell(m_tables[size_t(m_current)].B, row, text);
}

void TaxTableScreen::zeroFill(QStringList& cells)
{
    // Blank cells stay blank so they still count as empty; inside a typed cell every blank becomes
    // a zero, so "$ 5.0 " becomes "$05.00".
    for (QString& c : cells)
        if (!c.trimmed().isEmpty())
            c.replace(QLatin1Char(' '), QLatin1Char('0'));
}

bool TaxTableScreen::refuse(const QString& message, Control focus)
{
    // Shows the message, then moves the focus. It always returns false, so a check can return it
    // directly.
    Ui().ShowMessage(message);
    if (OnFocus)
        OnFocus(focus);
    return false;
}

bool TaxTableScreen::leaveGrid(bool a)
{
    using namespace EcrPrgTec1350TaxScreen;
    TaxTable& tb = m_tables[size_t(m_current)];
    QStringList& cells = a ? tb.A : tb.B;
    // The blanks become zeros in the stored cells themselves, before any check, so the zeros stay
    // even after a refusal.
    zeroFill(cells);
    const Amounts amounts = amountsOf(cells, a ? tb.ARows : tb.BRows);
    if (amounts.State == CellState::Empty)
        return refuse(kFillEveryRow, a ? Control::GridA : Control::GridB);
    if (amounts.State == CellState::NoAmount)
        return refuse(a ? kFillA : kFillB, a ? Control::GridA : Control::GridB);
    // An order failure puts the focus on the row count box rather than on the grid.
    if (!increasing(amounts.Cents))
        return a ? refuse(kOrderA, Control::NumARows)
                 : refuse(QStringLiteral("Table B Break entries must be in increasing order."), Control::NumBRows);
    // Leaving B also checks it against A's last row.
    return a || CheckBFollowsA();
}

bool TaxTableScreen::CheckBFollowsA()
{
    using namespace EcrPrgTec1350TaxScreen;
    const TaxTable& tb = m_tables[size_t(m_current)];
    // Uses A's last shown row, not its last stored cell. If either side is empty or unreadable,
    // the check passes; A ending $05.00 with B starting $04.99 is refused.
    const std::optional<double> lastA = ReadBreak(cell(tb.A, tb.ARows - 1));
    const std::optional<double> firstB = ReadBreak(cell(tb.B, 0));
    if (!lastA || !firstB || cents(*lastA) <= cents(*firstB))
        return true;
    return refuse(kFollows, Control::GridB);
}

bool TaxTableScreen::checkTable(int i)
{
    using namespace EcrPrgTec1350TaxScreen;
    const TaxTable& tb = m_tables[size_t(i)];
    if (tb.Type == RateOnly)
        return true;
    // The messages are about the table shown.
    const auto show = [&] {
        // Switching before the message lets the window reload the failing table through
        // OnTableShown, so the message is about the table on screen.
        if (m_current != i) {
            m_current = i;
            if (OnTableShown)
                OnTableShown();
        }
    };
    const auto fail = [&](const QString& message, Control focus) {
        show();
        return refuse(message, focus);
    };
    const Amounts a = amountsOf(tb.A, tb.ARows);
    if (a.State == CellState::Empty)
        return fail(kFillEveryRow, Control::GridA);
    if (a.State == CellState::NoAmount)
        return fail(kFillA, Control::GridA);
    const bool full = tb.Type == FullBreaks;
    // For an A-break table b stays empty and Filled, so the B checks that follow pass.
    const Amounts b = full ? amountsOf(tb.B, tb.BRows) : Amounts{};
    if (b.State == CellState::Empty)
        return fail(kFillEveryRow, Control::GridB);
    if (b.State == CellState::NoAmount)
        return fail(kFillB, Control::GridB);
    // Every row has been read by now and the row counts are at least 1, so back() and front()
    // exist.
    if (full && a.Cents.back() > b.Cents.front())
        return fail(kFollows, Control::GridB);
    if (!increasing(a.Cents))
        return fail(kOrderA, Control::NumARows);
    if (!increasing(b.Cents))
        return fail(QStringLiteral("Table B Break entries must be in increasing order"), Control::NumARows);
    // Four digits of cents each.
    for (const auto& [list, name, focus] : {std::tuple{&a, "A", Control::GridA}, std::tuple{&b, "B", Control::GridB}})
        for (int64_t c : list->Cents)
            if (c < 0 || c > kLargestCents)
                return fail(QStringLiteral("Table %1 %2 Break %3 is out of the register's range.")
                                .arg(i + 1)
                                .arg(QLatin1String(name), FormatBreak(double(c) / 100)),
                            focus);
    return true;
}

bool TaxTableScreen::checkAll()
{
    // The table shown first, then the others.
    if (!checkTable(m_current))
        return false;
    for (int i = 0; i < kTables; ++i)
        if (i != m_current && !checkTable(i))
            return false;
    int rows = 0;
    for (const TaxTable& tb : m_tables)
        rows += tb.Type == FullBreaks ? tb.ARows + tb.BRows : tb.Type == ABreak ? tb.ARows : 0;
    if (rows > kMaxRows)
        return refuse(QStringLiteral("The total number of Rows (A & B) for all three tax tables must be below 65.  "
                                     "Please Re-Number the Rows."),
                      Control::NumARows);
    return true;
}

void TaxTableScreen::store()
{
    using namespace EcrPrgTec1350TaxScreen;
    TableCursor& t = Table();
    // Puts the row into edit mode unless it is already in edit or insert state.
    if (!inEditOrInsertState())
        t.Edit();
    std::vector<int64_t> pool;
    for (int i = 0; i < kTables; ++i) {
        const TaxTable& tb = m_tables[size_t(i)];
        const bool breaks = tb.Type != RateOnly;
        const bool full = tb.Type == FullBreaks;
        const std::vector<int64_t> a = breaks ? amountsOf(tb.A, tb.ARows).Cents : std::vector<int64_t>();
        const std::vector<int64_t> b = full ? amountsOf(tb.B, tb.BRows).Cents : std::vector<int64_t>();
        // base is the byte distance from offset 32 to this tax's first entry: the taxes are laid
        // out in order 1, 2, 3, each after the entries the earlier ones took.
        const int base = 2 * int(pool.size());
        // A full-break tax goes with a rate of 0.
        field(t, kRates[i]).SetAsFloat(full ? 0 : tb.Rate);
        field(t, kIncreases[i]).SetAsInteger(int(b.size()));
        if (kStarts[i])
            field(t, kStarts[i]).SetAsInteger(breaks ? base + kPool + 2 : 0);
        // Tax 1 with 3 A rows and 2 B rows gets start 32, end 36 (entries 1 to 3) and increase 2,
        // with B at entries 4 and 5. Tax 2 then has base 10 and starts at 42, entry 6.
        field(t, kEnds[i]).SetAsInteger(breaks ? base + kPool + 2 * int(a.size()) : 0);
        // The B cycle is the last B amount less the last A amount: A ending at $0.30 and B ending
        // at $0.80 give 0.50. checkAll has passed, so both lists are full.
        field(t, kCycles[i]).SetAsFloat(full ? double(b.back() - a.back()) / 100 : 0);
        field(t, kFlags[i]).SetAsBoolean(breaks);
        pool.insert(pool.end(), a.begin(), a.end());
        pool.insert(pool.end(), b.begin(), b.end());
    }
    // Entries past those used get 655.35.
    for (int k = 1; k <= Tec1350::kTaxEntries; ++k)
        t.FieldByName(QStringLiteral("Data%1").arg(k))
            .SetAsFloat(k <= int(pool.size()) ? double(pool[size_t(k - 1)]) / 100 : Tec1350::kTaxUnused);
    // Once stored, the tables count as unchanged for CanClose.
    m_loaded = m_tables;
}

void TaxTableScreen::OkClick(int tag)
{
    // On a failed check nothing is written and the window stays open.
    if (!checkAll())
        return;
    store();
    PrgCtrlScreen::OkClick(tag);
}

bool TaxTableScreen::CanClose()
{
    // Unless CloseRequested() holds, changed tables go through OK's checks and are stored; a
    // failed check keeps the window open.
    if (!CloseRequested() && m_tables != m_loaded) {
        if (!checkAll())
            return false;
        store();
    }
    return PrgCtrlScreen::CanClose();
}
