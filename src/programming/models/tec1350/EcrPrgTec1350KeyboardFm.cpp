// The 1350's keyboard screen.

#include "EcrPrgTec1350KeyboardFm.h"

#include <QGroupBox>

namespace EcrPrgTec1350KeyboardFm {

// The register's key functions beside the departments, currencies, clerks
// and digits.
constexpr KeyFunctionRow kFunctions[] = {
    {61, "RF"},           {62, "JF"},           {63, "00"},
    {64, "000"},       {65, "."},            {66, "VND CPN"},      {67, "STR CPN"},
    {69, "DOLL DISC"}, {70, "%+"},           {71, "%-"},           {72, "RTN MDSE"},
    {73, "ITEM CORR"}, {74, "VOID"},         {75, "ALL VOID"},     {76, "AT/TL"},
    {77, "CHK TEND"},  {78, "CHG"},          {79, "MISC TEND"},    {80, "CPN"},
    {82, "SUBTOTAL"},  {83, "R/A"},          {84, "PO"},           {85, "NO SALE"},
    {86, "PR OPEN"},   {87, "LC OPEN"},      {88, "OPEN"},         {89, "VALIDATE"},
    {90, "#/CID"},     {91, "#/NS"},         {92, "PLU"},          {93, "@/FOR"},
    {94, "RECEIPT ISSUE"}, {95, "C"},        {96, "PLU Preset-code Keys"}, {97, "TX1/M"},
    {98, "TX2/M"},     {99, "TXBL TOTAL"},   {100, "TAX"},         {101, "EX"},
    {102, "PB+"},      {103, "PB-"},         {104, "TRF"},         {108, "AMT"},
    {115, "FS/M"},     {116, "TX3/M"},       {120, "FSTL TEND"},   {127, "LOG/RECEIPT"},
    {128, "$5.00"},    {129, "$10.00"},      {130, "CASH3"},       {133, "Price Shift1"},
    {134, "Price Shift2"}, {135, "Price Shift3"},
};
void series(KeyFunctionList& f)
{
    f.AddSeries(1, 40, 0, [](int64_t d) { return QStringLiteral("Dept %1").arg(d); });
    f.AddSeries(1, 4, 120, [](int64_t n) { return QStringLiteral("CUR %1").arg(n); });
    f.AddSeries(1, 8, 142, [](int64_t n) { return QStringLiteral("CLK%1").arg(n); });
    f.AddSeries(0, 9, 240, [](int64_t n) { return QString::number(n); });
}

// The designer's keyboards: flat and PK-2 in inches, the raised in centimetres, row by row.
constexpr KeyboardSheet kFlatLetter{true, 10, 7, 6, 7, 0.656, 0.51, 0.03, 0.0625, 0.0625};
constexpr KeyboardSheet kFlatLegal{false, 16, 7, 0, 0, 0.656, 0.51, 0.03, 0.0625, 0.0625};
constexpr KeyboardSheet kRaised{false, 11, 6, 0, 0, 1.3, 1.3, 0.25, 0.25, 0.25, true, false};
constexpr KeyboardSheet kPk2{false, 13, 10, 0, 0, 0.666, 0.5, 0.025, 0.065, 0.09};

using S = Tec1350KeyboardScreen;
// The raised keyboard from the second row: the row "Number" 1 is on neither
// keyboard. Each of its keys is one position: the positions the flat
// keyboard's double keys span are single keys there.
constexpr PresetKeyboardView kViews[] = {
    {"btnKeyboardFlat", "Flat", 0, kFlatLetter, kFlatLegal},
    {.Button = "btnRaised",
     .Caption = "Raised",
     .Level = 0,
     .Letter = kRaised,
     .Ledger = kRaised,
     .FirstRow = 2,
     .Keys = S::kRaisedRowsPassed,
     .Takes = &S::RaisedTakes,
     .SingleCells = true},
};

// One level of 129 key positions, each but the first with the preset row
// "Number" - 1.
constexpr PresetKeyboardSpec kSpec{.KeyboardClass = "tEcrPrgTec1350Sfkc",
                                   .PresetClass = "tEcrPrgTec1350PLUPreset",
                                   .PluClass = "tEcrPrgTec1350PLU",
                                   .Functions = kFunctions,
                                   .ViewBox = "Keyboard Type",
                                   .Views = kViews,
                                   .RowsPerLevel = 129,
                                   .KeysShown = S::kFlatKeys,
                                   .PresetKeysPerLevel = 129,
                                   .Pk2FirstRow = S::kPk2FirstRow,
                                   .Pk2Keys = S::kPk2Keys,
                                   .Pk2 = kPk2,
                                   .PluCode = "Code",
                                   .PluName = "Name",
                                   .PresetRowShift = -1,
                                   .MoreFunctions = series,
                                   .SecondPaper = "1 - 8 1/2 x 14 Sheet  ( Legal )"};

} // namespace EcrPrgTec1350KeyboardFm

const PresetKeyboardSpec& Tec1350KeyboardSpec()
{
    return EcrPrgTec1350KeyboardFm::kSpec;
}

bool Tec1350KeyboardScreen::RaisedTakes(int n)
{
    // Eleven keys a designer row; the five rows after each of the first five
    // runs belong to no raised key.
    return n >= 5 * 16 || n % 16 < 11;
}

TfrmEcrPrgTec1350Keyboard::TfrmEcrPrgTec1350Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmPresetKeyboard(std::make_unique<Tec1350KeyboardScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTec1350Keyboard"));
    btnKeyboardFlat = ViewButtons[0];
    btnRaised = ViewButtons[1];
    rbLegal = rbLedger;
    pnlLevel = findChild<QGroupBox*>(QStringLiteral("pnlLevel"));
    rgSize = findChild<QGroupBox*>(QStringLiteral("rgSize"));
    pnlPK2 = findChild<QGroupBox*>(QStringLiteral("pnlPK2"));
}
