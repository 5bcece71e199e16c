#pragma once
// The group name screens TfrmEcrPrgTecMajorGrp (10 groups) and
// TfrmEcrPrgTecMinorGrp (30 groups): a column of edits, edit k for the row
// numbered k. The edits are the working copy; OK writes every name, creating
// a missing row with its number.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

class QLineEdit;

// A fixed number of rows numbered 1 to N shown in plain controls: the texts
// of one field, loaded on activation and written on OK.
class NumberedTextScreen : public PrgCtrlScreen {
public:
    // numberField: the field that numbers the rows ("Code" for some tables).
    NumberedTextScreen(TableCursor& table, tEcrPrg* prg, int rows, const QString& field,
                       const QString& numberField = QStringLiteral("Number"));
    // FormActivate (the base activation is not run): every row's text into its line.
    void Activate() override;
    // btnOKClick: every line into its row, then close. A text the field
    // cannot store is refused with its message before anything is written.
    void OkClick(int tag = 0) override;

    int Rows() const { return int(Lines.size()); }
    // Lines[k - 1] stands for row k.
    QStringList Lines;
    // The line refused last (0: none); the window focuses its edit.
    int FocusLine = 0;
    std::function<void(int line)> OnRefused;

protected:
    // The text written for a line.
    virtual QString Stored(const QString& line) const { return line; }
    // The name a refusal gives a line; a screen that names its lines has each
    // checked against the program's record before anything is written (a
    // text the register cannot hold is refused with its message).
    virtual QString LineLabel(int) const { return {}; }
    QString m_field;
    QString m_numberField;
};

// The window's controls for the lines: loaded after activation, read before OK.
void BindLineEdits(TFrmEcrPrgMntCtrl& form, NumberedTextScreen& screen, const QList<QLineEdit*>& edits);

class GroupNameScreen : public NumberedTextScreen {
public:
    GroupNameScreen(TableCursor& table, tEcrPrg* prg, int groups)
        : NumberedTextScreen(table, prg, groups, QStringLiteral("Name"))
    {
    }
};

class TfrmEcrPrgTecGrpName : public TFrmEcrPrgMntCtrl {
public:
    // 10 groups for the major groups, 30 for the minor ones.
    TfrmEcrPrgTecGrpName(TableCursor& table, tEcrPrg* prg, int groups, QWidget* parent = nullptr);
    GroupNameScreen& Groups() const { return *m_groups; }
    QList<QLineEdit*> Edits; // edtMG1 ...

private:
    GroupNameScreen* m_groups;
};
