// The PLU detail screen of the TEC families (PluDetailFm.h).

#include "PluDetailFm.h"

#include "InputGuards.h"
#include "LeaveCheck.h"
#include "PluGridScreen.h"
#include "UiServices.h"
#include "VantrelEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <cmath>

namespace PluDetailFm {

bool inEditOrInsert(const TableCursor& t)
{
    return t.State() == CursorState::Edit || t.State() == CursorState::Insert;
}

// Enter in the code box finds the PLU and goes no further: a refusal may
// have moved the focus, and the window must not take the key as OK there.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), m_enter(std::move(enter)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_enter();
        return true;
    }

private:
    std::function<void()> m_enter;
};

} // namespace PluDetailFm

// ---- PluDetailScreen ----

PluDetailScreen::PluDetailScreen(TableCursor& table, tEcrPrg* prg, const PluDetailSpec& spec)
    : PlainDetailScreen(table, prg, *spec.Plain), m_spec(&spec), m_hooks(table)
{
    table.AddObserver(this);
}

PluDetailScreen::~PluDetailScreen()
{
    Table().RemoveObserver(this);
    m_hooks.Release();
}

void PluDetailScreen::Activate()
{
    // The hooks first: on an empty table the activation begins a row.
    InstallHooks();
    m_listen = false;
    PlainDetailScreen::Activate();
    m_listen = true;
    load();
}

void PluDetailScreen::InstallHooks()
{
    m_hooks.Set(&TableCursor::OnNewRecord, [this](TableCursor& t) { NewRecord(t); });
    m_hooks.Set(&TableCursor::BeforePost, [this](TableCursor& t) {
        if (const std::optional<QString> refused = PrgRecord::FirstRefusal(t, Prg()))
            throw Exception(*refused);
        if (!m_spec->ModifiedField.isEmpty())
            t.FieldByName(m_spec->ModifiedField).SetAsDateTime(Now());
    });
}

void PluDetailScreen::load()
{
    TableCursor& t = Table();
    const TableField* f = t.Active() ? t.FindField(m_spec->CodeField) : nullptr;
    CodeText = f ? f->AsString() : QString();
    if (t.Active())
        Loaded(t);
}

void PluDetailScreen::Loaded(TableCursor&) {}

bool PluDetailScreen::Derive(TableCursor&)
{
    return true;
}

bool PluDetailScreen::RefuseField(const QString& field, const QString& message)
{
    Ui().ShowMessage(message);
    FocusField = field;
    if (OnRefused)
        OnRefused(field);
    return false;
}

bool PluDetailScreen::Quietly(const std::function<void()>& fn)
{
    const bool listen = m_listen;
    m_listen = false;
    const bool ok = Guarded(fn);
    m_listen = listen;
    return ok;
}

bool PluDetailScreen::Validate()
{
    TableCursor& t = Table();
    if (!Check(t) || !Derive(t) || !FitsRecord(t, Prg()))
        return false;
    // A PLU is stored once it has a code, as its grid and its code box store one.
    if (const std::optional<QString> refused = PluCheckRefusal(t, {m_spec->CodeField, PluCheck::AboveZero}))
        return RefuseField(m_spec->CodeField, *refused);
    return true;
}

void PluDetailScreen::NewRecord(TableCursor& table)
{
    PlainDetailScreen::NewRecord(table);
    if (m_newCode)
        table.FieldByName(m_spec->CodeField).SetAsFloat(*m_newCode);
    for (const PluFieldValue& v : m_spec->NewRow) {
        TableField& f = table.FieldByName(v.Field);
        if (v.Now)
            f.SetAsDateTime(Now());
        else
            f.SetValue(v.Of(table));
    }
}

bool PluDetailScreen::CodeEntered(const QString& typed)
{
    // A blank box is code 0, as the box itself reads it when it is left.
    const QString code = typed.trimmed().isEmpty() ? QStringLiteral("0") : typed.trimmed();
    if (code == CodeText)
        return true;
    bool number = false;
    const double value = code.toDouble(&number);
    // Pasted text is not filtered as typed keys are: a code that is no number moves nowhere.
    if (!number || !std::isfinite(value))
        return RefuseField(m_spec->CodeField, QStringLiteral("'%1' is not a valid %2").arg(code, m_spec->BoxLabel));
    TableCursor& t = Table();
    bool ok = true;
    m_listen = false;
    if (PluDetailFm::inEditOrInsert(t)) {
        ok = ApplyTexts(t);
        // A new row is saved once it has a code; a row merely looked at is not saved again.
        const bool changed = t.State() == CursorState::Insert || t.Modified();
        if (ok && changed && t.FieldByName(m_spec->CodeField).AsFloat() > 0)
            ok = Validate() && PostPending();
        else if (ok)
            Guarded([&] { t.Cancel(); });
    }
    if (ok) {
        ok = Guarded([&] {
            if (t.Locate(m_spec->CodeField, {value})) {
                t.Edit();
            } else {
                m_newCode = value;
                try {
                    t.Append();
                } catch (...) {
                    m_newCode.reset();
                    throw;
                }
                m_newCode.reset();
            }
        });
    }
    m_listen = true;
    DropTexts();
    load();
    if (OnRowChanged)
        OnRowChanged();
    return ok;
}

void PluDetailScreen::CursorChanged(TableCursor& t, CursorEvent event, int)
{
    if (!m_listen || event != CursorEvent::Scrolled || !t.Active())
        return;
    // Shown only: the grid moves the cursor, and nothing here may change the rows it passes.
    DropTexts();
    load();
    if (OnRowChanged)
        OnRowChanged();
}

// ---- the window ----

namespace PluDetailFm {

TfrmEcrPrgTecPlainDtl::MakeAbove codeRow(const PluDetailSpec& spec)
{
    return [&spec](QWidget* body, QBoxLayout* top) {
        auto* row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("pnlPLUCode"));
        auto* label = new QLabel(spec.BoxLabel, body);
        auto* box = new TVantrelEdit(body);
        box->setObjectName(QStringLiteral("edtPLUCode"));
        box->setProperty(kOwnsEnter, true); // Enter finds the PLU, not OK
        box->SetEditMask(spec.BoxMask);
        box->setMaxLength(int(spec.BoxMask.size()) + 1);
        box->SetRangeLow(QStringLiteral("0"));
        box->SetRangeHigh(spec.BoxHigh);
        box->SetDataType(DTDouble);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(spec.BoxMask + QStringLiteral("00")) + 16);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        row->addStretch();
        top->addLayout(row);
    };
}

} // namespace PluDetailFm

TfrmPluDetail::TfrmPluDetail(TableCursor& table, tEcrPrg* prg, const PluDetailSpec& spec, QWidget* parent)
    : TfrmPluDetail(std::make_unique<PluDetailScreen>(table, prg, spec), spec, parent)
{
}

TfrmPluDetail::TfrmPluDetail(std::unique_ptr<PluDetailScreen> screen, const PluDetailSpec& spec, QWidget* parent)
    : TfrmEcrPrgTecPlainDtl(std::move(screen), parent, PluDetailFm::codeRow(spec))
{
    m_detail = static_cast<PluDetailScreen*>(&Plain());
    edtPLUCode = findChild<TVantrelEdit*>(QStringLiteral("edtPLUCode"));
    CodeRow = findChild<QHBoxLayout*>(QStringLiteral("pnlPLUCode"));
    setWindowTitle(spec.Caption);
    bind();
}

TfrmPluDetail::~TfrmPluDetail()
{
    SilenceControls(*this);
    m_detail->OnRowChanged = nullptr;
    m_detail->OnRefused = nullptr;
}

void TfrmPluDetail::bind()
{
    PluDetailScreen* s = m_detail;
    const std::function<void()> load = LoadControls;
    LoadControls = [this, load] {
        load();
        showCode();
    };
    const std::function<void(const QString&)> refused = s->OnRefused;
    s->OnRefused = [this, s, refused](const QString& field) {
        if (field.compare(s->Spec().CodeField, Qt::CaseInsensitive) == 0) {
            FocusBack(*edtPLUCode);
            edtPLUCode->selectAll();
        } else if (refused) {
            refused(field);
        }
    };
    s->OnRowChanged = [this] { LoadControls(); };
    BindPluCodeBox({.Box = edtPLUCode,
                    .Screen = s,
                    .Enter = [s](const QString& typed) { return s->CodeEntered(typed); },
                    .Act = [this](const std::function<void()>& fn) { act(fn); },
                    .SaveControls = [this] {
                        if (SaveControls)
                            SaveControls();
                    },
                    .Control = [this](const QString& field) { return FieldControl(field); }});
}

void BindPluCodeBox(const PluCodeBoxBinding& b)
{
    auto entering = std::make_shared<bool>(false);
    auto enter = [b, entering] {
        // Leaving the box because Cancel closes the window moves nowhere; nor
        // does the box losing the focus to the control a refusal points at.
        if (b.Screen->CloseRequested() || *entering)
            return;
        b.SaveControls();
        bool ok = false;
        const QString shown = b.Screen->CodeText;
        *entering = true;
        b.Act([&] { ok = b.Enter(b.Box->Engine().Text()); });
        *entering = false;
        if (!ok)
            return; // the refusal put the focus on its control
        if (b.Screen->CodeText == shown)
            return; // the PLU shown already: the focus goes where the user sent it
        if (QWidget* name = b.Control(b.Screen->Spec().NameField))
            name->setFocus();
    };
    b.Box->Engine().OnExit = enter;
    // A text that is no number is refused naming the box, as the entry does.
    b.Box->SetValueName(b.Screen->Spec().BoxLabel);
    // Enter goes on as leaving the box does: its range check, then the entry.
    TVantrelEdit* box = b.Box;
    box->installEventFilter(new PluDetailFm::EnterFilter(box, [box] { RunLeaveChecks(*box); }));
}

void TfrmPluDetail::showCode()
{
    edtPLUCode->Engine().SetText(m_detail->CodeText);
    edtPLUCode->setText(edtPLUCode->Engine().Text());
}

void TfrmPluDetail::changeEvent(QEvent* e)
{
    TfrmEcrPrgTecPlainDtl::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        m_detail->InstallHooks();
}

void TfrmPluDetail::closeEvent(QCloseEvent* e)
{
    TfrmEcrPrgTecPlainDtl::closeEvent(e);
    if (e->isAccepted())
        m_detail->ReleaseHooks();
}
