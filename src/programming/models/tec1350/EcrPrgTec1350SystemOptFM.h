#pragma once
// The 1350's System Options screen TfrmEcrPrgTec1350SytemOpt: option bytes 1
// to 23, three a page on eight pages, each bit a check box captioned with the
// register's wording. The bits are a working copy, loaded when the screen is
// shown and after an Import (not when the window merely gets the focus back,
// so ticks survive paging and message boxes); OK rewrites the rows numbered 1
// to 23 (a missing one created) in one transaction. Options 24 to 30 are
// kept in the table as they are and never shown.
//
//   Tec1350SystemOptScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();              // page 0: options 1 to 3
//   s.ShowPage(7);             // options 22 and 23; group 3 hidden
//   s.SetChecked(1, 8, true);  // option 22, bit 8
//   s.OkClick();

#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecSystemOptCaptions.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QWidget;

class Tec1350SystemOptScreen : public PrgCtrlScreen {
public:
    static constexpr int kOptions = 23;
    static constexpr int kPages = 8;
    static constexpr int kGroups = 3;
    using PrgCtrlScreen::PrgCtrlScreen;

    // The bits of options 1 to 23, then page 0; the table stays in browse state.
    void Activate() override;
    void OkClick(int tag = 0) override;

    // "System Options 1-3" ... "System Options 22-23".
    static QStringList PageNames();
    void ShowPage(int page);
    int ShownPage() const { return m_page; }
    // The option in group g (1 to 3) of the shown page; 0 for a hidden group.
    int OptionInGroup(int group) const;
    bool Checked(int group, int bit) const;
    void SetChecked(int group, int bit, bool on);
    bool Bit(int option, int bit) const { return m_bits[size_t(option - 1)][size_t(bit - 1)]; }
    // Option n's title, bit captions and default text.
    static const SystemOptionText& Text(int option);

private:
    std::array<std::array<bool, 8>, kOptions> m_bits{};
    int m_page = -1;
};

class TfrmEcrPrgTec1350SytemOpt : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTec1350SytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Tec1350SystemOptScreen& Options() const { return *m_options; }

    QListWidget* lstSysOp;
    QWidget* pnlSysOp;
    std::array<QWidget*, 3> grpSysOp{};
    std::array<QLabel*, 3> lblSysOp{};
    std::array<QLabel*, 3> lblDefault{};
    std::array<std::array<QCheckBox*, 8>, 3> chkSysOp{};

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showPage();
    Tec1350SystemOptScreen* m_options;
};
