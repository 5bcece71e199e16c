#include "IdListDialog.h"

#include "ScreenAction.h"
#include "UiServices.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TIdListDialog::TIdListDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_buttons(new QVBoxLayout), m_below(new QVBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_list->setObjectName(QStringLiteral("lbIds"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(230, 240);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0);
    grid->addLayout(m_buttons, 0, 1);
    grid->addLayout(m_below, 1, 0, 1, 2);
    m_buttons->addStretch();
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (RowChanged)
            RowChanged(row);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (DoubleClicked)
            DoubleClicked();
    });
}

QPushButton* TIdListDialog::AddButton(const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    m_buttons->insertWidget(m_buttons->count() - 1, b);
    return b;
}

void FillListWidget(QListWidget& list, const QStringList& lines, int selected)
{
    const QSignalBlocker quiet(list);
    list.clear();
    list.addItems(lines);
    list.setCurrentRow(selected);
    if (selected < 0)
        list.clearSelection();
}

void TIdListDialog::ShowIds(const QStringList& ids, int selected)
{
    FillListWidget(*m_list, ids, selected);
}

void TIdListDialog::Act(const std::function<void()>& work)
{
    ScreenAction(work);
    Refresh();
}

void TIdListDialog::CloseWhen(const std::function<bool()>& choose)
{
    bool close = false;
    ScreenAction([&] { close = choose(); });
    if (close)
        done(mrOk);
}
