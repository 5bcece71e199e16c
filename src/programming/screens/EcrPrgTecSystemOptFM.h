#pragma once
// The System Options screen TfrmEcrPrgTecSytemOpt: the 47 option bytes,
// three a page, each bit a check box captioned with the register model's own
// wording (EcrPrgTecSystemOptCaptions.h). The bits are a working copy, loaded
// when the screen is shown and after an Import (not when the window merely
// gets the focus back, so ticks survive a message box); OK rewrites the rows
// numbered 1 to 47, a missing one created, in one transaction.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecSystemOptCaptions.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QWidget;

class SystemOptScreen : public PrgCtrlScreen {
public:
    static constexpr int kPages = 16;
    static constexpr int kGroups = 3;
    using PrgCtrlScreen::PrgCtrlScreen;

    // Loads the texts of the owning model and the bits, then shows page 0.
    // The table stays in browse state.
    void Activate() override;
    // btnOKClick: the 47 rows rewritten, then close.
    void OkClick(int tag = 0) override;

    // "System Options 1-3" ... "System Options 46-47".
    static QStringList PageNames();
    // lstSysOpClick: the page shown (0 to 15).
    void ShowPage(int page);
    int ShownPage() const { return m_page; }

    // The option in group g (1 to 3) of the shown page; 0 when the group is hidden.
    int OptionInGroup(int group) const;
    bool GroupVisible(int group) const { return OptionInGroup(group) != 0; }
    // The check boxes of the shown page: group g, bit b (1 to 8).
    bool Checked(int group, int bit) const;
    void SetChecked(int group, int bit, bool on);

    // Option n (1 to 47), bit b (1 to 8) of the working copy.
    bool Bit(int option, int bit) const { return m_bits[option - 1][bit - 1]; }
    const SystemOptionText& Text(int option) const { return m_texts[option - 1]; }

private:
    SystemOptionTexts m_texts;
    std::array<std::array<bool, 8>, kSystemOptions> m_bits{};
    int m_page = -1;
};

class TfrmEcrPrgTecSytemOpt : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecSytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    SystemOptScreen& Options() const { return *m_options; }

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
    SystemOptScreen* m_options;
};
