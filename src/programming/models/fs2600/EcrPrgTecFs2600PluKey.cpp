// The PLU choices of the FS 2600's key screens and the PLU key screen.

#include "EcrPrgTecFs2600PluKey.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecItemScreens.h"
#include "EcrPrgUnit.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace Fs2600PluKeyUnit {

// The largest code PluKeyCode accepts, fourteen nines; PluKeyCodeRefusal quotes the same bound, so
// both must change together.
constexpr double kLargestCode = 99999999999999.0; // 14 digits

// Maps a level to its row field, e.g. level 3 gives "PLU/Display3", one of the five fields the
// screen reads and writes.
QString levelField(int level)
{
    return QStringLiteral("PLU/Display%1").arg(level);
}

} // namespace Fs2600PluKeyUnit

// Entry 0 ("0" and an empty name) is set before any lookup, so the lists are reset on every call
// and never empty after one. A missing model or PLU program throws. Each row then adds its code
// and name at the same index.
void Fs2600Kbd::PluKeyChoices::Load(const tEcr* model)
{
    m_codes = QStringList{QStringLiteral("0")};
    m_names = QStringList{QString()};
    tEcrPrg* plu = model ? tEcr::FindPrgByClass(model, QStringLiteral("tEcrPrgTecFs2600PLU")) : nullptr;
    if (!plu)
        throw Exception(QStringLiteral("The register has no program tEcrPrgTecFs2600PLU"));
    TableCursor& t = plu->OpenPrgTable();
    TableField& code = t.FieldByName(QStringLiteral("PLU Code"));
    TableField& name = t.FieldByName(QStringLiteral("PLU Name"));
    for (t.First(); !t.Eof(); t.Next()) {
        // The code goes through PluKeyCodeText, the same formatting CodeText uses for stored
        // fields, so IndexOf can match a stored code against this list.
        m_codes << PluKeyCodeText(code.AsFloat());
        m_names << name.AsString();
    }
    // The loop leaves the cursor at the end, so the table is moved back to its first row.
    t.First();
}

// The text is trimmed, so " 12 " finds "12". Text matching no PLU gives 0, the blank name entry.
int Fs2600Kbd::PluKeyChoices::IndexOf(const QString& codeText) const
{
    const int i = int(m_codes.indexOf(codeText.trimmed()));
    return i < 0 ? 0 : i;
}

// Examples: "" gives 0; "12" gives 12; "12.5", "-1" and "abc" give nothing, as does any value
// above fourteen digits.
std::optional<double> Fs2600Kbd::PluKeyCode(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > Fs2600PluKeyUnit::kLargestCode || v != std::trunc(v))
        return std::nullopt;
    return v;
}

QString Fs2600Kbd::PluKeyCodeRefusal(int level, const QString& text)
{
    return QStringLiteral("The PLU Code of Level %1 (%2) must be a whole number from 0 to 99999999999999")
        .arg(level)
        .arg(text.trimmed());
}

// QString::number keeps only six significant digits by default, so 12345678901234 would become
// "1.23457e+13". Rounding to a long long below 1e15 writes every digit instead.
QString Fs2600Kbd::PluKeyCodeText(double code)
{
    return std::isfinite(code) && std::fabs(code) < 1e15 ? QString::number(qlonglong(std::llround(code)))
                                                          : QString::number(code);
}

// ---- the boxes ----

Fs2600PluKeyLevels::Fs2600PluKeyLevels(QWidget* box) : QObject(box)
{
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("Keyboard Level"), box), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("PLU Code"), box), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("PLU Name"), box), 0, 2);
    for (int n = 1; n <= Fs2600Kbd::kLevels; ++n) {
        auto* code = new QComboBox(box);
        code->setObjectName(QStringLiteral("edtCode%1").arg(n));
        // NoInsert keeps typed codes out of the list, so the code box and the name box keep the
        // same entries at the same indexes.
        code->setEditable(true);
        code->setInsertPolicy(QComboBox::NoInsert);
        code->setMinimumWidth(130);
        auto* name = new QComboBox(box);
        name->setObjectName(QStringLiteral("edtName%1").arg(n));
        name->setMinimumWidth(180);
        g->addWidget(new QLabel(QStringLiteral("Level %1").arg(n), box), n, 0);
        g->addWidget(code, n, 1);
        g->addWidget(name, n, 2);
        Codes[size_t(n - 1)] = code;
        Names[size_t(n - 1)] = name;
        // Each lambda captures its own level n, so a box reports its level (1 to 5) and not its
        // array index.
        connect(code, &QComboBox::editTextChanged, this, [this, n] { codeChanged(n); });
        connect(name, &QComboBox::currentIndexChanged, this, [this, n] { nameChanged(n); });
    }
}

// Only a pointer is kept, so `choices` must outlive this object. m_pairing is set because clear()
// and addItems() fire the box signals, and those signals must not reach Changed.
void Fs2600PluKeyLevels::SetChoices(const Fs2600Kbd::PluKeyChoices& choices)
{
    m_choices = &choices;
    m_pairing = true;
    for (int i = 0; i < Fs2600Kbd::kLevels; ++i) {
        Codes[size_t(i)]->clear();
        Codes[size_t(i)]->addItems(choices.Codes());
        Names[size_t(i)]->clear();
        Names[size_t(i)]->addItems(choices.Names());
    }
    m_pairing = false;
}

// Sets both boxes without reporting a change. Before SetChoices the name stays at entry 0.
void Fs2600PluKeyLevels::Show(int level, const QString& codeText)
{
    m_pairing = true;
    Codes[size_t(level - 1)]->setEditText(codeText);
    Names[size_t(level - 1)]->setCurrentIndex(m_choices ? m_choices->IndexOf(codeText) : 0);
    m_pairing = false;
}

QString Fs2600PluKeyLevels::CodeText(int level) const
{
    return Codes[size_t(level - 1)]->currentText();
}

// When a code is typed, the name box follows it, falling back to entry 0 for an unknown code.
// m_pairing stops the name box's index signal from rewriting the code box.
void Fs2600PluKeyLevels::codeChanged(int level)
{
    if (m_pairing || !m_choices)
        return;
    m_pairing = true;
    Names[size_t(level - 1)]->setCurrentIndex(m_choices->IndexOf(CodeText(level)));
    m_pairing = false;
    if (Changed)
        Changed(level);
}

// A cleared name box (index -1) is treated as entry 0, so the code becomes "0".
void Fs2600PluKeyLevels::nameChanged(int level)
{
    if (m_pairing || !m_choices)
        return;
    const int i = Names[size_t(level - 1)]->currentIndex();
    m_pairing = true;
    Codes[size_t(level - 1)]->setCurrentIndex(i < 0 ? 0 : i);
    Codes[size_t(level - 1)]->setEditText(m_choices->Codes().value(i < 0 ? 0 : i));
    m_pairing = false;
    if (Changed)
        Changed(level);
}

// ---- the PLU key screen ----

void Fs2600PluKeyScreen::Activate()
{
    PrgDetailScreen::Activate();
    // The choices are reloaded on each activation, so PLUs added since the last activation appear.
    m_choices.Load(TecItemScreens::ModelOf(Prg()));
    // m_typed starts with the stored texts, so Validate passes for levels the user never touches.
    for (int n = 1; n <= Fs2600Kbd::kLevels; ++n)
        m_typed[size_t(n - 1)] = CodeText(n);
}

QString Fs2600PluKeyScreen::CodeText(int level) const
{
    const TableField& f = Table().FieldByName(Fs2600PluKeyUnit::levelField(level));
    // A null field is shown as "0", the no-PLU entry.
    return f.IsNull() ? QStringLiteral("0") : Fs2600Kbd::PluKeyCodeText(f.AsFloat());
}

void Fs2600PluKeyScreen::SetCodeText(int level, const QString& text)
{
    // The raw text is always kept, even when it is refused, so Validate can name it at OK. Only a
    // valid code reaches the field.
    m_typed[size_t(level - 1)] = text;
    const std::optional<double> code = Fs2600Kbd::PluKeyCode(text);
    if (!code)
        return;
    if (!inEditOrInsertState())
        Table().Edit();
    Table().FieldByName(Fs2600PluKeyUnit::levelField(level)).SetAsFloat(*code);
}

bool Fs2600PluKeyScreen::Validate()
{
    // Stops at the first level with a bad code and shows only that level's message.
    for (int n = 1; n <= Fs2600Kbd::kLevels; ++n)
        if (!Fs2600Kbd::PluKeyCode(m_typed[size_t(n - 1)])) {
            Ui().ShowMessage(Fs2600Kbd::PluKeyCodeRefusal(n, m_typed[size_t(n - 1)]));
            return false;
        }
    return true;
}

TfrmEcrPrgTecFs2600PLUKey::TfrmEcrPrgTecFs2600PLUKey(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<Fs2600PluKeyScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTecFs2600PLUKey"));
    setWindowTitle(QStringLiteral("PLU Key/Display Key"));
    // The cast is valid because the screen passed to the base constructor is an
    // Fs2600PluKeyScreen.
    m_keys = static_cast<Fs2600PluKeyScreen*>(&Screen());
    auto* v = new QVBoxLayout(Body());
    auto* box = new QWidget(Body());
    Levels = new Fs2600PluKeyLevels(box);
    v->addWidget(box);
    v->addStretch();
    Levels->Changed = [this](int level) { m_keys->SetCodeText(level, Levels->CodeText(level)); };
    LoadControls = [this] {
        // Codes are empty only if Load never ran, which means before Activate, so there is nothing
        // to show yet.
        if (m_keys->Choices().Codes().isEmpty())
            return;
        Levels->SetChoices(m_keys->Choices());
        for (int n = 1; n <= Fs2600Kbd::kLevels; ++n)
            Levels->Show(n, m_keys->CodeText(n));
    };
    resize(440, 280);
}
