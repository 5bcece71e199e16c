/*
 * Builds the "Select Action" dialog from the given titles and records which row is picked.
 * MakeChoosingList passes each choice to lbActionsClick, which records the row and ends with mrOk.
 * Cancel ends with mrCancel and leaves ChosenIndex at -1.
 */
#include "ActnSelectU.h"

#include "InputGuards.h"
#include "UiServices.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmActnSelect::TfmActnSelect(const QStringList& titles, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmActnSelect"));
    setWindowTitle(QStringLiteral("Select Action"));
    lbActions = new QListWidget(this);
    lbActions->setObjectName(QStringLiteral("lbActions"));
    lbActions->addItems(titles);
    lbActions->setMinimumSize(220, 90);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbActions);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    MakeChoosingList(*lbActions, this, [this](int) { lbActionsClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfmActnSelect::lbActionsClick()
{
    const QList<QListWidgetItem*> selected = lbActions->selectedItems();
    // With nothing selected the row is -1 and nothing happens. Once a row has been recorded, later
    // calls are ignored, so the first choice stands.
    const int row = selected.isEmpty() ? -1 : lbActions->row(selected.first());
    if (row < 0 || m_chosen >= 0)
        return;
    m_chosen = row;
    done(mrOk);
}
