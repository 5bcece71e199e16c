// The financial report items screen TfrmEcrPrgTecFinRptItem (EcrPrgTecFinRptItemFm.h).

#include "EcrPrgTecFinRptItemFm.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecItemScreens.h"
#include "InputGuards.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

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
    // The line number counts from 1 in the MA 1450 list. A number past the end of that list is
    // appended instead of replacing a line.
    int Line;
    const char* Text;
} kMa1650Lines[] = {
    {26, "Media 4 Sales (Credit 1)"},     {27, "Media 5 Sales (Credit 2)"},     {28, "Media 6 Sales (Debit)"},
    {29, "Media 7 Sales (EBT CASH)"},     {30, "Media 8 Sales (EBT F/S)"},      {40, "Media 4-in-drawer (Credit 1)"},
    {41, "Media 5-in-drawer (Credit 2)"}, {42, "Media 6-in-drawer (Debit)"},    {43, "Media 7-in-drawer (EBT CASH)"},
    {44, "Media 8-in-drawer (EBT F/S)"},  {97, "Off-line Authorization"},
};

// N is deduced from the array, so each list is copied in full without a separate count.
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
    // "Ma1450" and "Ma1650" get the MA lists. Every other model name, FS models included, gets
    // kFsLines.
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
    // The snapshot lets OK write only the slots that changed since loading.
    m_loaded = m_slots;
    t.First();
    // Opens on the first descriptor, with its stored name ready for editing.
    Select(0);
}

void FinRptItemScreen::Select(int index)
{
    // The index must fall inside both the descriptor list and the slots. An out-of-range index,
    // such as -1 from a cleared list, keeps the previous selection.
    if (index < 0 || index >= m_lines.size() || index >= SlotCount)
        return;
    m_selected = index;
    m_edit = m_slots[size_t(index)];
}

void FinRptItemScreen::SetEditText(const QString& text)
{
    // Text beyond NameLength is dropped. The result goes straight into the selected slot, so
    // switching lines keeps the edit.
    m_edit = text.left(NameLength);
    if (m_selected >= 0)
        m_slots[size_t(m_selected)] = m_edit;
}

void FinRptItemScreen::OkClick(int)
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        // Only changed slots are tested, so a stored name the check would refuse does not block
        // OK. The first refused slot is selected, OnRefused shows it, and nothing is written.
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
        // Unchanged slots are skipped. A missing row is therefore created only when its slot got a
        // new name.
        if (name == m_loaded[size_t(k - 1)])
            continue;
        EditNumberedRow(t, k);
        t.FieldByName("Name").SetAsString(name);
        t.Post();
    }
    tr.Commit();
    // After the commit the snapshot matches the slots, so a second OK would write nothing.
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
    // The control's limit matches the truncation in SetEditText.
    edtDescriptor->setMaxLength(FinRptItemScreen::NameLength);
    h->addWidget(edtDescriptor);
    v->addWidget(box);

    // m_loading ignores the row changes caused by load()'s clear, addItems and setCurrentRow,
    // which would otherwise move the selection. The flag is set again around setText for the same
    // reason.
    connect(lbxSysDescriptor, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading)
            return;
        m_items->Select(row);
        m_loading = true;
        edtDescriptor->setText(m_items->EditText());
        m_loading = false;
    });
    // textEdited fires only on user typing, not on setText, so loading a name never writes it back
    // into a slot.
    connect(edtDescriptor, &QLineEdit::textEdited, this, [this](const QString& text) { m_items->SetEditText(text); });
    LoadControls = [this] { load(); };
    // After a refusal, the list is rebuilt on the refused line and the cursor is put in the edit
    // box for correction.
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
    // The list row comes from the screen's selection, which is not changed here while m_loading is
    // set.
    lbxSysDescriptor->setCurrentRow(m_items->Selected());
    edtDescriptor->setText(m_items->EditText());
    m_loading = false;
}

