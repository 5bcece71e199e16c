// The 1350's System Options screen.

#include "EcrPrgTec1350SystemOptFM.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <algorithm>

namespace EcrPrgTec1350SystemOptFM {

QString bitField(int bit)
{
    return QStringLiteral("Bit%1").arg(bit);
}

} // namespace EcrPrgTec1350SystemOptFM

QStringList Tec1350SystemOptScreen::PageNames()
{
    QStringList out;
    for (int p = 0; p < kPages; ++p)
        out << QStringLiteral("System Options %1-%2").arg(3 * p + 1).arg(std::min(3 * p + 3, kOptions));
    return out;
}

void Tec1350SystemOptScreen::Activate()
{
    using EcrPrgTec1350SystemOptFM::bitField;
    TableCursor& t = Table();
    for (int n = 1; n <= kOptions; ++n) {
        const bool found = FindNumberedRow(t, n);
        for (int b = 1; b <= 8; ++b)
            m_bits[size_t(n - 1)][size_t(b - 1)] = found && t.FieldByName(bitField(b)).AsBoolean();
    }
    m_page = -1;
    ShowPage(0);
}

void Tec1350SystemOptScreen::ShowPage(int page)
{
    m_page = std::clamp(page, 0, kPages - 1);
}

int Tec1350SystemOptScreen::OptionInGroup(int group) const
{
    const int n = m_page < 0 ? 0 : 3 * m_page + group;
    return n <= kOptions ? n : 0;
}

bool Tec1350SystemOptScreen::Checked(int group, int bit) const
{
    const int n = OptionInGroup(group);
    return n && Bit(n, bit);
}

void Tec1350SystemOptScreen::SetChecked(int group, int bit, bool on)
{
    if (const int n = OptionInGroup(group))
        m_bits[size_t(n - 1)][size_t(bit - 1)] = on;
}

void Tec1350SystemOptScreen::OkClick(int)
{
    using EcrPrgTec1350SystemOptFM::bitField;
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int n = 1; n <= kOptions; ++n) {
        EditNumberedRow(t, n);
        for (int b = 1; b <= 8; ++b)
            t.FieldByName(bitField(b)).SetAsBoolean(Bit(n, b));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTec1350SytemOpt::TfrmEcrPrgTec1350SytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Tec1350SystemOptScreen>(table, prg), parent)
{
    m_options = static_cast<Tec1350SystemOptScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTec1350SytemOpt"));
    auto* row = new QHBoxLayout(Body());
    lstSysOp = new QListWidget(Body());
    lstSysOp->setObjectName(QStringLiteral("lstSysOp"));
    lstSysOp->addItems(Tec1350SystemOptScreen::PageNames());
    lstSysOp->setFixedWidth(lstSysOp->sizeHintForColumn(0) + 8);
    row->addWidget(lstSysOp);
    pnlSysOp = new QWidget(Body());
    pnlSysOp->setObjectName(QStringLiteral("pnlSysOp"));
    auto* column = new QVBoxLayout(pnlSysOp);
    QFont bold = font();
    bold.setBold(true);
    int widest = 0;
    for (int n = 1; n <= Tec1350SystemOptScreen::kOptions; ++n)
        for (const QString& b : Tec1350SystemOptScreen::Text(n).Bits)
            widest = std::max(widest, fontMetrics().horizontalAdvance(b));
    for (int g = 0; g < Tec1350SystemOptScreen::kGroups; ++g) {
        auto* group = new QWidget(pnlSysOp);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(0, 0, 0, 4);
        grid->setVerticalSpacing(1);
        lblSysOp[size_t(g)] = new QLabel(group);
        lblSysOp[size_t(g)]->setObjectName(QStringLiteral("lblSysOp%1").arg(g + 1));
        lblSysOp[size_t(g)]->setFont(bold);
        grid->addWidget(lblSysOp[size_t(g)], 0, 0, 1, 2);
        for (int b = 0; b < 8; ++b) {
            auto* bitLabel = new QLabel(QStringLiteral("Bit %1").arg(b + 1), group);
            bitLabel->setObjectName(QStringLiteral("lblBit%1_%2").arg(g + 1).arg(b + 1));
            QCheckBox* box = new QCheckBox(group);
            box->setObjectName(QStringLiteral("chkSysOp%1_%2").arg(g + 1).arg(b + 1));
            chkSysOp[size_t(g)][size_t(b)] = box;
            grid->addWidget(bitLabel, b + 1, 0);
            grid->addWidget(box, b + 1, 1);
            connect(box, &QCheckBox::toggled, this, [this, g, b](bool on) { m_options->SetChecked(g + 1, b + 1, on); });
        }
        lblDefault[size_t(g)] = new QLabel(group);
        lblDefault[size_t(g)]->setObjectName(QStringLiteral("lblDefault%1").arg(g + 1));
        grid->addWidget(lblDefault[size_t(g)], 9, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        grpSysOp[size_t(g)] = group;
        column->addWidget(group);
    }
    column->addStretch();
    pnlSysOp->setMinimumWidth(widest + 100);
    row->addWidget(pnlSysOp, 1);
    // The button bar stands in a column at the right.
    layout()->removeWidget(PnlCtrl);
    row->addWidget(PnlCtrl);
    if (auto* bar = qobject_cast<QBoxLayout*>(PnlCtrl->layout()))
        bar->setDirection(QBoxLayout::TopToBottom);

    connect(lstSysOp, &QListWidget::currentRowChanged, this, [this](int page) {
        if (page < 0)
            return;
        m_options->ShowPage(page);
        showPage();
    });
    LoadControls = [this] {
        const QSignalBlocker block(lstSysOp);
        lstSysOp->setCurrentRow(m_options->ShownPage());
        showPage();
    };
}

void TfrmEcrPrgTec1350SytemOpt::showPage()
{
    for (int g = 1; g <= Tec1350SystemOptScreen::kGroups; ++g) {
        const int n = m_options->OptionInGroup(g);
        grpSysOp[size_t(g - 1)]->setVisible(n != 0);
        if (!n)
            continue;
        const SystemOptionText& text = Tec1350SystemOptScreen::Text(n);
        lblSysOp[size_t(g - 1)]->setText(text.Title);
        lblDefault[size_t(g - 1)]->setText(text.Default);
        for (int b = 1; b <= 8; ++b) {
            QCheckBox* box = chkSysOp[size_t(g - 1)][size_t(b - 1)];
            const QSignalBlocker block(box);
            box->setText(text.Bits[size_t(b - 1)]);
            box->setChecked(m_options->Bit(n, b));
        }
    }
}

void TfrmEcrPrgTec1350SytemOpt::showEvent(QShowEvent* e)
{
    // Shown again after being minimised: the working copy stays.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    TFrmEcrPrgMntCtrl::showEvent(e);
}
