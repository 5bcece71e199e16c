// The SL 9000 PLU detail screens.

#include "EcrPrgTecSL9000PLUFM.h"

#include "EcrModelUnit.h"
#include "InputGuards.h"
#include "PrgRowChecks.h"
#include "UiServices.h"
#include "VantrelEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <cmath>

namespace EcrPrgTecSL9000PLUFM {

// Marks a missing bound; FailedCheck tests for NaN before comparing. The PLU_Number entry, for
// example, fails only below 1.
const double kNone = std::nan("");

// The four name lines are shared by all three layouts.
constexpr PlainControl kNames[] = {
    {"Line 1", "Name1", 32, "Commodity Names", "edtName1"},
    {"Line 2", "Name2", 32, "Commodity Names", "edtName2"},
    {"Line 3", "Name3", 32, "Commodity Names", "edtName3"},
    {"Line 4", "Name4", 32, "Commodity Names", "edtName4"},
};

// Version 1.0 has no bold marks, percent tare, compulsory tare, safe handling, discount or logo.
constexpr PlainControl kV10Controls[] = {
    {"UPC Number", "UPC_Number", 6, nullptr, "edtUPCNumber"},
    {"Dept. Number", "Dept_Number", 6, nullptr, "edtDeptNumber"},
    {"Unit Price", "Unit_Price", 7, nullptr, "edtUnitPrice"},
    kNames[0], kNames[1], kNames[2], kNames[3],
    {"Tare Weight", "Tare_Weight", 7, nullptr, "edtTareWeight"},
    {"Shelf Life", "Shelf", 4, nullptr, "edtShelf"},
    {"Pieces", "Pieces", 2, nullptr, "edtPieces"},
    {"Relish", "Relish", 4, nullptr, "edtRelish"},
};

// This list is shared, so the 2.8 list is the 2.3 list plus Discount and Logo. Its entries with
// length 0 and a trailing true are Bold1 to Bold4, Compulsory_Tare and Safe_Handling.
#define SL9000_V23_CONTROLS                                                                    \
    {"UPC Number", "UPC_Number", 6, nullptr, "edtUPCNumber"},                                  \
        {"Dept. Number", "Dept_Number", 6, nullptr, "edtDeptNumber"},                          \
        {"Unit Price", "Unit_Price", 7, nullptr, "edtUnitPrice"}, kNames[0],                   \
        {"Bold", "Bold1", 0, "Commodity Names", "cbxBold1", true}, kNames[1],                  \
        {"Bold", "Bold2", 0, "Commodity Names", "cbxBold2", true}, kNames[2],                  \
        {"Bold", "Bold3", 0, "Commodity Names", "cbxBold3", true}, kNames[3],                  \
        {"Bold", "Bold4", 0, "Commodity Names", "cbxBold4", true},                             \
        {"Tare Weight", "Tare_Weight", 7, nullptr, "edtTareWeight"},                           \
        {"Shelf Life", "Shelf", 4, nullptr, "edtShelf"}, {"Pieces", "Pieces", 2, nullptr, "edtPieces"}, \
        {"Relish", "Relish", 4, nullptr, "edtRelish"},                                         \
        {"Percent Tare", "Percent_Tare", 4, nullptr, "edtPercentTare"},                        \
        {"Compulsory Tare", "Compulsory_Tare", 0, nullptr, "cbxCompulsoryTare", true},         \
        {"Safe Handling", "Safe_Handling", 0, nullptr, "cbxSafeHandling", true}

constexpr PlainControl kV23Controls[] = {SL9000_V23_CONTROLS};
constexpr PlainControl kV28Controls[] = {SL9000_V23_CONTROLS,
                                         {"Discount", "Discount", 6, nullptr, "edtDiscount"},
                                         {"Logo", "Logo", 2, nullptr, "edtLogo"}};
#undef SL9000_V23_CONTROLS

// The order must match layoutIndex: 1.0, then 2.3, then 2.8.
const PlainScreenDesc kDescs[] = {
    {"TfrmEcrPrgTecSL9000PLU", true, kV10Controls, {}},
    {"TfrmEcrPrgTecSL9000PLUV23", true, kV23Controls, {}},
    {"TfrmEcrPrgTecSL9000PLUV28", true, kV28Controls, {}},
};

// The checks run in this order and the first failure wins. A fifth value ties a check to one
// discount type: the 99.9 limit applies for type 1 and the 999.99 limit for type 0. With type -1
// neither discount check runs. Checks on fields a table lacks are skipped.
const Sl9000PluCheck kChecks[] = {
    {"PLU_Number", 1, kNone, "PLU Number must be between 1 and 999999"},
    {"UPC_Number", 0, kNone, "UPC Number must be between 0 and 999999"},
    {"Dept_Number", 0, kNone, "Dept Number must be between 0 and 999999"},
    {"Unit_Price", 0, 9999.99, "Unit Price must be between $0.00 and $9,999.99"},
    {"Tare_Weight", 0, 999.999, "Tare Weight must be between 0.000 and 999.999"},
    {"Percent_Tare", 0, 99.9, "Percent Tare must be between 0.0% and 99.9%"},
    {"Shelf", 0, kNone, "Shelf Life must be between 0 and 99"},
    {"Pieces", 0, kNone, "Pieces must be between 0 and 99"},
    {"Relish", 0, kNone, "Relish must be between 0 and 99"},
    {"Discount", 0, 99.9, "Discount must be between 0.0% and 99.9% when type Percent selected", 1},
    {"Discount", 0, 999.99, "Discount must be between 0.00 and 999.99 when type Amount selected", 0},
    {"Logo", 0, 26, "Logo must be between 0 and 26"},
};

size_t layoutIndex(Sl9000Layout l)
{
    // Any layout other than V10 or V23 maps to the 2.8 entry.
    return l == Sl9000Layout::V10 ? 0 : l == Sl9000Layout::V23 ? 1 : 2;
}

bool inEditOrInsert(const TableCursor& t)
{
    return t.State() == CursorState::Edit || t.State() == CursorState::Insert;
}

// The grid's values of a new row, but department 1 on 2.3 and 2.8 and the
// zero deletion date on every ROM ("DtModified" is stamped by the save).
std::vector<PluFieldValue> newRow(Sl9000Layout layout)
{
    std::vector<PluFieldValue> d;
    // Each grid default is copied, with two exceptions: Dept_Number becomes 0 on 1.0 and 1 on the
    // others, and DtModified becomes DtDeleted with 0.
    for (PluFieldValue v : Sl9000Screens::GridSpec(layout).NewRow) {
        if (v.Field == QLatin1String("Dept_Number"))
            v.Value = layout == Sl9000Layout::V10 ? 0 : 1;
        else if (v.Field == QLatin1String("DtModified"))
            v = {QStringLiteral("DtDeleted"), 0.0};
        d.push_back(v);
    }
    return d;
}

PluDetailSpec detailSpec(Sl9000Layout layout)
{
    PluDetailSpec s;
    // Plain points into kDescs, which is static, so the pointer stays valid.
    s.Plain = &kDescs[layoutIndex(layout)];
    s.Caption = QStringLiteral("PLU Table");
    s.CodeField = QStringLiteral("PLU_Number");
    s.BoxLabel = QStringLiteral("PLU Number");
    s.BoxMask = QStringLiteral("000000");
    s.BoxHigh = QStringLiteral("999999");
    s.NewRow = newRow(layout);
    return s;
}

} // namespace EcrPrgTecSL9000PLUFM

// ---- Sl9000PluScreen ----

Sl9000PluScreen::Sl9000PluScreen(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout)
    : PluDetailScreen(table, prg, DetailSpec(layout)), m_layout(layout)
{
}

const PlainScreenDesc& Sl9000PluScreen::Controls(Sl9000Layout layout)
{
    return EcrPrgTecSL9000PLUFM::kDescs[EcrPrgTecSL9000PLUFM::layoutIndex(layout)];
}

std::span<const Sl9000PluCheck> Sl9000PluScreen::Checks(Sl9000Layout layout)
{
    // The first nine entries run through Relish. On 1.0 the Percent_Tare entry among them is
    // skipped in FailedCheck when the table has no such field.
    std::span<const Sl9000PluCheck> all(EcrPrgTecSL9000PLUFM::kChecks);
    // 1.0: no percent tare, no discount, no logo; 2.3: no discount, no logo.
    return layout == Sl9000Layout::V28 ? all : all.first(9);
}

const PluDetailSpec& Sl9000PluScreen::DetailSpec(Sl9000Layout layout)
{
    using EcrPrgTecSL9000PLUFM::detailSpec;
    // The three specs are built once, on first call; the references handed to each screen's base
    // then stay valid.
    static const PluDetailSpec specs[] = {detailSpec(Sl9000Layout::V10), detailSpec(Sl9000Layout::V23),
                                          detailSpec(Sl9000Layout::V28)};
    return specs[EcrPrgTecSL9000PLUFM::layoutIndex(layout)];
}

void Sl9000PluScreen::Loaded(TableCursor& t)
{
    // While PluEntered runs, a loaded row is only noted; PluEntered reads its lists once
    // CodeEntered has accepted the entry.
    if (m_entering) {
        m_moved = true;
        return;
    }
    const int mode = t.FieldByName("Mode").AsInteger();
    // A null or out-of-range mode becomes -1, which setCurrentIndex shows as no selection.
    Mode = mode >= 0 && mode < Sl9000Screens::ModeTexts().size() && !t.FieldByName("Mode").IsNull() ? mode : -1;
    // Clamped to 0, so a flag code FlagPosition cannot place shows as the first unit.
    FlagPosition = std::max(0, Sl9000Screens::FlagPosition(t.FieldByName("Flag").AsInteger()));
    if (m_layout == Sl9000Layout::V28) {
        const TableField& type = t.FieldByName("Discount_Type");
        const int v = type.AsInteger();
        // Only 2.8 reads the discount type; other layouts leave DiscountType as it was.
        DiscountType = !type.IsNull() && v >= 0 && v < Sl9000Screens::DiscountTypeTexts().size() ? v : -1;
    }
    // This snapshot is what Derive compares against to decide whether the lists changed.
    m_shownLists = {Mode, FlagPosition, DiscountType};
    // A row the grid only passes is shown as it stands.
    if (EcrPrgTecSL9000PLUFM::inEditOrInsert(t))
        ModeChanged(Mode);
}

void Sl9000PluScreen::ModeChanged(int position)
{
    Mode = position;
    if (PiecesEditable())
        return;
    TableCursor& t = Table();
    // Nothing is written when the cursor is inactive or Pieces already reads "0", so the row is
    // not put into Edit for nothing.
    if (!t.Active() || t.FieldByName("Pieces").AsString() == QLatin1String("0"))
        return;
    Quietly([&] {
        t.Edit();
        t.FieldByName("Pieces").SetAsInteger(0);
    });
}

bool Sl9000PluScreen::PluEntered(const QString& typed)
{
    // The lists are the screen's until OK's checks pass: a refused entry
    // keeps the row and what the user set on it, a row found or begun
    // brings its own.
    m_entering = true;
    // Loaded raises this flag when CodeEntered moves to a row.
    m_moved = false;
    bool ok = false;
    {
        // The guard clears m_entering even if CodeEntered throws, so later loads read their lists
        // again.
        const auto done = qScopeGuard([this] { m_entering = false; });
        ok = CodeEntered(typed);
    }
    // Only an accepted entry that loaded a row takes that row's lists and refreshes the window; a
    // refused entry keeps the screen's lists.
    if (ok && m_moved) {
        Loaded(Table());
        if (OnRowChanged)
            OnRowChanged();
    }
    return ok;
}

const Sl9000PluCheck* Sl9000PluScreen::FailedCheck(Sl9000Layout layout, TableCursor& row, int discountType,
                                                   bool blankPasses)
{
    for (const Sl9000PluCheck& c : Checks(layout)) {
        const TableField* f = row.FindField(QLatin1String(c.Field));
        // A check is skipped when it belongs to another discount type, when its field is absent,
        // or, with blankPasses, when the field is null.
        if ((c.WhenType >= 0 && discountType != c.WhenType) || !f || (blankPasses && f->IsNull()))
            continue;
        const double v = f->AsFloat();
        // For example, a Unit_Price of 10000 exceeds 9999.99 and returns that entry; a Discount of
        // 150 fails under type 1 but passes under type 0.
        if ((!std::isnan(c.Low) && v < c.Low) || (!std::isnan(c.High) && v > c.High))
            return &c;
    }
    return nullptr;
}

void Sl9000PluScreen::RegisterRowChecks()
{
    // One check is registered for each layout's class name; each lambda keeps its own layout by
    // value.
    for (const Sl9000Layout layout : {Sl9000Layout::V10, Sl9000Layout::V23, Sl9000Layout::V28})
        RegisterPrgRowChecks(QLatin1String(Controls(layout).Class),
                             [layout](TableCursor& row, bool blankPasses) -> std::optional<RowRefusal> {
                                 const TableField* type = row.FindField(QStringLiteral("Discount_Type"));
                                 // A missing or null type gives -1, so neither discount check
                                 // runs.
                                 const int discountType = type && !type->IsNull() ? type->AsInteger() : -1;
                                 const Sl9000PluCheck* c = FailedCheck(layout, row, discountType, blankPasses);
                                 // The grid checks the number itself, with Verify's message.
                                 if (!c || QLatin1String(c->Field) == DetailSpec(layout).CodeField)
                                     return std::nullopt;
                                 return RowRefusal{QLatin1String(c->Field), QLatin1String(c->Message)};
                             });
}

bool Sl9000PluScreen::Derive(TableCursor& t)
{
    // The screen's DiscountType is used, not the row's, so a type chosen in the combo but not yet
    // written decides which discount limit applies.
    if (const Sl9000PluCheck* c = FailedCheck(m_layout, t, DiscountType))
        return RefuseField(QLatin1String(c->Field), QLatin1String(c->Message));
    // The lists, once the row is right; a row nobody changed, lists
    // included, is left as it stands (a "Flag" 0 shown as the first unit
    // is not stamped by stepping past it).
    const std::array<int, 3> lists = {Mode, FlagPosition, DiscountType};
    // All three conditions must hold for the write to be skipped; a row in Insert is always
    // written.
    if (lists == m_shownLists && t.State() == CursorState::Edit && !t.Modified())
        return true;
    return Guarded([&] {
        t.Edit();
        // A list at -1 leaves its stored field as it is.
        if (Mode >= 0)
            t.FieldByName("Mode").SetAsInteger(Mode);
        if (FlagPosition >= 0)
            t.FieldByName("Flag").SetAsInteger(Sl9000Screens::FlagCode(FlagPosition));
        if (m_layout == Sl9000Layout::V28 && DiscountType >= 0)
            t.FieldByName("Discount_Type").SetAsInteger(DiscountType);
    });
}

void Sl9000PluScreen::DeleteClick()
{
    TableCursor& t = Table();
    // Only a stored row asks for confirmation; a row being inserted, or an empty table, goes
    // straight to the base delete.
    if (t.State() != CursorState::Insert && t.Active() && !t.IsEmpty()) {
        const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
        if (!Sl9000Screens::ConfirmPluDelete(model, t))
            return;
    }
    PlainDetailScreen::DeleteClick();
}

// ---- the window ----

TfrmEcrPrgTecSL9000PLU::TfrmEcrPrgTecSL9000PLU(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout,
                                               QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<Sl9000PluScreen>(table, prg, layout), parent)
{
    // The cast holds because the base was just given a Sl9000PluScreen.
    m_plu = static_cast<Sl9000PluScreen*>(&DetailScreen());
    const PlainScreenDesc& desc = Sl9000PluScreen::Controls(layout);
    // The class name without its leading "T", for example "frmEcrPrgTecSL9000PLUV23".
    setObjectName(QLatin1String(desc.Class).mid(1));
    auto* grid = new QGridLayout(Body());
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);

    edtPLUNumber = new TVantrelEdit(Body());
    edtPLUNumber->setObjectName(QStringLiteral("edtPLUNumber"));
    edtPLUNumber->setProperty(kOwnsEnter, true); // Enter finds the PLU, not OK
    edtPLUNumber->SetEditMask(QStringLiteral("000000"));
    edtPLUNumber->setMaxLength(7);
    edtPLUNumber->SetRangeLow(QStringLiteral("0"));
    edtPLUNumber->SetRangeHigh(QStringLiteral("999999"));
    edtPLUNumber->SetDataType(DTDouble);
    left->addRow(QStringLiteral("PLU Number"), edtPLUNumber);
    // m_fields maps each field name to its widget; load, save and focusField all go through it,
    // and load and save pass over this box.
    m_fields.insert(QStringLiteral("PLU_Number"), edtPLUNumber);

    // Numbers only in the number edits: a letter cannot be typed.
    const auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), this);
    // Alpha fields get no validator; the others accept text like "-12.5", "." or an empty string,
    // but not "1a". With a unit, the edit and its label share a row widget, but m_fields keeps the
    // edit itself.
    const auto edit = [&](const PlainControl& c, QFormLayout* form, const QString& unit) {
        auto* e = new QLineEdit(Body());
        e->setObjectName(QLatin1String(c.Name));
        e->setMaxLength(c.MaxLen);
        const TableField* f = table.FindField(QLatin1String(c.Field));
        if (f && f->DataType() != FieldType::Alpha)
            e->setValidator(numbers);
        QWidget* field = e;
        if (!unit.isEmpty()) {
            field = new QWidget(Body());
            auto* h = new QHBoxLayout(field);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(e, 1);
            h->addWidget(new QLabel(unit, field));
        }
        form->addRow(QLatin1String(c.Label), field);
        m_fields.insert(QLatin1String(c.Field), e);
        return e;
    };
    // Returns null when the layout has no such field; fields every layout has are dereferenced
    // directly, and optional ones are tested first.
    const auto find = [&desc](const char* field) -> const PlainControl* {
        for (const PlainControl& c : desc.Controls)
            if (qstrcmp(c.Field, field) == 0)
                return &c;
        return nullptr;
    };
    edit(*find("UPC_Number"), left, {});
    edit(*find("Dept_Number"), left, {});
    cbxMode = new QComboBox(Body());
    cbxMode->setObjectName(QStringLiteral("cbxMode"));
    cbxMode->addItems(Sl9000Screens::ModeTexts());
    left->addRow(QStringLiteral("Mode"), cbxMode);
    edit(*find("Unit_Price"), left, {});
    cbxFlag = new QComboBox(Body());
    cbxFlag->setObjectName(QStringLiteral("cbxFlag"));
    cbxFlag->addItems(Sl9000Screens::FlagTexts());
    left->addRow(QStringLiteral("per"), cbxFlag);
    edit(*find("Tare_Weight"), left, {});
    // Only 2.3 and 2.8 have Percent_Tare.
    if (find("Percent_Tare"))
        edit(*find("Percent_Tare"), left, QStringLiteral("%"));
    edit(*find("Shelf"), left, QStringLiteral("days"));
    edit(*find("Pieces"), left, {});
    edit(*find("Relish"), left, QStringLiteral("days"));

    auto* names = new QGroupBox(QStringLiteral("Commodity Names"), Body());
    auto* nameForm = new QGridLayout(names);
    // The four name edits are built on every layout; bold boxes beside them appear only where the
    // layout has Bold1, which is 2.3 and 2.8.
    for (int n = 1; n <= 4; ++n) {
        const QString field = QStringLiteral("Name%1").arg(n);
        auto* e = new QLineEdit(names);
        e->setObjectName(QStringLiteral("edtName%1").arg(n));
        e->setMaxLength(32);
        e->setMinimumWidth(260);
        nameForm->addWidget(new QLabel(QStringLiteral("Line %1").arg(n), names), n - 1, 0);
        nameForm->addWidget(e, n - 1, 1);
        m_fields.insert(field, e);
        if (find("Bold1")) {
            auto* bold = new QCheckBox(QStringLiteral("Bold"), names);
            bold->setObjectName(QStringLiteral("cbxBold%1").arg(n));
            nameForm->addWidget(bold, n - 1, 2);
            m_fields.insert(QStringLiteral("Bold%1").arg(n), bold);
            // Display only: the name shows in bold while its box is checked.
            connect(bold, &QCheckBox::toggled, e, [e](bool on) {
                QFont f = e->font();
                f.setBold(on);
                e->setFont(f);
            });
        }
    }
    right->addRow(names);
    // Each of these boxes appears only where the layout lists the field.
    for (const char* f : {"Compulsory_Tare", "Safe_Handling"}) {
        if (const PlainControl* c = find(f)) {
            auto* box = new QCheckBox(QLatin1String(c->Label), Body());
            box->setObjectName(QLatin1String(c->Name));
            right->addRow(box);
            m_fields.insert(QLatin1String(f), box);
        }
    }
    // The discount type, discount and logo exist only on 2.8; the later code tests cbxDiscountType
    // before connecting or loading it.
    if (layout == Sl9000Layout::V28) {
        cbxDiscountType = new QComboBox(Body());
        cbxDiscountType->setObjectName(QStringLiteral("cbxDiscountType"));
        cbxDiscountType->addItems(Sl9000Screens::DiscountTypeTexts());
        right->addRow(QStringLiteral("Discount Type"), cbxDiscountType);
        edit(*find("Discount"), right, {});
        edit(*find("Logo"), right, {});
    }
    grid->setRowStretch(1, 1);

    Sl9000PluScreen* s = m_plu;
    connect(cbxMode, &QComboBox::currentIndexChanged, this, [this, s](int i) {
        // load sets the combos, which emits this signal; without the guard, loading would run
        // ModeChanged and could zero Pieces in the table.
        if (m_loading)
            return;
        s->ModeChanged(i);
        // ModeChanged may have zeroed Pieces, and showMode updates its edit to match.
        showMode();
    });
    connect(cbxFlag, &QComboBox::currentIndexChanged, this, [this, s](int i) {
        if (!m_loading)
            s->FlagPosition = i;
    });
    if (cbxDiscountType)
        connect(cbxDiscountType, &QComboBox::currentIndexChanged, this, [this, s](int i) {
            if (!m_loading)
                s->DiscountType = i;
        });
    // Enter in the PLU box goes to PluEntered; the box is also given this window's save, act and
    // control lookup.
    BindPluCodeBox({.Box = edtPLUNumber,
                    .Screen = s,
                    .Enter = [s](const QString& typed) { return s->PluEntered(typed); },
                    .Act = [this](const std::function<void()>& fn) { act(fn); },
                    .SaveControls = [this] { save(); },
                    .Control = [this](const QString& field) { return Control(field); }});
    // A refused check focuses the refused field.
    s->OnRefused = [this](const QString& field) { focusField(field); };
    s->OnRowChanged = [this] { load(); };
    LoadControls = [this] { load(); };
    SaveControls = [this] { save(); };
}

TfrmEcrPrgTecSL9000PLU::~TfrmEcrPrgTecSL9000PLU()
{
    SilenceControls(*this);
    // Both callbacks capture this window, so they are cleared before it goes.
    m_plu->OnRowChanged = nullptr;
    m_plu->OnRefused = nullptr;
}

void TfrmEcrPrgTecSL9000PLU::load()
{
    // The flag stays raised until the combos are set, so their signals leave the screen's lists
    // alone.
    m_loading = true;
    TableCursor& t = m_plu->Table();
    // The PLU text passes through the box's own engine, so what is shown is the engine's
    // formatting of the screen's PluText.
    edtPLUNumber->Engine().SetText(m_plu->PluText);
    edtPLUNumber->setText(edtPLUNumber->Engine().Text());
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // Widgets whose field the table lacks, or every widget when the cursor is inactive, keep
        // their text.
        const TableField* f = t.Active() ? t.FindField(it.key()) : nullptr;
        if (!f || it.value() == edtPLUNumber)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(it.value()))
            box->setChecked(f->AsBoolean());
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            e->setText(f->AsString());
    }
    cbxMode->setCurrentIndex(m_plu->Mode);
    cbxFlag->setCurrentIndex(m_plu->FlagPosition);
    if (cbxDiscountType)
        cbxDiscountType->setCurrentIndex(m_plu->DiscountType);
    m_loading = false;
    showMode();
}

void TfrmEcrPrgTecSL9000PLU::showMode()
{
    // Every layout builds Pieces through the edit lambda, so the cast holds.
    auto* pieces = static_cast<QLineEdit*>(m_fields.value(QStringLiteral("Pieces")));
    const bool editable = m_plu->PiecesEditable();
    // When the mode does not allow pieces, Pieces becomes read-only and takes the button colour.
    pieces->setReadOnly(!editable);
    pieces->setBackgroundRole(editable ? QPalette::Base : QPalette::Button);
    QPalette p = pieces->palette();
    p.setColor(QPalette::Base, palette().color(editable ? QPalette::Base : QPalette::Button));
    pieces->setPalette(p);
    if (!editable)
        pieces->setText(m_plu->Table().FieldByName("Pieces").AsString());
}

void TfrmEcrPrgTecSL9000PLU::save()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value() == edtPLUNumber)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(it.value()))
            m_plu->SetText(it.key(), box->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            m_plu->SetText(it.key(), e->text());
    }
}

void TfrmEcrPrgTecSL9000PLU::focusField(const QString& field)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            FocusBack(*it.value()); // its window active again once the message has gone
            if (auto* e = qobject_cast<QLineEdit*>(it.value()))
                e->selectAll();
        }
}

void TfrmEcrPrgTecSL9000PLU::changeEvent(QEvent* e)
{
    TFrmEcrPrgMntCtrlDtl::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        m_plu->InstallHooks();
}

void TfrmEcrPrgTecSL9000PLU::closeEvent(QCloseEvent* e)
{
    TFrmEcrPrgMntCtrlDtl::closeEvent(e);
    // A refused close keeps the hooks in place.
    if (e->isAccepted())
        m_plu->ReleaseHooks();
}
