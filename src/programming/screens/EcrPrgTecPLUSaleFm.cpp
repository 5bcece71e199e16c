#include "EcrPrgTecPLUSaleFm.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecItemScreens.h"
#include "EcrPrgUnit.h"
#include "InputGuards.h"
#include "TableModel.h"
#include "UiServices.h"
#include "tec/EcrPrgTecPrice.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <cmath>

namespace EcrPrgTecPLUSaleFm {

QString priceText(TableCursor& t, const char* field)
{
    return PluSale::FormatPrice(std::llround(t.FieldByName(field).AsFloat() * 100));
}

} // namespace EcrPrgTecPLUSaleFm

void PluSaleScreen::Activate()
{
    PrgDetailScreen::Activate();
    TableCursor& t = Table();
    ListNum = t.FieldByName("List Num").AsString();
    ListName = t.FieldByName("List Name").AsString();
    BeginDate = BeginTime = t.FieldByName("List Begin Date").AsDateTime();
    EndDate = EndTime = t.FieldByName("List End Date").AsDateTime();

    const QString modelClass = TecItemScreens::ModelClassOf(Prg());
    const QString cls = TecGeneric::tEcrPrgTecPLUPrstPrc::PluClassOf(modelClass);
    tEcrPrg* plu = tEcr::FindPrgByClass(TecItemScreens::ModelOf(Prg()), cls);
    if (!plu)
        throw Exception(QStringLiteral("The register model has no program %1").arg(cls));
    m_plus = &plu->OpenPrgTable();

    m_items = PluSale::ReadItems(t.FieldByName("List Items").AsBytes());
    if (m_items.empty())
        m_items.emplace_back();

    if (m_plus->IsEmpty())
        return;
    PluMoved();
    if (m_search.isEmpty()) {
        for (const IndexDef& ix : m_plus->IndexDefs())
            m_search << ix.FieldList();
        const int dropped = modelClass == QLatin1String("tEcrTecMa1650") ? 0 : 2;
        if (dropped < m_search.size())
            m_search.removeAt(dropped);
        SearchIndex = 0;
    }
}

void PluSaleScreen::PluMoved()
{
    m_regPrice = m_plus && !m_plus->IsEmpty() ? EcrPrgTecPLUSaleFm::priceText(*m_plus, "Preset Price") : QString();
}

QString PluSaleScreen::checkedSalePrice()
{
    int64_t cents = -1;
    try {
        cents = TecItemScreens::PriceCents(SalePrice);
    } catch (const EConvertError&) {
    }
    if (cents < 0 || cents > TecItemScreens::MaxPriceCents) {
        Ui().ShowMessage(QStringLiteral("You have not entered a valid sale price."));
        return {};
    }
    SalePrice = PluSale::FormatPrice(cents);
    return SalePrice;
}

void PluSaleScreen::Add()
{
    if (!m_plus || m_plus->IsEmpty())
        return;
    const QString plu = PluSale::PluText(m_plus->FieldByName("PLU Code").AsFloat());
    for (const PluSale::Item& it : m_items)
        if (it.Plu == plu) {
            Ui().ShowMessage(QStringLiteral("This PLU is already in the sale list."));
            return;
        }
    const QString sale = checkedSalePrice();
    if (sale.isEmpty())
        return;
    if (!m_items.front().Plu.isEmpty())
        m_items.emplace_back();
    m_items.back() = {plu, m_plus->FieldByName("PLU Name").AsString(),
                      EcrPrgTecPLUSaleFm::priceText(*m_plus, "Preset Price"), sale};
    SalePrice.clear();
    // The PLU counts as changed for the PLU change programs from now on.
    m_plus->Edit();
    m_plus->FieldByName("DtModified").SetAsDateTime(Now());
    m_plus->Post();
}

void PluSaleScreen::Remove(int row)
{
    if (row < 0 || row >= int(m_items.size()))
        return;
    if (m_items.size() == 1)
        m_items.front() = {};
    else
        m_items.erase(m_items.begin() + row);
}

void PluSaleScreen::PriceChange(int row)
{
    const QString sale = checkedSalePrice();
    if (sale.isEmpty())
        return;
    if (row >= 0 && row < int(m_items.size()) && !m_items[size_t(row)].Plu.isEmpty()) {
        m_items[size_t(row)].Sale = sale;
        SalePrice.clear();
        return;
    }
    Ui().ShowMessage(QStringLiteral("There are no PLUs in your sale to edit"));
    SalePrice = FloatToStr(double(TecItemScreens::PriceCents(sale)) / 100);
}

QString PluSaleScreen::searchField() const
{
    // An index of several fields is searched on its first field.
    return SearchIndex >= 0 && SearchIndex < m_search.size() ? m_search[SearchIndex].section(QLatin1Char(';'), 0, 0)
                                                             : QString();
}

bool PluSaleScreen::matches(const QString& field, const QString& text, bool anywhere)
{
    const QString value = m_plus->FieldByName(field).AsString();
    return anywhere ? value.contains(text, Qt::CaseInsensitive) : value.startsWith(text, Qt::CaseInsensitive);
}

void PluSaleScreen::FindFirst(const QString& text)
{
    const QString field = searchField();
    if (field.isEmpty() || !m_plus || !m_plus->FindField(field))
        return;
    const TableBookmark here = m_plus->GetBookmark();
    for (m_plus->First(); !m_plus->Eof(); m_plus->Next())
        if (matches(field, text, false)) {
            PluMoved();
            return;
        }
    if (here.Valid)
        m_plus->GotoBookmark(here);
    Ui().MessageDlg(QStringLiteral("Item not found"), TMsgDlgType::mtInformation, mbOK, mbOK);
}

void PluSaleScreen::FindNext(const QString& text)
{
    const QString field = searchField();
    if (field.isEmpty() || !m_plus || !m_plus->FindField(field))
        return;
    if (text.isEmpty()) {
        Ui().MessageDlg(QStringLiteral("Searching value is blank"), TMsgDlgType::mtInformation, mbOK, mbOK);
        return;
    }
    for (m_plus->Next(); !m_plus->Eof(); m_plus->Next())
        if (matches(field, text, true)) {
            PluMoved();
            return;
        }
    // The search stopped on the last row.
    PluMoved();
    Ui().MessageDlg(QStringLiteral("Item not found"), TMsgDlgType::mtInformation, mbOK, mbOK);
}

void PluSaleScreen::TitleClick(const QString& field)
{
    if (!m_plus)
        return;
    for (const IndexDef& ix : m_plus->IndexDefs())
        if (ix.FieldList().compare(field, Qt::CaseInsensitive) == 0) {
            Guarded([&] { m_plus->SetIndexName(ix.IsPrimary() ? QString() : ix.Name); });
            PluMoved();
            return;
        }
}

bool PluSaleScreen::SaveRow()
{
    if (!StorableText(QStringLiteral("List Name"), ListName))
        return false;
    TableCursor& t = Table();
    t.Edit();
    t.FieldByName("List Num").SetAsString(ListNum);
    t.FieldByName("List Name").SetAsString(ListName);
    const bool none = m_items.empty() || m_items.front().Plu.isEmpty();
    t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(none ? std::vector<PluSale::Item>{} : m_items));
    const auto merged = [](TDateTime date, TDateTime time) {
        return std::floor(date) + std::fabs(time - std::trunc(time));
    };
    t.FieldByName("List Begin Date").SetAsDateTime(merged(BeginDate, BeginTime));
    t.FieldByName("List End Date").SetAsDateTime(merged(EndDate, EndTime));
    return true;
}

void PluSaleScreen::OkClick(int tag)
{
    if (SaveRow())
        PrgDetailScreen::OkClick(tag);
}

// ---- the window ----

TfrmEcrPrgTecPLUSale::TfrmEcrPrgTecPLUSale(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<PluSaleScreen>(table, prg), parent)
{
    m_sale = static_cast<PluSaleScreen*>(&DetailScreen());
    setObjectName(QStringLiteral("frmEcrPrgTecPLUSale"));
    auto* g = new QGridLayout(Body());
    const auto label = [this, g](const char* text, int row, int col) {
        g->addWidget(new QLabel(QLatin1String(text), Body()), row, col);
    };
    label("List Num", 0, 0);
    DBEdit1 = new QLineEdit(Body());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    g->addWidget(DBEdit1, 0, 1);
    label("List Name", 0, 2);
    DBEdit2 = new QLineEdit(Body());
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(30);
    g->addWidget(DBEdit2, 0, 3, 1, 2);
    label("Begin Date/Time", 1, 0);
    dtpBegin = new QDateEdit(Body());
    dtpBeginTime = new QTimeEdit(Body());
    label("End Date/Time", 1, 2);
    dtpEnd = new QDateEdit(Body());
    dtpEndTime = new QTimeEdit(Body());
    for (QDateEdit* d : {dtpBegin, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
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
    grdPLU->horizontalHeader()->setSectionsClickable(true);
    grdPLU->setMinimumWidth(360);
    g->addWidget(grdPLU, 2, 0, 1, 2);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    btnAdd = new QPushButton(QStringLiteral("---->"), Body());
    btnRemove = new QPushButton(QStringLiteral("<----"), Body());
    btnPriceChange = new QPushButton(QStringLiteral("Price Change"), Body());
    btnPriceChange->setToolTip(QStringLiteral("Edits the price of the item selected in the right grid"));
    middle->addWidget(new QLabel(QStringLiteral("Regular Price"), Body()));
    edtRegPrice = new QLineEdit(Body());
    edtRegPrice->setReadOnly(true);
    middle->addWidget(edtRegPrice);
    middle->addWidget(new QLabel(QStringLiteral("Sales Price"), Body()));
    edtSalePrice = new QLineEdit(Body());
    edtSalePrice->setObjectName(QStringLiteral("edtSalePrice"));
    edtSalePrice->setMaxLength(9);
    middle->addWidget(edtSalePrice);
    for (QPushButton* b : {btnAdd, btnRemove, btnPriceChange}) {
        b->setAutoDefault(false);
        middle->addWidget(b);
    }
    middle->addStretch();
    g->addLayout(middle, 2, 2);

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
    connect(edtSearchValue, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    find->addWidget(edtSearchValue);
    find->addWidget(btnSearch);
    find->addWidget(btnSearchNext);
    g->addLayout(find, 3, 2, 1, 3);
    g->setRowStretch(2, 1);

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
        if (m_sale->Plus() && section < m_sale->Plus()->FieldCount())
            run([this, section] { m_sale->TitleClick(m_sale->Plus()->Fields(section).FieldName()); });
    });
    LoadControls = [this] { load(); };
    SaveControls = [this] { save(); };
    resize(980, 560);
}

TfrmEcrPrgTecPLUSale::~TfrmEcrPrgTecPLUSale()
{
    if (grdPLU)
        grdPLU->setModel(nullptr);
}

void TfrmEcrPrgTecPLUSale::run(const std::function<void()>& fn)
{
    save();
    act(fn);
    showItems();
    showPlu();
    edtSalePrice->setText(m_sale->SalePrice);
}

void TfrmEcrPrgTecPLUSale::save()
{
    m_sale->ListNum = DBEdit1->text();
    m_sale->ListName = DBEdit2->text();
    m_sale->BeginDate = QDateTimeToDateTime(dtpBegin->date().startOfDay());
    m_sale->BeginTime = QDateTimeToDateTime(QDateTime(QDate(1899, 12, 30), dtpBeginTime->time()));
    m_sale->EndDate = QDateTimeToDateTime(dtpEnd->date().startOfDay());
    m_sale->EndTime = QDateTimeToDateTime(QDateTime(QDate(1899, 12, 30), dtpEndTime->time()));
    m_sale->SalePrice = edtSalePrice->text();
    for (int i = 0; i < m_searchButtons.size(); ++i)
        if (m_searchButtons[i]->isChecked())
            m_sale->SearchIndex = i;
}

void TfrmEcrPrgTecPLUSale::load()
{
    DBEdit1->setText(m_sale->ListNum);
    DBEdit2->setText(m_sale->ListName);
    dtpBegin->setDate(DateTimeToQDate(m_sale->BeginDate));
    dtpBeginTime->setTime(DateTimeToQDateTime(m_sale->BeginTime).time());
    dtpEnd->setDate(DateTimeToQDate(m_sale->EndDate));
    dtpEndTime->setTime(DateTimeToQDateTime(m_sale->EndTime).time());
    edtSalePrice->setText(m_sale->SalePrice);
    if (m_sale->Plus() && !m_pluModel) {
        m_pluModel = new TableModel(m_sale->Plus(), this);
        grdPLU->setModel(m_pluModel);
        connect(grdPLU->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& index) {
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
        if (!m_searchButtons.isEmpty())
            m_searchButtons[m_sale->SearchIndex]->setChecked(true);
    }
    showItems();
    showPlu();
}

void TfrmEcrPrgTecPLUSale::showItems()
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
    grdItems->setCurrentCell(std::clamp(current, 0, int(items.size()) - 1), 0);
}

void TfrmEcrPrgTecPLUSale::showPlu()
{
    edtRegPrice->setText(m_sale->RegPrice());
    if (m_pluModel && m_pluModel->CurrentRow() >= 0)
        grdPLU->setCurrentIndex(m_pluModel->index(m_pluModel->CurrentRow(), std::max(0, grdPLU->currentIndex().column())));
}
