/*
 * ReportPicker holds the list lines and the chosen report; TfmEcrRptSlct shows those lines, passes
 * a click or a cancel to the picker, and closes with the picker's modal result, which SelectARpt
 * then checks.
 */
#include "EcrRptSlctFmU.h"
#include "InputGuards.h"
#include "UiServices.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ReportPicker::ReportPicker(tEcr& ecr) : m_ecr(&ecr)
{
    QStringList names;
    ecr.MakeRptLstBx(names);
    // The list shows the names in the order ListBoxOrder returns indices into them.
    for (int i : ListBoxOrder(names))
        m_lines << names[i];
}

void ReportPicker::Choose(const QString& line)
{
    // The report is found again from the text of the line that was clicked.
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
    // Height fits exactly VisibleLines rows plus the frame on both sides; for example, 10 rows of
    // a 13-pixel font with a 1-pixel frame give 10 * 15 + 2 = 152.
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

    MakeChoosingList(*lbRptSlct, this, [this](int) { lbRptSlctClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmEcrRptSlct::btnCancelClick);
}

void TfmEcrRptSlct::lbRptSlctClick()
{
    const QList<QListWidgetItem*> selected = lbRptSlct->selectedItems();
    // A click with nothing selected is ignored, and the dialog stays open.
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
    // Escape and the window's close button also come here, so they clear the choice and end with
    // mrCancel.
    btnCancelClick();
}

std::unique_ptr<tEcrRpt> EcrReportPickerWindow::SelectARpt(tEcr& ecr)
{
    TfmEcrRptSlct fm(ecr);
    // Any other result returns null without taking the picker's report.
    if (fm.exec() != mrOk)
        return nullptr;
    return fm.Picker().TakeChosenRpt();
}
