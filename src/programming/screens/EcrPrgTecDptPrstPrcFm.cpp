// The department preset price change screen TfrmEcrPrgTecDptPrstPrc (EcrPrgTecDptPrstPrcFm.h).

#include "EcrPrgTecDptPrstPrcFm.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "EcrPrgTecItemScreens.h"
#include "EcrPrgUnit.h"
#include "PluSaleList.h"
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

QString DptPrstPrcScreen::DeptClassOf(const QString& modelName)
{
    for (const char* model : {"Ma1650", "Ma1450", "Fs1650"})
        if (modelName == QLatin1String(model))
            return QStringLiteral("tEcrPrgTec%1Dept").arg(modelName);
    return QStringLiteral("tEcrPrgTecFs1450Dept");
}

int DptPrstPrcScreen::RowLimit(const QString& modelName)
{
    return modelName == QLatin1String("Fs1650") || modelName == QLatin1String("Ma1650") ? 99 : 60;
}

void DptPrstPrcScreen::Activate()
{
    // The change rows are written by the buttons, so the table is not put into edit state.
    m_model = TecItemScreens::ModelNameOf(Prg());
    const QString cls = DeptClassOf(m_model);
    tEcrPrg* dept = tEcr::FindPrgByClass(TecItemScreens::ModelOf(Prg()), cls);
    if (!dept)
        throw Exception(QStringLiteral("The register model has no program %1").arg(cls));
    m_depts = &dept->OpenPrgTable();
    m_depts->SetIndexName(QString()); // listed in the table's own order; codes are found through "Code"
    m_codes = {QStringLiteral("0")};
    m_names = {QString()};
    for (m_depts->First(); !m_depts->Eof(); m_depts->Next()) {
        m_codes << m_depts->FieldByName("Code").AsString();
        m_names << m_depts->FieldByName("Name").AsString();
    }
    TableCursor& t = Table();
    t.First();
    m_selected = t.IsEmpty() ? 0 : std::max<int>(0, m_codes.indexOf(t.FieldByName("Code").AsString()));
    show(NewFallback::Zero);
    updateCount();
}

bool DptPrstPrcScreen::findDept(const QString& code)
{
    // Received tables are keyed on "Number" and have an index on "Code".
    return m_depts && FindByIndexedField(*m_depts, QStringLiteral("Code"), code.toLongLong());
}

bool DptPrstPrcScreen::findChange(const QString& code)
{
    return Table().Locate(QStringLiteral("Code"), {code.toLongLong()});
}

void DptPrstPrcScreen::show(NewFallback fallback)
{
    const QString code = SelectedCode();
    const auto values = [](TableCursor& t, QString& price, bool& preset) {
        price = PluSale::FormatPrice(std::llround(t.FieldByName("Unit Price").AsFloat() * 100));
        preset = t.FieldByName("Price").AsBoolean();
    };
    m_oldPrice = QStringLiteral("$0.00");
    m_oldPreset = false;
    const bool dept = findDept(code);
    if (dept)
        values(*m_depts, m_oldPrice, m_oldPreset);
    if (findChange(code)) {
        values(Table(), NewPrice, NewPreset);
    } else if (dept && fallback == NewFallback::Department) {
        NewPrice = m_oldPrice;
        NewPreset = m_oldPreset;
    } else {
        NewPrice = QStringLiteral("$0.00");
        NewPreset = false;
    }
}

void DptPrstPrcScreen::SelectCode(int index)
{
    m_selected = index >= 0 && index < m_codes.size() ? index : 0;
    show(NewFallback::Department);
}

void DptPrstPrcScreen::selectCurrentChange()
{
    TableCursor& t = Table();
    SelectCode(t.IsEmpty() ? 0 : std::max<int>(0, m_codes.indexOf(t.FieldByName("Code").AsString())));
}

void DptPrstPrcScreen::GridClick()
{
    TableCursor& t = Table();
    if (!t.IsEmpty() && t.FieldByName("Code").AsString() != SelectedCode())
        selectCurrentChange();
}

void DptPrstPrcScreen::updateCount()
{
    m_recordNum = QString::number(Table().RecordCount());
}

bool DptPrstPrcScreen::newPriceCents(int64_t& cents)
{
    cents = TecItemScreens::PriceCents(NewPrice);
    if (cents >= 0 && cents <= TecItemScreens::MaxPriceCents)
        return true;
    Ui().ShowMessage(QStringLiteral("Price must be between $0.00 and $9999.99."));
    return false;
}

void DptPrstPrcScreen::Add()
{
    TableCursor& t = Table();
    const QString code = SelectedCode();
    if (findChange(code)) {
        Ui().ShowMessage(QStringLiteral("Dept Code already in list."));
        return;
    }
    if (t.RecordCount() >= RowLimit(m_model)) {
        Ui().ShowMessage(RowLimit(m_model) == 99 ? QStringLiteral("Only allowed to have up to 99 records.")
                                                 : QStringLiteral("Only allowed to have up to 60 records."));
        return;
    }
    int64_t cents = 0;
    if (!newPriceCents(cents))
        return;
    t.Append();
    t.FieldByName("Code").SetAsString(code);
    t.FieldByName("Unit Price").SetAsFloat(double(cents) / 100);
    t.FieldByName("Price").SetAsBoolean(NewPreset);
    t.Post();
    updateCount();
}

void DptPrstPrcScreen::Update()
{
    TableCursor& t = Table();
    if (t.IsEmpty())
        return;
    const QString code = SelectedCode();
    if (t.FieldByName("Code").AsString() != code) {
        const TableBookmark here = t.GetBookmark();
        const bool taken = findChange(code);
        t.GotoBookmark(here);
        if (taken) {
            Ui().ShowMessage(QStringLiteral("Dept Code already in list."));
            return;
        }
    }
    int64_t cents = 0;
    if (!newPriceCents(cents))
        return;
    t.Edit();
    t.FieldByName("Code").SetAsString(code);
    t.FieldByName("Unit Price").SetAsFloat(double(cents) / 100);
    t.FieldByName("Price").SetAsBoolean(NewPreset);
    t.Post();
}

void DptPrstPrcScreen::Delete()
{
    TableCursor& t = Table();
    if (t.IsEmpty())
        return;
    t.Delete();
    updateCount();
    selectCurrentChange();
}

void DptPrstPrcScreen::DeleteAll()
{
    TableCursor& t = Table();
    {
        Transaction tr(t.GetDatabase());
        for (t.First(); !t.IsEmpty();)
            t.Delete();
        tr.Commit();
    }
    updateCount();
    SelectCode(0);
}

void DptPrstPrcScreen::OkClick(int)
{
    TableCursor& t = Table();
    // A price typed into the grid has not passed the check of Add and Update;
    // one the register cannot take would stop the department send later.
    t.CheckBrowseMode();
    for (t.First(); !t.Eof(); t.Next()) {
        const int64_t cents = std::llround(t.FieldByName("Unit Price").AsFloat() * 100.0);
        if (cents < 0 || cents > TecItemScreens::MaxPriceCents) {
            selectCurrentChange();
            if (OnRefused)
                OnRefused();
            Ui().ShowMessage(QStringLiteral("Price must be between $0.00 and $9999.99."));
            return;
        }
    }
    QStringList invalid;
    {
        Transaction tr(t.GetDatabase());
        for (t.First(); !t.Eof(); t.Next()) {
            const QString code = t.FieldByName("Code").AsString();
            if (!findDept(code)) {
                invalid << code;
                continue;
            }
            m_depts->Edit();
            m_depts->FieldByName("Unit Price").SetAsFloat(t.FieldByName("Unit Price").AsFloat());
            m_depts->FieldByName("Price").SetAsBoolean(t.FieldByName("Price").AsBoolean());
            m_depts->Post();
        }
        tr.Commit();
    }
    for (const QString& code : invalid)
        Ui().ShowMessage(QStringLiteral("Invalid Dept Code - ") + code);
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTecDptPrstPrc::TfrmEcrPrgTecDptPrstPrc(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<DptPrstPrcScreen>(table, prg), parent)
{
    m_price = static_cast<DptPrstPrcScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecDptPrstPrc"));
    auto* g = new QGridLayout(Body());
    g->addWidget(new QLabel(QStringLiteral("Dept Code"), Body()), 0, 0);
    edtCode = new QComboBox(Body());
    edtCode->setObjectName(QStringLiteral("edtCode"));
    g->addWidget(edtCode, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Dept Name"), Body()), 0, 1);
    edtName = new QComboBox(Body());
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMinimumContentsLength(16);
    g->addWidget(edtName, 1, 1);

    const auto pricePanel = [this](const QString& title, QLineEdit*& price, QCheckBox*& preset) {
        auto* box = new QGroupBox(title, Body());
        auto* h = new QHBoxLayout(box);
        price = new QLineEdit(box);
        preset = new QCheckBox(QStringLiteral("Preset"), box);
        h->addWidget(price);
        h->addWidget(preset);
        return box;
    };
    auto* pnlNew = pricePanel(QStringLiteral("New Price/Preset"), edtNewPrice, chkNewPreset);
    pnlNew->setObjectName(QStringLiteral("pnlNew"));
    edtNewPrice->setObjectName(QStringLiteral("edtNewPrice"));
    edtNewPrice->setMaxLength(8);
    auto* pnlOld = pricePanel(QStringLiteral("Old Price/Preset"), edtOldPrice, chkOldPreset);
    pnlOld->setObjectName(QStringLiteral("pnlOld"));
    edtOldPrice->setReadOnly(true);
    chkOldPreset->setEnabled(false);
    g->addWidget(pnlNew, 2, 0);
    g->addWidget(pnlOld, 2, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, Body());
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("Add"));
    btnUpdate = button("btnUpdate", QStringLiteral("Update"));
    btnDelete = button("btnDelete", QStringLiteral("Delete"));
    btnDeleteAll = button("btnDeleteAll", QStringLiteral("Delete All"));
    buttons->addStretch();
    lblRecordNum = new QLabel(Body());
    lblRecordNum->setObjectName(QStringLiteral("lblRecordNum"));
    buttons->addWidget(lblRecordNum);
    g->addLayout(buttons, 3, 0, 1, 2);

    grdDeptPrice = new QTableView(Body());
    grdDeptPrice->setObjectName(QStringLiteral("grdDeptPrice"));
    m_model = new TableModel(&table, this);
    grdDeptPrice->setModel(m_model);
    grdDeptPrice->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDeptPrice->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    grdDeptPrice->horizontalHeader()->setStretchLastSection(true);
    g->addWidget(grdDeptPrice, 4, 0, 1, 2);
    // The navigator moves the change table's current row, which Update and Delete act on.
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
        navPLUPrice << b;
        const auto move = moves[i].second;
        connect(b, &QToolButton::clicked, this, [this, move] {
            act([this, move] { (m_price->Table().*move)(); });
            if (m_model->CurrentRow() >= 0)
                grdDeptPrice->setCurrentIndex(m_model->index(m_model->CurrentRow(), 0));
        });
    }
    nav->addStretch();
    g->addLayout(nav, 5, 0, 1, 2);

    const auto chosen = [this](int index) {
        if (!m_loading)
            run([this, index] { m_price->SelectCode(index); });
    };
    connect(edtCode, &QComboBox::currentIndexChanged, this, chosen);
    connect(edtName, &QComboBox::currentIndexChanged, this, chosen);
    connect(grdDeptPrice, &QTableView::clicked, this, [this](const QModelIndex& index) {
        run([this, index] {
            m_model->SetCurrentRow(index.row());
            m_price->GridClick();
        });
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { run([this] { m_price->Add(); }); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { run([this] { m_price->Update(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { run([this] { m_price->Delete(); }); });
    connect(btnDeleteAll, &QPushButton::clicked, this, [this] { run([this] { m_price->DeleteAll(); }); });
    LoadControls = [this] { load(); };
    m_price->OnRefused = [this] {
        load();
        if (m_model->CurrentRow() >= 0)
            grdDeptPrice->setCurrentIndex(m_model->index(m_model->CurrentRow(), 0));
    };
    resize(520, 480);
}

void TfrmEcrPrgTecDptPrstPrc::run(const std::function<void()>& fn)
{
    m_price->NewPrice = edtNewPrice->text();
    m_price->NewPreset = chkNewPreset->isChecked();
    act(fn);
    load();
}

void TfrmEcrPrgTecDptPrstPrc::load()
{
    m_loading = true;
    if (edtCode->count() != m_price->Codes().size()) {
        edtCode->clear();
        edtCode->addItems(m_price->Codes());
        edtName->clear();
        edtName->addItems(m_price->Names());
    }
    edtCode->setCurrentIndex(m_price->Selected());
    edtName->setCurrentIndex(m_price->Selected());
    edtNewPrice->setText(m_price->NewPrice);
    chkNewPreset->setChecked(m_price->NewPreset);
    edtOldPrice->setText(m_price->OldPrice());
    chkOldPreset->setChecked(m_price->OldPreset());
    lblRecordNum->setText(m_price->RecordNum());
    m_loading = false;
}

