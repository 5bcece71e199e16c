// The terminal connection screen TfrmEcrPrgTecTermConct (EcrPrgTecTermConctFM.h).

#include "EcrPrgTecTermConctFM.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "InputGuards.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

// Terminals 1 and 2 get fixed captions; each later terminal n is "Satellite n-2", so terminal 5
// reads "5 (Satellite 3)". Terminal 9 has its own string with wider spacing but the same satellite
// number, 7, that the formula gives.
QStringList TerminalCaptions()
{
    QStringList out{QStringLiteral("1 (Master)"), QStringLiteral("2 (Backup Master)")};
    for (int n = 3; n <= TermConctScreen::kTerminals; ++n)
        out << (n == 9 ? QStringLiteral("9   (Satellite 7)") : QStringLiteral("%1 (Satellite %2)").arg(n).arg(n - 2));
    return out;
}

void TermConctScreen::Activate()
{
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    // Terminal n is looked up as the row numbered n. The box is ticked only when that row exists
    // and its "InLine Add" equals n, so a row for terminal 4 holding 0 shows unticked. A missing
    // row shows an unticked box and an empty register number.
    for (int n = 1; n <= kTerminals; ++n) {
        const bool found = FindNumberedRow(t, n);
        Ticked[n - 1] = found && t.FieldByName("InLine Add").AsInteger() == n;
        RegNum[n - 1] = found ? t.FieldByName("Register No").AsString() : QString();
    }
}

// Every terminal is checked before anything is written, so one bad entry leaves all rows
// untouched.
void TermConctScreen::OkClick(int)
{
    FocusTerminal = 0;
    std::array<int, kTerminals> numbers{};
    for (int n = 1; n <= kTerminals; ++n) {
        const QString text = RegNum[n - 1].trimmed();
        bool ok = true;
        // Empty text counts as 0 with no error. Text such as "12a" clears ok, and the terminal is
        // refused.
        numbers[n - 1] = text.isEmpty() ? 0 : text.toInt(&ok);
        // The register holds six unsigned digits: a number below 0 would stop every send of the program.
        const bool inRange = numbers[n - 1] >= 0 && numbers[n - 1] <= kMaxRegisterNumber;
        // The first bad terminal stops the check. FocusTerminal and OnRefused get its 1-based
        // number, so the window can put the focus on that edit.
        if (!ok || !inRange) {
            Ui().ShowMessage(!ok ? FieldEntryMessage(QStringLiteral("Register Number"),
                                                     QStringLiteral("'%1' is not a valid integer value").arg(RegNum[n - 1]))
                                 : QStringLiteral("Register Number must be between 0 and 999999"));
            FocusTerminal = n;
            if (OnRefused)
                OnRefused(n);
            return;
        }
    }
    TableCursor& t = Table();
    // All 16 rows are written under one transaction, which commits only after each row has been
    // posted.
    Transaction tr(t.GetDatabase());
    for (int n = 1; n <= kTerminals; ++n) {
        EditNumberedRow(t, n);
        // A ticked terminal stores its own number and an unticked one stores 0, so a ticked
        // terminal 3 stores 3. This matches the test in Activate.
        t.FieldByName("InLine Add").SetAsInteger(Ticked[n - 1] ? n : 0);
        t.FieldByName("Register No").SetAsInteger(numbers[n - 1]);
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecTermConct::TfrmEcrPrgTecTermConct(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<TermConctScreen>(table, prg), parent)
{
    m_terminals = static_cast<TermConctScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecTermConct"));
    auto* v = new QVBoxLayout(Body());
    auto* group = new QGroupBox(QStringLiteral("In-Line Address and Register Number"), Body());
    auto* grid = new QGridLayout(group);
    const QStringList captions = TerminalCaptions();
    // With 16 terminals this gives 8 rows. Terminals 1–8 fill columns 0–1 and terminals 9–16 fill
    // columns 2–3; for n=11, row is 10%8=2 and col is 10/8*2=2.
    constexpr int kRows = TermConctScreen::kTerminals / 2;
    for (int n = 1; n <= TermConctScreen::kTerminals; ++n) {
        const int row = (n - 1) % kRows, col = (n - 1) / kRows * 2;
        auto* box = new QCheckBox(captions[n - 1], group);
        box->setObjectName(QStringLiteral("chkAddress%1").arg(n));
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("edtRegNum%1").arg(n));
        // Six characters match the six digits of kMaxRegisterNumber. Letters can still be typed,
        // so OkClick parses and range-checks the text again.
        edit->setMaxLength(6);
        grid->addWidget(box, row, col);
        grid->addWidget(edit, row, col + 1);
        chkAddress << box;
        edtRegNum << edit;
    }
    v->addWidget(group);
    v->addStretch();
    TermConctScreen* s = m_terminals;
    // The screen reports a 1-based terminal number, hence the index n-1.
    s->OnRefused = [this](int n) { edtRegNum[n - 1]->setFocus(); };
    // OkClick reads only the screen's Ticked and RegNum arrays, so widget values reach the table
    // only through SaveControls; LoadControls shows what Activate read.
    LoadControls = [this, s] {
        for (int k = 0; k < TermConctScreen::kTerminals; ++k) {
            chkAddress[k]->setChecked(s->Ticked[k]);
            edtRegNum[k]->setText(s->RegNum[k]);
        }
    };
    SaveControls = [this, s] {
        for (int k = 0; k < TermConctScreen::kTerminals; ++k) {
            s->Ticked[k] = chkAddress[k]->isChecked();
            s->RegNum[k] = edtRegNum[k]->text();
        }
    };
}
