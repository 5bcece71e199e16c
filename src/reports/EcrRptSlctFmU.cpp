#include "EcrRptSlctFmU.h"
#include "UiServices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ReportPicker::ReportPicker(tEcr& ecr) : m_ecr(&ecr)
{
    QStringList names;
    ecr.MakeRptLstBx(names);
    for (int i : ListBoxOrder(names))
        m_lines << names[i];
}

void ReportPicker::Choose(const QString& line)
{
    m_chosen = m_ecr->CloneRptByName(line);
    m_result = mrOk;
}

void ReportPicker::Cancel()
{
    m_chosen.reset();
    m_result = mrCancel;
}

TfmEcrRptSlct::TfmEcrRptSlct(tEcr& ecr, QWidget* parent) : QDialog(parent), m_picker(ecr)
{
    setWindowTitle(ReportPicker::Caption());
    setObjectName(QStringLiteral("fmEcrRptSlct"));

    lbRptSlct = new QListWidget(this);
    lbRptSlct->setObjectName(QStringLiteral("lbRptSlct"));
    lbRptSlct->setSelectionMode(QAbstractItemView::SingleSelection);
    lbRptSlct->setUniformItemSizes(true);
    lbRptSlct->addItems(m_picker.Lines());
    const int lineHeight = lbRptSlct->fontMetrics().height() + 2;
    lbRptSlct->setFixedHeight(VisibleLines * lineHeight + 2 * lbRptSlct->frameWidth());
    lbRptSlct->setMinimumWidth(220);

    lblRptSlct = new QLabel(ReportPicker::Prompt(), this);
    lblRptSlct->setObjectName(QStringLiteral("lblRptSlct"));

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbRptSlct);
    layout->addWidget(lblRptSlct);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lbRptSlct->installEventFilter(this);
    connect(lbRptSlct, &QListWidget::itemSelectionChanged, this, &TfmEcrRptSlct::lbRptSlctClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmEcrRptSlct::btnCancelClick);
}

void TfmEcrRptSlct::lbRptSlctClick()
{
    const QList<QListWidgetItem*> selected = lbRptSlct->selectedItems();
    if (selected.isEmpty())
        return;
    m_picker.Choose(selected.first()->text());
    done(m_picker.ModalResult());
}

void TfmEcrRptSlct::btnCancelClick()
{
    m_picker.Cancel();
    done(m_picker.ModalResult());
}

void TfmEcrRptSlct::reject()
{
    btnCancelClick();
}

bool TfmEcrRptSlct::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbRptSlct && event->type() == QEvent::KeyPress && lbRptSlct->count() > 0 &&
        lbRptSlct->selectedItems().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            QListWidgetItem* line = lbRptSlct->currentItem() ? lbRptSlct->currentItem() : lbRptSlct->item(0);
            line->setSelected(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::unique_ptr<tEcrRpt> EcrReportPickerWindow::SelectARpt(tEcr& ecr)
{
    TfmEcrRptSlct fm(ecr);
    if (fm.exec() != mrOk)
        return nullptr;
    return fm.Picker().TakeChosenRpt();
}
