/*
 * Implements both layers of a report option dialog: ReportOptions keeps every group as plain data
 * with the shared load, check and save helpers, and TfmEcrRptOpt builds Qt widgets from that data.
 * A widget signal calls a ReportOptions handler (ClickItem, TickRegister, SetEditText), subclass
 * hooks may change other groups, and sync then copies the whole model back onto the widgets.
 * LoadOptions runs before any widget is built, since the widgets are created from the loaded
 * state. Accept validates, saves and sets the modal result, which the window turns into done().
 */
#include "EcrRptOptFrmU.h"

#include "HelpKey.h"
#include "HelpWindow.h"
#include "UiServices.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString OptRegisterGroup::BoxName(int box)
{
    // Zero-padded to two digits: box 5 gives "cb05".
    return QStringLiteral("cb%1").arg(box, 2, 10, QLatin1Char('0'));
}

QString OptRegisterGroup::BoxCaption(int box)
{
    if (box == 1)
        return QStringLiteral("Master");
    if (box == 2)
        return QStringLiteral("Backup Master");
    return QStringLiteral("%1").arg(box, 2, 10, QLatin1Char('0'));
}

int32_t OptRegisterGroup::Bits() const
{
    int32_t bits = 0;
    // Box n sets bit n, and bit 0 is never set here: boxes 1 and 3 ticked give 2 | 8 = 10.
    for (int box = 1; box <= Boxes; ++box)
        if (Ticked[size_t(box)])
            bits |= int32_t(1) << box;
    return bits;
}

ReportOptions::ReportOptions(tEcrRpt& owner) : m_owner(&owner) {}

std::vector<OptRadioGroup*> ReportOptions::RadioGroups()
{
    return {&rgMode, &rgArea, &rgType, &rgConsolidate, &rgRange, &rgZReport, &rgCancel};
}

void ReportOptions::ClickItem(OptRadioGroup& group, int index)
{
    // An absent or disabled group, or an index outside its items, changes nothing and reaches no
    // handler.
    if (!group.Exists() || !group.Enabled || index < 0 || index >= group.Items.size())
        return;
    group.ItemIndex = index;
    GroupClicked(group);
}

void ReportOptions::TickRegister(int box, bool ticked)
{
    // A tick that leaves the box unchanged is dropped, so cbOnChange sees only real transitions;
    // ReportOptionsTec's ticked count relies on this.
    if (!gbRegisters.Exists || box < 1 || box > OptRegisterGroup::Boxes || gbRegisters.Ticked[size_t(box)] == ticked)
        return;
    gbRegisters.Ticked[size_t(box)] = ticked;
    cbOnChange(box, ticked);
}

void ReportOptions::SetEditText(int edit, const QString& text)
{
    if (edit < 0 || edit >= int(gbRange.Edits.size()))
        return;
    OptEdit& e = gbRange.Edits[size_t(edit)];
    // The text is cut to MaxLength when one is set: with a limit of 2, "123" is kept as "12".
    e.Text = e.MaxLength > 0 ? text.left(e.MaxLength) : text;
}

void ReportOptions::btnAcceptClick()
{
    FocusEdit = -1;
    // A refused Accept leaves the modal result at mrNone, so the window stays open and nothing is
    // written.
    if (!ValidateFields())
        return;
    SaveOptions();
    m_modalResult = mrOk;
}

void ReportOptions::ClearRange()
{
    for (int i = 0; i <= 2; ++i)
        m_owner->SetOptNum(i, 0);
}

void ReportOptions::LoadCommon()
{
    const std::pair<OptRadioGroup*, int> groups[] = {{&rgArea, 1}, {&rgMode, 2}, {&rgType, 3}, {&rgZReport, 5}};
    for (auto [g, opt] : groups)
        if (g->Exists())
            g->Select(Opt(opt));
}

void ReportOptions::LoadCommonOrLast()
{
    const std::pair<OptRadioGroup*, int> groups[] = {{&rgArea, 1}, {&rgMode, 2}, {&rgType, 3}, {&rgZReport, 5}};
    for (auto [g, opt] : groups)
        if (g->Exists())
            g->Select(std::min(Opt(opt), int32_t(g->Items.size() - 1)));
}

void ReportOptions::SaveCommon()
{
    const std::pair<OptRadioGroup*, int> groups[] = {{&rgArea, 1}, {&rgMode, 2}, {&rgType, 3}, {&rgZReport, 5}};
    for (auto [g, opt] : groups)
        if (g->Exists())
            SetOpt(opt, g->ItemIndex);
}

void ReportOptions::TickFromRegisterSet()
{
    const int32_t set = Opt(7);
    // Starts at box 1, so bit 0 ticks nothing; each set bit goes through TickRegister and
    // therefore through cbOnChange.
    for (int box = 1; box <= OptRegisterGroup::Boxes; ++box)
        if (set & (int32_t(1) << box))
            TickRegister(box, true);
}

void ReportOptions::LoadRange()
{
    rgRange.Select(int(m_owner->GetOptNum(0)));
    // At most two edits are filled, from OptNums 1 and 2; a one-edit group reads only OptNums 1.
    for (size_t i = 0; i < gbRange.Edits.size() && i < 2; ++i)
        SetEditText(int(i), QString::number(m_owner->OptNums[i + 1]));
}

bool ReportOptions::ValidateRange()
{
    if (rgRange.ItemIndex != 1)
        return true;
    bool valid = true;
    for (const OptEdit& e : gbRange.Edits) {
        int64_t v = 0;
        // ScanNumber sits before the && so every edit is scanned and shows its own messages, even
        // after an earlier edit failed.
        valid = ScanNumber(e.Text, v) && valid;
    }
    return valid;
}

void ReportOptions::SaveRange()
{
    // Clearing first leaves OptNums 0 to 2 at 0 for "All", and leaves OptNums 2 at 0 when the
    // group has a single edit.
    ClearRange();
    if (rgRange.ItemIndex != 1)
        return;
    m_owner->SetOptNum(0, 1);
    for (size_t i = 0; i < gbRange.Edits.size() && i < 2; ++i) {
        int64_t v = 0;
        // The result is ignored because Accept reaches SaveOptions only after ValidateFields
        // passed.
        ScanNumber(gbRange.Edits[i].Text, v);
        m_owner->SetOptNum(int(i) + 1, v);
    }
}

bool ReportOptions::ScanNumber(const QString& text, int64_t& value)
{
    bool valid = true;
    value = 0;
    // Scanning goes on past a bad character and skips it: "1a2" shows one message and gives 12 and
    // false; empty text gives 0 and true.
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            value = value * 10 + (c.unicode() - '0');
        } else {
            Ui().ShowMessage(text + QStringLiteral(" is not a valid number."));
            valid = false;
        }
    }
    return valid;
}

// ---- the window ----

TfmEcrRptOpt::TfmEcrRptOpt(std::unique_ptr<ReportOptions> behaviour, QWidget* parent)
    : QDialog(parent), m_options(std::move(behaviour))
{
    build();
}

TfmEcrRptOpt::TfmEcrRptOpt(tEcrRpt& owner, QWidget* parent)
    : TfmEcrRptOpt(std::make_unique<ReportOptions>(owner), parent)
{
}

TfmEcrRptOpt::~TfmEcrRptOpt() = default;

void TfmEcrRptOpt::build()
{
    setObjectName(m_options->ClassName().mid(1)); // "fmEcrRptOptTec"
    setWindowTitle(ReportOptions::DefaultCaption());
    // This must come before any widget is made, because the widgets take their items, texts and
    // shown state from the loaded behaviour.
    m_options->LoadOptions();

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QGridLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);

    const auto place = [main](QWidget* w, int row, int col, int span = 1) {
        main->addWidget(w, row, col, 1, span);
    };
    // Mode and area side by side, type and consolidate below them, then the
    // registers, the range, and the reset options across the whole width.
    struct Slot {
        OptRadioGroup* Group;
        int Row, Col, Span;
    };
    ReportOptions& o = *m_options;
    for (Slot s : {Slot{&o.rgMode, 0, 0, 1}, Slot{&o.rgArea, 0, 1, 1}, Slot{&o.rgType, 1, 0, 1},
                   Slot{&o.rgConsolidate, 1, 1, 1}, Slot{&o.rgRange, 3, 0, 1}}) {
        if (!s.Group->Exists())
            continue;
        addRadioGroup(*s.Group);
        place(m_radios.back().Box, s.Row, s.Col, s.Span);
    }
    if (o.gbRegisters.Exists) {
        m_registers = new QGroupBox(QStringLiteral("T/M ID"), pnlMain);
        m_registers->setObjectName(QStringLiteral("gbRegisters"));
        auto* grid = new QGridLayout(m_registers);
        for (int box = 1; box <= OptRegisterGroup::Boxes; ++box) {
            auto* cb = new QCheckBox(OptRegisterGroup::BoxCaption(box), m_registers);
            cb->setObjectName(OptRegisterGroup::BoxName(box));
            // Four boxes to a row: box 5 lands at row 1, column 0.
            grid->addWidget(cb, (box - 1) / 4, (box - 1) % 4);
            // clicked fires only on user clicks, not on sync's setChecked, so syncing never feeds
            // back into TickRegister.
            connect(cb, &QCheckBox::clicked, this, [this, box](bool ticked) {
                m_options->TickRegister(box, ticked);
                sync();
            });
            m_boxes[size_t(box)] = cb;
        }
        place(m_registers, 2, 0, 2);
    }
    if (o.gbRange.Exists()) {
        m_range = new QGroupBox(o.gbRange.Caption, pnlMain);
        m_range->setObjectName(o.gbRange.Name);
        auto* grid = new QGridLayout(m_range);
        for (size_t i = 0; i < o.gbRange.Edits.size(); ++i) {
            const OptEdit& e = o.gbRange.Edits[i];
            auto* label = new QLabel(e.Label, m_range);
            label->setObjectName(e.LabelName);
            auto* edit = new QLineEdit(e.Text, m_range);
            edit->setObjectName(e.Name);
            edit->setMaxLength(e.MaxLength > 0 ? e.MaxLength : 32767);
            label->setBuddy(edit);
            grid->addWidget(label, int(i), 0);
            grid->addWidget(edit, int(i), 1);
            // textEdited ignores setText, so sync's updates do not loop back into SetEditText.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, i](const QString& text) { m_options->SetEditText(int(i), text); });
            m_labels.push_back(label);
            m_edits.push_back(edit);
        }
        place(m_range, 3, 1);
    }
    int row = 4;
    for (OptRadioGroup* g : {&o.rgZReport, &o.rgCancel}) {
        if (!g->Exists())
            continue;
        addRadioGroup(*g);
        place(m_radios.back().Box, row++, 0, 2);
    }

    pnlFunctions = new QWidget(this);
    pnlFunctions->setObjectName(QStringLiteral("pnlFunctions"));
    auto* buttons = new QHBoxLayout(pnlFunctions);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnAccept = new QPushButton(QStringLiteral("Accept"), pnlFunctions);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlFunctions);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("Help"), pnlFunctions);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {btnAccept, btnCancel, btnHelp}) {
        // With auto-default off, no button becomes the default just by taking focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(btnAccept, &QPushButton::clicked, this, &TfmEcrRptOpt::btnAcceptClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmEcrRptOpt::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpWindow(WindowHelpTopic(*this)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlMain);
    layout->addWidget(pnlFunctions);
    // The window is fixed to its layout's size, so it resizes as sync shows and hides groups.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    sync();
}

void TfmEcrRptOpt::addRadioGroup(OptRadioGroup& g)
{
    auto* box = new QGroupBox(g.Caption, pnlMain);
    box->setObjectName(g.Name);
    auto* grid = new QGridLayout(box);
    auto* buttons = new QButtonGroup(box);
    const int columns = std::max(1, g.Columns);
    // Rows are the item count divided by the columns, rounded up, with at least one column.
    const int rows = int((g.Items.size() + columns - 1) / columns);
    for (int i = 0; i < g.Items.size(); ++i) {
        auto* rb = new QRadioButton(g.Items[i], box);
        rb->setObjectName(QStringLiteral("%1_%2").arg(g.Name).arg(i));
        buttons->addButton(rb, i);
        // Items fill column by column: three items in two columns make two rows, with items 0 and
        // 1 in column 0 and item 2 in column 1.
        grid->addWidget(rb, i % rows, i / rows);
    }
    connect(buttons, &QButtonGroup::idClicked, this, [this, group = &g](int id) {
        m_options->ClickItem(*group, id);
        sync();
    });
    m_radios.push_back({&g, box, buttons});
}

void TfmEcrRptOpt::sync()
{
    for (const RadioControls& rc : m_radios) {
        const OptRadioGroup& g = *rc.Group;
        rc.Box->setVisible(g.Visible);
        rc.Box->setEnabled(g.Enabled);
        const QList<QAbstractButton*> buttons = rc.Buttons->buttons();
        // Only the buttons built at start are relabeled; a later swap of the item list keeps their
        // count.
        for (int i = 0; i < buttons.size() && i < g.Items.size(); ++i) {
            QAbstractButton* b = rc.Buttons->button(i);
            b->setText(g.Items[i]);
            // Checking one button is enough, since a QButtonGroup is exclusive by default.
            if (i == g.ItemIndex)
                b->setChecked(true);
        }
    }
    const ReportOptions& o = *m_options;
    if (m_registers) {
        m_registers->setVisible(o.gbRegisters.Visible);
        for (int box = 1; box <= OptRegisterGroup::Boxes; ++box)
            m_boxes[size_t(box)]->setChecked(o.gbRegisters.Ticked[size_t(box)]);
    }
    if (m_range) {
        m_range->setVisible(o.gbRange.Visible);
        for (size_t i = 0; i < m_edits.size(); ++i)
            if (m_edits[i]->text() != o.gbRange.Edits[i].Text)
                m_edits[i]->setText(o.gbRange.Edits[i].Text);
    }
}

QGroupBox* TfmEcrRptOpt::Group(const QString& name) const
{
    return findChild<QGroupBox*>(name);
}

QAbstractButton* TfmEcrRptOpt::Item(const QString& group, int index) const
{
    for (const RadioControls& rc : m_radios)
        if (rc.Group->Name == group)
            return rc.Buttons->button(index);
    return nullptr;
}

QCheckBox* TfmEcrRptOpt::Box(int box) const
{
    return box >= 1 && box <= OptRegisterGroup::Boxes ? m_boxes[size_t(box)] : nullptr;
}

QLineEdit* TfmEcrRptOpt::Edit(int edit) const
{
    return edit >= 0 && edit < int(m_edits.size()) ? m_edits[size_t(edit)] : nullptr;
}

void TfmEcrRptOpt::btnAcceptClick()
{
    m_options->btnAcceptClick();
    sync();
    // mrNone means a refused Accept: focus moves to FocusEdit's edit, or stays where it is when
    // FocusEdit is -1.
    if (m_options->ModalResult() != mrNone)
        done(m_options->ModalResult());
    else if (QLineEdit* e = Edit(m_options->FocusEdit))
        e->setFocus();
}

void TfmEcrRptOpt::btnCancelClick()
{
    m_options->btnCancelClick();
    done(m_options->ModalResult());
}

void TfmEcrRptOpt::reject()
{
    // Escape and the close control reach reject, so they take Cancel's path.
    btnCancelClick();
}
