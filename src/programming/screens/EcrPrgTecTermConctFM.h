#pragma once
// The Terminal Connection screen TfrmEcrPrgTecTermConct: for terminals 1 to
// 16 a box (ticked when the row's "InLine Add" is the terminal's own number)
// and its register number. OK writes the rows numbered 1 to 16, creating a
// missing one; a register number that is not a whole number is refused
// before anything is written.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

#include <array>

class QCheckBox;
class QLineEdit;

class TermConctScreen : public PrgCtrlScreen {
public:
    static constexpr int kTerminals = 16;
    static constexpr int kMaxRegisterNumber = 999999;
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate: the base activation, then every terminal's row.
    void Activate() override;
    // btnOKClick: every terminal into its row ("InLine Add" its number or 0,
    // "Register No" the number typed, 0 when empty), then close.
    void OkClick(int tag = 0) override;

    // Terminals count from 1.
    std::array<bool, kTerminals> Ticked{};
    std::array<QString, kTerminals> RegNum;
    // The terminal refused last (0: none); the window focuses its edit.
    int FocusTerminal = 0;
    std::function<void(int terminal)> OnRefused;
};

// "1 (Master)", "2 (Backup Master)", "3 (Satellite 1)" ...
QStringList TerminalCaptions();

class TfrmEcrPrgTecTermConct : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecTermConct(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    TermConctScreen& Terminals() const { return *m_terminals; }
    QList<QCheckBox*> chkAddress;
    QList<QLineEdit*> edtRegNum;

private:
    TermConctScreen* m_terminals;
};
