/*
 * Builds program screens from data: a PrgCellsLayout lists cells, each bound to one field of one
 * numbered row, either in the screen's own program table or in another program of the same model.
 * PrgCellsScreen keeps one QVariant per cell as a working copy. Activate fills that copy from the
 * rows, and the window's LoadControls and SaveControls move values between the copy and the
 * widgets. OkClick runs the layout's Check and refuses any unchosen choice. It then runs writeRows
 * once without storing, so every row is checked first, and again inside one transaction to post.
 * RegisterPrgCellsScreen keeps its layouts in a deque so the pointers its screens hold stay valid.
 */
#include "EcrPrgCellsFm.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecPlainFM.h"
#include "InputGuards.h"
#include "PrgDescribed.h"
#include "SysUtils.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <deque>

namespace EcrPrgCellsFm {

// The number field of a table: its first.
QString numberField(TableCursor& t)
{
    // Rows are numbered by the table's first field, whatever its name.
    return t.Fields(0).FieldName();
}

// The layouts registered, for the life of the program.
std::deque<PrgCellsLayout>& layouts()
{
    // A deque, since emplace_back never moves existing elements, so layout pointers captured at
    // registration stay valid as more layouts are added.
    static std::deque<PrgCellsLayout> l;
    return l;
}

} // namespace EcrPrgCellsFm

PrgCellsScreen::PrgCellsScreen(TableCursor& table, tEcrPrg* prg, const PrgCellsLayout& layout)
    : PrgCtrlScreen(table, prg), m_layout(&layout), m_values(layout.Cells.size())
{
}

PrgCellsScreen::~PrgCellsScreen()
{
    // Closes every cached table still open; null entries, for programs the model lacks, are
    // skipped.
    for (auto& [program, t] : m_others)
        if (t && t->Active())
            t->Close();
}

size_t PrgCellsScreen::indexOf(const QString& cell) const
{
    // Linear search by name; only the first cell with a given name is ever reached.
    for (size_t i = 0; i < m_layout->Cells.size(); ++i)
        if (m_layout->Cells[i].Name == cell)
            return i;
    // An unknown name throws, so each accessor below throws for a name the layout lacks.
    throw Exception(QStringLiteral("The screen %1 has no control %2").arg(m_layout->Class, cell));
}

const PrgCell& PrgCellsScreen::CellNamed(const QString& cell) const
{
    return m_layout->Cells[indexOf(cell)];
}

QString PrgCellsScreen::Caption(const PrgCell& cell) const
{
    // Example: group " Store Coupon " and label "Tax 1 Taxable" give "Store Coupon Tax 1 Taxable";
    // if either is empty, only the other is used.
    const QString group = cell.Group.trimmed();
    const QString label = cell.Label.trimmed();
    if (group.isEmpty())
        return label;
    return label.isEmpty() ? group : group + QLatin1Char(' ') + label;
}

TableCursor* PrgCellsScreen::TableOf(const QString& program)
{
    TableCursor* t = nullptr;
    // Lookup order is the screen's own table, then the cache, then a search of the owning model by
    // class; a miss is cached as null, so each program is searched for only once.
    if (program.isEmpty()) {
        t = &Table();
    } else if (auto it = m_others.find(program); it != m_others.end()) {
        t = it->second;
    } else {
        tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
        tEcrPrg* other = model ? tEcr::FindPrgByClass(model, program) : nullptr;
        t = other ? &other->OpenPrgTable() : nullptr;
        m_others[program] = t;
    }
    // A program's table is shared: another screen may have closed it meanwhile.
    if (t && !t->Active())
        t->Open();
    return t;
}

QString PrgCellsScreen::Text(const QString& cell) const
{
    return m_values[indexOf(cell)].toString();
}
void PrgCellsScreen::SetText(const QString& cell, const QString& text)
{
    m_values[indexOf(cell)] = text;
}
bool PrgCellsScreen::Checked(const QString& cell) const
{
    return m_values[indexOf(cell)].toBool();
}
void PrgCellsScreen::SetChecked(const QString& cell, bool on)
{
    m_values[indexOf(cell)] = on;
}
int PrgCellsScreen::Choice(const QString& cell) const
{
    return m_values[indexOf(cell)].toInt();
}
void PrgCellsScreen::SetChoice(const QString& cell, int index)
{
    m_values[indexOf(cell)] = index;
}

void PrgCellsScreen::Activate()
{
    for (size_t i = 0; i < m_layout->Cells.size(); ++i) {
        const PrgCell& c = m_layout->Cells[i];
        TableCursor* t = TableOf(c.Program);
        // A field is read only when the table exists and the numbered row is found; otherwise f
        // stays null and the defaults below apply.
        const bool found = t && FindNumberedRow(*t, c.Row, EcrPrgCellsFm::numberField(*t));
        TableField* f = found ? t->FindField(c.Field) : nullptr;
        switch (c.Kind) {
        case PrgCellKind::Edit: m_values[i] = f ? f->AsString() : QString(); break;
        case PrgCellKind::Check: m_values[i] = f && f->AsBoolean(); break;
        case PrgCellKind::Choice: {
            // The stored value minus ItemBase is the item index: with ItemBase 1, a stored 3 gives
            // index 2 and a stored 0 gives -1. A missing row gives index 0, the first item, or -1
            // if there are no items.
            const int index = f ? f->AsInteger() - c.ItemBase : 0;
            m_values[i] = index >= 0 && index < c.Items.size() ? index : -1;
            break;
        }
        }
    }
    // Loaded runs after every cell is read, so it sees and may change the whole copy.
    if (m_layout->Loaded)
        m_layout->Loaded(*this);
}

bool PrgCellsScreen::Refuse(const QString& cell, const QString& message)
{
    // An empty message shows nothing and only moves the focus.
    if (!message.isEmpty())
        Ui().ShowMessage(message);
    // FocusCell records the cell, and OnRefused, which the window sets, brings its control into
    // view.
    FocusCell = cell;
    if (OnRefused)
        OnRefused(cell);
    return false;
}

bool PrgCellsScreen::writeCell(const PrgCell& c, const QVariant& value, TableCursor& t)
{
    TableField& f = t.FieldByName(c.Field);
    switch (c.Kind) {
    case PrgCellKind::Check: f.SetAsBoolean(value.toBool()); return true;
    // The inverse of Activate: index 2 with ItemBase 1 stores 3.
    case PrgCellKind::Choice: f.SetAsInteger(value.toInt() + c.ItemBase); return true;
    case PrgCellKind::Edit: break;
    }
    const QString text = value.toString();
    // An Alpha field must first pass StorableText, which gets the caption; its refusal adds no
    // message here.
    if (f.DataType() == FieldType::Alpha && !StorableText(Caption(c), text))
        return Refuse(c.Name, QString());
    try {
        f.SetAsString(text);
    } catch (const std::exception& e) {
        // A field that rejects the text throws, and the exception's message becomes the refusal.
        return Refuse(c.Name, ExceptionMessage(e));
    }
    return true;
}

bool PrgCellsScreen::writeRows(bool store)
{
    // The rows in the order their first cell stands.
    std::vector<std::pair<QString, int>> rows;
    // Each pair of program and row appears once, in the order of its first cell.
    for (const PrgCell& c : m_layout->Cells)
        if (std::find(rows.begin(), rows.end(), std::pair{c.Program, c.Row}) == rows.end())
            rows.emplace_back(c.Program, c.Row);
    tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
    for (const auto& [program, row] : rows) {
        TableCursor* t = TableOf(program);
        if (!t)
            continue; // the model holds no such program: nothing to write
        // Only a program that is a tEcrPrgTecDescribed gets the record check below; for any other,
        // described is null and that loop is skipped.
        auto* described = dynamic_cast<tEcrPrgTecDescribed*>(
            program.isEmpty() ? Prg() : model ? tEcr::FindPrgByClass(model, program) : nullptr);
        // Every cell of this row is written into the edited row before any record check runs.
        EditNumberedRow(*t, row, EcrPrgCellsFm::numberField(*t));
        bool ok = true;
        for (size_t i = 0; ok && i < m_layout->Cells.size(); ++i) {
            const PrgCell& c = m_layout->Cells[i];
            if (c.Program == program && c.Row == row)
                ok = writeCell(c, m_values[i], *t);
        }
        // BeforePost runs after this row's cells are written, so it can derive fields from them,
        // and before the record check, so the derived fields are checked too.
        if (ok && m_layout->BeforePost)
            m_layout->BeforePost(*this, program, row, *t);
        for (size_t i = 0; ok && described && i < m_layout->Cells.size(); ++i) {
            const PrgCell& c = m_layout->Cells[i];
            if (c.Program != program || c.Row != row)
                continue;
            // The value packed by the program's own record code, as the send packs it.
            if (const std::optional<QString> refused = described->RefusedValue(*t, c.Field)) {
                // An empty refused string means the value is out of range; a non-empty one holds
                // the characters the register lacks.
                ok = Refuse(c.Name, refused->isEmpty()
                                        ? described->OutOfRangeMessage(c.Field, Caption(c))
                                        : QStringLiteral("%1 cannot hold %2: the register has no such character. "
                                                         "Please change the text.")
                                              .arg(Caption(c), QuotedChars(*refused)));
            }
        }
        // In the checking pass every row is cancelled after its checks. On a refusal the row is
        // cancelled and the walk stops, so later rows are not touched.
        if (!ok || !store) {
            t->Cancel();
            if (!ok)
                return false;
            continue;
        }
        t->Post();
    }
    return true;
}

void PrgCellsScreen::OkClick(int)
{
    // Cleared so a focus request left over from an earlier OK does not linger.
    FocusCell.clear();
    if (m_layout->Check && !m_layout->Check(*this))
        return;
    for (size_t i = 0; i < m_layout->Cells.size(); ++i) {
        const PrgCell& c = m_layout->Cells[i];
        // A value of -1 comes from Activate finding no matching item or from a combo with no
        // current index.
        if (c.Kind == PrgCellKind::Choice && m_values[i].toInt() < 0) {
            Refuse(c.Name, QStringLiteral("Please choose the %1.").arg(Caption(c)));
            return;
        }
    }
    // Every row is checked before any is stored.
    bool checked = false;
    // First pass: every row is written, checked and cancelled, so nothing is posted if any row
    // refuses.
    Guarded([this, &checked] { checked = writeRows(false); });
    if (!checked)
        return;
    bool stored = false;
    // Second pass inside one transaction; stored is set only after Commit, so a refusal here
    // leaves the dialog open.
    Guarded([this, &stored] {
        Transaction tr(Table().GetDatabase());
        if (writeRows(true)) {
            tr.Commit();
            stored = true;
        }
    });
    if (!stored)
        return;
    // The dialog closes only after both passes succeed.
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TFrmEcrPrgCells::TFrmEcrPrgCells(TableCursor& table, tEcrPrg* prg, const PrgCellsLayout& layout, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PrgCellsScreen>(table, prg, layout), parent)
{
    // The base owns the screen; the cast holds because the constructor has just passed it a
    // PrgCellsScreen.
    m_cells = static_cast<PrgCellsScreen*>(&Screen());
    setObjectName(layout.Class.mid(1));
    auto* top = new QVBoxLayout(Body());
    // Pages, then group boxes, in the order their first cell stands.
    QMap<QString, QGridLayout*> pages;
    QMap<QString, QFormLayout*> groups;
    QMap<QString, int> groupsOnPage;
    for (const PrgCell& c : layout.Cells) {
        if (!pages.contains(c.Page)) {
            QWidget* page = Body();
            // Cells with no page go straight onto the body; the tab widget is made when the first
            // cell with a page appears.
            if (!c.Page.isEmpty()) {
                if (!Pages) {
                    Pages = new QTabWidget(Body());
                    Pages->setObjectName(QStringLiteral("PageControl1"));
                    top->addWidget(Pages);
                }
                page = new QWidget(Pages);
                Pages->addTab(page, c.Page);
            }
            auto* grid = new QGridLayout;
            grid->setAlignment(Qt::AlignTop);
            if (page == Body())
                top->addLayout(grid);
            else
                page->setLayout(grid);
            pages.insert(c.Page, grid);
        }
        // The key joins page and group with a newline, so the same group name on two pages makes
        // two boxes.
        const QString key = c.Page + QLatin1Char('\n') + c.Group;
        QFormLayout* form = groups.value(key);
        if (!form) {
            QGridLayout* grid = pages.value(c.Page);
            // Groups fill a page's grid row by row, Columns to a row: with Columns 2, the third
            // group lands at row 1, column 0.
            const int n = groupsOnPage[c.Page]++;
            QWidget* host = grid->parentWidget() ? grid->parentWidget() : Body();
            if (c.Group.isEmpty()) {
                form = new QFormLayout;
                grid->addLayout(form, n / layout.Columns, n % layout.Columns);
            } else {
                auto* box = new QGroupBox(c.Group, host);
                form = new QFormLayout(box);
                grid->addWidget(box, n / layout.Columns, n % layout.Columns);
            }
            groups.insert(key, form);
        }
        QWidget* host = form->parentWidget() ? form->parentWidget() : Body();
        QWidget* w = nullptr;
        switch (c.Kind) {
        case PrgCellKind::Check: {
            auto* box = new QCheckBox(c.Label, host);
            // A check box fills a whole form row and uses the label as its own caption.
            form->addRow(box);
            w = box;
            break;
        }
        case PrgCellKind::Choice: {
            auto* combo = new QComboBox(host);
            // The items are added in order, so the combo's index equals the item index kept in the
            // working copy.
            combo->addItems(c.Items);
            form->addRow(c.Label, combo);
            w = combo;
            break;
        }
        case PrgCellKind::Edit: {
            auto* edit = new QLineEdit(host);
            TableCursor* t = m_cells->TableOf(c.Program);
            const TableField* f = t ? t->FindField(c.Field) : nullptr;
            // MaxLen wins; otherwise an Alpha field's size is used, and any other field gets no
            // limit. TableOf may open another program's table here, before Activate runs.
            const int max = c.MaxLen ? c.MaxLen : (f && f->DataType() == FieldType::Alpha ? f->Size() : 0);
            if (max > 0)
                edit->setMaxLength(max);
            form->addRow(c.Label, edit);
            w = edit;
            break;
        }
        }
        // The cell's name is what Control() matches. m_controls stays parallel to Layout().Cells,
        // because LoadControls and SaveControls index both by the same i.
        w->setObjectName(c.Name);
        m_controls.push_back(w);
    }
    top->addStretch();

    PrgCellsScreen* s = m_cells;
    LoadControls = [this, s] {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const PrgCell& c = s->Layout().Cells[i];
            // Signals are blocked so loading a value does not fire the controls' change handlers.
            const QSignalBlocker block(m_controls[i]);
            if (auto* box = qobject_cast<QCheckBox*>(m_controls[i]))
                box->setChecked(s->Checked(c.Name));
            else if (auto* combo = qobject_cast<QComboBox*>(m_controls[i]))
                combo->setCurrentIndex(s->Choice(c.Name));
            else
                static_cast<QLineEdit*>(m_controls[i])->setText(s->Text(c.Name));
        }
    };
    SaveControls = [this, s] {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const PrgCell& c = s->Layout().Cells[i];
            if (auto* box = qobject_cast<QCheckBox*>(m_controls[i]))
                s->SetChecked(c.Name, box->isChecked());
            else if (auto* combo = qobject_cast<QComboBox*>(m_controls[i]))
                s->SetChoice(c.Name, combo->currentIndex());
            else
                s->SetText(c.Name, static_cast<QLineEdit*>(m_controls[i])->text());
        }
    };
    // On a refusal, switches to the tab that holds the control, then focuses it.
    s->OnRefused = [this](const QString& cell) {
        QWidget* w = Control(cell);
        if (!w)
            return;
        if (Pages)
            for (int p = 0; p < Pages->count(); ++p)
                if (Pages->widget(p)->isAncestorOf(w))
                    Pages->setCurrentIndex(p);
        w->setFocus();
    };
}

TFrmEcrPrgCells::~TFrmEcrPrgCells()
{
    SilenceControls(*this);
}

QWidget* TFrmEcrPrgCells::Control(const QString& cell) const
{
    for (QWidget* w : m_controls)
        if (w->objectName() == cell)
            return w;
    return nullptr;
}

void TFrmEcrPrgCells::showEvent(QShowEvent* e)
{
    // Shown again after being minimised: the working copy stays.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    // Only a show the program itself requests goes through the base handling.
    TFrmEcrPrgMntCtrl::showEvent(e);
}

void RegisterPrgCellsScreen(const PrgCellsLayout& layout)
{
    // The layout is copied into the deque, and the factory captures a pointer to that copy, so the
    // caller's layout need not outlive the call.
    const PrgCellsLayout* kept = &EcrPrgCellsFm::layouts().emplace_back(layout);
    RegisterPrgScreen(layout.Class, [kept](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
        return new TFrmEcrPrgCells(t, p, *kept, parent);
    });
}

const PrgCellsLayout* FindPrgCellsLayout(const QString& className)
{
    // The first layout registered under the class name is the one returned.
    for (const PrgCellsLayout& l : EcrPrgCellsFm::layouts())
        if (l.Class == className)
            return &l;
    return nullptr;
}
