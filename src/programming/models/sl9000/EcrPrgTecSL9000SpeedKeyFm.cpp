// The SL 9000 speed-key screen.

#include "EcrPrgTecSL9000SpeedKeyFm.h"

#include "EcrModelUnit.h"
#include "Sl9000Transfer.h"
#include "UiServices.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace EcrPrgTecSL9000SpeedKeyFm {

// The designer's keyboard: one grid of 10 x 8 keys in inches, row by row,
// printed in landscape.
constexpr double kKeyWidth = 0.65625, kKeyHeight = 0.546875;
// The gaps between keys and the page margin, in inches like the key size, all handed to the
// designer by OpenLevel.
constexpr double kGapX = 0.04, kGapY = 0.04, kMargin = 0.21875;

// Finds the scale's program of class cls and opens its table. A scale without that program throws,
// so Activate stops there, and any table it opened before that point stays set.
TableCursor* openProgram(const tEcr* model, const QString& cls)
{
    tEcrPrg* p = tEcr::FindPrgByClass(model, cls);
    if (!p)
        throw Exception(QStringLiteral("The scale has no program %1").arg(cls));
    return &p->OpenPrgTable();
}

} // namespace EcrPrgTecSL9000SpeedKeyFm

Sl9000SpeedKeyScreen::~Sl9000SpeedKeyScreen()
{
    closeTables();
}

void Sl9000SpeedKeyScreen::Activate()
{
    using EcrPrgTecSL9000SpeedKeyFm::openProgram;
    // The scale is the program's owner. With no program, or an owner that As<tEcr> does not yield,
    // activation throws before any table opens.
    const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
    if (!model)
        throw Exception(QStringLiteral("The speed keys belong to no scale"));
    m_plus = openProgram(model, Sl9000PluClass(model->ClassName()));
    m_vendors = openProgram(model, QStringLiteral("tEcrPrgTecSL9000Vendor"));
    m_keys = openProgram(model, QStringLiteral("tEcrPrgTecSL9000SpeedKey"));
    // OpenLevel counts rows in this order: level 1 is the first 80 keys by "Key", level 2 the next
    // 80.
    m_keys->SetIndexName(QStringLiteral("Key"));
}

void Sl9000SpeedKeyScreen::BuildFunctions(KeyFunctionList& f)
{
    f.Add(0, QString());
    f.Add(1, QStringLiteral("Fixed"));
    // Departments 0 to 99 take codes 100 to 199; department 7 is code 107, shown as "Dept - Dept
    // 07".
    f.AddSeries(0, 99, 100, [](int64_t d) { return QStringLiteral("Dept - Dept %1").arg(d, 2, 10, QLatin1Char('0')); });
    // Vendors and PLUs are offered only while their tables are open, at 500 and 1000 past their
    // numbers: vendor 3 is code 503, PLU 25 is code 1025.
    if (m_vendors)
        f.AddRows(*m_vendors, {.NumberField = QStringLiteral("Vendor_Number"), .NameField = QStringLiteral("Vendor_Name"),
                               .Offset = 500, .Named = QStringLiteral("Vendor - "), .Unnamed = QStringLiteral("Vendor ")});
    if (m_plus)
        f.AddRows(*m_plus, {.NumberField = QStringLiteral("PLU_Number"), .NameField = QStringLiteral("Name1"),
                            .Offset = 1000, .Named = QStringLiteral("PLU - "), .Unnamed = QStringLiteral("PLU ")});
    f.Sort();
}

void Sl9000SpeedKeyScreen::OpenLevel(int level)
{
    using namespace EcrPrgTecSL9000SpeedKeyFm;
    // A level opened before Activate opens the tables first.
    if (!m_keys)
        Activate();
    KeyFunctionList functions;
    BuildFunctions(functions);
    KeyLayout keys(functions);
    TableCursor& t = *m_keys;
    // Level 1 starts on the first row; any other level skips 80 rows, so level 2 starts on row 81.
    const auto position = [&t, level] {
        t.First();
        if (level != 1)
            t.MoveBy(kKeysPerLevel);
    };
    position();
    keys.Load(t, kKeysPerLevel);
    TPEP pep;
    pep.ShowKeyboard(false, kColumns, kRows, 0, 0, kKeyWidth, kKeyHeight, kGapX, kGapY, kMargin, false,
                     functions.DesignerList(), keys.List(), false, true);
    // The designer's layout goes back into the rows, and the cursor then returns to the level's
    // first row.
    keys.WriteBack(t);
    position();
}

void Sl9000SpeedKeyScreen::closeTables()
{
    // The PLU and vendor tables; the speed keys' own table is the screen's,
    // which its maintenance closes.
    for (TableCursor* t : {m_plus, m_vendors})
        if (t && t != &Table())
            t->Close();
    // Only the two tables handled here are forgotten; m_keys stays set.
    m_plus = m_vendors = nullptr;
}

void Sl9000SpeedKeyScreen::OkClick(int)
{
    closeTables();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmEcrPrgTecSL9000SpeedKey::TfrmEcrPrgTecSL9000SpeedKey(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Sl9000SpeedKeyScreen>(table, prg), parent)
{
    // The screen handed to the base is the Sl9000SpeedKeyScreen made above, so the cast holds.
    m_keys = static_cast<Sl9000SpeedKeyScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecSL9000SpeedKey"));
    auto* v = new QVBoxLayout(Body());
    btnSpeedKey1 = new QPushButton(QStringLiteral("Speed Key Level 1"), Body());
    btnSpeedKey1->setObjectName(QStringLiteral("btnSpeedKey1"));
    btnSpeedKey2 = new QPushButton(QStringLiteral("Speed Key Level 2"), Body());
    btnSpeedKey2->setObjectName(QStringLiteral("btnSpeedKey2"));
    for (QPushButton* b : {btnSpeedKey1, btnSpeedKey2}) {
        // Without this, Enter would press a focused button in a dialog.
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        v->addWidget(b);
    }
    v->addStretch();
    // btnSpeedKeyClick: the button's name tells the level.
    for (QPushButton* b : {btnSpeedKey1, btnSpeedKey2})
        connect(b, &QPushButton::clicked, this, [this, b] {
            act([this, b] { m_keys->OpenLevel(b->objectName() == QLatin1String("btnSpeedKey1") ? 1 : 2); });
        });
    resize(360, 220);
}
