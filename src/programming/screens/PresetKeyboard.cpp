// The keyboard screen of registers with PLU preset-code keys.

#include "PresetKeyboard.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace PresetKeyboardUnit {

TableCursor* openProgram(const tEcr* model, const char* cls)
{
    // Returns the address of the opened table; closeTables closes it.
    return &OpenModelProgram(model, cls);
}

int64_t wholeNumber(const TableField& f)
{
    return KeyCode(f);
}

void designer(const KeyboardSheet& s, const KeyFunctionList& functions, TLayoutList& layout)
{
    // A new designer object is used for each call; the layout list it edits is what the callers
    // then write back.
    TPEP pep;
    pep.ShowKeyboard(s.TwoGrids, uint8_t(s.Cols1), uint8_t(s.Rows1), uint8_t(s.Cols2), uint8_t(s.Rows2), s.KeyWidth,
                     s.KeyHeight, s.GapX, s.GapY, s.Margin, s.Metric,
                     const_cast<KeyFunctionList&>(functions).DesignerList(), layout, s.ColumnMajor, s.Landscape);
}

} // namespace PresetKeyboardUnit

PresetKeyboardScreen::PresetKeyboardScreen(TableCursor& table, tEcrPrg* prg, const PresetKeyboardSpec& spec)
    : PrgCtrlScreen(table, prg), m_spec(spec)
{
}

PresetKeyboardScreen::~PresetKeyboardScreen()
{
    closeTables();
}

void PresetKeyboardScreen::Activate()
{
    using PresetKeyboardUnit::openProgram;
    // The register model is the owner of this program; without one, no table can be opened.
    const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
    if (!model)
        throw Exception(QStringLiteral("The keyboard belongs to no register"));
    m_plus = openProgram(model, m_spec.PluClass);
    m_presets = openProgram(model, m_spec.PresetClass);
    m_keys = openProgram(model, m_spec.KeyboardClass);
    // Presets use the primary order, so FindKey looks up their numbers; keys use the spec's key
    // index, or the primary order when there is none.
    m_presets->SetIndexName(QString());
    m_keys->SetIndexName(keyOrder());
}

QString PresetKeyboardScreen::keyOrder() const
{
    return m_spec.KeyIndex ? QLatin1String(m_spec.KeyIndex) : QString();
}

void PresetKeyboardScreen::BuildFunctions(KeyFunctionList& f, bool pk2)
{
    // Entry 0 is the blank function, used by pk2Hooks as its fallback.
    f.Add(0, QString());
    if (!pk2) {
        f.AddFixed(m_spec.Functions);
        f.AddFixed(m_spec.ModelFunctions);
        if (m_spec.MoreFunctions)
            m_spec.MoreFunctions(f);
    }
    if (m_plus) {
        const QString code = QLatin1String(m_spec.PluCode);
        // On the main keyboard, PLU entries are offset by PluKeyBase: with a base of 1000, PLU key
        // 5 gets code 1005. The PK-2 list uses the bare numbers and leaves out the fixed
        // functions.
        f.AddRows(*m_plus, {.NumberField = code, .NameField = QLatin1String(m_spec.PluName),
                            .Offset = pk2 ? 0 : m_spec.PluKeyBase, .Named = QStringLiteral("PLU - "),
                            .Unnamed = QStringLiteral("PLU "),
                            .CodeField = m_spec.PluNumber ? QLatin1String(m_spec.PluNumber) : code});
    }
    f.Sort();
}

int PresetKeyboardScreen::presetRowOf(TableCursor& row) const
{
    const int number = row.FieldByName(QStringLiteral("Number")).AsInteger();
    if (number < 1)
        return 0;
    // With RowsPerLevel 60 and PresetKeysPerLevel 40, key row 75 is level 1, position 15, preset
    // row 40+15+PresetRowShift. Position 45 is past the preset keys and gives 0.
    const int level = (number - 1) / m_spec.RowsPerLevel;
    const int position = number - level * m_spec.RowsPerLevel;
    if (position > m_spec.PresetKeysPerLevel)
        return 0;
    if (m_spec.PresetRowPerPosition)
        return position;
    // A shift that leaves the result at 0 or below means no preset row.
    const int preset = level * m_spec.PresetKeysPerLevel + position + m_spec.PresetRowShift;
    return preset > 0 ? preset : 0;
}

QString PresetKeyboardScreen::presetColumnOf(TableCursor& row) const
{
    const QString column = QLatin1String(m_spec.PresetColumn);
    if (!m_spec.PresetRowPerPosition)
        return column;
    const int number = row.FieldByName(QStringLiteral("Number")).AsInteger();
    // The column name takes the 1-based level, so row 75 with 60 rows per level fills in 2.
    return column.arg(number < 1 ? 1 : (number - 1) / m_spec.RowsPerLevel + 1);
}

bool PresetKeyboardScreen::gotoPreset(int number)
{
    // Preset row 0 means no preset and is never looked up.
    return number > 0 && m_presets->FindKey({number});
}

int64_t PresetKeyboardScreen::pluCodeOfKey(int64_t number)
{
    if (!m_spec.PluNumber)
        return number;
    // The PLU is located by its number and its code returned; 0 when there is no such PLU.
    if (number <= 0 || !m_plus->Locate(QLatin1String(m_spec.PluNumber), {qint64(number)}))
        return 0;
    return PresetKeyboardUnit::wholeNumber(m_plus->FieldByName(QLatin1String(m_spec.PluCode)));
}

int64_t PresetKeyboardScreen::keyOfPluCode(int64_t code)
{
    if (!m_spec.PluNumber)
        return code;
    // -1, not 0, means not found, so a caller can tell it from key 0.
    if (code <= 0 || !m_plus->Locate(QLatin1String(m_spec.PluCode), {double(code)}))
        return -1;
    return PresetKeyboardUnit::wholeNumber(m_plus->FieldByName(QLatin1String(m_spec.PluNumber)));
}

KeyLayout::Hooks PresetKeyboardScreen::mainHooks(bool singleCells)
{
    KeyLayout::Hooks h;
    h.SingleCells = singleCells;
    // A preset-code key shows its PLU; without one (code 0, or a PLU no
    // longer there) it shows as the preset-code function itself.
    h.FunctionOf = [this](TableCursor& row, const KeyFunctionList& f) {
        // Only keys holding the preset-code function are resolved here; any other key gives -1.
        if (row.FieldByName(QStringLiteral("Code")).AsInteger() != m_spec.PresetCode)
            return -1;
        if (!gotoPreset(presetRowOf(row)))
            return -1;
        const int64_t code = PresetKeyboardUnit::wholeNumber(m_presets->FieldByName(presetColumnOf(row)));
        const int64_t key = code > 0 ? keyOfPluCode(code) : -1;
        // Adding PluKeyBase undoes the offset used in BuildFunctions.
        return key >= 0 ? f.IndexOfCode(key + m_spec.PluKeyBase) : -1;
    };
    // PLU keys are stored as the preset-code function; the PLU itself goes into the preset table
    // in AfterWrite.
    h.StoredCode = [this](int64_t code) { return code >= m_spec.PluKeyBase ? int64_t(m_spec.PresetCode) : code; };
    h.AfterWrite = [this](TableCursor& row, int64_t code) {
        if (code < m_spec.PluKeyBase || !gotoPreset(presetRowOf(row)))
            return;
        m_presets->Edit();
        m_presets->FieldByName(presetColumnOf(row))
            .SetValue(QVariant::fromValue<double>(double(pluCodeOfKey(code - m_spec.PluKeyBase))));
        m_presets->Post();
    };
    return h;
}

KeyLayout::Hooks PresetKeyboardScreen::pk2Hooks()
{
    KeyLayout::Hooks h;
    if (!m_spec.PluNumber)
        return h; // the rows hold the PLU codes the keys are numbered by
    // Keys numbered by the PLU's number: a code no PLU has shows the blank key.
    h.FunctionOf = [this](TableCursor& row, const KeyFunctionList& f) {
        const int64_t key = keyOfPluCode(PresetKeyboardUnit::wholeNumber(row.FieldByName(QStringLiteral("Code"))));
        const int index = key > 0 ? f.IndexOfCode(key) : -1;
        // A PLU not found falls back to the blank entry 0.
        return index >= 0 ? index : f.IndexOfCode(0);
    };
    h.StoredCode = [this](int64_t key) { return pluCodeOfKey(key); };
    return h;
}

void PresetKeyboardScreen::OpenView(int view, bool ledger)
{
    if (!m_keys)
        Activate();
    const PresetKeyboardView& v = m_spec.Views[size_t(view)];
    KeyFunctionList functions;
    BuildFunctions(functions, false);
    KeyLayout keys(functions, {}, mainHooks(v.SingleCells));
    TableCursor& t = *m_keys;
    // Levels start at row 1: level 2 with 60 rows per level starts at row 121.
    const int levelFirst = v.Level * m_spec.RowsPerLevel + 1;
    const int first = v.FirstRow > 0 ? v.FirstRow : levelFirst;
    // A view with its own first row finds it in the primary order; otherwise the level's first row
    // is found in key order.
    t.SetIndexName(v.FirstRow > 0 ? QString() : keyOrder());
    if (!t.FindKey({first}))
        throw Exception(QStringLiteral("The keyboard has no row %1").arg(first));
    keys.Load(t, v.Keys > 0 ? v.Keys : m_spec.KeysShown, v.Takes ? std::function<bool(int)>(v.Takes) : nullptr);
    PresetKeyboardUnit::designer(ledger ? v.Ledger : v.Letter, functions, keys.List());

    // The view's keys and the other levels' copies below are committed together.
    Transaction tr(t.GetDatabase());
    keys.WriteBack(t);
    // The function keys of the other levels follow; their preset keys stay.
    if (m_spec.SharedFunctions)
        for (int level = 0; level < m_spec.Levels; ++level) {
            if (level == v.Level)
                continue;
            // Key i of every other level sits at the same position: row level*RowsPerLevel+i+1.
            for (int i = 0; i < keys.Count(); ++i) {
                if (!t.FindKey({level * m_spec.RowsPerLevel + i + 1}))
                    continue;
                const int64_t held = PresetKeyboardUnit::wholeNumber(t.FieldByName(QStringLiteral("Code")));
                const int64_t code = keys.CodeOf(i);
                const int64_t stored = code >= m_spec.PluKeyBase ? m_spec.PresetCode : code;
                const bool kept = stored == m_spec.PresetCode ||
                                  std::find(m_spec.KeptCodes.begin(), m_spec.KeptCodes.end(), stored) !=
                                      m_spec.KeptCodes.end();
                // A row is skipped only when it already holds a preset or kept code equal to the
                // new one, so another level keeps its own preset PLU there; every other position
                // is rewritten.
                if (!(kept && held == stored))
                    keys.WriteEntry(t, i);
            }
        }
    tr.Commit();
    // Restores key order and leaves the cursor on the view's level.
    t.SetIndexName(keyOrder());
    t.FindKey({levelFirst});
}

void PresetKeyboardScreen::OpenPk2()
{
    if (!m_keys)
        Activate();
    KeyFunctionList functions;
    BuildFunctions(functions, true);
    KeyLayout keys(functions, {}, pk2Hooks());
    TableCursor& t = *m_presets;
    // The PK-2 keys are read from and written to the preset table directly, starting at
    // Pk2FirstRow.
    if (!t.FindKey({m_spec.Pk2FirstRow}))
        throw Exception(QStringLiteral("The PLU preset keys have no row %1").arg(m_spec.Pk2FirstRow));
    keys.Load(t, m_spec.Pk2Keys);
    PresetKeyboardUnit::designer(m_spec.Pk2, functions, keys.List());
    keys.WriteBack(t);
}

void PresetKeyboardScreen::closeTables()
{
    // The PLU and preset tables; the keyboard's own is the screen's, which
    // its maintenance closes.
    for (TableCursor* t : {m_plus, m_presets, m_keys})
        if (t && t != &Table())
            t->Close();
    // Nulling makes a second call (OkClick, then the destructor) do nothing, and makes OpenView
    // and OpenPk2 reopen through Activate.
    m_plus = m_presets = m_keys = nullptr;
}

void PresetKeyboardScreen::OkClick(int)
{
    // The tables are closed before the window is asked to close.
    closeTables();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmPresetKeyboard::TfrmPresetKeyboard(TableCursor& table, tEcrPrg* prg, const PresetKeyboardSpec& spec,
                                       QWidget* parent)
    : TfrmPresetKeyboard(std::make_unique<PresetKeyboardScreen>(table, prg, spec), parent)
{
}

TfrmPresetKeyboard::TfrmPresetKeyboard(std::unique_ptr<PresetKeyboardScreen> keys, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::move(keys), parent)
{
    // The cast relies on Screen() returning the screen passed in, which this constructor's
    // parameter types as a PresetKeyboardScreen.
    m_keys = static_cast<PresetKeyboardScreen*>(&Screen());
    const PresetKeyboardSpec& spec = m_keys->Spec();
    auto* v = new QVBoxLayout(Body());
    auto* views = new QGroupBox(QLatin1String(spec.ViewBox), Body());
    views->setObjectName(QStringLiteral("pnlLevel"));
    auto* vl = new QHBoxLayout(views);
    for (const PresetKeyboardView& view : spec.Views) {
        auto* b = new QPushButton(QLatin1String(view.Caption), views);
        b->setObjectName(QLatin1String(view.Button));
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        vl->addWidget(b);
        ViewButtons.push_back(b);
    }
    v->addWidget(views);
    auto* size = new QGroupBox(QStringLiteral("Size of Paper"), Body());
    size->setObjectName(QStringLiteral("rgSize"));
    auto* sl = new QVBoxLayout(size);
    rbLetter = new QRadioButton(QStringLiteral("2 - 8 1/2 x 11 Sheets  ( Letter )"), size);
    // Checking this paper makes OpenView use the view's Ledger sheet instead of Letter.
    rbLedger = new QRadioButton(QLatin1String(spec.SecondPaper), size);
    rbLetter->setChecked(true);
    sl->addWidget(rbLetter);
    sl->addWidget(rbLedger);
    v->addWidget(size);
    if (spec.HasPk2) {
        auto* hardware = new QGroupBox(QStringLiteral("Optional Hardware"), Body());
        hardware->setObjectName(QStringLiteral("pnlPK2"));
        auto* hl = new QHBoxLayout(hardware);
        btnPK2 = new QPushButton(QStringLiteral("PK-2"), hardware);
        btnPK2->setObjectName(QStringLiteral("btnPK2"));
        btnPK2->setAutoDefault(false);
        btnPK2->setMinimumHeight(36);
        hl->addWidget(btnPK2);
        hl->addStretch();
        v->addWidget(hardware);
    }
    v->addStretch();

    // The keyboard buttons wait until the tables are open.
    const auto enable = [this](bool on) {
        for (QPushButton* b : ViewButtons)
            b->setEnabled(on);
        if (btnPK2)
            btnPK2->setEnabled(on);
    };
    enable(false);
    // The buttons follow Active() each time the controls are loaded.
    LoadControls = [this, enable] { enable(m_keys->Active()); };
    for (size_t i = 0; i < ViewButtons.size(); ++i)
        connect(ViewButtons[i], &QPushButton::clicked, this,
                [this, i] { act([this, i] { m_keys->OpenView(int(i), rbLedger->isChecked()); }); });
    if (btnPK2)
        connect(btnPK2, &QPushButton::clicked, this, [this] { act([this] { m_keys->OpenPk2(); }); });
    resize(460, 300);
}
