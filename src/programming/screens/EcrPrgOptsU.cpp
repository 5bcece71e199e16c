/*
 * Lists a register model's programs with their program set ids and lets only the id be edited.
 * ProgramIdEditor keeps a copy of every program's id in m_ids, filled by Activate, answers cell
 * text for a grid whose row 0 is the heading, and passes an accepted edit to both the copy and the
 * program; Close writes every copy back. TfmEcrPrgOpts shows editor rows 1.. in a QTableWidget one
 * row lower (table row 0 is editor row 1), and its itemChanged handler hands each edit to
 * SaveCell, then redraws the cell from the editor. The delegate tracks the open cell editor so Set
 * All can drop its text and done can keep it before Close.
 */
#include "EcrPrgOptsU.h"

#include "InputGuards.h"
#include "SysFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

ProgramIdEditor::ProgramIdEditor(tEcr& ecr, const QString& defaultPrgId) : m_ecr(&ecr), m_default(defaultPrgId) {}

QStringList ProgramIdEditor::Headings()
{
    return {QStringLiteral("Program Name"), QStringLiteral("Program ID"), QStringLiteral("Last Sent"),
            QStringLiteral("Last Saved")};
}

QString ProgramIdEditor::DateText(TDateTime when)
{
    // A zero TDateTime stands for never sent or saved; any other value uses the long date pattern.
    if (when == 0)
        return QStringLiteral("Never");
    return FormatDateTime(QStringLiteral("dddd, mmmm d, yyyy, hh:mm AM/PM"), when);
}

void ProgramIdEditor::Activate()
{
    // Clearing first lets a second Activate rebuild the list instead of appending to it; programs
    // are numbered from 1, so m_ids[0] belongs to Prg(1).
    m_ids.clear();
    for (int i = 1; i <= m_ecr->PrgCount(); ++i)
        m_ids.push_back(prg(i)->GetPrgId());
}

QString ProgramIdEditor::CellText(int row, int column) const
{
    // Row 0 answers the headings; a column outside 0..3 gives an empty text.
    if (row == 0)
        return column >= 0 && column < 4 ? Headings()[column] : QString();
    if (row < 1 || row > int(m_ids.size()))
        return {};
    const tEcrPrg* p = prg(row);
    switch (column) {
    case 0: return p->PrgName();
    // The id comes from the row's kept copy, so a refused edit still shows the id the row holds.
    case 1: return m_ids[size_t(row - 1)];
    case 2: return DateText(p->LastSnt);
    case 3: return DateText(p->LastSvd);
    default: return {};
    }
}

void ProgramIdEditor::SaveCell(int row, int column, const QString& text)
{
    if (column != 1 || row < 1 || row > int(m_ids.size()))
        return;
    // The text is cut before the check: a 25-character entry is checked and kept as its first 20
    // characters.
    const QString id = text.left(CellLength);
    // A refused id changes neither the row nor its program.
    if (!TableNameText(QStringLiteral("Program ID"), id))
        return;
    m_ids[size_t(row - 1)] = id;
    prg(row)->SetPrgId(id);
}

void ProgramIdEditor::SetAllToDefault()
{
    // The default is checked once; when refused, no row changes.
    if (!TableNameText(QStringLiteral("Program ID"), m_default))
        return;
    for (int row = 1; row <= int(m_ids.size()); ++row) {
        m_ids[size_t(row - 1)] = m_default;
        prg(row)->SetPrgId(m_default);
    }
}

void ProgramIdEditor::Close()
{
    for (int row = 1; row <= int(m_ids.size()); ++row)
        prg(row)->SetPrgId(m_ids[size_t(row - 1)]);
}

namespace {

// Cell editors of at most CellLength characters; remembers the one open.
class IdCellDelegate : public QStyledItemDelegate {
public:
    IdCellDelegate(QWidget*& open, QObject* parent) : QStyledItemDelegate(parent), m_open(open) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setMaxLength(ProgramIdEditor::CellLength);
        m_open = w;
        // Clears the window's pointer if the editor is destroyed without destroyEditor; comparing
        // with w keeps a newer open editor from being cleared.
        QObject::connect(w, &QObject::destroyed, w, [&open = m_open, w] {
            if (open == w)
                open = nullptr;
        });
        return w;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_open == editor)
            m_open = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    QWidget*& m_open;
};

} // namespace

TfmEcrPrgOpts::TfmEcrPrgOpts(tEcr& ecr, const QString& defaultPrgId, QWidget* parent)
    : QDialog(parent), m_editor(ecr, defaultPrgId)
{
    setObjectName(QStringLiteral("fmEcrPrgOpts"));
    setWindowTitle(ProgramIdEditor::Caption());

    OvcTable1 = new QTableWidget(this);
    OvcTable1->setObjectName(QStringLiteral("OvcTable1"));
    OvcTable1->setColumnCount(4);
    OvcTable1->setHorizontalHeaderLabels(ProgramIdEditor::Headings());
    OvcTable1->verticalHeader()->hide();
    // The minimum table width below is these four widths, 734, plus 24.
    const int widths[4] = {144, 150, 220, 220};
    for (int c = 0; c < 4; ++c)
        OvcTable1->setColumnWidth(c, widths[c]);
    OvcTable1->setSelectionMode(QAbstractItemView::SingleSelection);
    OvcTable1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only column 1 gets the delegate, as it is the only editable column.
    m_delegate = new IdCellDelegate(m_openEditor, OvcTable1);
    OvcTable1->setItemDelegateForColumn(1, m_delegate);
    OvcTable1->setMinimumSize(144 + 150 + 220 + 220 + 24, 320);

    btnSetPrgId = new QPushButton(QStringLiteral("&Set All Program ID's to Default"), this);
    btnSetPrgId->setObjectName(QStringLiteral("btnSetPrgId"));
    btnSetPrgId->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSetPrgId);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OvcTable1);
    layout->addLayout(buttons);

    connect(btnSetPrgId, &QPushButton::clicked, this, &TfmEcrPrgOpts::btnSetPrgIdClick);
    connect(btnExit, &QPushButton::clicked, this, &TfmEcrPrgOpts::btnExitClick);
    connect(OvcTable1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // m_filling is set while fill or this handler writes items, so those writes are not taken
        // as edits and the handler does not run on its own setText.
        if (m_filling)
            return;
        // Table rows are one less than editor rows.
        m_editor.SaveCell(item->row() + 1, item->column(), item->text());
        // The other columns are drawn from the programs again.
        m_filling = true;
        // After a refused id the cell goes back to the kept id; after a long one it shows the cut
        // text.
        item->setText(m_editor.CellText(item->row() + 1, item->column()));
        m_filling = false;
    });

    // Activate must come before fill, since RowCount is taken from m_ids.
    m_editor.Activate();
    fill();
}

void TfmEcrPrgOpts::fill()
{
    m_filling = true;
    // RowCount counts the heading row, which the table shows as its header instead.
    OvcTable1->setRowCount(m_editor.RowCount() - 1);
    for (int row = 1; row < m_editor.RowCount(); ++row)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(m_editor.CellText(row, c));
            if (c != 1)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            OvcTable1->setItem(row - 1, c, item);
        }
    m_filling = false;
}

void TfmEcrPrgOpts::btnSetPrgIdClick()
{
    // The cell being edited is left without keeping its text.
    if (m_openEditor)
        emit m_delegate->closeEditor(m_openEditor, QAbstractItemDelegate::RevertModelCache);
    // Updates are held while every row is rebuilt, so the table repaints once.
    OvcTable1->setUpdatesEnabled(false);
    m_editor.SetAllToDefault();
    fill();
    OvcTable1->setUpdatesEnabled(true);
}

void TfmEcrPrgOpts::done(int result)
{
    // Committing sends the typed text through itemChanged to SaveCell before Close writes every
    // row's id to its program.
    if (m_openEditor) {
        emit m_delegate->commitData(m_openEditor);
        emit m_delegate->closeEditor(m_openEditor, QAbstractItemDelegate::NoHint);
    }
    m_editor.Close();
    QDialog::done(result);
}
