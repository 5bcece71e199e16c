// The FS 2600's display-key dialog.

#include "EcrPrgTecFs2600DispKey.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecFs2600KbdFm.h"
#include "EcrPrgTecItemScreens.h"
#include "EcrPrgUnit.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <cmath>

namespace Fs2600DispKeyUnit {

// The two function codes whose keys show the per-level group; LevelsShown compares against them.
constexpr int64_t kPresetCode = 96;
constexpr int64_t kDisplayCode = 210;
// Positions per keyboard level: the same key on level L+1 is row L*255+p, so position 10 on the
// second level is row 265.
constexpr int kPositions = 255;

TableCursor& pluKeys(const tEcrPrg* prg)
{
    // The register's PLU key program; its absence throws.
    tEcrPrg* p = tEcr::FindPrgByClass(TecItemScreens::ModelOf(prg), QStringLiteral("tEcrPrgTecFs2600PLUKey"));
    if (!p)
        throw Exception(QStringLiteral("The register has no program tEcrPrgTecFs2600PLUKey"));
    TableCursor& t = p->OpenPrgTable();
    // Clears any index left on the shared cursor before rows are looked up by number.
    t.SetIndexName(QString());
    return t;
}

} // namespace Fs2600DispKeyUnit

void Fs2600DisplayKeyScreen::Activate()
{
    using namespace Fs2600DispKeyUnit;
    PrgCtrlScreen::Activate();
    // m_type indexes this list, which is rebuilt on each activation.
    m_types = std::make_unique<KeyFunctionList>();
    Fs2600Kbd::BuildFunctions(*m_types);
    TableCursor& row = Table();
    m_position = row.FieldByName(QStringLiteral("Number")).AsInteger();
    const double code = row.FieldByName(QStringLiteral("Code")).AsFloat();
    // A non-finite Code becomes 0; 96.0 rounds to 96.
    m_stored = std::isfinite(code) ? int64_t(std::llround(code)) : 0;
    m_type = m_types->IndexOfCode(m_stored);
    m_choices.Load(TecItemScreens::ModelOf(Prg()));
    TableCursor& keys = pluKeys(Prg());
    // A position of 0 or below, or no PLU key row at that number, shows "0" on every level.
    const bool found = m_position > 0 && FindNumberedRow(keys, m_position);
    for (int n = 1; n <= Fs2600Kbd::kLevels; ++n) {
        const TableField* f = found ? &keys.FieldByName(QStringLiteral("PLU/Display%1").arg(n)) : nullptr;
        // A null level field also shows "0".
        m_codes[size_t(n - 1)] = f && !f->IsNull() ? Fs2600Kbd::PluKeyCodeText(f->AsFloat()) : QStringLiteral("0");
    }
}

bool Fs2600DisplayKeyScreen::LevelsShown() const
{
    if (m_type < 0)
        return false;
    const int64_t code = m_types->At(m_type).Code;
    return code == Fs2600DispKeyUnit::kPresetCode || code == Fs2600DispKeyUnit::kDisplayCode;
}

void Fs2600DisplayKeyScreen::OkClick(int)
{
    using namespace Fs2600DispKeyUnit;
    // All level texts are parsed before anything is written, so one bad text shows its refusal and
    // leaves both tables unchanged.
    std::array<double, Fs2600Kbd::kLevels> codes{};
    const bool levels = LevelsShown();
    if (levels)
        for (int n = 1; n <= Fs2600Kbd::kLevels; ++n) {
            const std::optional<double> c = Fs2600Kbd::PluKeyCode(m_codes[size_t(n - 1)]);
            if (!c) {
                Ui().ShowMessage(Fs2600Kbd::PluKeyCodeRefusal(n, m_codes[size_t(n - 1)]));
                return;
            }
            codes[size_t(n - 1)] = *c;
        }
    // One transaction covers both tables; when Guarded reports failure the dialog stays open.
    const bool written = Guarded([&] {
        TableCursor& row = Table();
        Transaction tr(row.GetDatabase());
        // With no function chosen, the row is still posted with Code and Title unchanged.
        const auto setType = [&] {
            if (m_type < 0)
                return;
            row.FieldByName(QStringLiteral("Code")).SetValue(QVariant::fromValue<qint64>(m_types->At(m_type).Code));
            row.FieldByName(QStringLiteral("Title")).SetAsString(m_types->At(m_type).Title);
        };
        // The row may already be in edit or insert state; Edit is called only when it is not.
        if (!inEditOrInsertState())
            row.Edit();
        setType();
        row.Post();
        // The key is the same on every level: a later edit of any level
        // copies that level's display keys to the others.
        if (m_type >= 0 && m_position >= 1 && m_position <= kPositions)
            for (int level = 1; level < Fs2600Kbd::kLevels; ++level)
                if (FindNumberedRow(row, level * kPositions + m_position)) {
                    // The same key on levels 2 onward, found as row level*255+position; this moves
                    // the cursor off the edited row.
                    row.Edit();
                    setType();
                    row.Post();
                }
        if (levels) {
            TableCursor& keys = pluKeys(Prg());
            // All level codes go to the PLU key row at the same position.
            EditNumberedRow(keys, m_position);
            for (int n = 1; n <= Fs2600Kbd::kLevels; ++n)
                keys.FieldByName(QStringLiteral("PLU/Display%1").arg(n)).SetAsFloat(codes[size_t(n - 1)]);
            keys.Post();
        }
        tr.Commit();
        // Moves the cursor back to the edited row, since the level loop left it elsewhere.
        FindNumberedRow(row, m_position);
    });
    if (!written)
        return;
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecFs2600DisplayKey::TfrmEcrPrgTecFs2600DisplayKey(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Fs2600DisplayKeyScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTecFs2600DisplayKey"));
    m_key = static_cast<Fs2600DisplayKeyScreen*>(&Screen());
    auto* v = new QVBoxLayout(Body());
    auto* typeBox = new QGroupBox(QStringLiteral("Type of Button"), Body());
    auto* tl = new QVBoxLayout(typeBox);
    edtType = new QComboBox(typeBox);
    edtType->setObjectName(QStringLiteral("edtType"));
    edtType->setMinimumWidth(220);
    tl->addWidget(edtType);
    v->addWidget(typeBox);
    GroupBox2 = new QGroupBox(QStringLiteral("Display Key at Different Keyboard Levels"), Body());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Levels = new Fs2600PluKeyLevels(GroupBox2);
    v->addWidget(GroupBox2);
    v->addStretch();

    // Each level edit is passed on as text; it is parsed only on OK.
    Levels->Changed = [this](int level) { m_key->SetCodeText(level, Levels->CodeText(level)); };
    // A selection change sets the type index and then shows or hides the level group.
    connect(edtType, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_key->SetType(i);
        onTypeChange();
    });
    LoadControls = [this] {
        const KeyFunctionList& types = m_key->Types();
        // Blocking the signal keeps clearing and refilling from calling SetType.
        const QSignalBlocker block(edtType);
        edtType->clear();
        for (int i = 0; i < types.Count(); ++i)
            edtType->addItem(types.At(i).Title);
        // A code no function has: nothing chosen, the code shown.
        edtType->setPlaceholderText(QStringLiteral("Code %1").arg(m_key->StoredCode()));
        // An index of -1 selects nothing, so the placeholder showing the code appears.
        edtType->setCurrentIndex(m_key->TypeIndex());
        // The level editors are filled only when the model has choice codes.
        if (!m_key->Choices().Codes().isEmpty()) {
            Levels->SetChoices(m_key->Choices());
            for (int n = 1; n <= Fs2600Kbd::kLevels; ++n)
                Levels->Show(n, m_key->CodeText(n));
        }
        onTypeChange();
    };
    resize(460, 330);
}

void TfrmEcrPrgTecFs2600DisplayKey::onTypeChange()
{
    GroupBox2->setVisible(m_key->LevelsShown());
}
