#pragma once
// The 1350's group and clerk screens: the whole fixed table as a column of
// names. TfrmEcrPrgTec1350GP ("Group Table") shows the 15 groups by "Code",
// in two columns of 8 and 7; TfrmEcrPrgTec1350Clerk ("Clerk Table") the 8
// cashiers by "Number". OK writes every name into its row (a missing row is
// created with its number), after each has been checked against the
// register's characters.

#include "EcrPrgTecGrpNameFM.h"

class QLineEdit;

// The names of the groups (by "Code") or of the clerks (by "Number").
class Tec1350NameTableScreen : public NumberedTextScreen {
public:
    Tec1350NameTableScreen(TableCursor& table, tEcrPrg* prg, bool groups);
    bool Groups() const { return m_groups; }
    // "Group Code 3", "Cashier 3".
    QString Label(int line) const;

protected:
    QString LineLabel(int line) const override { return Label(line); }

private:
    bool m_groups;
};

class TfrmEcrPrgTec1350Names : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTec1350Names(TableCursor& table, tEcrPrg* prg, bool groups, QWidget* parent = nullptr);
    Tec1350NameTableScreen& Names() const { return *m_names; }
    QList<QLineEdit*> Edits; // edtName1 ...

private:
    Tec1350NameTableScreen* m_names;
};

// Registers TfrmEcrPrgTec1350GP and TfrmEcrPrgTec1350Clerk.
void RegisterTec1350NameTableScreens();
