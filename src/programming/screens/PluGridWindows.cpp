/*
 * Builds the widgets of the PLU grid window and its two Fill Blanks dialogs, and wires them to
 * PluGridScreen. TfrmPluGrid lays out its buttons and the PLU and descriptor boxes from the
 * family's PluGridSpec. Every tool runs through run(), which commits the open grid cell first,
 * shows a thrown exception as a message and then resynchronises the grid. The screen and the
 * window keep the PLU box in step through OnPluTextChanged, with m_showingPlu stopping the
 * window's own writes from echoing back as typing. Activation installs the screen's hooks again
 * and an accepted close releases them.
 */
#include "PluGridWindows.h"

#include "LeaveCheck.h"
#include "ScreenFit.h"
#include "UiServices.h"
#include "VantrelEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace PluGridWindows {

// The application's Fill Blanks dialogs.
class WidgetFillDialogs : public IPluFillDialogs {
public:
    // Nothing when the dialog closes without OK, since OK is its only accept; otherwise 0 for
    // "Register Defaults" and 1 for "User Defined Defaults".
    std::optional<int> FillOption() override
    {
        TEcrPrgTec1350PLUFillerOpt dlg(QApplication::activeWindow());
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.ItemIndex();
    }
    bool UserDefaults(PluFillForm& form) override
    {
        // Accepted only after the form's own checks pass in TfrmPluFillDefaults::accept();
        // cancelling gives false.
        TfrmPluFillDefaults dlg(form, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }
};

// Auto-default is turned off so that pressing Enter in one of the boxes does not also click this
// button.
QPushButton* plainButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace PluGridWindows

void RegisterPluGridWindows()
{
    // The static object outlives every caller, so the pointer handed to SetPluFillDialogs stays
    // valid; `done` turns each registration after the first into a no-op.
    static PluGridWindows::WidgetFillDialogs dialogs;
    static bool done = false;
    if (done)
        return;
    done = true;
    SetPluFillDialogs(&dialogs);
}

// ---- TfrmPluGrid ----

TfrmPluGrid::TfrmPluGrid(TableCursor& table, tEcrPrg* prg, const PluGridSpec& spec, QWidget* parent)
    : TfrmPluGrid(std::make_unique<PluGridScreen>(table, prg, spec), parent)
{
}

// The base takes ownership of the screen. The cast holds because this constructor only ever
// receives a PluGridScreen, and build() needs m_plu, so it must come after the cast.
TfrmPluGrid::TfrmPluGrid(std::unique_ptr<PluGridScreen> screen, QWidget* parent)
    : TFrmEcrPrgMntGrd(std::move(screen), parent)
{
    m_plu = static_cast<PluGridScreen*>(&Screen());
    build();
}

void TfrmPluGrid::build()
{
    using PluGridWindows::plainButton;
    const PluGridSpec& spec = m_plu->Spec();
    // The window class name loses its first letter, e.g. "TfrmEcrPrgTecSL9000PluV28Grd" becomes
    // "frmEcrPrgTecSL9000PluV28Grd".
    setObjectName(spec.ClassName.isEmpty() ? QStringLiteral("frmPluGrid") : spec.ClassName.mid(1));
    btnInvtExp = plainButton(QStringLiteral("&Listing Export"), "btnInvtExp", PnlCtrl);
    // The button is inserted before the panel layout's last item, which requires PnlCtrl's layout
    // to be a QHBoxLayout.
    static_cast<QHBoxLayout*>(PnlCtrl->layout())->insertWidget(PnlCtrl->layout()->count() - 1, btnInvtExp);
    btnInvtExp->setVisible(!spec.Listings.empty());

    auto* box = new QHBoxLayout;
    lblPLUNum = new QLabel(spec.BoxLabel, this);
    edtPLU = new TVantrelEdit(this);
    edtPLU->setObjectName(QStringLiteral("edtPLU"));
    edtPLU->setProperty(kOwnsEnter, true); // Enter finds the PLU
    edtPLU->SetEditMask(spec.BoxMask);
    edtPLU->setMaxLength(spec.BoxMaxLength);
    edtPLU->SetRangeLow(spec.BoxLow);
    edtPLU->SetRangeHigh(spec.BoxHigh);
    edtPLU->SetDataType(DTDouble);
    edtPLU->SetValueName(spec.BoxLabel); // a text that is no number is refused naming the box
    lblPLUNum->setBuddy(edtPLU);
    lblDesc = new QLabel(spec.NameLabel, this);
    edtDescriptor = new QLineEdit(this);
    edtDescriptor->setObjectName(QStringLiteral("edtDescriptor"));
    // The descriptor box gets a length limit only when the field exists and its text limit is
    // above 0; otherwise it has none.
    if (TableField* name = m_plu->Table().FindField(spec.NameField)) {
        const int limit = m_plu->TextLimit(name->Index());
        if (limit > 0)
            edtDescriptor->setMaxLength(limit);
    }
    lblDesc->setBuddy(edtDescriptor);
    // With BoxEnabled false, both boxes only mirror the current row through showPlu().
    edtPLU->setEnabled(spec.BoxEnabled);
    edtDescriptor->setEnabled(spec.BoxEnabled);
    box->addWidget(lblPLUNum);
    box->addWidget(edtPLU);
    box->addWidget(lblDesc);
    box->addWidget(edtDescriptor, 1);
    // The PLU and descriptor row goes in at position 2 of the top layout; the Verify and Fill
    // Blanks row is appended at its end.
    m_top->insertLayout(2, box);

    auto* tools = new QHBoxLayout;
    btnVerify = plainButton(QStringLiteral("&Verify"), "btnVerify", this);
    btnFillBlanks = plainButton(QStringLiteral("&Fill Blanks"), "btnFillBlanks", this);
    auto* verifyNote = new QLabel(spec.VerifyNote, this);
    auto* fillNote = new QLabel(spec.FillNote, this);
    tools->addWidget(btnVerify);
    tools->addWidget(verifyNote, 1);
    tools->addWidget(btnFillBlanks);
    tools->addWidget(fillNote, 1);
    m_top->addLayout(tools);
    // Verify and its note show only when the family has checks, and Fill Blanks and its note only
    // when it has register defaults.
    const bool verify = !spec.Checks.empty(), fill = !spec.RegisterDefaults.empty();
    btnVerify->setVisible(verify);
    verifyNote->setVisible(verify);
    btnFillBlanks->setVisible(fill);
    fillNote->setVisible(fill);

    connect(btnInvtExp, &QPushButton::clicked, this, [this] { run([this] { m_plu->ListingExport(); }); });
    connect(btnVerify, &QPushButton::clicked, this, [this] { run([this] { m_plu->Verify(); }); });
    connect(btnFillBlanks, &QPushButton::clicked, this, [this] { run([this] { m_plu->FillBlanks(); }); });

    // What the user types goes to the screen; what the screen shows does not.
    edtPLU->Engine().OnChange = [this] {
        // While showPlu() is writing the screen's own text, m_showingPlu is set, so the change is
        // not sent back as typing.
        if (!m_showingPlu)
            m_plu->SetPluText(edtPLU->Engine().Text());
    };
    // Leaving the box runs the search; Enter reaches it through the leave checks below, so an
    // out-of-range number is refused before PluEntered runs.
    auto enter = [this] { run([this] { m_plu->PluEntered(); }); };
    edtPLU->Engine().OnExit = enter;
    // Enter goes on as leaving the box does: its range check, then the search.
    connect(edtPLU, &QLineEdit::returnPressed, this, [this] { RunLeaveChecks(*edtPLU); });
    connect(edtDescriptor, &QLineEdit::textEdited, this, [this](const QString& text) {
        TableField* f = m_plu->Table().FindField(m_plu->Spec().NameField);
        if (!f)
            return;
        // The typed text is stored as it is and any unstorable character is reported when the row
        // posts. run() calls the lambda at once, so capturing `text` by reference is sound.
        if (m_plu->Spec().NameCheckedOnSave)
            run([this, f, &text] {
                m_plu->Table().Edit();
                f->SetAsString(text);
            });
        else if (!m_plu->WriteCell(f->Index(), text))
            showPlu(); // refused: the field's own text again
    });
    m_plu->OnPluTextChanged = [this] { showPlu(); };
    m_plu->OnSearchIndexChanged = [this] { showSearchBy(); };
}

void TfrmPluGrid::run(const std::function<void()>& fn)
{
    // The cell still being typed into gives its text to the row first.
    if (!DBGrid1->CommitOpenCell())
        return;
    // The tool runs only after the open cell has been committed; a refused cell text stops it
    // before it starts.
    try {
        fn();
    } catch (const std::exception& e) {
        Ui().ShowMessage(ExceptionMessage(e));
    }
    // This runs after a failure too, so the grid shows wherever the tool left the cursor.
    syncGrid();
}

void TfrmPluGrid::showPlu()
{
    // The text is compared first so an unchanged value is not rewritten. The masked engine sets
    // the text and the QLineEdit takes the engine's formatted result.
    if (edtPLU->text() != m_plu->PluText()) {
        m_showingPlu = true;
        edtPLU->Engine().SetText(m_plu->PluText());
        edtPLU->setText(edtPLU->Engine().Text());
        m_showingPlu = false;
    }
    TableCursor& t = m_plu->Table();
    // A closed table or a missing name field leaves the descriptor box empty.
    TableField* f = t.Active() ? t.FindField(m_plu->Spec().NameField) : nullptr;
    const QString name = f ? f->AsString() : QString();
    if (edtDescriptor->text() != name)
        edtDescriptor->setText(name);
}

void TfrmPluGrid::showSearchBy()
{
    const QList<QRadioButton*> items = rgpSearchBy->findChildren<QRadioButton*>();
    // A SearchIndex outside the radio items, including -1, leaves the selection unchanged.
    if (m_plu->SearchIndex >= 0 && m_plu->SearchIndex < items.size())
        items[m_plu->SearchIndex]->setChecked(true);
}

void TfrmPluGrid::changeEvent(QEvent* e)
{
    TFrmEcrPrgMntGrd::changeEvent(e);
    // Back from the detail screen, which put handlers of its own on the table.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        m_plu->InstallHooks();
}

void TfrmPluGrid::closeEvent(QCloseEvent* e)
{
    TFrmEcrPrgMntGrd::closeEvent(e);
    // A close that the base refuses, for example a leave check failing, keeps the hooks on the
    // table.
    if (e->isAccepted())
        m_plu->ReleaseHooks();
}

// ---- TEcrPrgTec1350PLUFillerOpt ----

TEcrPrgTec1350PLUFillerOpt::TEcrPrgTec1350PLUFillerOpt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EcrPrgTec1350PLUFillerOpt"));
    setWindowTitle(QStringLiteral("Fill blanks option"));
    auto* v = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Fill Options "), this);
    group->setObjectName(QStringLiteral("rgOpts"));
    auto* g = new QVBoxLayout(group);
    rbRegister = new QRadioButton(QStringLiteral("Register Defaults"), group);
    rbUser = new QRadioButton(QStringLiteral("User Defined Defaults"), group);
    rbRegister->setChecked(true);
    g->addWidget(rbRegister);
    g->addWidget(rbUser);
    v->addWidget(group);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnOK);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

int TEcrPrgTec1350PLUFillerOpt::ItemIndex() const
{
    // The index reflects only the User button, so anything else, including the default Register
    // selection, gives 0.
    return rbUser->isChecked() ? 1 : 0;
}

// ---- TfrmPluFillDefaults ----

TfrmPluFillDefaults::TfrmPluFillDefaults(PluFillForm& form, QWidget* parent) : QDialog(parent), m_form(&form)
{
    const PluFillDialogSpec& spec = form.Spec();
    setObjectName(spec.ClassName.isEmpty() ? QStringLiteral("frmPluFillDefaults") : spec.ClassName.mid(1));
    setWindowTitle(spec.Caption);
    auto* v = new QVBoxLayout(this);
    auto* page = new QWidget(this); // scrolls when the screen is too small for it
    auto* main = new QFormLayout(page);
    main->setContentsMargins(0, 0, 0, 0);
    v->addWidget(page);
    QHash<QString, QFormLayout*> groups;
    // An empty group puts the control on the main form. A group box is created and appended to the
    // main form the first time its group is named, so boxes follow the first control of each
    // group.
    const auto formOf = [&](const QString& group) {
        if (group.isEmpty())
            return main;
        if (QFormLayout* f = groups.value(group))
            return f;
        auto* box = new QGroupBox(group, this);
        auto* f = new QFormLayout(box);
        main->addRow(box);
        groups.insert(group, f);
        return f;
    };
    for (const PluFillControl& c : spec.Controls) {
        QWidget* w = nullptr;
        const QString value = form.Value(c.Name);
        switch (c.What) {
        case PluFillControl::Edit: {
            auto* e = new QLineEdit(value, this);
            if (c.MaxLength > 0)
                e->setMaxLength(c.MaxLength);
            w = e;
            break;
        }
        case PluFillControl::List: {
            auto* b = new QComboBox(this);
            b->addItems(c.Items);
            // The stored value is the list's position; a value that is no number gives 0, the
            // first item.
            b->setCurrentIndex(value.toInt());
            w = b;
            break;
        }
        case PluFillControl::Check: {
            auto* b = new QCheckBox(c.Label, this);
            // Only the text "1" checks the box; any other value leaves it unchecked.
            b->setChecked(value == QLatin1String("1"));
            w = b;
            break;
        }
        }
        w->setObjectName(c.Name);
        m_controls.insert(c.Name, w);
        QWidget* field = w;
        // A control with a unit is wrapped with a trailing label so the control takes the stretch.
        if (!c.Unit.isEmpty()) {
            field = new QWidget(this);
            auto* h = new QHBoxLayout(field);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            h->addWidget(new QLabel(c.Unit, field));
        }
        // A checkbox carries its own label, so its form row leaves the label column empty.
        if (c.What == PluFillControl::Check)
            formOf(c.Group)->addRow(QString(), field);
        else
            formOf(c.Group)->addRow(c.Label, field);
    }
    auto* h = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("C&ancel"), this);
    btnOK->setDefault(true);
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancel);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &TfrmPluFillDefaults::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Resizes the dialog to the screen, scrolling the page when it does not fit.
    FitOnScreen(*this, *page);
}

void TfrmPluFillDefaults::save()
{
    // Each control's value goes into the form as text: the edit's text, the list position, or "1"
    // and "0" for a checkbox.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            m_form->SetValue(it.key(), e->text());
        else if (auto* b = qobject_cast<QComboBox*>(it.value()))
            m_form->SetValue(it.key(), QString::number(b->currentIndex()));
        else if (auto* c = qobject_cast<QCheckBox*>(it.value()))
            m_form->SetValue(it.key(), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TfrmPluFillDefaults::accept()
{
    save();
    // The values are saved before the checks, so a failing check leaves the form holding the
    // entries while the dialog stays open on the failing control.
    if (const auto failed = m_form->Check()) {
        Ui().ShowMessage(failed->second);
        if (QWidget* w = m_controls.value(failed->first)) {
            w->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
        }
        return;
    }
    QDialog::accept();
}
