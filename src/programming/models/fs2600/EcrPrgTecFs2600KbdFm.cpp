// The FS 2600's keyboard screen: its functions, levels and sheets on the
// shared preset keyboard, and the display key buttons.

#include "EcrPrgTecFs2600KbdFm.h"

#include "EcrPrgTecChecks.h"
#include "EcrPrgTecFs2600DispKey.h"
#include "EcrPrgTecFs2600PluKey.h"
#include "TableCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace Fs2600Kbd {

// clang-format off
constexpr KeyFunctionRow kFunctions[] = {
    {63, "00"}, {64, "000"}, {65, "."}, {69, "DISC"}, {70, "%1"}, {71, "%2"}, {73, "ITEM CORR"}, {74, "VOID"},
    {75, "ALL VOID"}, {76, "AT/TL"}, {77, "CHECK"}, {78, "CHG"}, {79, "MISC"}, {80, "CPN"}, {81, "CREDIT 1"},
    {82, "ST"}, {83, "R/A"}, {84, "PO"}, {85, "NS"}, {86, "PR OPEN"}, {87, "LC OPEN"}, {88, "OPEN"}, {90, "#"},
    {92, "PLU"}, {93, "X"}, {94, "RECEIPT ISSUE"}, {95, "C"}, {96, "PLU Preset-code Keys"}, {97, "TX1/M"},
    {98, "TX2/M"}, {100, "TAX"}, {101, "EX"}, {102, "START CHECK"}, {104, "TOTAL"}, {105, "SI1/M"}, {106, "SI1/TL"},
    {107, "SI2/TL"}, {108, "AMT"}, {109, "RPT"}, {110, "SCALE"}, {111, "TARE"}, {112, "STOCK"}, {113, "SI2/M"},
    {114, "CARD No."}, {116, "TX3/M"}, {118, "CHG TIP"}, {119, "TIP PAID"}, {121, "CUR 1"}, {122, "CUR 2"},
    {123, "CUR 3"}, {124, "CUR 4"}, {125, "CUR 5"}, {126, "CREDIT 2"}, {127, "CREDIT 3"}, {128, "CREDIT 4"},
    {129, "CREDIT 5"}, {130, "SERVER #/RECEIPT"}, {131, "SERVER #"}, {134, "TX4/M"}, {138, "RTR"}, {139, "RECEIPT"},
    {140, "TRAY TL"}, {142, "GUEST #"}, {143, "CLK1"}, {144, "CLK2"}, {145, "CLK3"}, {146, "CLK4"}, {147, "CLK5"},
    {148, "CLK6"}, {149, "CLK7"}, {150, "CLK8"}, {151, "FUNCTION 1"}, {152, "FUNCTION 2"}, {153, "FUNCTION 3"},
    {154, "FUNCTION 4"}, {155, "FUNCTION 5"}, {156, "FUNCTION 6"}, {157, "FUNCTION 7"}, {158, "FUNCTION 8"},
    {159, "FUNCTION 9"}, {160, "FUNCTION 10"}, {162, "RECALL"}, {166, "EAT IN"}, {167, "TAKE OUT"},
    {168, "PRICE SHIFT 1"}, {169, "PRICE SHIFT 2"}, {170, "PRICE SHIFT 3"}, {171, "MENU SHIFT 1"},
    {172, "MENU SHIFT 2"}, {173, "MENU SHIFT 3"}, {174, "CHECK MERGE"}, {175, "CHECK TRANS"}, {176, "SPLIT CHECK"},
    {177, "INVERT"}, {178, "POSITION #"}, {179, "PRINT CHECK"}, {181, "RKP CUT"}, {182, "PUB MODE"}, {183, "END"},
    {184, "RECEIPT PRINT"}, {185, "READ"}, {188, "MANUAL TARE"}, {189, "IN"}, {190, "OUT"}, {191, "RKP MSG 1"},
    {192, "RKP MSG 2"}, {193, "RKP MSG 3"}, {194, "RKP MSG 4"}, {195, "RKP MSG 5"}, {196, "RKP MSG 6"},
    {197, "RKP MSG 7"}, {198, "RKP MSG 8"}, {199, "RKP MSG 9"}, {200, "RKP MSG 10"}, {201, "RKP MSG #"},
    {202, "PICK UP BAL"}, {203, "CODE OPEN"}, {204, "% 3"}, {205, "% 4"}, {206, "% 5"}, {207, "% 6"}, {208, "% 7"},
    {209, "% 8"}, {210, "DISPLAY"}, {211, "PRICE SHIFT 4"}, {212, "PRICE SHIFT 5"}, {213, "MENU SHIFT 4"},
    {214, "MENU SHIFT 5"}, {215, "CODE SHIFT 1"}, {216, "CODE SHIFT 2"}, {217, "CODE SHIFT 3"},
    {218, "CODE SHIFT 4"}, {219, "CODE SHIFT 5"}, {220, "RKP"}, {221, "FUNCTION 11"}, {222, "FUNCTION 12"},
    {223, "FUNCTION 13"}, {224, "FUNCTION 14"}, {225, "FUNCTION 15"}, {226, "FUNCTION 16"}, {227, "FUNCTION 17"},
    {228, "FUNCTION 18"}, {229, "FUNCTION 19"}, {230, "FUNCTION 20"}, {231, "SERVER TRANS"}, {232, "TENDER UP"},
    {233, "BREAK IN"}, {234, "BREAK OUT"}, {235, "COMBO"}, {240, "SELECT"}, {241, "NEXT"}, {242, "ENTER"},
    {243, "PAGE UP"}, {244, "PAGE DOWN"}, {245, "UP"}, {246, "DOWN"}, {247, "RIGHT"}, {248, "LEFT"}, {250, "ESC"},
    {251, "LCD OFF"}, {255, "Numeral"},
};
// clang-format on

// Letter: two sheets, keyboard columns 1 to 8 and 9 to 12; Ledger: one.
// Key and spacing lengths in inches, portrait.
constexpr KeyboardSheet kLetter{.TwoGrids = true, .Cols1 = 8, .Rows1 = 15, .Cols2 = 4, .Rows2 = 15, .KeyWidth = 0.65,
                                .KeyHeight = 0.52, .GapX = 0.06, .GapY = 0.0625, .Margin = 0.5, .Landscape = false};
// Letter splits the twelve keyboard columns 8 + 4 over two grids, and Ledger holds all twelve in
// one. Both have 15 rows with the same key size and spacing, so each sheet shows 180 keys.
constexpr KeyboardSheet kLedger{.TwoGrids = false, .Cols1 = 12, .Rows1 = 15, .Cols2 = 0, .Rows2 = 0, .KeyWidth = 0.65,
                                .KeyHeight = 0.52, .GapX = 0.06, .GapY = 0.0625, .Margin = 0.5, .Landscape = false};

// One view per keyboard level. The third value is the level's zero-based index, 0 for "Level 1"
// through 4 for "Level 5", and every level offers both sheets.
constexpr PresetKeyboardView kLevelViews[] = {
    {"btnKeyboard1", "Level 1", 0, kLetter, kLedger}, {"btnKeyboard2", "Level 2", 1, kLetter, kLedger},
    {"btnKeyboard3", "Level 3", 2, kLetter, kLedger}, {"btnKeyboard4", "Level 4", 3, kLetter, kLedger},
    {"btnKeyboard5", "Level 5", 4, kLetter, kLedger},
};

// 210 is the "DISPLAY" entry of kFunctions. It is the only code the spec receives as kept.
constexpr int64_t kDisplayCode = 210;
constexpr int64_t kKeptCodes[] = {kDisplayCode};

// PresetCode 96 is the "PLU Preset-code Keys" entry of kFunctions. With 255 rows per level, the
// five levels give the keyboard table 1275 rows.
constexpr PresetKeyboardSpec kSpec{.KeyboardClass = "tEcrPrgTecFs2600Sfkc",
                                   .PresetClass = "tEcrPrgTecFs2600PLUKey",
                                   .PluClass = "tEcrPrgTecFs2600PLU",
                                   .Functions = kFunctions,
                                   .ModelFunctions = {},
                                   .ViewBox = "Keyboard",
                                   .Views = kLevelViews,
                                   .Levels = 5,
                                   .RowsPerLevel = 255,
                                   .KeysShown = 255,
                                   .PresetKeysPerLevel = 254, // 255 mod 255 is no row
                                   .KeyIndex = nullptr,
                                   .SharedFunctions = true,
                                   .PresetCode = 96,
                                   .PluKeyBase = 9600,
                                   .PresetRowPerPosition = true,
                                   .PresetColumn = "PLU/Display%1",
                                   .KeptCodes = kKeptCodes,
                                   .HasPk2 = false};

} // namespace Fs2600Kbd

// The span covers the static table, in the order written, which is ascending by code.
std::span<const KeyFunctionRow> Fs2600Kbd::Functions()
{
    return kFunctions;
}

// The list receives a blank choice of code 0 plus every fixed function, and is then sorted as a
// whole.
void Fs2600Kbd::BuildFunctions(KeyFunctionList& list)
{
    list.Add(0, QString());
    list.AddFixed(kFunctions);
    list.Sort();
}

const PresetKeyboardSpec& Fs2600Kbd::Spec()
{
    return kSpec;
}

TfrmEcrPrgTecFs2600Keyboard::TfrmEcrPrgTecFs2600Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmPresetKeyboard(table, prg, Fs2600Kbd::kSpec, parent)
{
    // The display key buttons live in their own box, which is added to the shared keyboard body
    // after the base has built it.
    auto* box = new QGroupBox(QStringLiteral("Display Keys"), Body());
    box->setObjectName(QStringLiteral("GroupBox2"));
    auto* row = new QHBoxLayout(box);
    for (int k = 1; k <= Fs2600Kbd::kDisplayKeys; ++k) {
        auto* b = new QPushButton(QStringLiteral("Key %1").arg(k), box);
        b->setObjectName(QStringLiteral("btnDisplay%1").arg(k));
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        row->addWidget(b);
        DisplayButtons.push_back(b);
        // k is captured by value, so each button opens its own key. The call runs inside act.
        connect(b, &QPushButton::clicked, this, [this, k] { act([this, k] { OpenDisplayKey(k); }); });
    }
    // Under the levels and the paper size, above the stretch.
    auto* v = static_cast<QVBoxLayout*>(Body()->layout());
    // count() - 1 is the index of the last item in the body, so the box goes just before it.
    v->insertWidget(v->count() - 1, box);
    resize(520, 330);
}

void TfrmEcrPrgTecFs2600Keyboard::OpenDisplayKey(int k)
{
    TableCursor& keys = Screen().Table();
    // The index is cleared before the row search.
    keys.SetIndexName(QString());
    // Key k is row kFirstDisplayKey + k - 1, so Key 1 is the first display key's row. A keyboard
    // without that row stops here with an exception, before any dialog is made.
    if (!FindNumberedRow(keys, Fs2600Kbd::kFirstDisplayKey + k - 1))
        throw Exception(QStringLiteral("The keyboard has no row %1").arg(Fs2600Kbd::kFirstDisplayKey + k - 1));
    // The dialog is created on the cursor now positioned at that row. It runs modally, and the
    // unique_ptr deletes it once exec returns.
    std::unique_ptr<QDialog> dialog(
        CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600DisplayKey"), keys, Screen().Prg(), this));
    dialog->exec();
}

// The display key's class name registered here must match the string OpenDisplayKey passes to
// CreatePrgScreen.
void RegisterFs2600KeyScreens()
{
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600Keyboard"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTecFs2600Keyboard(t, p, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600DisplayKey"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTecFs2600DisplayKey(t, p, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600PLUKey"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTecFs2600PLUKey(t, p, parent);
    });
}
