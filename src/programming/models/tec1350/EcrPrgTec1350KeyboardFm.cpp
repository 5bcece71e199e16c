// The 1350's keyboard screen.

#include "EcrPrgTec1350KeyboardFm.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecChecks.h"
#include "KeyPresetKeys.h"
#include "UiServices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace EcrPrgTec1350KeyboardFm {

// The register's key functions beside the departments, currencies, clerks
// and digits.
constexpr KeyFunctionRow kFunctions[] = {
    {0, ""},           {61, "RF"},           {62, "JF"},           {63, "00"},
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
constexpr int64_t kPluOffset = 9600;

// The designer's keyboards: flat and PK-2 in inches, the raised in centimetres.
struct Keyboard {
    bool TwoGrids;
    uint8_t Cols1, Rows1, Cols2, Rows2;
    double KeyWidth, KeyHeight, GapX, GapY, Margin;
    bool Metric, ColumnMajor;
};
constexpr Keyboard kFlatLetter{true, 10, 7, 6, 7, 0.656, 0.51, 0.03, 0.0625, 0.0625, false, true};
constexpr Keyboard kFlatLegal{false, 16, 7, 0, 0, 0.656, 0.51, 0.03, 0.0625, 0.0625, false, true};
constexpr Keyboard kRaised{false, 11, 6, 0, 0, 1.3, 1.3, 0.25, 0.25, 0.25, true, false};
constexpr Keyboard kPk2{false, 13, 10, 0, 0, 0.666, 0.5, 0.025, 0.065, 0.09, false, true};

void design(const Keyboard& k, KeyFunctionList& functions, KeyLayout& keys)
{
    TPEP pep;
    pep.ShowKeyboard(k.TwoGrids, k.Cols1, k.Rows1, k.Cols2, k.Rows2, k.KeyWidth, k.KeyHeight, k.GapX, k.GapY,
                     k.Margin, k.Metric, functions.DesignerList(), keys.List(), k.ColumnMajor, true);
}

TableCursor* openProgram(const tEcr* model, const char* cls)
{
    tEcrPrg* p = tEcr::FindPrgByClass(model, QLatin1String(cls));
    if (!p)
        throw Exception(QStringLiteral("The register has no program %1").arg(QLatin1String(cls)));
    return &p->OpenPrgTable();
}

} // namespace EcrPrgTec1350KeyboardFm

Tec1350KeyboardScreen::~Tec1350KeyboardScreen()
{
    closeTables();
}

void Tec1350KeyboardScreen::Activate()
{
    using EcrPrgTec1350KeyboardFm::openProgram;
    const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
    if (!model)
        throw Exception(QStringLiteral("The keyboard belongs to no register"));
    m_plus = openProgram(model, "tEcrPrgTec1350PLU");
    m_presets = openProgram(model, "tEcrPrgTec1350PLUPreset");
    m_keys = openProgram(model, "tEcrPrgTec1350Sfkc");
    m_presets->SetIndexName(QString());
    m_keys->SetIndexName(QStringLiteral("Key"));
}

void Tec1350KeyboardScreen::BuildFunctions(KeyFunctionList& f, bool pk2)
{
    using namespace EcrPrgTec1350KeyboardFm;
    if (pk2) {
        f.Add(0, QString());
    } else {
        f.AddFixed(kFunctions);
        f.AddSeries(1, 40, 0, [](int64_t d) { return QStringLiteral("Dept %1").arg(d); });
        f.AddSeries(1, 4, 120, [](int64_t n) { return QStringLiteral("CUR %1").arg(n); });
        f.AddSeries(1, 8, 142, [](int64_t n) { return QStringLiteral("CLK%1").arg(n); });
        f.AddSeries(0, 9, 240, [](int64_t n) { return QString::number(n); });
    }
    if (m_plus)
        f.AddRows(*m_plus, {.NumberField = QStringLiteral("Code"), .NameField = QStringLiteral("Name"),
                            .Offset = pk2 ? 0 : kPluOffset, .Named = QStringLiteral("PLU - "),
                            .Unnamed = QStringLiteral("PLU ")});
    f.Sort();
}

bool Tec1350KeyboardScreen::RaisedTakes(int n)
{
    // Eleven keys a designer row; the five rows after each of the first five
    // runs belong to no raised key.
    return n >= 5 * 16 || n % 16 < 11;
}

void Tec1350KeyboardScreen::DesignFlat()
{
    using namespace EcrPrgTec1350KeyboardFm;
    designMain(PaperSize == Paper::Legal ? kFlatLegal : kFlatLetter, [](KeyLayout& keys, TableCursor& t) {
        t.SetIndexName(QStringLiteral("Key"));
        t.First();
        keys.Load(t, kFlatKeys);
    });
}

void Tec1350KeyboardScreen::DesignRaised()
{
    using namespace EcrPrgTec1350KeyboardFm;
    designMain(kRaised, [](KeyLayout& keys, TableCursor& t) {
        t.SetIndexName(QString());
        // From the second row: the row "Number" 1 is on neither keyboard.
        if (FindNumberedRow(t, 2))
            keys.Load(t, kRaisedRowsPassed, &Tec1350KeyboardScreen::RaisedTakes);
    });
}

void Tec1350KeyboardScreen::designMain(const EcrPrgTec1350KeyboardFm::Keyboard& shape,
                                       const std::function<void(KeyLayout&, TableCursor&)>& load)
{
    using namespace EcrPrgTec1350KeyboardFm;
    openTables();
    KeyFunctionList functions;
    BuildFunctions(functions);
    PluPresetKeys presets(*m_presets, {.PresetRowOf = [](int64_t n) { return n - 1; }});
    KeyLayout keys(functions, {}, presets.Hooks());
    TableCursor& t = *m_keys;
    load(keys, t);
    design(shape, functions, keys);
    keys.WriteBack(t);
    // The flat keyboard reads in "Key" order.
    t.SetIndexName(QStringLiteral("Key"));
    t.First();
}

void Tec1350KeyboardScreen::openTables()
{
    if (!m_keys || !m_keys->Active() || !m_presets->Active() || !m_plus->Active())
        Activate();
}

void Tec1350KeyboardScreen::DesignPk2()
{
    using namespace EcrPrgTec1350KeyboardFm;
    openTables();
    KeyFunctionList functions;
    BuildFunctions(functions, true);
    KeyLayout keys(functions);
    TableCursor& t = *m_presets;
    t.SetIndexName(QString());
    if (FindNumberedRow(t, kPk2FirstRow))
        keys.Load(t, kPk2Keys);
    design(kPk2, functions, keys);
    keys.WriteBack(t);
}

void Tec1350KeyboardScreen::closeTables()
{
    // The keyboard's own table is the screen's, which its maintenance closes.
    for (TableCursor* t : {m_plus, m_presets, m_keys})
        if (t && t != &Table())
            t->Close();
    m_plus = m_presets = m_keys = nullptr;
}

void Tec1350KeyboardScreen::OkClick(int)
{
    closeTables();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTec1350Keyboard::TfrmEcrPrgTec1350Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Tec1350KeyboardScreen>(table, prg), parent)
{
    m_keys = static_cast<Tec1350KeyboardScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTec1350Keyboard"));
    const auto button = [this](const char* name, const char* text, QWidget* parent) {
        auto* b = new QPushButton(QLatin1String(text), parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        return b;
    };
    auto* v = new QVBoxLayout(Body());
    pnlLevel = new QGroupBox(QStringLiteral("Keyboard Type"), Body());
    pnlLevel->setObjectName(QStringLiteral("pnlLevel"));
    auto* levels = new QHBoxLayout(pnlLevel);
    btnKeyboardFlat = button("btnKeyboardFlat", "Flat", pnlLevel);
    btnRaised = button("btnRaised", "Raised", pnlLevel);
    levels->addWidget(btnKeyboardFlat);
    levels->addWidget(btnRaised);
    v->addWidget(pnlLevel);

    rgSize = new QGroupBox(QStringLiteral("Size of Paper"), Body());
    rgSize->setObjectName(QStringLiteral("rgSize"));
    auto* sizes = new QVBoxLayout(rgSize);
    rbLetter = new QRadioButton(QStringLiteral("2 - 8 1/2 x 11 Sheets  ( Letter )"), rgSize);
    rbLegal = new QRadioButton(QStringLiteral("1 - 8 1/2 x 14 Sheet  ( Legal )"), rgSize);
    rbLetter->setChecked(true);
    sizes->addWidget(rbLetter);
    sizes->addWidget(rbLegal);
    v->addWidget(rgSize);

    pnlPK2 = new QGroupBox(QStringLiteral("Optional Hardware"), Body());
    pnlPK2->setObjectName(QStringLiteral("pnlPK2"));
    auto* pk2 = new QHBoxLayout(pnlPK2);
    btnPK2 = button("btnPK2", "PK-2", pnlPK2);
    pk2->addWidget(btnPK2);
    v->addWidget(pnlPK2);
    v->addStretch();

    connect(rbLegal, &QRadioButton::toggled, this, [this](bool on) {
        m_keys->PaperSize = on ? Tec1350KeyboardScreen::Paper::Legal : Tec1350KeyboardScreen::Paper::Letter;
    });
    connect(btnKeyboardFlat, &QPushButton::clicked, this, [this] { act([this] { m_keys->DesignFlat(); }); });
    connect(btnRaised, &QPushButton::clicked, this, [this] { act([this] { m_keys->DesignRaised(); }); });
    connect(btnPK2, &QPushButton::clicked, this, [this] { act([this] { m_keys->DesignPk2(); }); });
    resize(420, 320);
}
