#pragma once
// The System Options screen TfrmEcrPrgTecSytemOpt: the option bytes, three a
// page, each bit a check box captioned with the register model's own wording
// (EcrPrgTecSystemOptCaptions.h). The bits are a working copy, loaded when
// the screen is shown and after an Import (not when the window merely gets
// the focus back, so ticks survive paging and message boxes); OK rewrites
// the rows numbered 1 to the last option shown, a missing one created, in
// one transaction, and leaves any later row as it is.
//
// The generic programs show 47 options in their model's wording; a family
// gives its count and its wording in a SystemOptSpec:
//
//   SystemOptScreen s(prg.OpenPrgTable(), &prg, {.Options = 23, .Text = myText});
//   s.Activate();              // page 0: options 1 to 3
//   s.ShowPage(7);             // options 22 and 23; group 3 hidden
//   s.SetChecked(1, 8, true);  // option 22, bit 8
//   s.OkClick();

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecSystemOptCaptions.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QWidget;

struct SystemOptSpec {
    int Options = kSystemOptions; // options 1 to this many (at most kSystemOptions)
    // The wording of option n; without it the owning model's.
    const SystemOptionText& (*Text)(int option) = nullptr;
};

class SystemOptScreen : public PrgCtrlScreen {
public:
    static constexpr int kGroups = 3;
    SystemOptScreen(TableCursor& table, tEcrPrg* prg, const SystemOptSpec& spec = {});

    // Loads the texts and the bits, then shows page 0. The table stays in
    // browse state.
    void Activate() override;
    // btnOKClick: the rows of the options rewritten, then close.
    void OkClick(int tag = 0) override;

    // "System Options 1-3" ... "System Options 46-47" (for `options` options).
    static QStringList PageNames(int options = kSystemOptions);
    int Options() const { return m_spec.Options; }
    const SystemOptSpec& Spec() const { return m_spec; }
    // lstSysOpClick: the page shown (0 to the last).
    void ShowPage(int page);
    int ShownPage() const { return m_page; }

    // The option in group g (1 to 3) of the shown page; 0 when the group is hidden.
    int OptionInGroup(int group) const;
    bool GroupVisible(int group) const { return OptionInGroup(group) != 0; }
    // The check boxes of the shown page: group g, bit b (1 to 8).
    bool Checked(int group, int bit) const;
    void SetChecked(int group, int bit, bool on);

    // Option n, bit b (1 to 8) of the working copy.
    bool Bit(int option, int bit) const { return m_bits[size_t(option - 1)][size_t(bit - 1)]; }
    const SystemOptionText& Text(int option) const { return m_texts[size_t(option - 1)]; }

private:
    SystemOptSpec m_spec;
    SystemOptionTexts m_texts;
    std::array<std::array<bool, 8>, kSystemOptions> m_bits{};
    int m_page = -1;
};

class TfrmEcrPrgTecSytemOpt : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecSytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    // A family's options screen over its own behaviour (a SystemOptScreen).
    TfrmEcrPrgTecSytemOpt(std::unique_ptr<SystemOptScreen> options, QWidget* parent = nullptr);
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
