// The price change list screen.

#include "PriceChangeEditor.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "EcrPrgUnit.h"
#include "EcrPrgTecItemScreens.h"
#include "PluSaleList.h"
#include "ScreenFit.h"
#include "TableCursor.h"
#include "TableModel.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <cmath>

namespace PriceChangeEditor {

int64_t centsOf(const TableField& f)
{
    return std::llround(f.AsFloat() * 100.0);
}

// Shared by newPriceCents and OkClick, so a price refused by a button and one refused at OK read
// the same.
const QString kRange = QStringLiteral("Price must be between $0.00 and $9999.99.");

} // namespace PriceChangeEditor

PriceChangeScreen::PriceChangeScreen(TableCursor& table, tEcrPrg* prg, PriceChangeSpec spec)
    : PrgCtrlScreen(table, prg), m_spec(std::move(spec))
{
}

void PriceChangeScreen::Activate()
{
    // The change rows are written by the buttons, so the list is not put into edit state.
    tEcrPrg* items = tEcr::FindPrgByClass(TecItemScreens::ModelOf(Prg()), m_spec.ItemClass);
    // Without the item program there are no codes to offer or prices to write, so the screen
    // refuses to open.
    if (!items)
        throw Exception(QStringLiteral("The register model has no program %1").arg(m_spec.ItemClass));
    m_items = &items->OpenPrgTable();
    m_items->SetIndexName(QString());
    // Entry 0 is code "0" with an empty name, and both lists grow together, so one index selects
    // the same item in both combos.
    m_codes = {QStringLiteral("0")};
    m_names = {QString()};
    for (m_items->First(); !m_items->Eof(); m_items->Next()) {
        m_codes << m_items->FieldByName(m_spec.CodeField).AsString();
        m_names << m_items->FieldByName(m_spec.NameField).AsString();
    }
    TableCursor& t = Table();
    t.First();
    // indexOf gives -1 for a change whose code is not among the items, and max turns that into
    // entry 0. For example, a first change for code "12" at list index 5 selects 5, while code
    // "999" that is missing from the items selects 0.
    m_selected = t.IsEmpty() ? 0 : std::max<int>(0, m_codes.indexOf(t.FieldByName(m_spec.CodeField).AsString()));
    // With false, the new price comes from the change row, or is 0.00, and is not pre-filled from
    // the item at activation.
    show(false);
    updateCount();
}

// A code that does not parse as an integer (such as "0" is fine, "abc" is not) fails without a
// search, and so does any code before Activate has opened the items.
bool PriceChangeScreen::findItem(const QString& code)
{
    bool number = false;
    const qlonglong n = code.toLongLong(&number);
    return m_items && number && FindByIndexedField(*m_items, m_spec.CodeField, n);
}

// Locate moves the list's current row onto the match, which is why Update saves and restores its
// bookmark around this call.
bool PriceChangeScreen::findChange(const QString& code)
{
    bool number = false;
    const qlonglong n = code.toLongLong(&number);
    return number && Table().Locate(m_spec.CodeField, {n});
}

// The old price always comes from the item, or 0 when no item matches. The new price comes from
// the change row when one exists. Otherwise it comes from the item's price only when itemFallback
// is set. For example, item 12 priced 3.00 with no change shows new 3.00 after SelectCode, but
// 0.00 after Activate.
void PriceChangeScreen::show(bool itemFallback)
{
    using PriceChangeEditor::centsOf;
    const QString code = SelectedCode();
    const bool item = findItem(code);
    const bool preset = !m_spec.PresetField.isEmpty();
    m_oldPrice = PluSale::FormatPrice(item ? centsOf(m_items->FieldByName(m_spec.ItemPriceField)) : 0);
    m_oldPreset = item && preset && m_items->FieldByName(m_spec.PresetField).AsBoolean();
    // On a match, the list's current row is now that change, so the grid follows the selection.
    if (findChange(code)) {
        NewPrice = PluSale::FormatPrice(centsOf(Table().FieldByName(m_spec.ListPriceField)));
        NewPreset = preset && Table().FieldByName(m_spec.PresetField).AsBoolean();
    } else {
        const bool fromItem = item && itemFallback;
        NewPrice = fromItem ? m_oldPrice : PluSale::FormatPrice(0);
        NewPreset = fromItem && m_oldPreset;
    }
}

void PriceChangeScreen::SelectCode(int index)
{
    // An index outside the lists, such as -1 from a cleared combo, falls back to entry 0.
    m_selected = index >= 0 && index < m_codes.size() ? index : 0;
    show(true);
}

void PriceChangeScreen::selectCurrentChange()
{
    TableCursor& t = Table();
    SelectCode(t.IsEmpty() ? 0 : std::max<int>(0, m_codes.indexOf(t.FieldByName(m_spec.CodeField).AsString())));
}

// A click on the row already shown does nothing, so a new price typed but not yet stored is not
// overwritten by the row's price.
void PriceChangeScreen::GridClick()
{
    TableCursor& t = Table();
    if (!t.IsEmpty() && t.FieldByName(m_spec.CodeField).AsString() != SelectedCode())
        selectCurrentChange();
}

void PriceChangeScreen::updateCount()
{
    m_recordNum = QString::number(Table().RecordCount());
}

// A price outside 0 to MaxPriceCents shows the range message and returns false, and the caller
// writes nothing.
bool PriceChangeScreen::newPriceCents(int64_t& cents)
{
    cents = TecItemScreens::PriceCents(NewPrice);
    if (cents >= 0 && cents <= TecItemScreens::MaxPriceCents)
        return true;
    Ui().ShowMessage(PriceChangeEditor::kRange);
    return false;
}

void PriceChangeScreen::refuse(const QString& what)
{
    // With Item "PLU" this reads "PLU Code already in list."
    Ui().ShowMessage(QStringLiteral("%1 Code already in list.").arg(what));
}

void PriceChangeScreen::Add()
{
    TableCursor& t = Table();
    const QString code = SelectedCode();
    // The duplicate check comes before the row limit and the price check, so a listed code is
    // refused as a duplicate even when the list is full.
    if (findChange(code))
        return refuse(m_spec.Item);
    // RowLimit 0 means no limit; with 50, a list of 50 rows refuses the 51st.
    if (m_spec.RowLimit > 0 && t.RecordCount() >= m_spec.RowLimit) {
        Ui().ShowMessage(QStringLiteral("Only allowed to have up to %1 records.").arg(m_spec.RowLimit));
        return;
    }
    int64_t cents = 0;
    if (!newPriceCents(cents))
        return;
    t.Append();
    setChange(code, cents);
    t.Post();
    updateCount();
}

void PriceChangeScreen::Update()
{
    TableCursor& t = Table();
    if (t.IsEmpty())
        return;
    const QString code = SelectedCode();
    // A row that keeps its own code needs no search, since the only match would be itself. A new
    // code must not already be listed. findChange moves the cursor, so the bookmark brings the row
    // being updated back before Edit.
    if (t.FieldByName(m_spec.CodeField).AsString() != code) {
        const TableBookmark here = t.GetBookmark();
        const bool taken = findChange(code);
        t.GotoBookmark(here);
        if (taken)
            return refuse(m_spec.Item);
    }
    int64_t cents = 0;
    if (!newPriceCents(cents))
        return;
    t.Edit();
    setChange(code, cents);
    t.Post();
}

void PriceChangeScreen::setChange(const QString& code, int64_t cents)
{
    TableCursor& t = Table();
    t.FieldByName(m_spec.CodeField).SetAsString(code);
    // The price is stored from whole cents; for example 425 becomes 4.25.
    t.FieldByName(m_spec.ListPriceField).SetAsFloat(double(cents) / 100);
    if (!m_spec.PresetField.isEmpty())
        t.FieldByName(m_spec.PresetField).SetAsBoolean(NewPreset);
}

void PriceChangeScreen::Delete()
{
    TableCursor& t = Table();
    if (t.IsEmpty())
        return;
    t.Delete();
    updateCount();
    // The row that becomes current after the delete chooses the code and prices shown.
    selectCurrentChange();
}

void PriceChangeScreen::DeleteAll()
{
    TableCursor& t = Table();
    {
        Transaction tr(t.GetDatabase());
        // Each Delete leaves another row current, so the loop tests IsEmpty and not Eof. All the
        // deletes commit together.
        for (t.First(); !t.IsEmpty();)
            t.Delete();
        tr.Commit();
    }
    updateCount();
    // Entry 0, code "0", is shown once the list is empty.
    SelectCode(0);
}

void PriceChangeScreen::OkClick(int)
{
    using PriceChangeEditor::centsOf;
    TableCursor& t = Table();
    // A price typed into the grid has not passed the check of Add and Update.
    t.CheckBrowseMode();
    // Every row is checked before any item is written, so one bad price leaves all items
    // unchanged.
    for (t.First(); !t.Eof(); t.Next()) {
        const int64_t cents = centsOf(t.FieldByName(m_spec.ListPriceField));
        if (cents < 0 || cents > TecItemScreens::MaxPriceCents) {
            // The bad row is current, so this shows its code. OnRefused lets the window reload and
            // move the grid onto that row before the message.
            selectCurrentChange();
            if (OnRefused)
                OnRefused();
            Ui().ShowMessage(PriceChangeEditor::kRange);
            return;
        }
    }
    QStringList invalid;
    {
        // One time stamps every item written. The spec's Now replaces the clock when set.
        const TDateTime now = m_spec.Now ? m_spec.Now() : Now();
        Transaction tr(t.GetDatabase());
        for (t.First(); !t.Eof(); t.Next()) {
            const QString code = t.FieldByName(m_spec.CodeField).AsString();
            // A code the items lack is collected and reported after the commit, while the other
            // changes are still written.
            if (!findItem(code)) {
                invalid << code;
                continue;
            }
            m_items->Edit();
            m_items->FieldByName(m_spec.ItemPriceField).SetAsFloat(t.FieldByName(m_spec.ListPriceField).AsFloat());
            if (!m_spec.PresetField.isEmpty())
                m_items->FieldByName(m_spec.PresetField).SetAsBoolean(t.FieldByName(m_spec.PresetField).AsBoolean());
            if (!m_spec.StampField.isEmpty())
                m_items->FieldByName(m_spec.StampField).SetAsDateTime(now);
            m_items->Post();
        }
        tr.Commit();
    }
    // One message per missing code, shown after the transaction has committed.
    for (const QString& code : invalid)
        Ui().ShowMessage(QStringLiteral("Invalid %1 Code - %2").arg(m_spec.Item, code));
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmPriceChange::TfrmPriceChange(TableCursor& table, tEcrPrg* prg, PriceChangeSpec spec, QWidget* parent)
    : TfrmPriceChange(std::make_unique<PriceChangeScreen>(table, prg, std::move(spec)), parent)
{
}

TfrmPriceChange::TfrmPriceChange(std::unique_ptr<PriceChangeScreen> screen, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::move(screen), parent)
{
    // Both constructors hand the base a PriceChangeScreen, so this cast holds.
    m_price = static_cast<PriceChangeScreen*>(&Screen());
    const PriceChangeSpec& spec = m_price->Spec();
    TableCursor& table = m_price->Table();
    auto* g = new QGridLayout(Body());
    g->addWidget(new QLabel(spec.Item + QStringLiteral(" Code"), Body()), 0, 0);
    edtCode = new QComboBox(Body());
    edtCode->setObjectName(QStringLiteral("edtCode"));
    g->addWidget(edtCode, 1, 0);
    g->addWidget(new QLabel(spec.Item + QStringLiteral(" Name"), Body()), 0, 1);
    edtName = new QComboBox(Body());
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMinimumContentsLength(16);
    g->addWidget(edtName, 1, 1);

    // Without a preset field, both prices share one group and the preset boxes stay null; run and
    // load test for that.
    if (spec.PresetField.isEmpty()) {
        auto* box = new QGroupBox(QStringLiteral("New Price/Preset/Qty"), Body());
        auto* prices = new QGridLayout(box);
        prices->addWidget(new QLabel(QStringLiteral("New Price"), box), 0, 0);
        edtNewPrice = new QLineEdit(box);
        prices->addWidget(edtNewPrice, 1, 0);
        prices->addWidget(new QLabel(QStringLiteral("Old Price"), box), 0, 1);
        edtOldPrice = new QLineEdit(box);
        prices->addWidget(edtOldPrice, 1, 1);
        g->addWidget(box, 2, 0, 1, 2);
    } else {
        // The new and the old price, each beside its preset box.
        const auto panel = [this, g](const char* name, const char* title, int column, QLineEdit*& price,
                                     QCheckBox*& preset) {
            auto* box = new QGroupBox(QLatin1String(title), Body());
            box->setObjectName(QLatin1String(name));
            auto* h = new QHBoxLayout(box);
            price = new QLineEdit(box);
            preset = new QCheckBox(QStringLiteral("Preset"), box);
            h->addWidget(price);
            h->addWidget(preset);
            g->addWidget(box, 2, column);
        };
        panel("pnlNew", "New Price/Preset", 0, edtNewPrice, chkNewPreset);
        panel("pnlOld", "Old Price/Preset", 1, edtOldPrice, chkOldPreset);
        // The old preset box only shows the item's flag.
        chkOldPreset->setEnabled(false);
    }
    edtNewPrice->setObjectName(QStringLiteral("edtNewPrice"));
    // Eight characters fit the largest accepted price written as "$9999.99".
    edtNewPrice->setMaxLength(8);
    edtOldPrice->setObjectName(QStringLiteral("edtOldPrice"));
    edtOldPrice->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text), Body());
        b->setObjectName(QLatin1String(name));
        // With autoDefault off, these buttons do not become the window's default button when they
        // take focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", "Add");
    btnUpdate = button("btnUpdate", "Update");
    btnDelete = button("btnDelete", "Delete");
    btnDeleteAll = button("btnDeleteAll", "Delete All");
    buttons->addStretch();
    lblRecordNum = new QLabel(Body());
    lblRecordNum->setObjectName(QStringLiteral("lblRecordNum"));
    buttons->addWidget(lblRecordNum);
    g->addLayout(buttons, 3, 0, 1, 2);

    grdPrice = new QTableView(Body());
    grdPrice->setObjectName(QStringLiteral("grdPrice"));
    m_model = new TableModel(&table, this);
    grdPrice->setModel(m_model);
    grdPrice->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPrice->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    grdPrice->horizontalHeader()->setStretchLastSection(true);
    FitColumnTitles(*grdPrice);
    g->addWidget(grdPrice, 4, 0, 1, 2);
    auto* nav = new QHBoxLayout;
    const std::pair<Qt::ArrowType, void (TableCursor::*)()> moves[] = {
        {Qt::UpArrow, &TableCursor::First},
        {Qt::LeftArrow, &TableCursor::Prior},
        {Qt::RightArrow, &TableCursor::Next},
        {Qt::DownArrow, &TableCursor::Last},
    };
    const char* tips[] = {"First record", "Prior record", "Next record", "Last record"};
    for (size_t i = 0; i < std::size(moves); ++i) {
        auto* b = new QToolButton(Body());
        b->setArrowType(moves[i].first);
        b->setToolTip(QLatin1String(tips[i]));
        nav->addWidget(b);
        navPrice << b;
        const auto move = moves[i].second;
        // The navigator moves the cursor through act and not run, so it neither copies the edits
        // nor reloads the controls. The grid's current cell then follows the cursor.
        connect(b, &QToolButton::clicked, this, [this, move] {
            act([this, move] { (m_price->Table().*move)(); });
            if (m_model->CurrentRow() >= 0)
                grdPrice->setCurrentIndex(m_model->index(m_model->CurrentRow(), 0));
        });
    }
    nav->addStretch();
    g->addLayout(nav, 5, 0, 1, 2);

    // load sets both combos' indexes, which emits currentIndexChanged. Without the m_loading
    // guard, each reload would call SelectCode again and overwrite the new price from the row or
    // item.
    const auto chosen = [this](int index) {
        if (!m_loading)
            run([this, index] { m_price->SelectCode(index); });
    };
    connect(edtCode, &QComboBox::currentIndexChanged, this, chosen);
    connect(edtName, &QComboBox::currentIndexChanged, this, chosen);
    connect(grdPrice, &QTableView::clicked, this, [this](const QModelIndex& index) {
        run([this, index] {
            // The clicked row becomes the list's current row before GridClick reads its code.
            m_model->SetCurrentRow(index.row());
            m_price->GridClick();
        });
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { run([this] { m_price->Add(); }); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { run([this] { m_price->Update(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { run([this] { m_price->Delete(); }); });
    connect(btnDeleteAll, &QPushButton::clicked, this, [this] { run([this] { m_price->DeleteAll(); }); });
    LoadControls = [this] { load(); };
    // OkClick calls this before its range message, so the controls and grid show the refused row.
    m_price->OnRefused = [this] {
        load();
        if (m_model->CurrentRow() >= 0)
            grdPrice->setCurrentIndex(m_model->index(m_model->CurrentRow(), 0));
    };
    resize(520, 480);
}

// Each action sees the price and flag as typed and is shown reloaded afterwards. act presumably
// reports a failure, and load still runs after it.
void TfrmPriceChange::run(const std::function<void()>& fn)
{
    m_price->NewPrice = edtNewPrice->text();
    if (chkNewPreset)
        m_price->NewPreset = chkNewPreset->isChecked();
    act(fn);
    load();
}

void TfrmPriceChange::load()
{
    m_loading = true;
    // Refilled only when the count differs; the codes change only in Activate, so this normally
    // happens once.
    if (edtCode->count() != m_price->Codes().size()) {
        edtCode->clear();
        edtCode->addItems(m_price->Codes());
        edtName->clear();
        edtName->addItems(m_price->Names());
    }
    edtCode->setCurrentIndex(m_price->Selected());
    edtName->setCurrentIndex(m_price->Selected());
    edtNewPrice->setText(m_price->NewPrice);
    edtOldPrice->setText(m_price->OldPrice());
    if (chkNewPreset) {
        chkNewPreset->setChecked(m_price->NewPreset);
        chkOldPreset->setChecked(m_price->OldPreset());
    }
    lblRecordNum->setText(m_price->RecordNum());
    m_loading = false;
}
