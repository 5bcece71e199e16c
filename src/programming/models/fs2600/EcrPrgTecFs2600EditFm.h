#pragma once
// The FS 2600's program edit screens:
//
// - thirteen plain screens (Fs2600PlainScreens(), the generic plain windows
//   of EcrPrgTecPlainFM.h): the cashier, customer, department, display name,
//   employee, menu, RKP message, set menu, PLU stock, combo and hourly range
//   detail screens and the job code and amount limit maintenance screens;
//   the combo's and the hourly range's times are time pickers, the lists of
//   texts store the chosen text, and OK refuses a value the register's
//   record cannot hold, naming the field;
// - the rate and tax table TfrmEcrPrgTecFs2600PercentRate: the shared rate
//   screen (EcrPrgTecPercentRateFm.h) with the FS 2600's eight percent
//   rates, two SI rates, five exchange rates, four tax tables and all 99
//   break amounts (an amount set to 0 stores 0);
// - the store, commercial and footer messages TfrmEcrPrgTecFs2600StrComMsg:
//   rows 1 to 9 by "Number" (a missing row is created), a cleared line
//   stored as one blank.

#include "EcrPrgTecPlainFM.h"

#include <span>

class MessageScreen;
class QLineEdit;

std::span<const PlainScreenDesc> Fs2600PlainScreens();

// The store, commercial and footer messages: Edit1 to Edit4, Edit5 to Edit7
// and Edit8, Edit9 in their group boxes.
class TfrmEcrPrgTecFs2600StrComMsg : public TFrmEcrPrgMntCtrl {
public:
    static constexpr int kLines = 9;
    TfrmEcrPrgTecFs2600StrComMsg(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    MessageScreen& Messages() const { return *m_messages; }
    QList<QLineEdit*> Edits;

private:
    MessageScreen* m_messages;
};

// Registers the edit screens under their class names.
void RegisterFs2600EditScreens();
