/*
 * Builds the "Select Device" dialog over the given device lines and keeps the text of the line
 * chosen. OK and a double click on a line both go to btnOkClick, which stores the current line's
 * text and ends with mrOk. Cancel ends with mrCancel and leaves Chosen empty.
 */
#include "GetCommPortU.h"

#include "InputGuards.h"
#include "UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmGetCommPort::TfmGetCommPort(const QStringList& choices, const QString& current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmGetCommPort"));
    setWindowTitle(QStringLiteral("Select Device"));
    lbDevices = new QListWidget(this);
    lbDevices->setObjectName(QStringLiteral("lbDevices"));
    lbDevices->addItems(choices);
    lbDevices->setMinimumSize(220, 200);
    // When current is not among the choices, indexOf gives -1 and no line starts selected.
    const qsizetype at = choices.indexOf(current);
    if (at >= 0)
        lbDevices->setCurrentRow(int(at));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Use this device:"), this));
    layout->addWidget(lbDevices);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfmGetCommPort::btnOkClick);
    ClickGuard::Install(*lbDevices);
    connect(lbDevices, &QListWidget::itemDoubleClicked, this, &TfmGetCommPort::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfmGetCommPort::btnOkClick()
{
    // Without a current line the dialog stays open and nothing is stored.
    QListWidgetItem* item = lbDevices->currentItem();
    if (!item)
        return;
    m_chosen = item->text();
    done(mrOk);
}
