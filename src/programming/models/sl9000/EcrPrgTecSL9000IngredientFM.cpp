// The SL 9000 ingredient screen.

#include "EcrPrgTecSL9000IngredientFM.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecPlainFM.h"
#include "InputGuards.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

namespace EcrPrgTecSL9000IngredientFM {

// The department and PLU fields together name a pair; every row of one pair carries the same two
// values, and inPair and toPairStart test and seek on exactly these.
const QString kDept = QStringLiteral("Dept_Number");
const QString kPlu = QStringLiteral("PLU_Number");
const QString kText = QStringLiteral("Ingredient");
// Each stored line is cut to this many characters with left() before it is written; the window's
// edits accept the same 54.
constexpr int kTextWidth = 54;

} // namespace EcrPrgTecSL9000IngredientFM

// ---- Sl9000IngredientScreen ----

bool Sl9000IngredientScreen::inPair()
{
    using namespace EcrPrgTecSL9000IngredientFM;
    // True only while the cursor stands on a row of the screen's own pair; the end of the table or
    // an empty table ends the pair. The PLU is compared as a float for exact equality.
    TableCursor& t = Table();
    return !t.Eof() && !t.IsEmpty() && t.FieldByName(kDept).AsInteger() == m_dept &&
           t.FieldByName(kPlu).AsFloat() == m_plu;
}

// FindNearest on the two key values lands on the first row at or after this pair in key order; if
// the pair has no rows the cursor rests on whatever row follows, and the false result says so.
bool Sl9000IngredientScreen::toPairStart()
{
    Table().FindNearest({m_dept, m_plu});
    return inPair();
}

QString Sl9000IngredientScreen::CaptionText() const
{
    // The PLU is held as a double and rounded for the caption, so 1021.0 shows as "1021".
    return QStringLiteral("Ingredients for Department %1, PLU %2").arg(m_dept).arg(qlonglong(std::llround(m_plu)));
}

// A table that is inactive, empty or inserting leaves the pair from the last activation and offers
// only empty lines.
void Sl9000IngredientScreen::Activate()
{
    using namespace EcrPrgTecSL9000IngredientFM;
    PrgDetailScreen::Activate();
    // Only PrevButtonClick raises this flag again, so a fresh activation starts with it cleared.
    m_movedBack = false;
    m_lines.clear();
    m_bold.clear();
    m_first = 1;
    TableCursor& t = Table();
    if (t.Active() && !t.IsEmpty() && t.State() != CursorState::Insert) {
        m_dept = t.FieldByName(kDept).AsInteger();
        m_plu = t.FieldByName(kPlu).AsFloat();
        // The lines in key order; their stored numbers do not place them.
        for (toPairStart(); inPair() && m_lines.size() < kMaxLines; t.Next()) {
            m_lines << t.FieldByName(kText).AsString();
            m_bold << t.FieldByName(QStringLiteral("Bold")).AsString();
            // Stops as soon as the cursor reports the end of the table, so Next is not called past
            // the last row.
            if (t.Eof())
                break;
        }
        // The cursor goes back to the pair's first row and enters Edit, which is the state save
        // later cancels before it walks the rows.
        toPairStart();
        t.Edit();
    }
    // Padding gives at least 38 lines, each with bold "0"; a pair with 45 stored lines keeps all
    // 45 and gets no padding.
    while (m_lines.size() < kLines) {
        m_lines << QString();
        m_bold << QStringLiteral("0");
    }
}

// An out-of-range n is ignored; the list never grows here.
void Sl9000IngredientScreen::SetLine(int n, const QString& text)
{
    if (n >= 1 && n <= m_lines.size())
        m_lines[n - 1] = text;
}

// Bold marks are stored as the strings "1" and "0", the same text Activate reads from the "Bold"
// field.
void Sl9000IngredientScreen::SetBold(int n, bool bold)
{
    if (n >= 1 && n <= m_bold.size())
        m_bold[n - 1] = bold ? QStringLiteral("1") : QStringLiteral("0");
}

void Sl9000IngredientScreen::ScrollTo(int first)
{
    m_first = std::clamp(first, 1, LastFirst());
}

bool Sl9000IngredientScreen::save()
{
    using namespace EcrPrgTecSL9000IngredientFM;
    TableCursor& t = Table();
    // Starts at 1, so a pair whose lines are all empty still keeps one row with empty text.
    int total = 1;
    for (int n = LineCount(); n >= 1; --n)
        if (!Line(n).isEmpty()) {
            total = n;
            break;
        }
    // Every line up to the total is checked before anything is written; the first refusal returns
    // false with the table untouched.
    for (int n = 1; n <= total; ++n)
        if (!StorableText(QStringLiteral("Line %1").arg(n), Line(n)))
            return false;
    return Guarded([&] {
        if (t.State() == CursorState::Edit || t.State() == CursorState::Insert)
            t.Cancel(); // the lines hold what the screen shows
        // The pair's rows are bookmarked before any write, so rewriting their line numbers cannot
        // change which rows are found.
        std::vector<TableBookmark> rows;
        for (toPairStart(); inPair(); t.Next()) {
            rows.push_back(t.GetBookmark());
            if (t.Eof())
                break;
        }
        // Commit is reached only after every line has posted and the surplus rows are gone; an
        // exception thrown in this lambda skips it.
        Transaction tr(t.GetDatabase());
        for (int n = 1; n <= total; ++n) {
            // Stored rows are reused in key order. For example, 5 stored rows with total 3 edits
            // rows 1 to 3 and deletes 4 and 5, while 2 stored rows with total 3 edits both and
            // appends one.
            if (n <= int(rows.size())) {
                t.GotoBookmark(rows[size_t(n - 1)]);
                t.Edit();
            } else {
                t.Append();
            }
            t.FieldByName(kDept).SetAsInteger(m_dept);
            t.FieldByName(kPlu).SetAsFloat(m_plu);
            // Every row of the pair gets the same total.
            t.FieldByName(QStringLiteral("Total_Number")).SetAsInteger(total);
            t.FieldByName(QStringLiteral("Line_Number")).SetAsInteger(n);
            t.FieldByName(kText).SetAsString(Line(n).left(kTextWidth));
            // A line past the bold list falls back to "0".
            t.FieldByName(QStringLiteral("Bold")).SetAsString(m_bold.value(n - 1, QStringLiteral("0")));
            // A refused line throws out of the lambda, so neither this row's Post nor the
            // transaction's Commit runs.
            if (const std::optional<QString> refused =
                    PrgRecord::Refusal(t, Prg(), kText, QStringLiteral("Line %1").arg(n)))
                throw Exception(*refused);
            t.Post();
        }
        // The lines above the total go.
        for (size_t k = size_t(total); k < rows.size(); ++k) {
            t.GotoBookmark(rows[k]);
            t.Delete();
        }
        tr.Commit();
        // Leaves the cursor on the pair's first row after the write.
        toPairStart();
    });
}

void Sl9000IngredientScreen::OkClick(int tag)
{
    // A refused save keeps the screen open with its lines as the user left them.
    if (!save())
        return;
    // For Prev, the cursor is put on the pair's first row before BaseOk runs.
    if (m_movedBack)
        toPairStart();
    m_movedBack = false;
    // Next and Prev pass tag 1 and then read ModalResult to learn whether OK went through.
    BaseOk(tag);
}

bool Sl9000IngredientScreen::NextButtonClick()
{
    OkClick(1);
    // mrNone means OK did not go through, so the screen stays on this pair.
    if (ModalResult == mrNone)
        return false;
    // Cleared so the window stays open for the next pair.
    ModalResult = mrNone;
    // The first row after this pair's lines; the last pair stays.
    TableCursor& t = Table();
    Guarded([&] {
        // The third key value is 100, one above the most lines a pair holds, so the nearest row is
        // the first row of the pair that follows in key order.
        t.FindNearest({m_dept, m_plu, kMaxLines + 1});
        if (t.Eof() || inPair())
            toPairStart();
    });
    // Reloads the lines from the pair the cursor now stands on.
    Activate();
    return true;
}

bool Sl9000IngredientScreen::PrevButtonClick()
{
    // Raised before OkClick, which reads it.
    m_movedBack = true;
    OkClick(1);
    if (ModalResult == mrNone)
        return false;
    ModalResult = mrNone;
    Guarded([&] {
        // From the pair's first row, Prior steps onto the last row of the pair before it, and
        // Activate then takes that row's pair. When this pair has no row, Prior is skipped.
        if (toPairStart())
            Table().Prior();
    });
    Activate();
    return true;
}

// ---- the window ----

TfrmEcrPrgTecSL9000Ingredient::TfrmEcrPrgTecSL9000Ingredient(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<Sl9000IngredientScreen>(table, prg), parent)
{
    // The cast holds because the base was just given a Sl9000IngredientScreen.
    m_ing = static_cast<Sl9000IngredientScreen*>(&DetailScreen());
    setObjectName(QStringLiteral("frmEcrPrgTecSL9000Ingredient"));
    setWindowTitle(QStringLiteral("Ingredient Table"));
    auto* h = new QHBoxLayout(Body());
    pnlNames = new QGroupBox(QStringLiteral("Ingredients"), Body());
    pnlNames->setObjectName(QStringLiteral("pnlNames"));
    auto* g = new QGridLayout(pnlNames);
    // Row n of widgets always shows screen line First() + n.
    for (int n = 0; n < Sl9000IngredientScreen::kShown; ++n) {
        lblLine[n] = new QLabel(QStringLiteral("Line %1").arg(n + 1), pnlNames);
        lblLine[n]->setObjectName(QStringLiteral("lblLine%1").arg(n + 1));
        edtLine[n] = new QLineEdit(pnlNames);
        edtLine[n]->setObjectName(QStringLiteral("edtLine%1").arg(n + 1));
        edtLine[n]->setMaxLength(54);
        edtLine[n]->setMinimumWidth(420);
        // Up and Down in these edits are handled in eventFilter.
        edtLine[n]->installEventFilter(this);
        chkBold[n] = new QCheckBox(QStringLiteral("Bold"), pnlNames);
        chkBold[n]->setObjectName(QStringLiteral("chkBold%1").arg(n + 1));
        lblLine[n]->setBuddy(edtLine[n]);
        g->addWidget(lblLine[n], n, 0);
        g->addWidget(edtLine[n], n, 1);
        g->addWidget(chkBold[n], n, 2);
        QLineEdit* e = edtLine[n];
        // The line shows in bold while its box is checked.
        connect(chkBold[n], &QCheckBox::toggled, e, [e](bool on) {
            QFont f = e->font();
            f.setBold(on);
            e->setFont(f);
        });
    }
    h->addWidget(pnlNames, 1);
    ScrollBar1 = new QScrollBar(Qt::Vertical, Body());
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // The scroll bar's value is First(), which is 1-based; its page is the 13 shown lines.
    ScrollBar1->setMinimum(1);
    ScrollBar1->setPageStep(Sl9000IngredientScreen::kShown);
    h->addWidget(ScrollBar1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int value) {
        // showWindow sets this bar's range and value, which emit valueChanged; without this guard
        // that would call scroll, and so save and showWindow, from inside showWindow.
        if (m_showing)
            return;
        scroll(value);
        // Focus leaves the bar for the first line, so typing goes into an edit.
        if (ScrollBar1->hasFocus())
            edtLine[0]->setFocus();
    });
    // The base calls these hooks to fill the widgets from the screen and to copy them back.
    LoadControls = [this] { load(); };
    SaveControls = [this] { save(); };
}

TfrmEcrPrgTecSL9000Ingredient::~TfrmEcrPrgTecSL9000Ingredient()
{
    SilenceControls(*this);
}

void TfrmEcrPrgTecSL9000Ingredient::load()
{
    setWindowTitle(m_ing->CaptionText());
    pnlNames->setTitle(m_ing->CaptionText());
    showWindow();
}

// Copies the 13 shown edits into lines First() to First() + 12; lines not shown keep their values.
void TfrmEcrPrgTecSL9000Ingredient::save()
{
    const int first = m_ing->First();
    for (int n = 0; n < Sl9000IngredientScreen::kShown; ++n) {
        m_ing->SetLine(first + n, edtLine[n]->text());
        m_ing->SetBold(first + n, chkBold[n]->isChecked());
    }
}

void TfrmEcrPrgTecSL9000Ingredient::showWindow()
{
    m_showing = true;
    const int first = m_ing->First();
    // The maximum is set before the value, because setValue clamps to the current range.
    ScrollBar1->setMaximum(m_ing->LastFirst());
    ScrollBar1->setValue(first);
    for (int n = 0; n < Sl9000IngredientScreen::kShown; ++n) {
        lblLine[n]->setText(QStringLiteral("Line %1").arg(first + n));
        edtLine[n]->setText(m_ing->Line(first + n));
        chkBold[n]->setChecked(m_ing->Bold(first + n));
    }
    m_showing = false;
}

void TfrmEcrPrgTecSL9000Ingredient::scroll(int first)
{
    // The shown edits are stored first; otherwise what was typed would be lost when the window
    // shows other lines.
    save();
    m_ing->ScrollTo(first);
    showWindow();
}

bool TfrmEcrPrgTecSL9000Ingredient::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return TFrmEcrPrgMntCtrlDtl::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return TFrmEcrPrgMntCtrlDtl::eventFilter(watched, e);
    int n = 0;
    while (n < Sl9000IngredientScreen::kShown && edtLine[n] != watched)
        ++n;
    // The key came from a widget other than a line edit, so it is passed on.
    if (n == Sl9000IngredientScreen::kShown)
        return false;
    const int last = Sl9000IngredientScreen::kShown - 1;
    // Up on the top edit scrolls one line if it can, and focus stays on that edit with its text
    // selected.
    if (key == Qt::Key_Up && n == 0) {
        if (m_ing->First() > 1)
            scroll(m_ing->First() - 1);
        edtLine[0]->selectAll();
    } else if (key == Qt::Key_Down && n == last) {
        if (m_ing->First() < m_ing->LastFirst())
            scroll(m_ing->First() + 1);
        edtLine[last]->selectAll();
    } else {
        edtLine[key == Qt::Key_Up ? n - 1 : n + 1]->setFocus();
    }
    // The key is consumed, so the edit does not act on it too.
    return true;
}
