// The 1350's group and clerk screens (EcrPrgTec1350GrpFm.h).

#include "EcrPrgTec1350GrpFm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace EcrPrgTec1350GrpFm {
// kPerColumn names per grid column: the 15 groups fill two columns (8 and 7) and the 8 clerks fill
// one; each name edit accepts at most kNameWidth characters.
constexpr int kGroups = 15;
constexpr int kClerks = 8;
constexpr int kPerColumn = 8;
constexpr int kNameWidth = 8;
} // namespace EcrPrgTec1350GrpFm

// The flag picks both the line count (15 or 8) and the key column, "Code" for groups or "Number"
// for clerks, that NumberedTextScreen pairs with "Name".
Tec1350NameTableScreen::Tec1350NameTableScreen(TableCursor& table, tEcrPrg* prg, bool groups)
    : NumberedTextScreen(table, prg, groups ? EcrPrgTec1350GrpFm::kGroups : EcrPrgTec1350GrpFm::kClerks,
                         QStringLiteral("Name"), groups ? QStringLiteral("Code") : QStringLiteral("Number")),
      m_groups(groups)
{
}

QString Tec1350NameTableScreen::Label(int line) const
{
    return (m_groups ? QStringLiteral("Group Code %1") : QStringLiteral("Cashier %1")).arg(line);
}

TfrmEcrPrgTec1350Names::TfrmEcrPrgTec1350Names(TableCursor& table, tEcrPrg* prg, bool groups, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Tec1350NameTableScreen>(table, prg, groups), parent)
{
    using namespace EcrPrgTec1350GrpFm;
    // The cast holds because the base was just given a Tec1350NameTableScreen built in the
    // initializer.
    m_names = static_cast<Tec1350NameTableScreen*>(&Screen());
    setObjectName(groups ? QStringLiteral("frmEcrPrgTec1350GP") : QStringLiteral("frmEcrPrgTec1350Clerk"));
    setWindowTitle(groups ? QStringLiteral("Group Table") : QStringLiteral("Clerk Table"));
    auto* panel = new QWidget(Body());
    auto* grid = new QGridLayout(panel);
    // A ceiling division: groups give (15 + 7) / 8 = 2 columns and clerks give (8 + 7) / 8 = 1;
    // each column puts a "Name" header in grid row 0.
    const int columns = (m_names->Rows() + kPerColumn - 1) / kPerColumn;
    for (int c = 0; c < columns; ++c)
        grid->addWidget(new QLabel(QStringLiteral("Name"), panel), 0, c * 2 + 1);
    for (int k = 1; k <= m_names->Rows(); ++k) {
        // Line k goes to grid row (k-1)%8+1, below the header, with its label in column (k-1)/8*2
        // and its edit just right of it. For example, k = 9 gives row 1, label column 2, edit
        // column 3.
        const int row = (k - 1) % kPerColumn + 1, col = (k - 1) / kPerColumn * 2;
        auto* label = new QLabel(m_names->Label(k), panel);
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("edtName%1").arg(k));
        edit->setMaxLength(kNameWidth);
        label->setBuddy(edit);
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
        // Edits collects the boxes in line order from 1 to Rows(), which is the order handed to
        // BindLineEdits.
        Edits << edit;
    }
    auto* v = new QVBoxLayout(Body());
    v->addWidget(panel);
    v->addStretch();
    BindLineEdits(*this, *m_names, Edits);
}

void RegisterTec1350NameTableScreens()
{
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1350GP"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTec1350Names(t, p, true, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1350Clerk"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTec1350Names(t, p, false, parent);
    });
}
