// The window of the 1350's tax table screen (EcrPrgTec1350TaxFM.h): a thin
// view over TaxTableScreen.

#include "EcrPrgTec1350TaxFM.h"

#include "VantrelEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace EcrPrgTec1350TaxFM {

// The break cells are edited in the form "$99.99": typing fills the two
// dollar digits and then the two cent digits, passing over the point, and
// the point typed moves to the cents. Dollar digits typed stand right of
// the places left blank before the point ("$9 .75" is $09.75); a cent left
// blank is a zero. What is typed is shown in the screen's form when it is
// taken.
class BreakEdit : public QLineEdit {
public:
    // The mask keeps a literal "$" and allows two digits before the point and two after. Places
    // left untyped show as blanks in displayText, and setModelData reads those blanks.
    explicit BreakEdit(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("\\$00.00")); }

protected:
    // Clicked into, the whole amount is chosen: the digits typed then begin
    // it, wherever the click fell (past the end the places are all taken).
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // Remembers whether a click brought the focus, so that the release of that click can undo
        // the caret placement the press made.
        m_focusClick = e->reason() == Qt::MouseFocusReason;
        selectAll();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseReleaseEvent(e);
        // The mouse press after focusing drops the selection, so the release selects everything
        // again, unless the drag made a selection of its own.
        if (m_focusClick && !hasSelectedText())
            selectAll();
        // Only the release that ends the focusing click does this; later clicks place the caret as
        // usual.
        m_focusClick = false;
    }

private:
    bool m_focusClick = false;
};

class BreakDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new BreakEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // An amount the form cannot show (above $99.99) is typed anew.
        const std::optional<double> v = TaxTableScreen::ReadBreak(index.data().toString());
        auto* e = static_cast<QLineEdit*>(editor);
        // "$05.00" opens as it is, while "$655.35" or a negative amount opens empty.
        e->setText(v && *v >= 0 && *v < 100 ? TaxTableScreen::FormatBreak(*v) : QString());
        e->selectAll(); // the first digit typed begins the amount
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // displayText keeps the mask's blanks. Typing 9, the point, 7 and 5 shows "$9 .75": the
        // dollars "9 " lose their blank and are padded to "09", giving "09.75" and the cell
        // "$09.75".
        const QString shown = static_cast<QLineEdit*>(editor)->displayText();
        const int point = int(shown.indexOf(QLatin1Char('.')));
        QString dollars = shown.mid(1, point - 1);
        dollars.remove(QLatin1Char(' '));
        // A blank cent counts as zero: "$12.5 " gives the cents "50".
        const QString cents = shown.mid(point + 1).replace(QLatin1Char(' '), QLatin1Char('0'));
        const std::optional<double> v =
            TaxTableScreen::ReadBreak(dollars.rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') + cents);
        // All blanks give "00.00", so an editor left untouched stores "$00.00".
        model->setData(index, v ? TaxTableScreen::FormatBreak(*v) : QString());
    }
};

QTableWidget* makeGrid(QWidget* parent, const char* name, const QString& breakTitle)
{
    // Starts with one row; fillGrid sets the row count from the screen.
    auto* g = new QTableWidget(1, 2, parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels({QStringLiteral("Tax Levied"), breakTitle});
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // A key typed opens the cell's editor with it, also on the cell already
    // chosen: no editor waits for a double click while keys are typed.
    g->setEditTriggers(QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers) &
                       ~QAbstractItemView::EditTriggers(QAbstractItemView::SelectedClicked));
    g->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    // Only column 1, the break amounts, gets the masked editor; fillGrid makes the column 0 items
    // non-editable.
    g->setItemDelegateForColumn(1, new BreakDelegate(g));
    g->setMinimumWidth(220);
    return g;
}

TVantrelEdit* makeNumber(QWidget* parent, const char* name, const char* mask, TDataType type, const char* low,
                         const char* high)
{
    auto* e = new TVantrelEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetDataType(type);
    e->SetEditMask(QLatin1String(mask));
    e->SetRangeLow(QLatin1String(low));
    e->SetRangeHigh(QLatin1String(high));
    return e;
}

bool within(QWidget* w, QWidget* area)
{
    // True for the area itself or any widget inside it, such as a cell editor; false for null.
    return w && (w == area || area->isAncestorOf(w));
}

} // namespace EcrPrgTec1350TaxFM

TfrmEcrPrgTec1350Tax::TfrmEcrPrgTec1350Tax(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<TaxTableScreen>(table, prg), parent)
{
    using namespace EcrPrgTec1350TaxFM;
    // The base was handed the screen built as a TaxTableScreen just above, so this cast holds;
    // m_tax is a typed pointer to that screen.
    m_tax = static_cast<TaxTableScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTec1350Tax"));
    setWindowTitle(QStringLiteral("Tax"));

    auto* top = new QGridLayout(Body());
    cbxTaxTable = new QComboBox(Body());
    cbxTaxTable->setObjectName(QStringLiteral("cbxTaxTable"));
    cbxTaxTable->addItems({QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Table 3")});
    top->addWidget(cbxTaxTable, 0, 0);

    rgpTaxType = new QGroupBox(QStringLiteral("Type of Tax"), Body());
    rgpTaxType->setObjectName(QStringLiteral("rgpTaxType"));
    auto* kinds = new QVBoxLayout(rgpTaxType);
    const QString kindTexts[] = {QStringLiteral("% Rate Only"), QStringLiteral("A Break and % Rate"),
                                 QStringLiteral("Full Breaks (A && B)")};
    for (int k = 0; k < 3; ++k) {
        rbTaxType[size_t(k)] = new QRadioButton(kindTexts[k], rgpTaxType);
        kinds->addWidget(rbTaxType[size_t(k)]);
        // A click changes the current tax's kind and shows or hides the controls to match; the
        // rate, row counts and cells stay as they were.
        connect(rbTaxType[size_t(k)], &QRadioButton::clicked, this, [this, k] {
            if (m_loading)
                return;
            m_tax->SetKind(TaxTableScreen::Kind(k));
            showKind();
        });
    }
    top->addWidget(rgpTaxType, 1, 0);

    auto* rate = new QHBoxLayout;
    lblPercentRate = new QLabel(QStringLiteral("Percentage Rate"), Body());
    edtPercentRate = makeNumber(Body(), "edtPercentRate", "00.0000", DTDouble, "0", "99.9999");
    lblPercent = new QLabel(QStringLiteral("%"), Body());
    lblPercentRate->setBuddy(edtPercentRate);
    rate->addWidget(lblPercentRate);
    rate->addWidget(edtPercentRate);
    rate->addWidget(lblPercent);
    rate->addStretch();
    top->addLayout(rate, 2, 0);
    top->setRowStretch(3, 1);

    // Builds one column spanning layout rows 0 to 3: a row-count box (1 to 64) above a grid. The
    // new widgets come back through the reference arguments.
    const auto gridColumn = [&](int column, QTableWidget*& grid, TVantrelEdit*& rows, QLabel*& label, const char* name,
                                const char* rowsName, const QString& title) {
        auto* box = new QVBoxLayout;
        auto* count = new QHBoxLayout;
        label = new QLabel(QStringLiteral("Number of Rows"), Body());
        rows = makeNumber(Body(), rowsName, "00", DTInteger, "1", "64");
        label->setBuddy(rows);
        count->addWidget(label);
        count->addWidget(rows);
        count->addStretch();
        box->addLayout(count);
        grid = makeGrid(Body(), name, title);
        box->addWidget(grid, 1);
        top->addLayout(box, 0, column, 4, 1);
    };
    gridColumn(1, grdTableA, edtNumARows, lblNumARows, "grdTableA", "edtNumARows", QStringLiteral("A Break"));
    gridColumn(2, grdTableB, edtNumBRows, lblNumBRows, "grdTableB", "edtNumBRows", QStringLiteral("B Break"));

    // Switching taxes first saves the rate, then asks the screen. When the screen refuses (full
    // breaks whose B does not follow A), the combo is set back under m_loading so this slot does
    // not run again.
    connect(cbxTaxTable, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading)
            return;
        save();
        if (!m_tax->SelectTable(index)) {
            m_loading = true;
            cbxTaxTable->setCurrentIndex(m_tax->Current());
            m_loading = false;
            return;
        }
        load();
    });
    const auto rowsChanged = [this](TVantrelEdit* edit, bool a) {
        if (m_loading)
            return;
        const int n = edit->GetAsInteger();
        if (n < 1 || n > TaxTableScreen::kMaxRows)
            return; // the box refuses it when it is left
        // Each keystroke that makes a valid count is stored at once. Both grids are refilled
        // because B's Tax Levied column starts after A's row count.
        if (a)
            m_tax->SetARows(n);
        else
            m_tax->SetBRows(n);
        fillGrid(grdTableA, true);
        fillGrid(grdTableB, false);
    };
    connect(edtNumARows, &QLineEdit::textChanged, this, [this, rowsChanged] { rowsChanged(edtNumARows, true); });
    connect(edtNumBRows, &QLineEdit::textChanged, this, [this, rowsChanged] { rowsChanged(edtNumBRows, false); });
    // The rate is stored when editing finishes; save() also stores it when the table is switched
    // or the controls are saved.
    connect(edtPercentRate, &QLineEdit::editingFinished, this, [this] {
        if (!m_loading)
            m_tax->SetRate(edtPercentRate->GetAsFloat());
    });
    for (const auto& [grid, isA] : {std::pair{grdTableA, true}, std::pair{grdTableB, false}}) {
        const bool a = isA; // a copy: clang 14 captures no structured binding
        // Only edits to the amount column reach the screen. fillGrid sets its items under
        // m_loading, so its own setItem calls are not taken as edits.
        connect(grid, &QTableWidget::itemChanged, this, [this, a](QTableWidgetItem* item) {
            if (m_loading || item->column() != 1)
                return;
            if (a)
                m_tax->SetACell(item->row(), item->text());
            else
                m_tax->SetBCell(item->row(), item->text());
        });
    }
    // Focus changes across the whole application let the window see focus leave a grid, including
    // to another window.
    connect(qApp, &QApplication::focusChanged, this, &TfrmEcrPrgTec1350Tax::focusChanged);

    // The screen calls back to move the focus after a refused check, and to reload when it
    // switches table itself during OK's checks.
    m_tax->OnFocus = [this](TaxTableScreen::Control c) { focus(c); };
    m_tax->OnTableShown = [this] { load(); };
    LoadControls = [this] { load(); };
    SaveControls = [this] { save(); };
    resize(720, 460);
}

void TfrmEcrPrgTec1350Tax::fillGrid(QTableWidget* grid, bool a)
{
    // The flag is restored afterwards, so a fillGrid called inside load() leaves m_loading set for
    // the rest of load.
    const bool loading = m_loading;
    m_loading = true;
    const int rows = a ? m_tax->ARows() : m_tax->BRows();
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        // With 3 A rows, A's levied column reads $0.00, $0.01 and $0.02, and B's begins at $0.03.
        auto* levied = new QTableWidgetItem(a ? m_tax->ALevied(r) : m_tax->BLevied(r));
        levied->setFlags(Qt::ItemIsEnabled); // not selectable, not edited
        grid->setItem(r, 0, levied);
        grid->setItem(r, 1, new QTableWidgetItem(a ? m_tax->ACell(r) : m_tax->BCell(r)));
    }
    // Puts the current cell on the amount column, so typing edits an amount rather than the
    // read-only Tax Levied cell.
    if (grid->currentColumn() != 1 && rows > 0)
        grid->setCurrentCell(0, 1);
    m_loading = loading;
}

void TfrmEcrPrgTec1350Tax::showKind()
{
    // A rate-only tax shows just the rate. A-break shows the A grid and the rate. Full breaks show
    // both grids and no rate.
    const bool a = m_tax->AVisible(), b = m_tax->BVisible(), rate = m_tax->RateVisible();
    for (QWidget* w : {static_cast<QWidget*>(grdTableA), static_cast<QWidget*>(edtNumARows),
                       static_cast<QWidget*>(lblNumARows)})
        w->setVisible(a);
    for (QWidget* w : {static_cast<QWidget*>(grdTableB), static_cast<QWidget*>(edtNumBRows),
                       static_cast<QWidget*>(lblNumBRows)})
        w->setVisible(b);
    for (QWidget* w : {static_cast<QWidget*>(edtPercentRate), static_cast<QWidget*>(lblPercentRate),
                       static_cast<QWidget*>(lblPercent)})
        w->setVisible(rate);
}

void TfrmEcrPrgTec1350Tax::load()
{
    m_loading = true;
    // Every setter runs under m_loading, so the change slots do not write the values straight back
    // to the screen.
    cbxTaxTable->setCurrentIndex(m_tax->Current());
    rbTaxType[size_t(m_tax->CurrentKind())]->setChecked(true);
    edtPercentRate->SetAsFloat(m_tax->Rate());
    edtNumARows->SetAsInteger(m_tax->ARows());
    edtNumBRows->SetAsInteger(m_tax->BRows());
    fillGrid(grdTableA, true);
    fillGrid(grdTableB, false);
    showKind();
    m_loading = false;
}

void TfrmEcrPrgTec1350Tax::save()
{
    // A hidden rate box (full breaks) is not stored, so the rate kept for that tax stays as it is.
    if (edtPercentRate->isVisible())
        m_tax->SetRate(edtPercentRate->GetAsFloat());
}

void TfrmEcrPrgTec1350Tax::focusChanged(QWidget* old, QWidget* now)
{
    using EcrPrgTec1350TaxFM::within;
    if (m_loading || !isVisible())
        return;
    // Leaving a grid (not for its own cell editor) runs its checks.
    for (auto [grid, a] : {std::pair{grdTableA, true}, std::pair{grdTableB, false}}) {
        // Acts only when focus moves from inside a visible grid to somewhere outside it; moving
        // into the grid's own cell editor stays within.
        if (!within(old, grid) || within(now, grid) || !grid->isVisible())
            continue;
        // Closing the window or pressing Cancel is no leaving of the grid.
        if (now && (now == btnCancel || !isAncestorOf(now)))
            continue;
        if (a)
            m_tax->LeaveGridA();
        else
            m_tax->LeaveGridB();
        // The grid is refilled whether the check passed or not, because leaving the grid turns
        // blanks in its cells into zeros.
        fillGrid(grid, a);
    }
}

void TfrmEcrPrgTec1350Tax::focus(TaxTableScreen::Control control)
{
    switch (control) {
    case TaxTableScreen::Control::NumARows: edtNumARows->setFocus(); break;
    case TaxTableScreen::Control::NumBRows: edtNumBRows->setFocus(); break;
    case TaxTableScreen::Control::GridA: grdTableA->setFocus(); break;
    case TaxTableScreen::Control::GridB: grdTableB->setFocus(); break;
    }
}
