// The list and grid screens of the generic TEC programs, in one unit: the
// shared helpers and registration (EcrPrgTecItemScreens.h), report items,
// combination report, department price change, PLU sale list, rate and tax,
// each behind its own header.

#include "EcrPrgTecItemScreens.h"
#include "EcrPrgTecFinRptItemFm.h"
#include "EcrPrgTecComboRptFm.h"
#include "EcrPrgTecDptPrstPrcFm.h"
#include "EcrPrgTecPLUSaleFm.h"
#include "EcrPrgTecPercentRateFm.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgUnit.h"
#include "InputGuards.h"
#include "PluSaleList.h"
#include "TableCursor.h"
#include "TableModel.h"
#include "UiServices.h"
#include "tec/EcrPrgTecPrice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>

// ==== EcrPrgTecItemScreens ====

namespace TecItemScreens {

const tEcr* ModelOf(const tEcrPrg* prg)
{
    return prg ? As<tEcr>(prg->Owner()) : nullptr;
}

QString ModelNameOf(const tEcrPrg* prg)
{
    const tEcr* model = ModelOf(prg);
    return model ? model->ModelName() : QString();
}

QString ModelClassOf(const tEcrPrg* prg)
{
    const tEcr* model = ModelOf(prg);
    return model ? model->ClassName() : QString();
}

int64_t PriceCents(const QString& text)
{
    const QString t = text.trimmed();
    const QString number = t.startsWith(QLatin1Char('$')) ? t.mid(1).trimmed() : t;
    const QChar first = number.isEmpty() ? QChar() : number[0];
    if (!first.isDigit() && first != QLatin1Char('.') && first != QLatin1Char('-') && first != QLatin1Char('+'))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(number));
    return PluSale::ParsePrice(number);
}

} // namespace TecItemScreens

void RegisterTecItemScreens()
{
    const auto reg = [](const char* name, auto make) {
        RegisterPrgScreen(QLatin1String(name), [make](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            return make(t, p, parent);
        });
    };
    reg("TfrmEcrPrgTecFinRptItem", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecFinRptItem(t, p, w); });
    reg("TfrmEcrPrgTecComboRpt", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecComboRpt(t, p, w); });
    reg("TfrmEcrPrgTecDptPrstPrc", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecDptPrstPrc(t, p, w); });
    reg("TfrmEcrPrgTecPLUSale", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecPLUSale(t, p, w); });
    reg("TfrmEcrPrgTecPercentRate", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecPercentRate(t, p, w); });
}

// ==== EcrPrgTecFinRptItemFm ====

namespace EcrPrgTecFinRptItemFm {

const char* const kFsLines[] = {
    "Grand Total", "NET GT", "Gross Sale", "% + (% I)", "% + (% II)", "Net Sale Without Tax", "GST", "Tax 1",
    "Tax 2", "Tax 3", "Tax 4", "Manual Tax (Tax 5)", "Net Sale With Tax", "Charge Tip",
    "Positive Other Income Depts.", "Negative  Other Income Depts.", "% - on Subtotal (% I)",
    "% - on Subtotal (% II)", "Vendor Coupon", "Discount on Subtotal", "Bottle Return", "All Media Sales",
    "Cash Sales (AT/TL)", "Media 1 Sales (CHK)", "Media 2 Sales (Chg)", "Media 3 Sales (MISC)",
    "Media 4 Sales (CPN)", "Media 5 Sales (Credit 1)", "Media 6 Sales (Credit 2)", "Media 7 Sales (Credit 3)",
    "Media 8 Sales (Credit 4)", "Food Stamp Sales", "Received-on-Account", "Paid-Out", "Loan", "Pick Up",
    "Cash-in-drawer", "Media 1-in-drawer (CHK)", "Media 2-in-drawer (Chg)", "Media 3-in-drawer (MISC)",
    "Media 4-in-drawer (CPN)", "Media 5-in-drawer (Credit 1)", "Media 6-in-drawer (Credit 2)",
    "Media 7-in-drawer (Credit 3)", "Media 8-in-drawer (Credit 4)", "Food Stamp -in- drawer",
    "Food Stamp CHANGE", "Tip Paid", "Eat In", "Take Out", "Item Correct", "Void", "Misc. Void", "All Void",
    "% - on Line Items (% I)", "% - on Line Items (% II)", "Dollar Discount on Line Items", "Store Coupon",
    "Negative Depts. Total", "Returned Merchandise", "Negative Tax", "Negative Sales Total",
    "Negative Mode Total", "Transfer + Daily", "Transfer - Daily", "PB (Previous Balance) Sales",
    "GST Taxable Total", "Taxable Total 1", "Taxable Total 2", "Taxable Total 3", "Taxable Total 4",
    "Selective Itemizer Total 1", "Selective Itemizer Total 2", "Tax-exempt Customer", "GST Exempted Sales",
    "Tax 1 Exempt Sales", "Tax 2 Exempt Sales", "Tax 3 Exempt Sales", "Tax 4 Exempt Sales",
    "FS Amount Tax 1 Exempt", "FS Amount Tax 2 Exempt", "FS Amount Tax 3 Exempt", "FS Amount Tax 4 Exempt",
    "Foreign Currency 1", "Foreign Currency 2", "Foreign Currency 3", "Foreign Currency 4",
    "Foreign Currency 5", "SP. Round for Foreign Currencies", "Sales Item Count per Customer",
    "Net Sale per Customer", "No-sale Counter", "Validation Counter", "Tray Counter", "Taxes Consolidated",
    "Transfer Balance GT", "Transfer + GT", "Transfer - GT", "Previous Balance R/A", "Previous Balance PO",
};

const char* const kMa1450Lines[] = {
    "Grand Total", "NET GT", "Gross Sale", "% + (% I)", "% + (% II)", "Net Sale Without Tax", "GST", "Tax 1",
    "Tax 2", "Tax 3", "Tax 4", "Manual Tax (Tax 5)", "Net Sale With Tax", "Positive Other Income Depts.",
    "Negative  Other Income Depts.", "% - on Subtotal (% I)", "% - on Subtotal (% II)", "Vendor Coupon",
    "Discount on Subtotal", "Bottle Return", "All Media Sales", "Cash Sales (AT/TL)", "Media 1 Sales (CHK)",
    "Media 2 Sales (Chg)", "Media 3 Sales (MISC)", "Media 4 Sales (CPN)", "Media 5 Sales (Credit 1)",
    "Media 6 Sales (Credit 2)", "Media 7 Sales (Credit 3)", "Media 8 Sales (Credit 4)", "Food Stamp Sales",
    "Received-on-Account", "Paid-Out", "Loan", "Pick Up", "Cash-in-drawer", "Media 1-in-drawer (CHK)",
    "Media 2-in-drawer (Chg)", "Media 3-in-drawer (MISC)", "Media 4-in-drawer (CPN)",
    "Media 5-in-drawer (Credit 1)", "Media 6-in-drawer (Credit 2)", "Media 7-in-drawer (Credit 3)",
    "Media 8-in-drawer (Credit 4)", "Food Stamp -in- drawer", "Food Stamp CHANGE", "Item Correct", "Void",
    "Misc. Void", "All Void", "% - on Line Items (% I)", "% - on Line Items (% II)",
    "Dollar Discount on Line Items", "Store Coupon", "Negative Depts. Total", "Returned Merchandise",
    "Negative Tax", "Negative Sales Total", "Negative Mode Total", "Transfer Balance GT", "Transfer + GT",
    "Transfer - GT", "Transfer + Daily", "Transfer - Daily", "PB (Previous Balance) Sales", "PB R/A (PB Paid)",
    "PB PO (PB Refunded)", "GST Taxable Total", "Taxable Total 1", "Taxable Total 2", "Taxable Total 3",
    "Taxable Total 4", "Selective Itemizer Total 1", "Selective Itemizer Total 2", "Tax-exempt Customer",
    "GST Exempted Sales", "Tax 1 Exempt Sales", "Tax 2 Exempt Sales", "Tax 3 Exempt Sales",
    "Tax 4 Exempt Sales", "FS Amount Tax 1 Exempt", "FS Amount Tax 2 Exempt", "FS Amount Tax 3 Exempt",
    "FS Amount Tax 4 Exempt", "Foreign Currency 1", "Foreign Currency 2", "Foreign Currency 3",
    "Foreign Currency 4", "Foreign Currency 5", "SP. Round for Foreign Currencies",
    "Sales Item Count per Customer", "Net Sale per Customer", "No-sale Counter", "Validation Counter",
    "Hold Counter", "Taxes Consolidated",
};

// The MA 1650 words ten lines of the MA 1450's list differently (line
// numbers from 1) and adds one at the end.
const struct {
    int Line;
    const char* Text;
} kMa1650Lines[] = {
    {26, "Media 4 Sales (Credit 1)"},     {27, "Media 5 Sales (Credit 2)"},     {28, "Media 6 Sales (Debit)"},
    {29, "Media 7 Sales (EBT CASH)"},     {30, "Media 8 Sales (EBT F/S)"},      {40, "Media 4-in-drawer (Credit 1)"},
    {41, "Media 5-in-drawer (Credit 2)"}, {42, "Media 6-in-drawer (Debit)"},    {43, "Media 7-in-drawer (EBT CASH)"},
    {44, "Media 8-in-drawer (EBT F/S)"},  {97, "Off-line Authorization"},
};

template <size_t N> QStringList lines(const char* const (&texts)[N])
{
    QStringList out;
    for (const char* t : texts)
        out << QLatin1String(t);
    return out;
}

} // namespace EcrPrgTecFinRptItemFm

QStringList FinRptItemScreen::Descriptors(const QString& modelName)
{
    using namespace EcrPrgTecFinRptItemFm;
    if (modelName == QLatin1String("Ma1450"))
        return lines(kMa1450Lines);
    if (modelName == QLatin1String("Ma1650")) {
        QStringList out = lines(kMa1450Lines);
        for (const auto& l : kMa1650Lines) {
            if (l.Line > out.size())
                out << QLatin1String(l.Text);
            else
                out[l.Line - 1] = QLatin1String(l.Text);
        }
        return out;
    }
    return lines(kFsLines);
}

void FinRptItemScreen::Activate()
{
    // The rows are written by OK only, so the table is not put into edit state.
    m_lines = Descriptors(TecItemScreens::ModelNameOf(Prg()));
    TableCursor& t = Table();
    for (int k = 1; k <= SlotCount; ++k)
        m_slots[size_t(k - 1)] = FindNumberedRow(t, k) ? t.FieldByName("Name").AsString() : QString();
    m_loaded = m_slots;
    t.First();
    Select(0);
}

void FinRptItemScreen::Select(int index)
{
    if (index < 0 || index >= m_lines.size() || index >= SlotCount)
        return;
    m_selected = index;
    m_edit = m_slots[size_t(index)];
}

void FinRptItemScreen::SetEditText(const QString& text)
{
    m_edit = text.left(NameLength);
    if (m_selected >= 0)
        m_slots[size_t(m_selected)] = m_edit;
}

void FinRptItemScreen::OkClick(int)
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] != m_loaded[i] && !StorableText(QStringLiteral("Name"), m_slots[i])) {
            Select(int(i));
            if (OnRefused)
                OnRefused();
            return;
        }
    }
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int k = 1; k <= SlotCount; ++k) {
        const QString& name = m_slots[size_t(k - 1)];
        if (name == m_loaded[size_t(k - 1)])
            continue;
        EditNumberedRow(t, k);
        t.FieldByName("Name").SetAsString(name);
        t.Post();
    }
    tr.Commit();
    m_loaded = m_slots;
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTecFinRptItem::TfrmEcrPrgTecFinRptItem(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<FinRptItemScreen>(table, prg), parent)
{
    m_items = static_cast<FinRptItemScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecFinRptItem"));
    // The buttons stand in one column at the right.
    static_cast<QBoxLayout*>(layout())->setDirection(QBoxLayout::LeftToRight);
    static_cast<QBoxLayout*>(PnlCtrl->layout())->setDirection(QBoxLayout::TopToBottom);

    auto* v = new QVBoxLayout(Body());
    lbxSysDescriptor = new QListWidget(Body());
    lbxSysDescriptor->setObjectName(QStringLiteral("lbxSysDescriptor"));
    lbxSysDescriptor->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxSysDescriptor->setMinimumSize(280, 300);
    v->addWidget(lbxSysDescriptor, 1);
    auto* box = new QGroupBox(QStringLiteral("Edit Current Descriptor"), Body());
    auto* h = new QHBoxLayout(box);
    edtDescriptor = new QLineEdit(box);
    edtDescriptor->setObjectName(QStringLiteral("edtDescriptor"));
    edtDescriptor->setMaxLength(FinRptItemScreen::NameLength);
    h->addWidget(edtDescriptor);
    v->addWidget(box);

    connect(lbxSysDescriptor, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading)
            return;
        m_items->Select(row);
        m_loading = true;
        edtDescriptor->setText(m_items->EditText());
        m_loading = false;
    });
    connect(edtDescriptor, &QLineEdit::textEdited, this, [this](const QString& text) { m_items->SetEditText(text); });
    LoadControls = [this] { load(); };
    m_items->OnRefused = [this] {
        load();
        edtDescriptor->setFocus();
    };
}

void TfrmEcrPrgTecFinRptItem::load()
{
    m_loading = true;
    lbxSysDescriptor->clear();
    lbxSysDescriptor->addItems(m_items->Lines());
    lbxSysDescriptor->setCurrentRow(m_items->Selected());
    edtDescriptor->setText(m_items->EditText());
    m_loading = false;
}

// ==== EcrPrgTecComboRptFm ====

namespace EcrPrgTecComboRptFm {

// Index 0 to 12 of each model's list; the FS 1450 and FS 1650 differ only at 11.
const char* const kFsItems[] = {"None",        "Financial",       "Cashier",     "Salesperson", "Credit Card",
                                "Dept Group",  "Media Sales",     "Hourly Range", "Department", "All Media Sales",
                                "PLU",         "Order Table",     "PLU Group"};
const char* const kFs2600Items[] = {"None",         "Financial",  "Cashier",         "Credit Card", "Dept Group",
                                    "Media Sales",  "Hourly Range", "Department",    "All Media Sales", "PLU",
                                    "PLU Stock",    "Customer",   "PLU Group"};
const int kCodes[] = {0, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 24};
const int kFs2600Codes[] = {0, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 24};
constexpr int kItemCount = 13;

bool isFs2600(const QString& model)
{
    return model == QLatin1String("Fs2600");
}

} // namespace EcrPrgTecComboRptFm

QStringList ComboRptScreen::Items(const QString& modelName)
{
    using namespace EcrPrgTecComboRptFm;
    const char* const* texts = isFs2600(modelName) ? kFs2600Items : kFsItems;
    QStringList out;
    for (int i = 0; i < kItemCount; ++i)
        out << QLatin1String(texts[i]);
    if (modelName == QLatin1String("Fs1650"))
        out[11] = QStringLiteral("Customer/Order Table");
    else if (!isFs2600(modelName) && modelName != QLatin1String("Fs1450"))
        out[11] = QStringLiteral("Customer");
    return out;
}

int ComboRptScreen::CodeOf(const QString& modelName, int index)
{
    using namespace EcrPrgTecComboRptFm;
    if (index < 0 || index >= kItemCount)
        return 0;
    return isFs2600(modelName) ? kFs2600Codes[index] : kCodes[index];
}

int ComboRptScreen::IndexOf(const QString& modelName, int code)
{
    for (int i = 0; i < EcrPrgTecComboRptFm::kItemCount; ++i)
        if (CodeOf(modelName, i) == code)
            return i;
    return 0;
}

void ComboRptScreen::Activate()
{
    // The rows are written by OK only, so the table is not put into edit state.
    m_model = TecItemScreens::ModelNameOf(Prg());
    m_items = Items(m_model);
    TableCursor& t = Table();
    for (int i = 1; i <= Combinations; ++i) {
        const bool found = FindNumberedRow(t, i);
        for (int n = 1; n <= Reports; ++n)
            m_chosen[size_t(i - 1)][size_t(n - 1)] =
                found ? IndexOf(m_model, t.FieldByName(QStringLiteral("Rpt%1").arg(n)).AsInteger()) : 0;
    }
}

int ComboRptScreen::Selected(int combination, int report) const
{
    return m_chosen.at(size_t(combination - 1)).at(size_t(report - 1));
}

void ComboRptScreen::Select(int combination, int report, int index)
{
    m_chosen.at(size_t(combination - 1)).at(size_t(report - 1)) =
        index >= 0 && index < m_items.size() ? index : 0;
}

void ComboRptScreen::OkClick(int)
{
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int i = 1; i <= Combinations; ++i) {
        const auto& chosen = m_chosen[size_t(i - 1)];
        const bool any = std::any_of(chosen.begin(), chosen.end(), [](int index) { return index != 0; });
        if (!any && !FindNumberedRow(t, i))
            continue;
        EditNumberedRow(t, i);
        for (int n = 1; n <= Reports; ++n)
            t.FieldByName(QStringLiteral("Rpt%1").arg(n)).SetAsInteger(CodeOf(m_model, chosen[size_t(n - 1)]));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTecComboRpt::TfrmEcrPrgTecComboRpt(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<ComboRptScreen>(table, prg), parent)
{
    m_combo = static_cast<ComboRptScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecComboRpt"));
    auto* pnlCombi = new QWidget(Body());
    pnlCombi->setObjectName(QStringLiteral("pnlCombi"));
    (new QVBoxLayout(Body()))->addWidget(pnlCombi);
    auto* g = new QGridLayout(pnlCombi);
    for (int n = 1; n <= ComboRptScreen::Reports; ++n)
        g->addWidget(new QLabel(QStringLiteral("Report %1").arg(n), pnlCombi), 0, n);
    for (int i = 1; i <= ComboRptScreen::Combinations; ++i) {
        g->addWidget(new QLabel(QStringLiteral("Combination %1").arg(i), pnlCombi), i, 0);
        for (int n = 1; n <= ComboRptScreen::Reports; ++n) {
            auto* box = new QComboBox(pnlCombi);
            box->setObjectName(QStringLiteral("cbxCombi%1_%2").arg(i).arg(n));
            box->setMinimumContentsLength(14);
            g->addWidget(box, i, n);
            m_boxes[size_t(i - 1)][size_t(n - 1)] = box;
            connect(box, &QComboBox::currentIndexChanged, this, [this, i, n](int index) {
                if (!m_loading)
                    m_combo->Select(i, n, index);
            });
        }
    }
    LoadControls = [this] { load(); };
}

QComboBox* TfrmEcrPrgTecComboRpt::Combi(int combination, int report) const
{
    return m_boxes.at(size_t(combination - 1)).at(size_t(report - 1));
}

void TfrmEcrPrgTecComboRpt::load()
{
    m_loading = true;
    for (int i = 1; i <= ComboRptScreen::Combinations; ++i)
        for (int n = 1; n <= ComboRptScreen::Reports; ++n) {
            QComboBox* box = Combi(i, n);
            box->clear();
            box->addItems(m_combo->ItemList());
            box->setCurrentIndex(m_combo->Selected(i, n));
        }
    m_loading = false;
}

// ==== EcrPrgTecDptPrstPrcFm ====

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

// ==== EcrPrgTecPLUSaleFm ====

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
    // A list without a date keeps the date empty, not day 0 (12/30/1899).
    const auto setDate = [&t](const char* field, TDateTime date, TDateTime time) {
        if (std::floor(date) <= 0)
            t.FieldByName(field).SetAsString(QString());
        else
            t.FieldByName(field).SetAsDateTime(std::floor(date) + std::fabs(time - std::trunc(time)));
    };
    setDate("List Begin Date", BeginDate, BeginTime);
    setDate("List End Date", EndDate, EndTime);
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
    edtSearchValue->setProperty(kOwnsEnter, true);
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

// ==== EcrPrgTecPercentRateFm ====

namespace EcrPrgTecPercentRateFm {

const QString kTaxPage = QStringLiteral("Tax Table");

std::vector<PercentRateScreen::RateEdit> makeEdits()
{
    using E = PercentRateScreen::RateEdit;
    std::vector<E> e = {
        {"Percent Rate Table", "", "+ % Rate", "PosPrct", 6},
        {"Percent Rate Table", "", "- % Rate", "NegPrct", 6},
        {"SI Rate Table", "", "SI 1 Rate", "SI 1", 6},
        {"SI Rate Table", "", "SI 2 Rate", "SI 2", 6},
    };
    for (int n = 1; n <= 5; ++n)
        e.push_back({"Exchange Rate Table", "", QStringLiteral("Exchange Rate %1").arg(n),
                     QStringLiteral("Exchange%1").arg(n), 11});
    for (int n = 1; n <= 4; ++n) {
        const QString box = QStringLiteral("Tax Table %1").arg(n);
        const QString num = QString::number(n);
        e.push_back({kTaxPage, box, "A Break Counter", "Acntr" + num, 0});
        e.push_back({kTaxPage, box, "B Break Counter", "Bcntr" + num, 0});
        e.push_back({kTaxPage, box, "Cyclic $ Amount", "Dollamt" + num, 0});
        e.push_back({kTaxPage, box, "Cyclic  Cent Amount", "Centamt" + num, 0});
        e.push_back({kTaxPage, box, "Percent Rate", "Prct" + num, 7});
        e.push_back({kTaxPage, box, "A Break Amount", "Aamt" + num, 0});
    }
    e.push_back({"GST Table", "", "GST Rate", "GST Rate", 5});
    return e;
}

} // namespace EcrPrgTecPercentRateFm

const std::vector<PercentRateScreen::RateEdit>& PercentRateScreen::Edits()
{
    static const std::vector<RateEdit> edits = EcrPrgTecPercentRateFm::makeEdits();
    return edits;
}

void PercentRateScreen::Activate()
{
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    for (const RateEdit& e : Edits())
        m_texts[e.Field] = t.FieldByName(e.Field).AsString();
    for (int k = 1; k <= AmountCount; ++k)
        m_amounts[size_t(k - 1)] = t.FieldByName(AmountField(k)).AsString();
    m_loadedTexts = m_texts;
    m_loaded = m_amounts;
}

void PercentRateScreen::OkClick(int tag)
{
    TableCursor& t = Table();
    t.Edit();
    for (const RateEdit& e : Edits()) {
        const QString text = m_texts.value(e.Field);
        if (text != m_loadedTexts.value(e.Field))
            t.FieldByName(e.Field).SetAsString(text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed());
    }
    // Only the cells the user changed: an emptied cell or "0" stores 0.
    for (int k = 1; k <= AmountCount; ++k) {
        const QString text = m_amounts[size_t(k - 1)].trimmed();
        if (text != m_loaded[size_t(k - 1)])
            t.FieldByName(AmountField(k)).SetAsString(text.isEmpty() ? QStringLiteral("0") : text);
    }
    PrgCtrlScreen::OkClick(tag);
}

// ---- the window ----

TfrmEcrPrgTecPercentRate::TfrmEcrPrgTecPercentRate(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PercentRateScreen>(table, prg), parent)
{
    using EcrPrgTecPercentRateFm::kTaxPage;
    m_rate = static_cast<PercentRateScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecPercentRate"));
    Pages = new QTabWidget(Body());
    (new QVBoxLayout(Body()))->addWidget(Pages);
    QHash<QString, QFormLayout*> forms;
    QWidget* taxPage = nullptr;
    const auto formOf = [&](const PercentRateScreen::RateEdit& e) {
        const QString key = e.Page + QLatin1Char('/') + e.Group;
        if (QFormLayout* f = forms.value(key))
            return f;
        QWidget* page = nullptr;
        for (int i = 0; i < Pages->count(); ++i)
            if (Pages->tabText(i) == e.Page)
                page = Pages->widget(i);
        if (!page) {
            page = new QWidget(Pages);
            Pages->addTab(page, e.Page);
            if (e.Page == kTaxPage) {
                new QGridLayout(page);
                taxPage = page;
            } else {
                new QFormLayout(page);
            }
        }
        QFormLayout* f = nullptr;
        if (e.Group.isEmpty()) {
            f = static_cast<QFormLayout*>(page->layout());
        } else {
            auto* box = new QGroupBox(e.Group, page);
            f = new QFormLayout(box);
            const int n = e.Group.right(1).toInt() - 1;
            static_cast<QGridLayout*>(page->layout())->addWidget(box, n / 2, n % 2);
        }
        forms.insert(key, f);
        return f;
    };
    for (const PercentRateScreen::RateEdit& e : PercentRateScreen::Edits()) {
        auto* edit = new QLineEdit(Body());
        edit->setObjectName(e.Field);
        if (e.MaxLength > 0)
            edit->setMaxLength(e.MaxLength);
        formOf(e)->addRow(e.Caption, edit);
        m_edits.insert(e.Field, edit);
    }
    auto* amounts = new QGroupBox(QStringLiteral("Break Amounts"), taxPage);
    auto* v = new QVBoxLayout(amounts);
    StringGrid1 = new QTableWidget(PercentRateScreen::AmountCount, 1, amounts);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    StringGrid1->setHorizontalHeaderLabels({QString()});
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(StringGrid1);
    static_cast<QGridLayout*>(taxPage->layout())->addWidget(amounts, 0, 2, 2, 1);
    LoadControls = [this] { load(); };
    SaveControls = [this] { save(); };
    resize(760, 520);
}

void TfrmEcrPrgTecPercentRate::load()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_rate->Text(it.key()));
    for (int k = 1; k <= PercentRateScreen::AmountCount; ++k)
        StringGrid1->setItem(k - 1, 0, new QTableWidgetItem(m_rate->Amount(k)));
}

void TfrmEcrPrgTecPercentRate::save()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_rate->SetText(it.key(), it.value()->text());
    for (int k = 1; k <= PercentRateScreen::AmountCount; ++k) {
        const QTableWidgetItem* item = StringGrid1->item(k - 1, 0);
        m_rate->SetAmount(k, item ? item->text() : QString());
    }
}
