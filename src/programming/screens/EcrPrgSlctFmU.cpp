/*
 * Lets the user pick one or several programs of a register model by name. ProgramPicker takes the
 * names of one kind (to send, to save, to maintain) from the model, sorted, and turns a click or a
 * selection of rows into clones of the named programs plus a modal result. TfmEcrPrgSlct shows
 * those names in a list: with a single pick one click chooses and closes, with several picks the
 * Accept button does. EcrProgramPickerWindow runs the window modally and takes the pick from it
 * only when it ended with mrOk; it also opens the program id editor.
 */
#include "EcrPrgSlctFmU.h"

#include "InputGuards.h"
#include "EcrPrgOptsU.h"
#include "UiServices.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace EcrPrgSlctFmU {

// A name the list cuts ("... and - (Amount D…") shows whole under the pointer.
class CutNameTip : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (e->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(e, view, option, index);
        // The tip shows only when the item needs more width than its cell; otherwise any tip still
        // shown is hidden, and the event counts as handled either way.
        if (sizeHint(option, index).width() > option.rect.width())
            QToolTip::showText(e->globalPos(), index.data().toString(), view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }
};

} // namespace EcrPrgSlctFmU

ProgramPicker::ProgramPicker(tEcr& ecr, int kind, bool singlePick) : m_ecr(&ecr), m_kind(kind), m_single(singlePick)
{
    QStringList names;
    switch (kind) {
    case PickPrgsToSend: ecr.PrgsToSend(names); break;
    case PickPrgsToSave: ecr.PrgsToSave(names); break;
    case PickPrgsToMaint: ecr.PrgsToMaint(names); break;
    // An unknown kind leaves the list empty.
    default: break;
    }
    // Row i of the list window is m_lines[i]; Accept relies on this to map selected rows to names.
    m_lines = ListBoxSorted(names);
}

QString ProgramPicker::Caption(int kind, bool singlePick)
{
    // Only multiple picks of a known kind get a caption of their own; every other case is "Program
    // Selector".
    if (!singlePick) {
        switch (kind) {
        case PickPrgsToSend: return QStringLiteral("Programs To Send");
        case PickPrgsToSave: return QStringLiteral("Programs To Save");
        case PickPrgsToMaint: return QStringLiteral("Programs To Maintain");
        default: break;
        }
    }
    return QStringLiteral("Program Selector");
}

void ProgramPicker::Click(const QString& line)
{
    // With several picks a click only selects; nothing is picked.
    if (!m_single)
        return;
    m_picked = m_ecr->ClonePrgByName(line);
    m_result = mrOk;
}

void ProgramPicker::Accept(const QList<int>& selectedRows)
{
    // With no lines the result is left as it was, so AcceptClick closes the window only if a
    // result was already set.
    if (m_lines.isEmpty())
        return;
    QList<int> rows = selectedRows;
    // Rows are sorted so the picks follow the list order, not the order they were selected in:
    // rows 4 then 1 give 1, 4.
    std::sort(rows.begin(), rows.end());
    m_pickedList.clear();
    // Rows outside the list are skipped; an empty selection still gives mrOk with an empty list.
    for (int row : rows)
        if (row >= 0 && row < m_lines.size())
            m_pickedList.push_back({m_lines[row], m_ecr->ClonePrgByName(m_lines[row])});
    m_result = mrOk;
}

void ProgramPicker::Cancel()
{
    // Cancel drops any clone already picked, so nothing is handed out after it.
    m_picked.reset();
    m_pickedList.clear();
    m_result = mrCancel;
}

TfmEcrPrgSlct::TfmEcrPrgSlct(tEcr& ecr, int kind, bool singlePick, QWidget* parent)
    : QDialog(parent), m_picker(ecr, kind, singlePick)
{
    setObjectName(QStringLiteral("fmEcrPrgSlct"));
    setWindowTitle(m_picker.Caption());

    lbPrgSlct = new QListWidget(this);
    lbPrgSlct->setObjectName(QStringLiteral("lbPrgSlct"));
    lbPrgSlct->setSelectionMode(singlePick ? QAbstractItemView::SingleSelection
                                           : QAbstractItemView::ExtendedSelection);
    lbPrgSlct->setUniformItemSizes(true);
    lbPrgSlct->addItems(m_picker.Lines());
    // Wide enough for the longest name where the screen has the room; a name
    // still cut shows whole on hover.
    const int widest = lbPrgSlct->sizeHintForColumn(0) + 2 * lbPrgSlct->frameWidth() +
                       lbPrgSlct->verticalScrollBar()->sizeHint().width() + 8;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the longest name sets the width; otherwise it is capped at the
    // screen width less 80 and never under 240: a 900-pixel name on a 1920 screen gets 900, a
    // 100-pixel one 240.
    const int room = screen ? screen->availableGeometry().width() - 80 : widest;
    lbPrgSlct->setMinimumSize(std::max(240, std::min(widest, room)), 260);
    lbPrgSlct->setItemDelegate(new EcrPrgSlctFmU::CutNameTip(lbPrgSlct));

    lblPrgSlct = new QLabel(ProgramPicker::Prompt(), this);
    lblPrgSlct->setObjectName(QStringLiteral("lblPrgSlct"));

    Accept = new QPushButton(QStringLiteral("Accept"), this);
    Accept->setObjectName(QStringLiteral("Accept"));
    Accept->setAutoDefault(false);
    // Accept is hidden for a single pick, where a click chooses.
    Accept->setVisible(!singlePick);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Accept);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPrgSlct);
    layout->addWidget(lblPrgSlct);
    layout->addLayout(buttons);

    ClickGuard::Install(*lbPrgSlct);
    connect(lbPrgSlct, &QListWidget::itemClicked, this, [this] {
        // The program's screen opens under the pointer: the second click of
        // a double click must not land in it (a check box ticked, a cell).
        if (m_picker.SinglePick())
            ClickGuard::HoldRestOfClick();
        lbPrgSlctClick();
    });
    // Activation (Enter, or a double click where the platform activates so) picks as a click does.
    connect(lbPrgSlct, &QListWidget::itemActivated, this, &TfmEcrPrgSlct::lbPrgSlctClick);
    connect(Accept, &QPushButton::clicked, this, &TfmEcrPrgSlct::AcceptClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmEcrPrgSlct::btnCancelClick);
}

void TfmEcrPrgSlct::lbPrgSlctClick()
{
    QListWidgetItem* item = lbPrgSlct->currentItem();
    // Nothing happens without a current item or when several programs may be picked.
    if (!item || !m_picker.SinglePick())
        return;
    m_picker.Click(item->text());
    done(m_picker.ModalResult());
}

void TfmEcrPrgSlct::AcceptClick()
{
    QList<int> rows;
    for (QListWidgetItem* item : lbPrgSlct->selectedItems())
        rows << lbPrgSlct->row(item);
    m_picker.Accept(rows);
    if (m_picker.ModalResult() != mrNone)
        done(m_picker.ModalResult());
}

void TfmEcrPrgSlct::btnCancelClick()
{
    m_picker.Cancel();
    done(m_picker.ModalResult());
}

// Escape and the close box go through Cancel, so any pick is dropped and the result is mrCancel.
void TfmEcrPrgSlct::reject()
{
    btnCancelClick();
}

std::unique_ptr<tEcrPrg> EcrProgramPickerWindow::SelectAPrg(tEcr& ecr, int kind)
{
    TfmEcrPrgSlct fm(ecr, kind, true);
    // Any result other than mrOk hands back no program.
    if (fm.exec() != mrOk)
        return nullptr;
    return fm.Picker().TakePickedPrg();
}

std::optional<TEcrPrgChoices> EcrProgramPickerWindow::SelectPrgs(tEcr& ecr, int kind)
{
    TfmEcrPrgSlct fm(ecr, kind, false);
    if (fm.exec() != mrOk)
        return std::nullopt;
    return fm.Picker().TakePickedList();
}

void EcrProgramPickerWindow::EditPrgIds(tEcr& ecr, const QString& defaultPrgId)
{
    // The editor applies ids to the programs itself, so the dialog's result is not read.
    TfmEcrPrgOpts fm(ecr, defaultPrgId);
    fm.exec();
}
