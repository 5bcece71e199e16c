/*
 * The MA 1535 keyboard maintenance screen is a small window whose button opens the key layout
 * designer over the keyboard table. Activate opens the register's PLU, media key, department,
 * preset and keyboard programs. BuildFunctions turns them, with the fixed functions, into the
 * designer's function list, and hooks tie PLU preset keys to their rows in the preset table. After
 * the designer closes, registerKeys fixes up the cells and WriteBack stores the layout.
 * closeTables gives up the side tables on OK and on destruction.
 */
#include "EcrPrgTecMA1535KeyboardFm.h"

#include "EcrPrgTecMA1535Kbd.h"

#include "EcrModelUnit.h"
#include "EcrPrgMntFm.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace EcrPrgTecMA1535KeyboardFm {

// The register's own key functions.
const KeyFunctionRow kFixedFunctions[] = {
    {0, "0"},
    {1, "1"},
    {2, "2"},
    {3, "3"},
    {4, "4"},
    {5, "5"},
    {6, "6"},
    {7, "7"},
    {8, "8"},
    {9, "9"},
    {102, "LOG Rcpt"},
    {103, "ST"},
    {104, "#/NS"},
    {105, "C"},
    {1010, "00"},
    {1011, "000"},
    {1012, "."},
    {1013, "PLU"},
    {1014, "%-"},
    {1015, "%+"},
    {1016, "-"},
    {1017, "+"},
    {1018, "VOID"},
    {1019, "ITEM CORR"},
    {1020, "RTN MDSE"},
    {1021, "X/ TIME"},
    {1022, "Price 1"},
    {1023, "Price 2"},
    {1024, "Price 3"},
    {1025, "RA/LOAN"},
    {1026, "PO/PICK-UP"},
    {1027, "CURRENCY"},
    {1028, "DEPT SHIFT"},
    {1029, "READ"},
    {1030, "Tax 1"},
    {1031, "Tax 2"},
    {1032, "Tax 3"},
    {1033, "Tax 4"},
    {1034, "TAX EX"},
    {1035, "JOURNAL PRINT"},
    {1036, "TAX DISPLAY"},
    {1037, "VALIDATE"},
    {1038, "ALL VOID"},
    {1039, "ADD PLU"},
    {1040, "CHECK No."},
    {1041, "FUNCTION 1"},
    {1042, "FUNCTION 2"},
    {1043, "FUNCTION 3"},
    {1044, "FUNCTION 4"},
    {1045, "FUNCTION 5"},
    {1046, "FUNCTION 6"},
    {1047, "FUNCTION 7"},
    {1048, "FUNCTION 8"},
    {1049, "FUNCTION 9"},
    {1050, "FUNCTION 10"},
    {1051, "GST/M"},
    {1052, "RECEIPT ISSUE"},
    {1053, "PRICE"},
    {1054, "EAN"},
    {1056, "MANUAL CARD #"},
    {1057, "OFF LINE AUTH"},
    {1058, "POST AUTH"},
    {1059, "SPLIT PRICE"},
    {1060, "S.CPN"},
    {1061, "V.CPN"},
    {1062, "BTR"},
    {1063, "FS/M"},
    {1064, "FS TL/TEND"},
    {1065, "HOLD/RECALL"},
    {1066, "ID CHECK"},
    {1067, "SCALE"},
    {1068, "TARE"},
    {1069, "TARE2"},
    {Ma1535::kPluPresetCode, "PLU Preset"},
    {Ma1535::kRfCode, "RF"},
    {Ma1535::kJfCode, "JF"},
    {Ma1535::kDummyCode, "Dummy"},
};
// Keeps the table at its 77 functions.
static_assert(std::size(kFixedFunctions) == 77);

// The layout positions of the keys the register fixes.
constexpr int kFixed[] = {0, 3, 4, 5, 18, 19, 20, 33, 34, 35, 48, 49, 50, 63, 64, 65, 78, 79, 80, 81, 82, 83, 84};

// Function codes of departments and media keys are their number plus a base, so department 12 is
// 2012 and media key 3 is 5003.
constexpr int kDeptBase = 2000;
constexpr int kMediaBase = 5000;
// Departments 1 to 99 are always offered, whatever the table holds.
constexpr int kLastDept = 99;

QString trimmedName(const TableField& f)
{
    // Only trailing spaces are dropped; leading ones stay.
    QString s = f.AsString();
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

} // namespace EcrPrgTecMA1535KeyboardFm

Ma1535KeyboardScreen::~Ma1535KeyboardScreen()
{
    closeTables();
}

bool Ma1535KeyboardScreen::FixedPosition(int i)
{
    using EcrPrgTecMA1535KeyboardFm::kFixed;
    return std::find(std::begin(kFixed), std::end(kFixed), i) != std::end(kFixed);
}

void Ma1535KeyboardScreen::Activate()
{
    const auto openProgram = [](const tEcr* m, const char* cls) { return &OpenModelProgram(m, cls); };
    const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
    // Without an owning register there are no programs to open.
    if (!model)
        throw Exception(QStringLiteral("The keyboard belongs to no register"));
    // A second Activate first closes what the first one opened.
    closeTables();
    m_plus = openProgram(model, "tEcrPrgTecMa1535PLU");
    m_media = openProgram(model, "tEcrPrgTecMa1535MediaTenderKey");
    m_depts = openProgram(model, "tEcrPrgTecMA1535Dept");
    m_presets = openProgram(model, Ma1535::kPresetClass);
    m_keys = openProgram(model, "tEcrPrgTecMA1535skfc");
    m_presets->SetIndexName(QString());
    m_keys->SetIndexName(QString());
}

void Ma1535KeyboardScreen::BuildFunctions(KeyFunctionList& f)
{
    using namespace EcrPrgTecMA1535KeyboardFm;
    // The tables are opened here when Activate has not run yet.
    if (!m_keys)
        Activate();
    f.AddFixed(kFixedFunctions);
    // The departments of the table, then every number up to 99 it lacks.
    f.AddRows(*m_depts, {.NumberField = QStringLiteral("Dept Number"), .NameField = QStringLiteral("Dept Name"),
                         .Offset = kDeptBase, .Named = QStringLiteral("Dept - "), .Unnamed = QStringLiteral("Dept ")});
    std::set<int64_t> listed;
    // The department numbers the table already has. If it holds 1 and 3, the loop below adds "Dept
    // 2" and "Dept 4" to "Dept 99" by number only.
    for (m_depts->First(); !m_depts->Eof(); m_depts->Next())
        listed.insert(KeyCode(m_depts->FieldByName(QStringLiteral("Dept Number"))));
    // The walks leave each cursor back at its first row.
    m_depts->First();
    for (int n = 1; n <= kLastDept; ++n)
        if (!listed.count(n))
            f.Add(kDeptBase + n, QStringLiteral("Dept %1").arg(n));
    // PLUs join the list only when the window's check box asks for them.
    if (InsertPlus)
        f.AddRows(*m_plus, {.NumberField = QStringLiteral("PLU Code"), .NameField = QStringLiteral("PLU Name"),
                            .Offset = kPluKeyBase, .Named = QStringLiteral("PLU - "), .Unnamed = QStringLiteral("PLU ")});
    // The first media key is the cash key, whatever its caption.
    bool first = true;
    // The loop's step clears first after the first row, so only that media key is labelled AT/TL.
    for (m_media->First(); !m_media->Eof(); m_media->Next(), first = false) {
        const int64_t n = KeyCode(m_media->FieldByName(QStringLiteral("Media Number")));
        const QString caption = trimmedName(m_media->FieldByName(QStringLiteral("Caption")));
        // A later media key with no caption, say number 3, shows as "Media 3" under code 5003.
        f.Add(kMediaBase + n, first               ? QStringLiteral("AT/TL")
                              : caption.isEmpty() ? QStringLiteral("Media %1").arg(n)
                                                  : caption);
    }
    m_media->First();
    // The list is sorted once everything has been added.
    f.Sort();
}

int Ma1535KeyboardScreen::presetKeyOf(TableCursor& row) const
{
    const int number = row.FieldByName(QStringLiteral("Number")).AsInteger();
    const int type = row.FieldByName(QStringLiteral("BtnType")).AsInteger();
    // A double key's PLU is that of its second position, where the register
    // has the key's code behind the 9999.
    return number - (type == pkDualHorizontal ? 2 : 3);
}

bool Ma1535KeyboardScreen::gotoPreset(TableCursor& row)
{
    const int key = presetKeyOf(row);
    // On success the preset cursor is left on the key's row, which presetPlu and AfterWrite then
    // read or edit.
    return key >= 0 && m_presets->FindKey({key});
}

KeyLayout::Hooks Ma1535KeyboardScreen::hooks()
{
    const auto presetPlu = [this](TableCursor& row) -> int64_t {
        // Gives 0 unless the row is a PLU preset key that has a preset row.
        if (KeyCode(row.FieldByName(QStringLiteral("Code"))) != Ma1535::kPluPresetCode || !gotoPreset(row))
            return 0;
        return KeyCode(m_presets->FieldByName(QStringLiteral("PLU Code")));
    };
    KeyLayout::Hooks h;
    // A PLU preset key shows its PLU where the list offers it, else the
    // generic "PLU Preset".
    h.FunctionOf = [this, presetPlu](TableCursor& row, const KeyFunctionList& f) {
        // Gives -1 when PLUs are not in the list or the key has no PLU.
        const int64_t plu = InsertPlus ? presetPlu(row) : 0;
        return plu > 0 ? f.IndexOfCode(kPluKeyBase + plu) : -1;
    };
    // Untitled, it shows its PLU's name.
    h.TitleOf = [this, presetPlu](TableCursor& row) {
        const int64_t plu = presetPlu(row);
        if (plu <= 0 || !m_plus->Locate(QStringLiteral("PLU Code"), {double(plu)}))
            return QString();
        return EcrPrgTecMA1535KeyboardFm::trimmedName(m_plus->FieldByName(QStringLiteral("PLU Name")));
    };
    // Any PLU function is stored as the PLU preset code; AfterWrite puts the PLU itself into the
    // preset table.
    h.StoredCode = [](int64_t code) { return code >= kPluKeyBase ? int64_t(Ma1535::kPluPresetCode) : code; };
    h.AfterWrite = [this](TableCursor& row, int64_t code) {
        // Nothing is written for codes below the PLU base, for empty cells or for keys without a
        // preset row.
        if (code < kPluKeyBase || row.FieldByName(QStringLiteral("BtnType")).AsInteger() == pkNone || !gotoPreset(row))
            return;
        m_presets->Edit();
        // Code kPluKeyBase + 123, for example, stores PLU Code 123.
        m_presets->FieldByName(QStringLiteral("PLU Code")).SetAsFloat(double(code - kPluKeyBase));
        m_presets->Post();
    };
    // A Dummy key with no title marks a double key's position.
    h.DoubleKeyMark = [](TableCursor& row) {
        const TableField& title = row.FieldByName(QStringLiteral("Title"));
        return KeyCode(row.FieldByName(QStringLiteral("Code"))) == Ma1535::kDummyCode &&
               (title.IsNull() || title.AsString().isEmpty());
    };
    h.Kept = [](int i) { return FixedPosition(i); };
    h.NoFunction = Ma1535::kDummyCode;
    return h;
}

void Ma1535KeyboardScreen::registerKeys(KeyLayout& keys, const KeyFunctionList& functions)
{
    TLayoutList& list = keys.List();
    // The function index every empty cell is given below.
    const int none = functions.IndexOfCode(Ma1535::kDummyCode);
    for (int i = 0; i < int(list.size()); ++i) {
        if (FixedPosition(i))
            continue;
        TButtonProps& p = *list[size_t(i)].second;
        if (p.BtnType == pkDualHorizontal) {
            // A double key in the last cell, or before a fixed position, has no free cell for its
            // second half and becomes single.
            if (i + 1 >= int(list.size()) || FixedPosition(i + 1))
                p.BtnType = pkSingle;
        } else if (p.BtnType == pkNone) {
            // An empty cell right after a double key is that key's second half and stays as it is.
            const bool half = i > 0 && !FixedPosition(i - 1) && list[size_t(i - 1)].second->BtnType == pkDualHorizontal;
            if (half)
                continue;
            // A cell without a key of its own is a position without function.
            p.BtnType = pkSingle;
            p.FunctionIndex = none;
            p.Title.clear();
            p.HasPicture = false;
            p.Picture = QImage();
        }
    }
}

void Ma1535KeyboardScreen::ViewEditKeyboard()
{
    if (!m_keys)
        Activate();
    KeyFunctionList functions;
    BuildFunctions(functions);
    KeyLayout keys(functions, {.FunctionName = QStringLiteral("FunctionName")}, hooks());
    TableCursor& t = *m_keys;
    t.First();
    // The designer needs the positions a receive makes, so an empty table is refused.
    if (t.Eof())
        throw Exception(QStringLiteral("The keyboard has no keys yet: receive it from the register first."));
    // At most 118 rows, the register's key positions, are loaded.
    keys.Load(t, Ma1535::kKeyboardRows);
    TPEP pep;
    // The designer edits keys.List(), and registerKeys and WriteBack then work on what it leaves.
    pep.ShowKeyboard(false, kCols, kRows, 0, 0, 0.45, 0.45, 0.2, 0.2, 0.2, false,
                     const_cast<KeyFunctionList&>(functions).DesignerList(), keys.List(), false, true);
    registerKeys(keys, functions);
    keys.WriteBack(t);
    // The keyboard table is left on its first row.
    t.First();
}

void Ma1535KeyboardScreen::closeTables()
{
    // The keyboard's own table is the screen's, which its maintenance closes.
    for (TableCursor* t : {m_plus, m_media, m_depts, m_presets, m_keys})
        if (t && t != &Table())
            t->Close();
    // Nulling the pointers lets the next BuildFunctions or ViewEditKeyboard reopen the tables.
    m_plus = m_media = m_depts = m_presets = m_keys = nullptr;
}

void Ma1535KeyboardScreen::OkClick(int)
{
    // The side tables are closed before the dialog ends with mrOk.
    closeTables();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTecMa1535Keyboard::TfrmEcrPrgTecMa1535Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Ma1535KeyboardScreen>(table, prg), parent)
{
    // The screen given to the base is the Ma1535KeyboardScreen made just above.
    m_keys = static_cast<Ma1535KeyboardScreen*>(&Screen());
    auto* v = new QVBoxLayout(Body());
    auto* row = new QHBoxLayout;
    btnKeyboardOrd = new QPushButton(QStringLiteral("View/Edit Keyboard"), Body());
    btnKeyboardOrd->setObjectName(QStringLiteral("btnKeyboardOrd"));
    btnKeyboardOrd->setAutoDefault(false);
    btnKeyboardOrd->setMinimumHeight(36);
    row->addWidget(btnKeyboardOrd);
    row->addStretch();
    v->addLayout(row);
    chkPLU = new QCheckBox(QStringLiteral("Insert PLUs in funtion list"), Body());
    chkPLU->setObjectName(QStringLiteral("chkPLU"));
    chkPLU->setChecked(true);
    v->addWidget(chkPLU);
    v->addStretch();

    // The button waits until the tables are open.
    btnKeyboardOrd->setEnabled(false);
    // The button is enabled only when the screen's table is active.
    LoadControls = [this] { btnKeyboardOrd->setEnabled(m_keys->Active()); };
    connect(btnKeyboardOrd, &QPushButton::clicked, this, [this] {
        act([this] {
            // The check box is read on every click, so a change takes effect the next time the
            // designer opens.
            m_keys->InsertPlus = chkPLU->isChecked();
            m_keys->ViewEditKeyboard();
        });
    });
    resize(360, 180);
}

void RegisterMa1535KeyboardScreen()
{
    // This is the name the keyboard row gives as its MaintForm.
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecMa1535Keyboard"),
                      [](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
                          return new TfrmEcrPrgTecMa1535Keyboard(t, p, parent);
                      });
}
