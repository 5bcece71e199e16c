// The keyboard screens of the FS 1450, MA 1450, FS 1650 and MA 1650
// (TfrmEcrPrgTecFs1450Keyboard and its three sisters): the shared preset
// keyboard screen (PresetKeyboard.h) with each model's functions, levels and
// designer sheets. The FS models show three levels of 154 keys; the FS 1450's
// levels share their function keys, each keeping its own PLU keys. The MA
// models show their one keyboard as the ordinary (90 keys) or the flat
// keyboard (154 keys). The MA 1650 names a PLU key by the PLU's "Number", as
// its PLU table may hold one code twice.

#include "EcrPrgTec1450KeyMap.h"
#include "EcrPrgTec1450Screens.h"
#include "PresetKeyboard.h"

namespace Tec1450KeyboardFm {

using namespace Tec1450Keys;

// clang-format off
constexpr KeyFunctionRow kShared[] = {
    {1, "Dept 1"}, {2, "Dept 2"}, {3, "Dept 3"}, {4, "Dept 4"}, {5, "Dept 5"}, {6, "Dept 6"}, {7, "Dept 7"},
    {8, "Dept 8"}, {9, "Dept 9"}, {10, "Dept 10"}, {11, "Dept 11"}, {12, "Dept 12"}, {13, "Dept 13"},
    {14, "Dept 14"}, {15, "Dept 15"}, {16, "Dept 16"}, {17, "Dept 17"}, {18, "Dept 18"}, {19, "Dept 19"},
    {20, "Dept 20"}, {21, "Dept 21"}, {22, "Dept 22"}, {23, "Dept 23"}, {24, "Dept 24"}, {25, "Dept 25"},
    {26, "Dept 26"}, {27, "Dept 27"}, {28, "Dept 28"}, {29, "Dept 29"}, {30, "Dept 30"}, {31, "Dept 31"},
    {32, "Dept 32"}, {33, "Dept 33"}, {34, "Dept 34"}, {35, "Dept 35"}, {36, "Dept 36"}, {37, "Dept 37"},
    {38, "Dept 38"}, {39, "Dept 39"}, {40, "Dept 40"}, {41, "Dept 41"}, {42, "Dept 42"}, {43, "Dept 43"},
    {44, "Dept 44"}, {45, "Dept 45"}, {46, "Dept 46"}, {47, "Dept 47"}, {48, "Dept 48"}, {49, "Dept 49"},
    {50, "Dept 50"}, {51, "Dept 51"}, {52, "Dept 52"}, {53, "Dept 53"}, {54, "Dept 54"}, {55, "Dept 55"},
    {56, "Dept 56"}, {57, "Dept 57"}, {58, "Dept 58"}, {59, "Dept 59"}, {60, "Dept 60"}, {61, "RF"}, {62, "JF"},
    {63, "00"}, {64, "000"}, {65, "."}, {66, "VND CPN"}, {67, "STR CPN"}, {68, "BTL RTN"}, {69, "DOLL DISC"},
    {70, "%I"}, {71, "%II"}, {72, "RTN MDSE"}, {73, "ITEM CORR"}, {74, "VOID"}, {75, "ALL VOID"}, {76, "AT/TL"},
    {77, "CHK TEND"}, {78, "CHG"}, {79, "MISC TEND"}, {80, "CPN"}, {81, "CREDIT 1"}, {82, "SUBTOTAL"}, {83, "R/A"},
    {84, "PO"}, {85, "NO SALE"}, {86, "PR OPEN"}, {87, "LC OPEN"}, {88, "OPEN"}, {89, "VALIDATE"}, {90, "#"},
    {92, "PLU"}, {93, "@/FOR"}, {94, "RECEIPT ISSUE"}, {95, "C"}, {96, "PLU Preset-code Keys"}, {97, "TX1/M"},
    {98, "TX2/M"}, {99, "TXBL TOTAL"}, {100, "TAX"}, {101, "EX"}, {105, "SI1/M"}, {106, "SI1/TL"}, {107, "SI2/TL"},
    {108, "AMT"}, {109, "RPT"}, {113, "SI2/M"}, {115, "FS/M"}, {116, "TX3/M"}, {120, "FSTL TEND"}, {121, "CUR 1"},
    {122, "CUR 2"}, {123, "CUR 3"}, {124, "CUR 4"}, {125, "CUR 5"}, {126, "CREDIT 2"}, {127, "CREDIT 3"},
    {128, "CREDIT 4"}, {130, "LOG/RECEIPT"}, {131, "LOG"}, {132, "SALESPERSON"}, {133, "CHK #"}, {134, "TX4/M"},
    {139, "RECEIPT"}, {143, "CLK1"}, {144, "CLK2"}, {145, "CLK3"}, {146, "CLK4"}, {147, "CLK5"}, {148, "CLK6"},
    {149, "CLK7"}, {150, "CLK8"}, {151, "FUNCTION 1"}, {152, "FUNCTION 2"}, {153, "FUNCTION 3"}, {154, "FUNCTION 4"},
    {155, "FUNCTION 5"}, {156, "FUNCTION 6"}, {157, "FUNCTION 7"}, {158, "FUNCTION 8"}, {159, "FUNCTION 9"},
    {160, "FUNCTION 10"}, {240, "0"}, {241, "1"}, {242, "2"}, {243, "3"}, {244, "4"}, {245, "5"}, {246, "6"},
    {247, "7"}, {248, "8"}, {249, "9"},
};
// Holds the FS 1450's own functions, which the spec hands over as ModelFunctions next to kShared.
// None of these codes appears in kShared, so each code gets one name per model. Code 104, for
// example, is "TOTAL" here but "TRF" on both MA models.
constexpr KeyFunctionRow kFs1450[] = {
    {102, "PB"}, {104, "TOTAL"}, {114, "CARD No."}, {117, "GCP LINE #"}, {118, "CHG TIP"}, {119, "TIP PAID"},
    {135, "DP#"}, {140, "TRAY TL"}, {141, "CALL #"}, {142, "GUEST #"}, {162, "RECALL"}, {166, "EAT IN"},
    {167, "TAKE OUT"}, {168, "PRICE SHIFT 1"}, {169, "PRICE SHIFT 2"}, {170, "PRICE SHIFT 3"}, {171, "MENU SHIFT 1"},
    {172, "MENU SHIFT 2"}, {173, "MENU SHIFT 3"},
};
// The MA 1450 has the shortest list of its own. Its 102 and 103 are "PB+" and "PB-", where the FS
// 1650 and MA 1650 name 103 "CODE OPEN".
constexpr KeyFunctionRow kMa1450[] = {
    {102, "PB+"}, {103, "PB-"}, {104, "TRF"}, {114, "CARD #"}, {135, "DP#"}, {161, "HOLD/RECALL"},
};
// Most of the FS 1650's codes match the FS 1450's. It adds SCALE, TARE, CODE OPEN and RTR and
// lacks DP#.
constexpr KeyFunctionRow kFs1650[] = {
    {102, "PB"}, {103, "CODE OPEN"}, {104, "TOTAL"}, {110, "SCALE"}, {111, "TARE"}, {114, "CARD No."},
    {117, "GCP LINE #"}, {118, "CHG TIP"}, {119, "TIP PAID"}, {138, "RTR"}, {140, "TRAY TL"}, {141, "CALL #"},
    {142, "GUEST #"}, {162, "RECALL"}, {166, "EAT IN"}, {167, "TAKE OUT"}, {168, "PRICE SHIFT 1"},
    {169, "PRICE SHIFT 2"}, {170, "PRICE SHIFT 3"}, {171, "MENU SHIFT 1"}, {172, "MENU SHIFT 2"},
    {173, "MENU SHIFT 3"},
};
// The MA 1650 is the only model with codes 185 to 199, and it renames 170 "3rd Price" where the FS
// models have "PRICE SHIFT 3".
constexpr KeyFunctionRow kMa1650[] = {
    {102, "PB"}, {103, "CODE OPEN"}, {104, "TRF"}, {110, "SCALE"}, {111, "TARE"}, {114, "CARD No."}, {135, "DP#"},
    {136, "CARD CHK"}, {137, "PLU ADD"}, {138, "RTR"}, {141, "COMMENT"}, {161, "HOLD/RECALL"}, {170, "3rd Price"},
    {185, "READ"}, {186, "TARE 2"}, {187, "PRINT"}, {188, "TARE 3"}, {189, "DISPLAY 1"}, {190, "DISPLAY 2"},
    {191, "DISPLAY 3"}, {192, "DISPLAY 4"}, {193, "DISPLAY 5"}, {194, "DISPLAY 6"}, {195, "PACK"}, {196, "ID"},
    {197, "MANUAL CARD #"}, {198, "OFFLINE AUTH"}, {199, "STORE RECEIPT"},
};
// clang-format on

// Sheets: grids column by column, key and spacing lengths in inches.
constexpr KeyboardSheet kFlatLetter{true, 14, 7, 8, 7, 0.666, 0.5, 0.025, 0.065, 0.09};
// The ledger grid of 22 columns by 7 gives the 154 cells of a level. The letter sheet's two grids,
// 14 and 8 columns of 7 (98 + 56), add up to the same 154.
constexpr KeyboardSheet kFlatLedger{false, 22, 7, 0, 0, 0.666, 0.5, 0.025, 0.065, 0.09};
// The ordinary grids give 90 keys: 7×6 + 8×6 on letter, 15×6 on ledger.
constexpr KeyboardSheet kOrdinaryLetter{true, 7, 6, 8, 6, 0.5, 0.5, 0.25, 0.25, 0.25};
constexpr KeyboardSheet kOrdinaryLedger{false, 15, 6, 0, 0, 0.5, 0.5, 0.25, 0.25, 0.25};
// 13 by 10 gives the 130 keys of the PK-2 keyboard (kPk2Keys).
constexpr KeyboardSheet kPk2{false, 13, 10, 0, 0, 0.666, 0.5, 0.111, 0.075, 0.375};

// These are the FS models' views, one per level, each with its level index (0 to 2) and the flat
// sheets.
constexpr PresetKeyboardView kLevels[] = {
    {"btnKeyboard1", "Level 1", 0, kFlatLetter, kFlatLedger},
    {"btnKeyboard2", "Level 2", 1, kFlatLetter, kFlatLedger},
    {"btnKeyboard3", "Level 3", 2, kFlatLetter, kFlatLedger},
};
// These are the MA models' views. Both stay on level 0, since those models keep one level, and
// they differ only in the sheets they print on.
constexpr PresetKeyboardView kTypes[] = {
    {"btnKeyboardOrd", "Ordinary", 0, kOrdinaryLetter, kOrdinaryLedger},
    {"btnKeyboardFlat", "Flat", 0, kFlatLetter, kFlatLedger},
};

// Builds a model's screen spec from the key map, so the levels, rows and PK-2 start follow
// Tec1450Keys. The FS/MA choice picks the view box, the views and how many keys are shown.
// KeyIndex is null on the FS 1650 because its rows are numbered by cell, and only the MA 1650
// names PLU keys by "Number".
constexpr PresetKeyboardSpec spec(Tec1450::Model m, const char* keyboard, const char* preset, const char* plu,
                                  std::span<const KeyFunctionRow> own)
{
    // This is true for the FS 1450 and FS 1650 only.
    const bool fs = ThreeLevels(m);
    // On the FS 1650 this gives "Keyboard Level", three views, Levels 3, KeysShown 255 and
    // Pk2FirstRow 3*154+1 = 463. On the MA 1450 it gives "Keyboard Type", Levels 1, KeysShown 154
    // and Pk2FirstRow 155. SharedFunctions is set for the FS 1450 alone.
    return {.KeyboardClass = keyboard, .PresetClass = preset, .PluClass = plu, .Functions = kShared,
            .ModelFunctions = own, .ViewBox = fs ? "Keyboard Level" : "Keyboard Type",
            .Views = fs ? std::span<const PresetKeyboardView>(kLevels) : std::span<const PresetKeyboardView>(kTypes),
            .Levels = Levels(m), .RowsPerLevel = kPositions, .KeysShown = fs ? kPositions : kCells,
            .PresetKeysPerLevel = kCells, .KeyIndex = RowsByCell(m) ? nullptr : "Key",
            .SharedFunctions = m == Tec1450::Fs1450, .Pk2FirstRow = FirstPk2Row(m), .Pk2Keys = kPk2Keys, .Pk2 = kPk2,
            .PresetCode = kPresetCode, .PluKeyBase = kPluKeyBase,
            .PluNumber = m == Tec1450::Ma1650 ? "Number" : nullptr};
}

// The keyboard, preset and PLU class names are those of the program types declared in
// EcrPrgTec1450Keys.cpp.
constexpr PresetKeyboardSpec kFs1450Spec = spec(Tec1450::Fs1450, "tEcrPrgTecFs1450Sfkc", "tEcrPrgTecFs1450PLUPreset",
                                                "tEcrPrgTecFs1450PLU", kFs1450);
constexpr PresetKeyboardSpec kMa1450Spec = spec(Tec1450::Ma1450, "tEcrPrgTecMa1450Sfkc", "tEcrPrgTecMa1450PLUPreset",
                                                "tEcrPrgTecMa1450PLU", kMa1450);
constexpr PresetKeyboardSpec kFs1650Spec = spec(Tec1450::Fs1650, "tEcrPrgTecFs1650Sfkc", "tEcrPrgTecFs1650PLUPreset",
                                                "tEcrPrgTecFs1650PLU", kFs1650);
constexpr PresetKeyboardSpec kMa1650Spec = spec(Tec1450::Ma1650, "tEcrPrgTecMa1650Sfkc", "tEcrPrgTecMa1650PLUPreset",
                                                "tEcrPrgTecMa1650PLU", kMa1650);

} // namespace Tec1450KeyboardFm

// Looks the screen class up with an exact, case-sensitive match against the four names.
const PresetKeyboardSpec* Tec1450KeyboardSpec(const QString& screenClass)
{
    using namespace Tec1450KeyboardFm;
    // Holds pointers to the namespace's constexpr specs, which stay valid for the life of the
    // program.
    static const std::pair<const char*, const PresetKeyboardSpec*> screens[] = {
        {"TfrmEcrPrgTecFs1450Keyboard", &kFs1450Spec},
        {"TfrmEcrPrgTecMa1450Keyboard", &kMa1450Spec},
        {"TfrmEcrPrgTecFs1650Keyboard", &kFs1650Spec},
        {"TfrmEcrPrgTecMa1650Keyboard", &kMa1650Spec},
    };
    for (const auto& [name, s] : screens)
        if (screenClass == QLatin1String(name))
            return s;
    // Any other screen class has no spec here.
    return nullptr;
}

// Registers each of the four keyboard screens under its class name.
void RegisterTec1450Keyboards()
{
    for (const char* name : {"TfrmEcrPrgTecFs1450Keyboard", "TfrmEcrPrgTecMa1450Keyboard",
                             "TfrmEcrPrgTecFs1650Keyboard", "TfrmEcrPrgTecMa1650Keyboard"}) {
        // Every name here is in Tec1450KeyboardSpec's table, so s is found. The lambda later
        // dereferences it without a check.
        const PresetKeyboardSpec* s = Tec1450KeyboardSpec(QLatin1String(name));
        RegisterPrgScreen(QLatin1String(name), [s](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            // Each call builds a new dialog from the same shared spec.
            return new TfrmPresetKeyboard(t, p, *s, parent);
        });
    }
}
