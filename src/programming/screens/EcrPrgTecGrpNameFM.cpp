// The numbered texts and the group names screen TfrmEcrPrgTecGrpName (EcrPrgTecGrpNameFM.h).

#include "EcrPrgTecGrpNameFM.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "InputGuards.h"
#include "UiServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NumberedTextScreen::NumberedTextScreen(TableCursor& table, tEcrPrg* prg, int rows, const QString& field,
                                       const QString& numberField)
    : PrgCtrlScreen(table, prg), m_field(field), m_numberField(numberField)
{
    for (int k = 0; k < rows; ++k)
        Lines << QString();
}

void NumberedTextScreen::Activate()
{
    TableCursor& t = Table();
    // A row not found by its number empties its line rather than keeping the old text, so
    // activating again drops unsaved edits.
    for (int k = 1; k <= Rows(); ++k)
        Lines[k - 1] = FindNumberedRow(t, k, m_numberField) ? t.FieldByName(m_field).AsString() : QString();
}

void NumberedTextScreen::OkClick(int)
{
    // The first pass checks every line with StorableText before any row is touched. The first
    // refused line sets FocusLine and ends OK.
    FocusLine = 0;
    for (int k = 1; k <= Rows(); ++k) {
        if (!StorableText(m_field, Lines[k - 1])) {
            FocusLine = k;
            if (OnRefused)
                OnRefused(k);
            return;
        }
    }
    TableCursor& t = Table();
    // The second pass runs only while lines have a label. It stops at the first empty LineLabel,
    // so a screen that keeps the default label skips it. Each row is edited and checked, then
    // cancelled, so this pass writes nothing.
    for (int k = 1; k <= Rows() && !LineLabel(k).isEmpty(); ++k) {
        std::optional<QString> refused;
        EditNumberedRow(t, k, m_numberField);
        t.FieldByName(m_field).SetAsString(Stored(Lines[k - 1]));
        refused = PrgRecord::Refusal(t, Prg(), m_field, LineLabel(k));
        t.Cancel();
        if (refused) {
            Ui().ShowMessage(*refused);
            FocusLine = k;
            if (OnRefused)
                OnRefused(k);
            return;
        }
    }
    // The rows are written only after both passes succeed, in one transaction, so a refusal above
    // leaves every row as it was.
    Transaction tr(t.GetDatabase());
    for (int k = 1; k <= Rows(); ++k) {
        EditNumberedRow(t, k, m_numberField);
        t.FieldByName(m_field).SetAsString(Stored(Lines[k - 1]));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecGrpName::TfrmEcrPrgTecGrpName(TableCursor& table, tEcrPrg* prg, int groups, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<GroupNameScreen>(table, prg, groups), parent)
{
    m_groups = static_cast<GroupNameScreen*>(&Screen());
    // Any count above 10 names the window as the minor group screen; 10 or fewer names it as the
    // major group screen.
    setObjectName(groups > 10 ? QStringLiteral("frmEcrPrgTecMinorGrp") : QStringLiteral("frmEcrPrgTecMajorGrp"));
    auto* pnlMinor = new QWidget(Body());
    pnlMinor->setObjectName(QStringLiteral("pnlMinor"));
    auto* grid = new QGridLayout(pnlMinor);
    const int perColumn = 10;
    for (int k = 1; k <= groups; ++k) {
        // There are ten groups per column, and each column takes two grid columns (label, edit).
        // For example, group 14 is at grid row 3, columns 2 and 3.
        const int row = (k - 1) % perColumn, col = (k - 1) / perColumn * 2;
        auto* label = new QLabel(QStringLiteral("Group %1").arg(k), pnlMinor);
        label->setObjectName(QStringLiteral("lblMG%1").arg(k));
        auto* edit = new QLineEdit(pnlMinor);
        edit->setObjectName(QStringLiteral("edtMG%1").arg(k));
        edit->setMaxLength(12);
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
        Edits << edit;
    }
    auto* v = new QVBoxLayout(Body());
    v->addWidget(pnlMinor);
    v->addStretch();
    BindLineEdits(*this, *m_groups, Edits);
}

void BindLineEdits(TFrmEcrPrgMntCtrl& form, NumberedTextScreen& screen, const QList<QLineEdit*>& edits)
{
    NumberedTextScreen* s = &screen;
    // The edits are captured by value as a list of pointers. The list must hold at least Rows()
    // entries, since edits[k] is read for every row.
    form.LoadControls = [s, edits] {
        for (int k = 0; k < s->Rows(); ++k)
            edits[k]->setText(s->Lines[k]);
    };
    // Lines count from 1, so line k gives the focus back to edits[k - 1].
    s->OnRefused = [edits](int line) { FocusBack(*edits[line - 1]); };
    form.SaveControls = [s, edits] {
        for (int k = 0; k < s->Rows(); ++k)
            s->Lines[k] = edits[k]->text();
    };
}
