// The combination report screen TfrmEcrPrgTecComboRpt (EcrPrgTecComboRptFm.h).

#include "EcrPrgTecComboRptFm.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecItemScreens.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace EcrPrgTecComboRptFm {

// Index 0 to 12 of each model's list; the FS 1450 and FS 1650 differ only at 11.
const char* const kFsItems[] = {"None",        "Financial",       "Cashier",     "Salesperson", "Credit Card",
                                "Dept Group",  "Media Sales",     "Hourly Range", "Department", "All Media Sales",
                                "PLU",         "Order Table",     "PLU Group"};
// Same order as kFsItems, without "Salesperson" and "Order Table", with "PLU Stock" and "Customer"
// added.
const char* const kFs2600Items[] = {"None",         "Financial",  "Cashier",         "Credit Card", "Dept Group",
                                    "Media Sales",  "Hourly Range", "Department",    "All Media Sales", "PLU",
                                    "PLU Stock",    "Customer",   "PLU Group"};
// Codes run in parallel with the item lists by index; for example, index 10 is "PLU" with code 13
// here, while on the FS 2600 index 10 is "PLU Stock" with code 14.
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
    // Only "Fs2600" takes its own list; every other model name starts from kFsItems.
    const char* const* texts = isFs2600(modelName) ? kFs2600Items : kFsItems;
    QStringList out;
    for (int i = 0; i < kItemCount; ++i)
        out << QLatin1String(texts[i]);
    // Index 11 is renamed by model: "Customer/Order Table" on the FS 1650, "Customer" on any model
    // other than the FS 1450 and FS 2600, and "Order Table" on the FS 1450.
    if (modelName == QLatin1String("Fs1650"))
        out[11] = QStringLiteral("Customer/Order Table");
    else if (!isFs2600(modelName) && modelName != QLatin1String("Fs1450"))
        out[11] = QStringLiteral("Customer");
    return out;
}

int ComboRptScreen::CodeOf(const QString& modelName, int index)
{
    using namespace EcrPrgTecComboRptFm;
    // An index outside 0 to 12, such as -1 from an emptied drop-down, maps to code 0 ("None").
    if (index < 0 || index >= kItemCount)
        return 0;
    return isFs2600(modelName) ? kFs2600Codes[index] : kCodes[index];
}

int ComboRptScreen::IndexOf(const QString& modelName, int code)
{
    // Linear search over the model's codes. Code 5 ("Salesperson") on the FS 2600, or code 7 on
    // any model, finds nothing and gives 0, so OK later writes it back as 0.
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
        // FindNumberedRow moves the cursor, so the "Rpt" fields read below belong to combination
        // i. A missing row leaves all five reports at "None".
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
    // Indices outside the current item list become 0. This covers the -1 that a cleared drop-down
    // reports.
    m_chosen.at(size_t(combination - 1)).at(size_t(report - 1)) =
        index >= 0 && index < m_items.size() ? index : 0;
}

void ComboRptScreen::OkClick(int)
{
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int i = 1; i <= Combinations; ++i) {
        const auto& chosen = m_chosen[size_t(i - 1)];
        // A combination with every report "None" and no stored row is skipped, so OK never creates
        // empty rows. If the row does exist, its fields are still overwritten with zeros.
        const bool any = std::any_of(chosen.begin(), chosen.end(), [](int index) { return index != 0; });
        if (!any && !FindNumberedRow(t, i))
            continue;
        // Either opens the existing row for edit or appends one with its "Number". Each row is
        // posted separately inside the one transaction.
        EditNumberedRow(t, i);
        for (int n = 1; n <= Reports; ++n)
            t.FieldByName(QStringLiteral("Rpt%1").arg(n)).SetAsInteger(CodeOf(m_model, chosen[size_t(n - 1)]));
        t.Post();
    }
    // Commits only after all three combinations have been written. The screen closes only once the
    // commit has run.
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTecComboRpt::TfrmEcrPrgTecComboRpt(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<ComboRptScreen>(table, prg), parent)
{
    // The base owns the screen passed in above, so this cast recovers the ComboRptScreen it was
    // built with.
    m_combo = static_cast<ComboRptScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecComboRpt"));
    auto* pnlCombi = new QWidget(Body());
    pnlCombi->setObjectName(QStringLiteral("pnlCombi"));
    (new QVBoxLayout(Body()))->addWidget(pnlCombi);
    auto* g = new QGridLayout(pnlCombi);
    // Grid row 0 holds the report headings in columns 1 to 5. Column 0 of rows 1 to 3 holds the
    // combination labels.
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
            // i and n are captured by value, so each drop-down reports its own cell.
            connect(box, &QComboBox::currentIndexChanged, this, [this, i, n](int index) {
                if (!m_loading)
                    m_combo->Select(i, n, index);
            });
        }
    }
    // The base calls LoadControls to fill the drop-downs from the screen's choices.
    LoadControls = [this] { load(); };
}

QComboBox* TfrmEcrPrgTecComboRpt::Combi(int combination, int report) const
{
    return m_boxes.at(size_t(combination - 1)).at(size_t(report - 1));
}

void TfrmEcrPrgTecComboRpt::load()
{
    // m_loading stops the signal handlers from writing back. Without it, clear() would report -1
    // and addItems would report 0, both reaching Select and resetting the choice to "None" before
    // Selected is read.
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

