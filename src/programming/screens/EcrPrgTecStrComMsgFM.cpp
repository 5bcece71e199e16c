// The store message screen TfrmEcrPrgTecStrComMsg (EcrPrgTecStrComMsgFM.h).

#include "EcrPrgTecStrComMsgFM.h"
#include "EcrPrgTecGrpNameFM.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the form of a MessageScreen that it creates over the table and program: one line edit per
// row, each in Courier New and at most 24 characters, with rows 1 to 4 in the store box and the
// rest in the commercial box. The edits are collected into Edits in row order and bound to that
// screen.
TfrmEcrPrgTecStrComMsg::TfrmEcrPrgTecStrComMsg(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<MessageScreen>(table, prg), parent)
{
    // This cast holds because the base constructor was just handed a MessageScreen.
    m_messages = static_cast<MessageScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecStrComMsg"));
    auto* v = new QVBoxLayout(Body());
    auto* store = new QGroupBox(QStringLiteral("Store Message"), Body());
    auto* commercial = new QGroupBox(QStringLiteral("Commercial Message"), Body());
    auto* storeLines = new QVBoxLayout(store);
    auto* commercialLines = new QVBoxLayout(commercial);
    for (int n = 1; n <= m_messages->Rows(); ++n) {
        // With the default 7 rows, Edit1 to Edit4 go into the store box and Edit5 to Edit7 into
        // the commercial box. A screen with more rows adds every extra line to the commercial box.
        QGroupBox* box = n <= 4 ? store : commercial;
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n));
        edit->setMaxLength(24);
        edit->setFont(QFont(QStringLiteral("Courier New")));
        (n <= 4 ? storeLines : commercialLines)->addWidget(edit);
        Edits << edit;
    }
    v->addWidget(store);
    v->addWidget(commercial);
    v->addStretch();
    BindLineEdits(*this, *m_messages, Edits);
}
