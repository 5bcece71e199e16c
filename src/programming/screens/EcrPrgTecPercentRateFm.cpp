// The rate and tax table screen TfrmEcrPrgTecPercentRate (EcrPrgTecPercentRateFm.h).

#include "EcrPrgTecPercentRateFm.h"

#include "Database.h"
#include "InputGuards.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace EcrPrgTecPercentRateFm {

// The one page laid out as a grid of group boxes; every other page uses a single form.
const QString kTaxPage = QStringLiteral("Tax Table");

std::vector<PercentRateScreen::RateEdit> makeEdits()
{
    using E = PercentRateScreen::RateEdit;
    // Each entry is {page, group box, caption, field, maximum length}. Tabs are created in the
    // order their page first appears in this list.
    std::vector<E> e = {
        {"Percent Rate Table", "", "+ % Rate", "PosPrct", 6},
        {"Percent Rate Table", "", "- % Rate", "NegPrct", 6},
        {"SI Rate Table", "", "SI 1 Rate", "SI 1", 6},
        {"SI Rate Table", "", "SI 2 Rate", "SI 2", 6},
    };
    // Five exchange rate edits, fields Exchange1 to Exchange5, each up to 11 characters.
    for (int n = 1; n <= 5; ++n)
        e.push_back({"Exchange Rate Table", "", QStringLiteral("Exchange Rate %1").arg(n),
                     QStringLiteral("Exchange%1").arg(n), 11});
    PercentRateScreen::AddTaxTableEdits(e);
    e.push_back({"GST Table", "", "GST Rate", "GST Rate", 5});
    return e;
}

} // namespace EcrPrgTecPercentRateFm

void PercentRateScreen::AddTaxTableEdits(std::vector<RateEdit>& e)
{
    using EcrPrgTecPercentRateFm::kTaxPage;
    // Four tax tables with six edits each, 24 in all. A maximum length of 0 leaves the edit
    // without a limit.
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
}

const std::vector<PercentRateScreen::RateEdit>& PercentRateScreen::Edits()
{
    // The list is built once, on the first call, and shared by every window made afterwards.
    static const std::vector<RateEdit> edits = EcrPrgTecPercentRateFm::makeEdits();
    return edits;
}

void PercentRateScreen::Activate()
{
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    // The texts are kept by field name, with copies taken after loading, so that OK can store only
    // what differs from what was loaded.
    for (const RateEdit& e : PageEdits())
        m_texts[e.Field] = t.FieldByName(e.Field).AsString();
    for (int k = 1; k <= AmountCount; ++k)
        m_amounts[size_t(k - 1)] = t.FieldByName(AmountField(k)).AsString();
    m_loadedTexts = m_texts;
    m_loaded = m_amounts;
}

QString PercentRateScreen::Caption(const QString& field) const
{
    // Looks in the page edits first, then the break amount fields; an unknown field is shown by
    // its own name.
    for (const RateEdit& e : PageEdits())
        if (e.Field == field)
            return e.Caption;
    for (int k = 1; k <= AmountCount; ++k)
        if (AmountField(k) == field)
            return QStringLiteral("Break Amount %1").arg(k);
    return field;
}

bool PercentRateScreen::store(const QString& field, const QString& text)
{
    try {
        // A blank or all-space text is stored as "0", and any other text is trimmed first. If the
        // field throws on conversion, the message names the caption, the field becomes FocusField
        // and the window is told.
        Table().FieldByName(field).SetAsString(text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed());
        return true;
    } catch (const std::exception& e) {
        Ui().ShowMessage(FieldEntryMessage(Caption(field), ExceptionMessage(e)));
        FocusField = field;
        if (OnRefused)
            OnRefused(field);
        return false;
    }
}

void PercentRateScreen::OkClick(int tag)
{
    TableCursor& t = Table();
    FocusField.clear();
    // The record is put into edit mode once, before any changed value is stored, and every store
    // below writes into it. The first refused value returns without reaching the base OK.
    t.Edit();
    for (const RateEdit& e : PageEdits()) {
        const QString text = m_texts.value(e.Field);
        if (text != m_loadedTexts.value(e.Field) && !store(e.Field, text))
            return;
    }
    // Only the cells the user changed: an emptied cell or "0" stores 0.
    for (int k = 1; k <= AmountCount; ++k) {
        const QString text = m_amounts[size_t(k - 1)].trimmed();
        if (text != m_loaded[size_t(k - 1)] && !store(AmountField(k), text))
            return;
    }
    // The base OK finishes the write and the close once every changed value has been stored.
    PrgCtrlScreen::OkClick(tag);
}

// ---- the window ----

TfrmEcrPrgTecPercentRate::TfrmEcrPrgTecPercentRate(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecPercentRate(table, prg, PercentRateScreen::Edits(), QStringLiteral("frmEcrPrgTecPercentRate"), parent)
{
}

TfrmEcrPrgTecPercentRate::TfrmEcrPrgTecPercentRate(TableCursor& table, tEcrPrg* prg,
                                                   const std::vector<PercentRateScreen::RateEdit>& edits,
                                                   const QString& objectName, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PercentRateScreen>(table, prg, edits), parent)
{
    using EcrPrgTecPercentRateFm::kTaxPage;
    m_rate = static_cast<PercentRateScreen*>(&Screen());
    setObjectName(objectName);
    Pages = new QTabWidget(Body());
    (new QVBoxLayout(Body()))->addWidget(Pages);
    QHash<QString, QFormLayout*> forms;
    QWidget* taxPage = nullptr;
    // Each page/group pair gets one form, which is cached in forms. A page is created the first
    // time it is named: the tax page gets a grid, and any other page gets a form used directly for
    // its ungrouped edits.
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
            // The group's last digit picks its cell in a 2×2 grid. For example, "Tax Table 3"
            // gives n = 2, which is row 1, column 0.
            const int n = e.Group.right(1).toInt() - 1;
            static_cast<QGridLayout*>(page->layout())->addWidget(box, n / 2, n % 2);
        }
        forms.insert(key, f);
        return f;
    };
    for (const PercentRateScreen::RateEdit& e : edits) {
        auto* edit = new QLineEdit(Body());
        edit->setObjectName(e.Field);
        if (e.MaxLength > 0)
            edit->setMaxLength(e.MaxLength);
        formOf(e)->addRow(e.Caption, edit);
        m_edits.insert(e.Field, edit);
    }
    // The tax page comes from the edits above, so the edit list must hold at least one Tax Table
    // entry. The break amounts box goes in grid column 2, spanning both rows beside the four tax
    // boxes.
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
    // A refused text: its edit (or break amount) on its page, with the focus.
    m_rate->OnRefused = [this](const QString& field) {
        QWidget* at = EditOf(field);
        if (!at) {
            // A field with no edit is a break amount: its cell becomes current and the grid takes
            // the focus.
            for (int k = 1; k <= PercentRateScreen::AmountCount; ++k)
                if (PercentRateScreen::AmountField(k) == field)
                    StringGrid1->setCurrentCell(k - 1, 0);
            at = StringGrid1;
        }
        // The tab holding the refused control is brought to the front before the focus returns.
        for (int i = 0; i < Pages->count(); ++i)
            if (Pages->widget(i)->isAncestorOf(at))
                Pages->setCurrentIndex(i);
        FocusBack(*at);
    };
    resize(760, 520);
}

void TfrmEcrPrgTecPercentRate::load()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_rate->Text(it.key()));
    // Each load gives every cell a new item, which the table widget takes over.
    for (int k = 1; k <= PercentRateScreen::AmountCount; ++k)
        StringGrid1->setItem(k - 1, 0, new QTableWidgetItem(m_rate->Amount(k)));
}

void TfrmEcrPrgTecPercentRate::save()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_rate->SetText(it.key(), it.value()->text());
    for (int k = 1; k <= PercentRateScreen::AmountCount; ++k) {
        const QTableWidgetItem* item = StringGrid1->item(k - 1, 0);
        // A cell with no item counts as empty. If that differs from the loaded amount, OK stores
        // it as 0.
        m_rate->SetAmount(k, item ? item->text() : QString());
    }
}
