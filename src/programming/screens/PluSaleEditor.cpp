/*
 * Edits one PLU sale list row of a register program: PluSaleEditor holds the row's number, name,
 * dates and item list in memory, and TfrmPluSaleEditor shows them in widgets. Activate reads the
 * row and opens the register model's PLU table. Add, Remove and PriceChange edit only the
 * in-memory items, while FindFirst, FindNext and TitleClick move or reorder the PLU table's
 * cursor. SaveRow writes everything back into the row, and OkClick passes to the base only when
 * that succeeds. Every window button goes through run, which copies the widgets into the screen,
 * performs the action, then redraws both grids and the price edits. PluSaleDatesRefusal is the one
 * date rule, shared by the editor and by the row check registered for the sale-list grid.
 */
#include "PluSaleEditor.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecItemScreens.h"
#include "EcrPrgUnit.h"
#include "InputGuards.h"
#include "PrgRowChecks.h"
#include "ScreenFit.h"
#include "SysFormat.h"
#include "TableModel.h"
#include "UiServices.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace PluSaleEditorU {

// "$1.99" of a price held as a number.
QString currency(double value)
{
    // Rounding to the nearest cent, not truncating, keeps a price such as 1.99 at 199 cents even
    // when its product with 100 lands a hair below 199.
    return PluSale::FormatPrice(std::llround(value * 100));
}

} // namespace PluSaleEditorU

// Only a pointer to the spec is kept, so the spec must outlive the editor.
PluSaleEditor::PluSaleEditor(TableCursor& table, tEcrPrg* prg, const PluSaleSpec& spec)
    : PrgDetailScreen(table, prg), m_spec(&spec)
{
}

QString PluSaleEditor::priceText() const
{
    // Reads the PLU table's current row, so m_plus must be set and the table non-empty; every
    // caller checks this first.
    return PluSaleEditorU::currency(m_plus->FieldByName(m_spec->PriceField).AsFloat());
}

void PluSaleEditor::Activate()
{
    PrgDetailScreen::Activate();
    TableCursor& t = Table();
    ListNum = t.FieldByName("List Num").AsString();
    ListName = t.FieldByName("List Name").AsString();
    // Each date and its time picker get the whole stored moment; Moment later keeps only the whole
    // days of one and the day fraction of the other.
    BeginDate = BeginTime = t.FieldByName("List Begin Date").AsDateTime();
    EndDate = EndTime = t.FieldByName("List End Date").AsDateTime();

    const QString modelClass = TecItemScreens::ModelClassOf(Prg());
    // With no PluClass in the spec, the class looked up is an empty string.
    const QString cls = m_spec->PluClass ? m_spec->PluClass(modelClass) : QString();
    tEcrPrg* plu = tEcr::FindPrgByClass(TecItemScreens::ModelOf(Prg()), cls);
    if (!plu)
        throw Exception(QStringLiteral("The register model has no program %1").arg(cls));
    m_plus = &plu->OpenPrgTable();

    // An empty decoded list gets one blank item, so the grid always has a row; Add, Remove and
    // SaveRow treat a front item with an empty Plu as "no items".
    m_items = PluSale::ReadItems(t.FieldByName("List Items").AsBytes());
    if (m_items.empty())
        m_items.emplace_back();

    // With no PLUs, neither the regular price nor the search options are set, so m_search may stay
    // empty.
    if (m_plus->IsEmpty())
        return;
    PluMoved();
    // The options are built only once, so a later activation keeps the user's Search By choice.
    if (m_search.isEmpty()) {
        QStringList indexes;
        for (const IndexDef& ix : m_plus->IndexDefs())
            indexes << ix.FieldList();
        m_search = m_spec->SearchItems ? m_spec->SearchItems(indexes, modelClass) : indexes;
        SearchIndex = 0;
    }
}

void PluSaleEditor::PluMoved()
{
    // An empty or missing PLU table clears the regular price instead of reading a row.
    m_regPrice = m_plus && !m_plus->IsEmpty() ? priceText() : QString();
}

QString PluSaleEditor::checkedSalePrice()
{
    // -1 stays as the refusal marker when parsing fails or an EConvertError is thrown.
    int64_t cents = -1;
    try {
        if (m_spec->RoundSalePrice) {
            // A number of any decimals, rounded to the cent.
            QString t = SalePrice.trimmed();
            // A leading "$", as FormatPrice writes it, is accepted, so " $1.234 " becomes "1.234",
            // which gives 123 cents and "$1.23".
            if (t.startsWith(QLatin1Char('$')))
                t = t.mid(1).trimmed();
            bool number = false;
            const double v = t.toDouble(&number);
            for (QChar c : t)
                number = number && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'));
            if (number && std::isfinite(v))
                cents = std::llround(v * 100);
        } else {
            // Without rounding, the price text goes to PriceCents; an EConvertError from it leaves
            // cents at -1.
            cents = TecItemScreens::PriceCents(SalePrice);
        }
    } catch (const EConvertError&) {
    }
    // Zero cents is accepted; the top is MaxPriceCents inclusive.
    if (cents < 0 || cents > TecItemScreens::MaxPriceCents) {
        Ui().ShowMessage(QStringLiteral("You have not entered a valid sale price."));
        return {};
    }
    // The edit is rewritten in the fixed form, so the user sees the price that was actually taken.
    SalePrice = PluSale::FormatPrice(cents);
    return SalePrice;
}

void PluSaleEditor::Add()
{
    if (!m_plus || m_plus->IsEmpty())
        return;
    const QString plu = PluSale::PluText(m_plus->FieldByName(m_spec->CodeField).AsFloat());
    // Duplicates are matched on the PLU text and refused before the sale price is checked.
    for (const PluSale::Item& it : m_items)
        if (it.Plu == plu) {
            Ui().ShowMessage(QStringLiteral("This PLU is already in the sale list."));
            return;
        }
    const QString sale = checkedSalePrice();
    if (sale.isEmpty())
        return;
    // The blank placeholder row is filled in place instead of adding a second row after it.
    if (!m_items.front().Plu.isEmpty())
        m_items.emplace_back();
    m_items.back() = {plu, m_plus->FieldByName(m_spec->NameField).AsString(), priceText(), sale};
    // On success the sale price edit is cleared; run copies this empty value back into the widget.
    SalePrice.clear();
    // The PLU counts as changed for the changes-only sends from now on.
    m_plus->Edit();
    // This Edit and Post on the PLU table take effect at once, apart from the sale list row.
    m_plus->FieldByName("DtModified").SetAsDateTime(Now());
    m_plus->Post();
}

void PluSaleEditor::Remove(int row)
{
    // A row of -1 (nothing selected in the grid) or past the end does nothing.
    if (row < 0 || row >= int(m_items.size()))
        return;
    // The last item is blanked rather than erased, keeping the one-row invariant.
    if (m_items.size() == 1)
        m_items.front() = {};
    else
        m_items.erase(m_items.begin() + row);
}

void PluSaleEditor::PriceChange(int row)
{
    // The price is checked before the row, so a bad price is reported even when no item is
    // selected.
    const QString sale = checkedSalePrice();
    if (sale.isEmpty())
        return;
    if (row >= 0 && row < int(m_items.size()) && !m_items[size_t(row)].Plu.isEmpty()) {
        m_items[size_t(row)].Sale = sale;
        SalePrice.clear();
        return;
    }
    Ui().ShowMessage(QStringLiteral("There are no PLUs in your sale to edit"));
    // When no item can take the price, the edit gets back a plain number made from the fixed form,
    // e.g. 1.49 instead of "$1.49".
    SalePrice = FloatToStr(double(PluSale::ParsePrice(sale)) / 100);
}

QString PluSaleEditor::searchField() const
{
    // An index of several fields is searched on its first field.
    return SearchIndex >= 0 && SearchIndex < m_search.size() ? m_search[SearchIndex].section(QLatin1Char(';'), 0, 0)
                                                             : QString();
}

// Three rules: a substring anywhere (used by FindNext), an exact match when the spec asks for it,
// otherwise a prefix. All text comparisons ignore case.
bool PluSaleEditor::matches(const QString& field, const QString& text, bool anywhere)
{
    const TableField& f = m_plus->FieldByName(field);
    const QString value = f.AsString();
    if (anywhere)
        return value.contains(text, Qt::CaseInsensitive);
    if (m_spec->FindFirstExact) {
        bool number = false;
        const double wanted = text.trimmed().toDouble(&number);
        // Non-text fields are compared as numbers, so "0012" finds 12; text that is not a number,
        // or a null field, never matches.
        if (f.DataType() != FieldType::Alpha)
            return number && !f.IsNull() && f.AsFloat() == wanted;
        // Text fields must equal the value once both are trimmed.
        return value.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0;
    }
    return value.startsWith(text, Qt::CaseInsensitive);
}

void PluSaleEditor::FindFirst(const QString& text)
{
    const QString field = searchField();
    if (field.isEmpty() || !m_plus || !m_plus->FindField(field))
        return;
    // Without this check an empty value matches the first row under the prefix rule, since every
    // string starts with "".
    if (text.isEmpty() && m_spec->FindFirstNeedsValue) {
        Ui().MessageDlg(QStringLiteral("Searching value is blank"), TMsgDlgType::mtInformation, mbOK, mbOK);
        return;
    }
    // The position is saved so a failed search returns the cursor to the PLU that was showing.
    const TableBookmark here = m_plus->GetBookmark();
    for (m_plus->First(); !m_plus->Eof(); m_plus->Next())
        if (matches(field, text, false)) {
            PluMoved();
            return;
        }
    if (here.Valid)
        m_plus->GotoBookmark(here);
    Ui().MessageDlg(m_spec->FindFirstMissing, TMsgDlgType::mtInformation, mbOK, mbOK);
}

void PluSaleEditor::FindNext(const QString& text)
{
    const QString field = searchField();
    if (field.isEmpty() || !m_plus || !m_plus->FindField(field))
        return;
    // An empty value is always refused here, whatever the spec says for Find First.
    if (text.isEmpty()) {
        Ui().MessageDlg(QStringLiteral("Searching value is blank"), TMsgDlgType::mtInformation, mbOK, mbOK);
        return;
    }
    // The search starts at the row after the current one and does not wrap to the top; it always
    // uses the substring rule, not the spec's Find First rule.
    for (m_plus->Next(); !m_plus->Eof(); m_plus->Next())
        if (matches(field, text, true)) {
            PluMoved();
            return;
        }
    // The search stopped on the last row.
    PluMoved();
    Ui().MessageDlg(QStringLiteral("Item not found"), TMsgDlgType::mtInformation, mbOK, mbOK);
}

void PluSaleEditor::TitleClick(const QString& field)
{
    if (!m_plus)
        return;
    for (const IndexDef& ix : m_plus->IndexDefs())
        if (ix.FieldList().compare(field, Qt::CaseInsensitive) == 0) {
            // The primary index is chosen by an empty index name.
            Guarded([&] { m_plus->SetIndexName(ix.IsPrimary() ? QString() : ix.Name); });
            PluMoved();
            return;
        }
}

TDateTime PluSaleEditor::Moment(TDateTime date, TDateTime time)
{
    // A list without a date keeps the date empty, not day 0 (12/30/1899).
    if (std::floor(date) <= 0)
        return 0;
    // The time's fraction is taken as an absolute value, so a time stored before day 0, e.g.
    // -1.25, still gives 0.25 (6 AM) on the chosen date.
    return std::floor(date) + std::fabs(time - std::trunc(time));
}

bool PluSaleEditor::SaveRow()
{
    // Both checks run before t.Edit, so a refusal leaves the table row untouched.
    if (!StorableText(QStringLiteral("List Name"), ListName))
        return false;
    const TDateTime begin = Moment(BeginDate, BeginTime), end = Moment(EndDate, EndTime);
    if (const std::optional<QString> refused = PluSaleDatesRefusal(begin, end)) {
        Ui().ShowMessage(*refused);
        if (OnEndRefused)
            OnEndRefused();
        return false;
    }
    TableCursor& t = Table();
    t.Edit();
    t.FieldByName("List Num").SetAsString(ListNum);
    t.FieldByName("List Name").SetAsString(ListName);
    // A list holding only the blank placeholder is stored as no items at all.
    const bool none = m_items.empty() || m_items.front().Plu.isEmpty();
    t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(none ? std::vector<PluSale::Item>{} : m_items));
    const auto setDate = [&t](const char* field, TDateTime at) {
        // A moment of 0 or less is stored as an empty field rather than as day 0.
        if (at <= 0)
            t.FieldByName(field).SetAsString(QString());
        else
            t.FieldByName(field).SetAsDateTime(at);
    };
    setDate("List Begin Date", begin);
    setDate("List End Date", end);
    return true;
}

std::optional<QString> PluSaleDatesRefusal(TDateTime begin, TDateTime end)
{
    // A list is refused only when both moments are set and the end is strictly earlier; equal
    // moments, or either one missing, pass.
    if (begin <= 0 || end <= 0 || end >= begin)
        return std::nullopt;
    const auto shown = [](TDateTime at) {
        // Shown as month/day/year with a 12-hour clock, the same display formats as the pickers.
        return DateTimeToQDateTime(at).toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    };
    return QStringLiteral("End Date/Time %1 is before Begin Date/Time %2: the sale list would never run. Please "
                          "change the dates.")
        .arg(shown(end), shown(begin));
}

void RegisterPluSaleRowChecks(const PluSaleSpec& spec)
{
    // The check captures nothing from the spec; only its class name keys the registration. The
    // refusal is attached to the end date field.
    RegisterPrgRowChecks(spec.ClassName, [](TableCursor& row, bool) -> std::optional<RowRefusal> {
        // A blank date passes, as in the editor.
        const auto at = [&row](const char* field) {
            const TableField& f = row.FieldByName(QLatin1String(field));
            return f.IsNull() ? TDateTime(0) : f.AsDateTime();
        };
        if (const std::optional<QString> refused = PluSaleDatesRefusal(at("List Begin Date"), at("List End Date")))
            return RowRefusal{QStringLiteral("List End Date"), *refused};
        return std::nullopt;
    });
}

void PluSaleEditor::OkClick(int tag)
{
    // If SaveRow refuses, the base OK never runs and the window stays open.
    if (SaveRow())
        PrgDetailScreen::OkClick(tag);
}

// ---- the window ----

TfrmPluSaleEditor::TfrmPluSaleEditor(TableCursor& table, tEcrPrg* prg, const PluSaleSpec& spec, QWidget* parent)
    : TfrmPluSaleEditor(std::make_unique<PluSaleEditor>(table, prg, spec), parent)
{
}

TfrmPluSaleEditor::TfrmPluSaleEditor(std::unique_ptr<PluSaleEditor> screen, QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::move(screen), parent)
{
    // The cast relies on DetailScreen() returning the screen passed in, which this constructor's
    // parameter types as a PluSaleEditor.
    m_sale = static_cast<PluSaleEditor*>(&DetailScreen());
    build();
}

void TfrmPluSaleEditor::build()
{
    const QString cls = m_sale->Spec().ClassName;
    // The class name minus its first character becomes the object name, e.g.
    // "TfrmEcrPrgTecSL9000PLUSale" gives "frmEcrPrgTecSL9000PLUSale".
    setObjectName(cls.isEmpty() ? QStringLiteral("frmPluSaleEditor") : cls.mid(1));
    auto* g = new QGridLayout(Body());
    const auto label = [this, g](const QString& text, int row, int col) {
        g->addWidget(new QLabel(text, Body()), row, col);
    };
    label(m_sale->Spec().ListNumLabel, 0, 0);
    DBEdit1 = new QLineEdit(Body());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    g->addWidget(DBEdit1, 0, 1);
    label(QStringLiteral("List Name"), 0, 2);
    DBEdit2 = new QLineEdit(Body());
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(30);
    g->addWidget(DBEdit2, 0, 3, 1, 2);
    label(QStringLiteral("Begin Date/Time"), 1, 0);
    dtpBegin = new QDateEdit(Body());
    dtpBeginTime = new QTimeEdit(Body());
    label(QStringLiteral("End Date/Time"), 1, 2);
    dtpEnd = new QDateEdit(Body());
    dtpEndTime = new QTimeEdit(Body());
    dtpBegin->setObjectName(QStringLiteral("dtpBegin"));
    dtpBeginTime->setObjectName(QStringLiteral("dtpBeginTime"));
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    dtpEndTime->setObjectName(QStringLiteral("dtpEndTime"));
    // Two pickers share a label: a date or time refused is named by these.
    dtpBegin->setAccessibleName(QStringLiteral("Begin Date"));
    dtpBeginTime->setAccessibleName(QStringLiteral("Begin Time"));
    dtpEnd->setAccessibleName(QStringLiteral("End Date"));
    dtpEndTime->setAccessibleName(QStringLiteral("End Time"));
    for (QDateEdit* d : {dtpBegin, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        // An empty date (day 0 of the stored dates) shows empty.
        d->setMinimumDate(DateTimeToQDate(0));
        d->setSpecialValueText(QStringLiteral(" "));
    }
    for (QTimeEdit* tm : {dtpBeginTime, dtpEndTime})
        tm->setDisplayFormat(QStringLiteral("hh:mm AP"));
    auto* begin = new QHBoxLayout;
    begin->addWidget(dtpBegin);
    begin->addWidget(dtpBeginTime);
    g->addLayout(begin, 1, 1);
    auto* end = new QHBoxLayout;
    end->addWidget(dtpEnd);
    end->addWidget(dtpEndTime);
    g->addLayout(end, 1, 3, 1, 2);

    grdPLU = new QTableView(Body());
    grdPLU->setObjectName(QStringLiteral("grdPLU"));
    grdPLU->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPLU->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPLU->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPLU->setTabKeyNavigation(false); // Tab leaves the grids; the arrows move in them
    // Clicking a title sends that column's field to TitleClick, connected below.
    grdPLU->horizontalHeader()->setSectionsClickable(true);
    grdPLU->setMinimumWidth(360);
    g->addWidget(grdPLU, 2, 0, 1, 2);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    btnAdd = new QPushButton(QStringLiteral("---->"), Body());
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRemove = new QPushButton(QStringLiteral("<----"), Body());
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnPriceChange = new QPushButton(QStringLiteral("Price Change"), Body());
    btnPriceChange->setObjectName(QStringLiteral("btnPriceChange"));
    btnPriceChange->setToolTip(QStringLiteral("Edits the price of the item selected in the right grid"));
    middle->addWidget(new QLabel(QStringLiteral("Regular Price"), Body()));
    edtRegPrice = new QLineEdit(Body());
    edtRegPrice->setObjectName(QStringLiteral("edtRegPrice"));
    edtRegPrice->setReadOnly(true);
    middle->addWidget(edtRegPrice);
    middle->addWidget(new QLabel(QStringLiteral("Sales Price"), Body()));
    edtSalePrice = new QLineEdit(Body());
    edtSalePrice->setObjectName(QStringLiteral("edtSalePrice"));
    // Nine characters fit the largest price strings the edit is expected to hold.
    edtSalePrice->setMaxLength(9);
    middle->addWidget(edtSalePrice);
    for (QPushButton* b : {btnAdd, btnRemove, btnPriceChange}) {
        b->setAutoDefault(false);
        middle->addWidget(b);
    }
    middle->addStretch();
    g->addLayout(middle, 2, 2);

    // Starts with one row, matching the editor's rule of at least one item.
    grdItems = new QTableWidget(1, 4, Body());
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setHorizontalHeaderLabels(
        {QStringLiteral("PLU Number"), QStringLiteral("Descriptor"), QStringLiteral("Reg Price"), QStringLiteral("Sale Price")});
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setTabKeyNavigation(false);
    grdItems->setMinimumWidth(400);
    g->addWidget(grdItems, 2, 3, 1, 2);

    rgpSearchBy = new QGroupBox(QStringLiteral("Search By"), Body());
    // The radio buttons are added to this layout in load(), once the options are known.
    new QHBoxLayout(rgpSearchBy);
    g->addWidget(rgpSearchBy, 3, 0, 1, 2);
    auto* find = new QHBoxLayout;
    edtSearchValue = new QLineEdit(Body());
    edtSearchValue->setObjectName(QStringLiteral("edtSearchValue"));
    btnSearch = new QPushButton(QStringLiteral("Find First"), Body());
    btnSearchNext = new QPushButton(QStringLiteral("Find Next"), Body());
    // Enter in the value finds; elsewhere it presses no button of its own.
    btnSearch->setAutoDefault(false);
    btnSearchNext->setAutoDefault(false);
    // Enter in the search value acts as Find First.
    connect(edtSearchValue, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    edtSearchValue->setProperty(kOwnsEnter, true);
    find->addWidget(edtSearchValue);
    find->addWidget(btnSearch);
    find->addWidget(btnSearchNext);
    g->addLayout(find, 3, 2, 1, 3);
    g->setRowStretch(2, 1);

    // The selected item row is read at click time; -1 when nothing is selected.
    const auto selectedItem = [this] { return grdItems->currentRow(); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { run([this] { m_sale->Add(); }); });
    connect(btnRemove, &QPushButton::clicked, this,
            [this, selectedItem] { run([this, selectedItem] { m_sale->Remove(selectedItem()); }); });
    connect(btnPriceChange, &QPushButton::clicked, this,
            [this, selectedItem] { run([this, selectedItem] { m_sale->PriceChange(selectedItem()); }); });
    connect(btnSearch, &QPushButton::clicked, this,
            [this] { run([this] { m_sale->FindFirst(edtSearchValue->text()); }); });
    connect(btnSearchNext, &QPushButton::clicked, this,
            [this] { run([this] { m_sale->FindNext(edtSearchValue->text()); }); });
    connect(grdPLU->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The header section is taken as the field's index, since the model's columns follow the
        // table's fields (some are only hidden).
        if (m_sale->Plus() && section < m_sale->Plus()->FieldCount())
            run([this, section] { m_sale->TitleClick(m_sale->Plus()->Fields(section).FieldName()); });
    });
    LoadControls = [this] { load(); };
    SaveControls = [this] { save(); };
    // A date refusal puts focus back on the end date picker.
    m_sale->OnEndRefused = [this] { FocusBack(*dtpEnd); };
    resize(980, 560);
}

TfrmPluSaleEditor::~TfrmPluSaleEditor()
{
    // Detaching the model first means the view never holds the TableModel, a child of the window,
    // while the window's children are destroyed.
    if (grdPLU)
        grdPLU->setModel(nullptr);
}

void TfrmPluSaleEditor::run(const std::function<void()>& fn)
{
    // The widgets are copied in first, so the action sees the current sale price, dates and search
    // choice; afterward both grids and the price edits are redrawn from the screen.
    save();
    act(fn);
    showItems();
    showPlu();
    edtSalePrice->setText(m_sale->SalePrice);
}

void TfrmPluSaleEditor::save()
{
    m_sale->ListNum = DBEdit1->text();
    m_sale->ListName = DBEdit2->text();
    const auto dateOf = [](QDateEdit* d) {
        // A date at the picker's minimum (shown blank) is read as 0, i.e. no date.
        return d->date() == d->minimumDate() ? 0.0 : QDateTimeToDateTime(d->date().startOfDay());
    };
    m_sale->BeginDate = dateOf(dtpBegin);
    // Times are stored on day 0, so only their day fraction counts in Moment.
    m_sale->BeginTime = QDateTimeToDateTime(QDateTime(QDate(1899, 12, 30), dtpBeginTime->time()));
    m_sale->EndDate = dateOf(dtpEnd);
    m_sale->EndTime = QDateTimeToDateTime(QDateTime(QDate(1899, 12, 30), dtpEndTime->time()));
    m_sale->SalePrice = edtSalePrice->text();
    // The checked radio button sets SearchIndex; with none checked, the previous index stays.
    for (int i = 0; i < m_searchButtons.size(); ++i)
        if (m_searchButtons[i]->isChecked())
            m_sale->SearchIndex = i;
}

void TfrmPluSaleEditor::load()
{
    DBEdit1->setText(m_sale->ListNum);
    DBEdit2->setText(m_sale->ListName);
    dtpBegin->setDate(DateTimeToQDate(m_sale->BeginDate));
    dtpBeginTime->setTime(DateTimeToQDateTime(m_sale->BeginTime).time());
    dtpEnd->setDate(DateTimeToQDate(m_sale->EndDate));
    dtpEndTime->setTime(DateTimeToQDateTime(m_sale->EndTime).time());
    edtSalePrice->setText(m_sale->SalePrice);
    // The model is built once, on the first load after the PLU table exists; an empty PluColumns
    // leaves every column shown.
    if (m_sale->Plus() && !m_pluModel) {
        m_pluModel = new TableModel(m_sale->Plus(), this);
        grdPLU->setModel(m_pluModel);
        const QStringList& shown = m_sale->Spec().PluColumns;
        for (int c = 0; c < m_pluModel->columnCount(); ++c)
            grdPLU->setColumnHidden(
                c, !shown.isEmpty() && !shown.contains(m_sale->Plus()->Fields(c).FieldName(), Qt::CaseInsensitive));
        FitColumnTitles(*grdPLU);
        connect(grdPLU->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& index) {
                    // Comparing with the model's current row stops a loop: showPlu's
                    // setCurrentIndex raises this signal again, but for the same row.
                    if (index.isValid() && index.row() != m_pluModel->CurrentRow())
                        run([this, index] {
                            m_pluModel->SetCurrentRow(index.row());
                            m_sale->PluMoved();
                        });
                });
    }
    if (m_searchButtons.isEmpty()) {
        for (const QString& option : m_sale->SearchOptions()) {
            auto* b = new QRadioButton(option, rgpSearchBy);
            rgpSearchBy->layout()->addWidget(b);
            m_searchButtons << b;
        }
        // SearchIndex is 0 from Activate at this point, so the first option is checked.
        if (!m_searchButtons.isEmpty())
            m_searchButtons[m_sale->SearchIndex]->setChecked(true);
    }
    showItems();
    showPlu();
}

void TfrmPluSaleEditor::showItems()
{
    const std::vector<PluSale::Item>& items = m_sale->Items();
    const int current = grdItems->currentRow();
    grdItems->setRowCount(int(items.size()));
    for (int r = 0; r < int(items.size()); ++r) {
        const PluSale::Item& it = items[size_t(r)];
        const QString cells[] = {it.Plu, it.Name, it.Regular, it.Sale};
        for (int c = 0; c < 4; ++c)
            grdItems->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The selection keeps its row, clamped to the new size: removing the last of four items moves
    // it from row 3 to row 2, and no selection (-1) becomes row 0.
    grdItems->setCurrentCell(std::clamp(current, 0, int(items.size()) - 1), 0);
}

void TfrmPluSaleEditor::showPlu()
{
    edtRegPrice->setText(m_sale->RegPrice());
    // The grid's cursor follows the table's current row and keeps its column, or column 0 when
    // none is set.
    if (m_pluModel && m_pluModel->CurrentRow() >= 0)
        grdPLU->setCurrentIndex(m_pluModel->index(m_pluModel->CurrentRow(), std::max(0, grdPLU->currentIndex().column())));
}
