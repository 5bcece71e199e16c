// The system options screen TfrmEcrPrgTecSytemOpt (EcrPrgTecSystemOptFM.h).

#include "EcrPrgTecSystemOptFM.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgUnit.h"
#include "ScreenFit.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

// Holds a working copy of up to 47 option bytes, each with its texts and eight bits, and shows
// them three options to a page. Activate loads the texts and reads the bits from the numbered
// rows, then selects page 0. OptionInGroup maps a page and a group (1 to 3) to an option number,
// and both the form and Checked/SetChecked go through it. The form's list picks the page, showPage
// fills the labels and boxes from the working copy, and each box toggle writes straight back into
// it. OkClick writes every option inside one transaction and then closes.
SystemOptScreen::SystemOptScreen(TableCursor& table, tEcrPrg* prg, const SystemOptSpec& spec)
    : PrgCtrlScreen(table, prg), m_spec(spec)
{
    // The arrays hold kSystemOptions entries, so clamping keeps every n - 1 index in range. For
    // example, 0 becomes 1 and 60 becomes 47.
    m_spec.Options = std::clamp(m_spec.Options, 1, kSystemOptions);
}

QStringList SystemOptScreen::PageNames(int options)
{
    QStringList out;
    // For 23 options, first runs 1, 4, …, 22, so the last name is "System Options 22-23". For 47
    // options there are 16 names.
    for (int first = 1; first <= options; first += 3)
        out << QStringLiteral("System Options %1-%2").arg(first).arg(std::min(first + 2, options));
    return out;
}

void SystemOptScreen::Activate()
{
    if (m_spec.Text) {
        // Only entries 1 to Options are filled from the callback; the later entries keep whatever
        // they held before.
        for (int n = 1; n <= m_spec.Options; ++n)
            m_texts[size_t(n - 1)] = m_spec.Text(n);
    } else {
        // The model name is empty when there is no program or when its owner is not a tEcr.
        const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
        m_texts = SystemOptionTextsOf(model ? model->ModelName() : QString());
    }
    TableCursor& t = Table();
    for (int n = 1; n <= m_spec.Options; ++n) {
        // A row that is not found leaves all eight bits of that option false.
        const bool found = FindNumberedRow(t, n);
        for (int b = 1; b <= 8; ++b)
            m_bits[size_t(n - 1)][size_t(b - 1)] = found && t.FieldByName(QStringLiteral("Bit%1").arg(b)).AsBoolean();
    }
    m_page = -1;
    ShowPage(0);
}

void SystemOptScreen::ShowPage(int page)
{
    // The last page is (Options - 1) / 3, which is 15 for 47 options and 7 for 23. A request for
    // page 20 with 47 options shows page 15.
    m_page = std::clamp(page, 0, (m_spec.Options - 1) / 3);
}

int SystemOptScreen::OptionInGroup(int group) const
{
    if (m_page < 0)
        return 0;
    // On page 7 with 23 options, group 2 gives 23 and group 3 gives 24. Since 24 exceeds 23, group
    // 3 returns 0 and is hidden.
    const int n = 3 * m_page + group;
    return n <= m_spec.Options ? n : 0;
}

bool SystemOptScreen::Checked(int group, int bit) const
{
    const int n = OptionInGroup(group);
    return n && Bit(n, bit);
}

void SystemOptScreen::SetChecked(int group, int bit, bool on)
{
    // A toggle in a hidden group changes nothing.
    if (const int n = OptionInGroup(group))
        m_bits[size_t(n - 1)][size_t(bit - 1)] = on;
}

void SystemOptScreen::OkClick(int)
{
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    // Rows 1 to Options are edited and posted one after another; any row numbered above Options is
    // left untouched.
    for (int n = 1; n <= m_spec.Options; ++n) {
        EditNumberedRow(t, n);
        for (int b = 1; b <= 8; ++b)
            t.FieldByName(QStringLiteral("Bit%1").arg(b)).SetAsBoolean(Bit(n, b));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecSytemOpt::TfrmEcrPrgTecSytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecSytemOpt(std::make_unique<SystemOptScreen>(table, prg), parent)
{
}

TfrmEcrPrgTecSytemOpt::TfrmEcrPrgTecSytemOpt(std::unique_ptr<SystemOptScreen> options, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::move(options), parent)
{
    // The cast holds because both constructors hand the base a SystemOptScreen.
    m_options = static_cast<SystemOptScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecSytemOpt"));
    auto* row = new QHBoxLayout(Body());
    lstSysOp = new QListWidget(Body());
    lstSysOp->setObjectName(QStringLiteral("lstSysOp"));
    lstSysOp->addItems(SystemOptScreen::PageNames(m_options->Options()));
    lstSysOp->setFixedWidth(lstSysOp->sizeHintForColumn(0) + 8);
    row->addWidget(lstSysOp);
    pnlSysOp = new QWidget(Body());
    pnlSysOp->setObjectName(QStringLiteral("pnlSysOp"));
    auto* groups = new QVBoxLayout(pnlSysOp);
    QFont bold = font();
    bold.setBold(true);
    for (int g = 0; g < SystemOptScreen::kGroups; ++g) {
        auto* group = new QWidget(pnlSysOp);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(0, 0, 0, 4);
        grid->setVerticalSpacing(1);
        lblSysOp[g] = new QLabel(QStringLiteral("System Option %1").arg(g + 1), group);
        lblSysOp[g]->setObjectName(QStringLiteral("lblSysOp%1").arg(g + 1));
        lblSysOp[g]->setFont(bold);
        grid->addWidget(lblSysOp[g], 0, 0, 1, 2);
        for (int b = 0; b < 8; ++b) {
            auto* bitLabel = new QLabel(QStringLiteral("Bit %1").arg(b + 1), group);
            bitLabel->setObjectName(QStringLiteral("lblBit%1_%2").arg(g + 1).arg(b + 1));
            chkSysOp[g][b] = new QCheckBox(group);
            chkSysOp[g][b]->setObjectName(QStringLiteral("chkSysOp%1_%2").arg(g + 1).arg(b + 1));
            grid->addWidget(bitLabel, b + 1, 0);
            grid->addWidget(chkSysOp[g][b], b + 1, 1);
            SystemOptScreen* s = m_options;
            // The lambda captures the screen itself, not the form, and turns the 0-based loop
            // indices into the 1-based group and bit.
            connect(chkSysOp[g][b], &QCheckBox::toggled, this, [s, g, b](bool on) { s->SetChecked(g + 1, b + 1, on); });
        }
        lblDefault[g] = new QLabel(QStringLiteral("Default Settings"), group);
        lblDefault[g]->setObjectName(QStringLiteral("lblDefault%1").arg(g + 1));
        // This is row 9, below the title in row 0 and the bits in rows 1 to 8.
        grid->addWidget(lblDefault[g], 9, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        grpSysOp[g] = group;
        groups->addWidget(group);
    }
    groups->addStretch();
    row->addWidget(pnlSysOp, 1);
    // Wide enough for the longest caption of any model.
    int widest = 0;
    const auto widen = [this, &widest](const SystemOptionText& t) {
        for (const QString& b : t.Bits)
            widest = std::max(widest, fontMetrics().horizontalAdvance(b));
    };
    // The panel width is measured against every caption the screen could show, so changing page
    // never narrows the panel.
    if (const SystemOptSpec& spec = m_options->Spec(); spec.Text)
        for (int n = 1; n <= spec.Options; ++n)
            widen(spec.Text(n));
    else
        for (const char* m : {"Fs1450", "Ma1450", "Fs1650", "Ma1650"})
            for (const SystemOptionText& t : SystemOptionTextsOf(QLatin1String(m)))
                widen(t);
    pnlSysOp->setMinimumWidth(widest + 100);
    // The options scroll on a small screen; the list and the buttons stay.
    pnlSysOp->setProperty(kScrollingPage, true);
    // The button bar stands in a column at the right.
    layout()->removeWidget(PnlCtrl);
    // The button panel leaves the form's own layout, joins this row at the right and turns
    // vertical.
    row->addWidget(PnlCtrl);
    if (auto* bar = qobject_cast<QBoxLayout*>(PnlCtrl->layout()))
        bar->setDirection(QBoxLayout::TopToBottom);

    connect(lstSysOp, &QListWidget::currentRowChanged, this, [this](int page) {
        // The list reports -1 when it has no current row; nothing is shown then.
        if (page < 0)
            return;
        m_options->ShowPage(page);
        showPage();
    });
    LoadControls = [this] {
        // The blocker keeps setCurrentRow from running the handler above and calling ShowPage
        // again; showPage then refreshes the boxes.
        const QSignalBlocker block(lstSysOp);
        lstSysOp->setCurrentRow(m_options->ShownPage());
        showPage();
    };
}

void TfrmEcrPrgTecSytemOpt::showPage()
{
    for (int g = 1; g <= SystemOptScreen::kGroups; ++g) {
        const int n = m_options->OptionInGroup(g);
        // With 47 options, page 15 shows 46 and 47 and hides group 3.
        grpSysOp[g - 1]->setVisible(n != 0);
        if (!n)
            continue;
        const SystemOptionText& text = m_options->Text(n);
        lblSysOp[g - 1]->setText(text.Title);
        lblDefault[g - 1]->setText(text.Default);
        for (int b = 1; b <= 8; ++b) {
            QCheckBox* box = chkSysOp[g - 1][b - 1];
            // Blocking keeps setChecked from running the toggled handler and writing back into the
            // working copy.
            const QSignalBlocker block(box);
            box->setText(text.Bits[b - 1]);
            box->setChecked(m_options->Bit(n, b));
        }
    }
}

void TfrmEcrPrgTecSytemOpt::showEvent(QShowEvent* e)
{
    // Shown again after being minimised: the working copy stays.
    if (e->spontaneous()) {
        // A show event from the window system goes straight to QDialog. Only a show the program
        // itself triggers passes through TFrmEcrPrgMntCtrl::showEvent.
        QDialog::showEvent(e);
        return;
    }
    TFrmEcrPrgMntCtrl::showEvent(e);
}
