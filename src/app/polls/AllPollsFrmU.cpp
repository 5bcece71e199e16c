/*
 * Shows the All Polls grid over an AllPollsViewer, and provides the viewer's dialogs: an export
 * save box, the Consolidation Ranges dialog and a status window. The viewer owns the cursor
 * tblLocalAllPolls and the selection. TfrmAllPolls shows the cursor through a TableModel and
 * forwards each button, click and row move to the viewer. After each call, and on the viewer's
 * selectionChanged, showState redraws the selection, the enabled commands and the current row.
 * m_showing marks showState's own changes so the row handler does not send them back to the
 * viewer. Column widths are set once, on first show, from the rows around the current one.
 */
#include "AllPollsFrmU.h"

#include "InputGuards.h"
#include "LeaveCheck.h"
#include "TableModel.h"
#include "TextCellDelegate.h"
#include "UiServices.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the viewer's dialogs -------------------------------------------------

bool PolledDataWindows::AskExportFile(QString& fileName)
{
    // Overwrite confirmation is left at the dialog's default, so picking an existing file asks
    // first.
    QFileDialog dlg(m_parent);
    dlg.setObjectName(QStringLiteral("dlgSave"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.setNameFilters({QStringLiteral("Vantrel Export File (*.txt)"), QStringLiteral("Excel CSV File (*.csv)"),
                        QStringLiteral("All Files (*.*)")});
    // On cancel, or with no file picked, fileName is left unchanged.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    fileName = dlg.selectedFiles().first();
    return true;
}

std::optional<ConsolidationRanges> PolledDataWindows::AskRanges()
{
    // Ranges are read only after OK; btnOKClick accepts only once parsing succeeded.
    TfrmConsolidate fm(m_parent);
    if (fm.exec() != QDialog::Accepted)
        return std::nullopt;
    return fm.Ranges();
}

std::unique_ptr<IConsolidationStatus> PolledDataWindows::OpenStatus()
{
    // Shown without a modal loop and painted at once, so it is visible before the long work
    // starts. The caller owns it, and it goes away when the pointer is released.
    auto w = std::make_unique<TfrmStatus>();
    CentreOnScreen(*w);
    w->show();
    w->repaint();
    return w;
}

// ---- TfrmAllPolls ---------------------------------------------------------

namespace {

// Fixed 28×25 buttons set side by side with no spacing, so they read as one navigator bar.
QToolButton* navButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setFixedSize(28, 25);
    return b;
}

// The grid's row indicator. Its width is fixed, so its size hint is too: a
// header measures the titles of up to two hundred rows for its hint, and
// the grid asks for it again at every change of its rows or geometry.
class RowIndicator : public QHeaderView {
public:
    explicit RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // setFixedWidth sets the minimum width too, so this returns the fixed 14 pixels without
    // measuring any section.
    QSize sizeHint() const override { return {minimumWidth(), defaultSectionSize()}; }

protected:
    // A marker column: an arrow at the current row; the row numbers, which
    // would not fit, are not drawn.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // Text is cleared in the style option only; the sections themselves and their count are
        // unchanged.
        option->text.clear();
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        const QItemSelectionModel* rows = selectionModel();
        // Only the current row's section gets the arrow; without a selection model none does.
        if (!rows || rows->currentIndex().row() != logicalIndex)
            return;
        QStyleOption arrow;
        arrow.initFrom(this);
        // A 2-pixel inset on each side: in the 14-pixel column the arrow is 10 pixels wide.
        arrow.rect = rect.adjusted(2, 0, -2, 0);
        painter->save();
        painter->setClipRect(rect); // the section's drawing leaves a clip of its own
        style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, painter, this);
        painter->restore();
    }
};

} // namespace

TfrmAllPolls::TfrmAllPolls(QWidget* parent, IPolledDataDialogs* dialogs) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAllPolls"));
    setWindowTitle(QStringLiteral("All Polls"));
    // Without injected dialogs, the window owns the real ones.
    if (!dialogs) {
        m_windows = std::make_unique<PolledDataWindows>(this);
        dialogs = m_windows.get();
    }
    m_viewer = std::make_unique<AllPollsViewer>(*dialogs);

    auto* top = new QHBoxLayout;
    DBNavigator = new QWidget(this);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    auto* nav = new QHBoxLayout(DBNavigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    btnFirst = navButton(DBNavigator, "btnFirst", QStringLiteral("|<"), QStringLiteral("First record"));
    btnPrior = navButton(DBNavigator, "btnPrior", QStringLiteral("<"), QStringLiteral("Prior record"));
    btnNext = navButton(DBNavigator, "btnNext", QStringLiteral(">"), QStringLiteral("Next record"));
    btnLast = navButton(DBNavigator, "btnLast", QStringLiteral(">|"), QStringLiteral("Last record"));
    btnDelete = navButton(DBNavigator, "btnDelete", QStringLiteral("-"), QStringLiteral("Delete record"));
    for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast, btnDelete})
        nav->addWidget(b);
    top->addWidget(DBNavigator);
    top->addSpacing(12);
    cbxZeroSkip = new QCheckBox(QStringLiteral("Zero Skip"), this);
    cbxZeroSkip->setObjectName(QStringLiteral("cbxZeroSkip"));
    top->addWidget(cbxZeroSkip);
    top->addStretch();
    btnPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    BtnPreview = new QPushButton(QStringLiteral("Pre&view"), this);
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    btnExport = new QPushButton(QStringLiteral("&Export"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnCons = new QPushButton(QStringLiteral("&Consolidate"), this);
    btnCons->setObjectName(QStringLiteral("btnCons"));
    // Auto-default is off so Enter does not press whichever top button has the focus.
    for (QPushButton* b : {btnPrint, BtnPreview, btnExport, btnCons}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The rows' height before the rows: set afterwards, it would resize
    // every one of them, one signal each (years of polls are many rows).
    DBGrid1->setVerticalHeader(new RowIndicator(DBGrid1));
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setFixedWidth(14); // the row indicator
    // The model shows the viewer's cursor; the viewer owns and closes it.
    m_model = new TableModel(&m_viewer->tblLocalAllPolls, this);
    DBGrid1->setModel(m_model);
    m_cells = new TextCellDelegate(DBGrid1); // a page of polls drawn at every move
    DBGrid1->setItemDelegate(m_cells);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid never changes its own selection on clicks; showState copies the viewer's selection
    // into it.
    DBGrid1->setSelectionMode(QAbstractItemView::NoSelection); // the viewer keeps the selection
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // Columns cannot be moved, so a header's logical index still matches a position in the field
    // list that the title-click handler captured.
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    // The grid's columns, in their order; the other fields stay hidden.
    QHeaderView* header = DBGrid1->horizontalHeader();
    // Captured by value below. value() yields an empty name for an index outside the list.
    const QStringList fields = m_viewer->tblLocalAllPolls.FieldNames();
    ShowFieldColumns(*DBGrid1, fields, AllPollsViewer::GridColumns());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(760, 420);

    // The box starts from the viewer's setting and passes every toggle back.
    cbxZeroSkip->setChecked(m_viewer->ZeroSkip());
    connect(cbxZeroSkip, &QCheckBox::toggled, this, [this](bool on) { m_viewer->SetZeroSkip(on); });
    connect(btnFirst, &QToolButton::clicked, this, [this] { m_viewer->First(); showState(); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { m_viewer->Prior(); showState(); });
    connect(btnNext, &QToolButton::clicked, this, [this] { m_viewer->Next(); showState(); });
    connect(btnLast, &QToolButton::clicked, this, [this] { m_viewer->Last(); showState(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { m_viewer->Delete(); showState(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { m_viewer->Print(); showState(); });
    // Preview changes nothing shown, so it is not followed by showState.
    connect(BtnPreview, &QPushButton::clicked, this, [this] { m_viewer->Preview(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { m_viewer->Export(); showState(); });
    connect(btnCons, &QPushButton::clicked, this, [this] { m_viewer->Consolidate(); showState(); });
    ClickGuard::Install(*DBGrid1); // not the click that opened the window
    connect(DBGrid1, &QTableView::clicked, this, &TfrmAllPolls::cellClicked);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { m_viewer->Preview(); });
    // Maps the clicked title's logical column to its field name for the viewer's sort or search.
    connect(header, &QHeaderView::sectionClicked, this, [this, fields](int logical) {
        m_viewer->TitleClick(fields.value(logical));
        showState();
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Ignores changes made by showState itself, invalid indexes and the row the cursor
                // is already on; only user moves reach the viewer.
                if (m_showing || !current.isValid() || current.row() == m_model->CurrentRow())
                    return;
                m_model->SetCurrentRow(current.row());
                m_viewer->CurrentRowChanged();
            });
    // Selection changes the viewer makes on its own also redraw the grid.
    connect(m_viewer.get(), &AllPollsViewer::selectionChanged, this, &TfrmAllPolls::showState);
    showState();
}

TfrmAllPolls::~TfrmAllPolls()
{
    // The grid lets go of the cursor before the viewer closes it.
    DBGrid1->setModel(nullptr);
    // The model is parented to this window, but Qt would delete it only after m_viewer, and the
    // cursor it reads, are gone.
    delete m_model;
    m_model = nullptr;
}

void TfrmAllPolls::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_sized)
        return;
    // Sizing runs once per window; later shows keep whatever widths the user set.
    m_sized = true;
    showState(); // in view: the current row, the last one on opening
    // The columns fit their titles and the rows that can be in view around
    // the current row, however many polls there are (a grid sizing them by
    // its content would read a thousand rows).
    // Every row has the default height until the user drags one.
    if (layout())
        layout()->activate(); // the grid at its height in the window
    // Rows that fit the viewport, plus one, clamped to 1..64; max(1, …) avoids a division by zero.
    // Example: a 380-pixel viewport with 20-pixel rows gives 20, so up to 41 rows around the
    // current one are measured.
    const int rowsInView = std::clamp(DBGrid1->viewport()->height() /
                                              std::max(1, DBGrid1->verticalHeader()->defaultSectionSize()) +
                                          1,
                                      1, 64);
    // With no rows, current becomes 0 and last becomes -1, so nothing is measured and each width
    // comes from its title.
    const int current = std::max(0, m_model->CurrentRow());
    const int first = std::max(0, current - rowsInView);
    const int last = std::min(m_model->rowCount() - 1, current + rowsInView);
    QHeaderView* header = DBGrid1->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Hidden fields keep their width; only shown columns are measured.
        if (DBGrid1->isColumnHidden(c))
            continue;
        // A cell's size follows from its text alone (the model gives no font,
        // icon or check of its own): a text met before in the column is not
        // measured again, and polls repeat most of theirs.
        QSet<QString> measured;
        int width = 0;
        for (int r = first; r <= last; ++r) {
            const QModelIndex cell = m_model->index(r, c);
            const QVariant shown = cell.data();
            const QString text = shown.toString();
            // Equal texts give equal widths, so each distinct text is measured once per column.
            if (measured.contains(text))
                continue;
            measured.insert(text);
            width = std::max(width, m_cells->CellWidth(*DBGrid1, cell, shown));
        }
        // As a grid sizes a column by its contents: the grid line, and the title.
        DBGrid1->setColumnWidth(c, std::max(header->sectionSizeHint(c), width + (DBGrid1->showGrid() ? 1 : 0)));
    }
}

void TfrmAllPolls::cellClicked(const QModelIndex& index)
{
    // Clicks outside any cell are ignored.
    if (!index.isValid())
        return;
    // The modifiers held at the click go to the viewer with the row, so it decides how the
    // selection changes.
    m_viewer->CellClick(index.row(), QApplication::keyboardModifiers());
}

void TfrmAllPolls::showState()
{
    // Set for the whole redraw so the grid's own row signals are ignored until it ends.
    m_showing = true;
    QItemSelectionModel* sel = DBGrid1->selectionModel();
    QItemSelection rows;
    // The Poll Id column, where the current index is placed; -1 while the table is closed.
    const int idField = m_viewer->tblLocalAllPolls.Active() ? m_viewer->tblLocalAllPolls.FieldByName("Poll Id").Index() : -1;
    QVariantList selected;
    for (int32_t id : m_viewer->SelectedPolls())
        selected << id;
    // The cursor positions of the selected ids, each selected across every column. With nothing
    // selected the selection stays empty, which clears the grid.
    if (!selected.isEmpty())
        for (int r : m_viewer->tblLocalAllPolls.PositionsOf(QStringLiteral("Poll Id"), selected))
            rows.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
    // Replaces the grid's selection with the viewer's, rather than adding to it.
    sel->select(rows, QItemSelectionModel::ClearAndSelect);
    // Without a poll the commands have nothing to work on.
    const bool polls = m_viewer->HasPolls();
    // The navigator's delete button follows the same rule as the commands.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btnPrint, BtnPreview, btnExport, btnCons, btnDelete})
        b->setEnabled(polls);
    const int current = m_model->CurrentRow();
    if (current >= 0) {
        const QModelIndex at = m_model->index(current, idField);
        // NoUpdate moves the current index without touching the selection just set.
        sel->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        // Scrolls the current row into view, which on opening is the last one.
        DBGrid1->scrollTo(at);
    }
    m_showing = false;
}

// ---- TfrmConsolidate ------------------------------------------------------

TfrmConsolidate::TfrmConsolidate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConsolidate"));
    setWindowTitle(QStringLiteral("Consolidation Ranges"));
    // Both dates start at today and pick from a calendar; they are shown as month/day/year without
    // padding.
    const auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        return d;
    };
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    BeginDate = dateEdit("BeginDate");
    StopDate = dateEdit("StopDate");
    edtFirstStore = edit("edtFirstStore");
    edtLastStore = edit("edtLastStore");
    edtFirstMachine = edit("edtFirstMachine");
    edtLastMachine = edit("edtLastMachine");
    cbxType = new QComboBox(this);
    cbxType->setObjectName(QStringLiteral("cbxType"));
    // The first entry, ALL, is the one selected when the dialog opens.
    cbxType->addItems({QStringLiteral("ALL"), QStringLiteral("X"), QStringLiteral("Z")});
    cbxArea = new QComboBox(this);
    cbxArea->setObjectName(QStringLiteral("cbxArea"));
    cbxArea->addItems({QStringLiteral("ALL"), QStringLiteral("AREA 1"), QStringLiteral("AREA 2"), QStringLiteral("AREA 3"),
                       QStringLiteral("AREA 4"), QStringLiteral("AREA 5")});
    cbxExport = new QCheckBox(QStringLiteral("Export To File"), this);
    cbxExport->setObjectName(QStringLiteral("cbxExport"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // A click on Cancel leaves the focus where it is: whatever a date shows,
    // Cancel closes without a check.
    btnCancel->setFocusPolicy(Qt::TabFocus);

    // Builds one titled box with a labelled row for each control, so the four ranges sit side by
    // side.
    const auto panel = [this](const QString& title, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* g = new QGroupBox(title, this);
        auto* f = new QFormLayout(g);
        for (auto [label, w] : rows)
            f->addRow(QLatin1String(label), w);
        return g;
    };
    auto* grid = new QHBoxLayout;
    grid->addWidget(panel(QStringLiteral("Date Range"), {{"Start Date", BeginDate}, {"End Date", StopDate}}));
    grid->addWidget(panel(QStringLiteral("Store Range"), {{"First Store", edtFirstStore}, {"Last Store", edtLastStore}}));
    grid->addWidget(
        panel(QStringLiteral("Machine Range"), {{"First Machine", edtFirstMachine}, {"Last Machine", edtLastMachine}}));
    grid->addWidget(panel(QStringLiteral("Poll Info"), {{"Poll Type", cbxType}, {"Poll Area", cbxArea}}));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbxExport);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Enter runs OK, so the focused-control check below is needed.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmConsolidate::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConsolidate::btnOKClick()
{
    // A date still being typed is read as it shows (OK by its key leaves the focus in it).
    if (!LeaveFocusedControl(*this))
        return;
    // Parse yields nothing when the entries do not form usable ranges; the dialog then stays open
    // with the message.
    m_ranges = ConsolidationRanges::Parse(QDateToDateTime(BeginDate->date()), QDateToDateTime(StopDate->date()),
                                          edtFirstStore->text(), edtLastStore->text(), edtFirstMachine->text(),
                                          edtLastMachine->text(), cbxType->currentText(), cbxArea->currentText(),
                                          cbxExport->isChecked());
    if (!m_ranges) {
        Ui().ShowMessage(QStringLiteral("Options Not OK"));
        return;
    }
    // Accepting lets AskRanges read the parsed ranges.
    accept();
}

// ---- TfrmStatus -----------------------------------------------------------

TfrmStatus::TfrmStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblStatus(new QLabel(this)),
      brProgress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Consolidation Status"));
    // Fixed size; the label takes the room the hidden bar leaves.
    setFixedSize(360, 110);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont big = lblStatus->font();
    big.setPointSize(14);
    lblStatus->setFont(big);
    lblStatus->setAlignment(Qt::AlignCenter);
    brProgress->setObjectName(QStringLiteral("brProgress"));
    brProgress->setRange(0, 100);
    brProgress->setValue(0);
    brProgress->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus, 1);
    layout->addWidget(brProgress);
    // The bar stays hidden until ShowProgress.
    brProgress->hide();
}

void TfrmStatus::SetStatus(const QString& text)
{
    lblStatus->setText(text);
    // Painted at once, because the caller works without returning to the event loop; a hidden
    // window is not painted.
    if (isVisible())
        repaint();
}

void TfrmStatus::ShowProgress()
{
    brProgress->show();
    if (isVisible())
        repaint();
}

void TfrmStatus::StepProgress()
{
    // Steps by one and wraps at the maximum: 99 becomes 100, and 100 becomes 0. The bar shows
    // activity, not a share done.
    brProgress->setValue(brProgress->value() >= brProgress->maximum() ? brProgress->minimum() : brProgress->value() + 1);
    if (isVisible())
        brProgress->repaint();
}
