#pragma once
// The screens of the MA 1535 programs.
//
// One-row screens over the grid's current row (plain screens,
// EcrPrgTecPlainFM.h): the cashier TfrmEcrPrgTec1535Cashier, the department
// TfrmEcrPrgTec1535Department, the media tender key TFrmEcrPrg1535MediaKeyFM
// and the EFT settings TFrmEcrPrgTec1535EFT, each with its range checks.
//
// Screens over fixed numbered rows (cells screens, EcrPrgCellsFm.h): the EFT
// media keys 3 to 9 TFrmEcrPrgTec1535MediaKey2, the charge and discount
// presets TFrmEcrPrgTec1535ChgDiscPreset, the percent presets
// TFrmEcrPrgTec1535PercentPresetFM, the exchange rates
// TFrmEcrPrgTec1535FCXChange, the coupons TFrmEcrPrgTec1535CouponStatus, the
// age limits TFrmEcrPrg1535AgeLimitFM, the tare tables
// TFrmEcrPrgTec1535TareTable, the six chained options
// TFrmEcrPrgTecMa1535MiscOpt, and the check boxes of the system and report
// options TFrmEcrPrgTec1535SysOptDM and TFrmEcrPrgTec1535RptOptDM. Their
// checks run in order before anything is stored, comparing numbers; a
// missing row is created with its number.
//
// Screens with code of their own: the bar code editor (below) and the
// number+name grid (EcrPrgTecMa1535DeptNameGrd.h).

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecPlainFM.h"

#include <QStringList>
#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabBar;

namespace Ma1535 {
// The plain screen of a class name, or null.
const PlainScreenDesc* FindPlainScreen(const QString& className);
// The items of the Halo and Lalo lists; a position is the digit.
std::span<const char* const> HaloItems();
std::span<const char* const> LaloItems();
} // namespace Ma1535

// The in-store bar code editor: the 30 formats five to a page on six pages.
// Every change is stored in its row at once (a missing row is created with
// its "Record Number"); loading a page changes nothing.
class BarCodeScreen : public PrgCtrlScreen {
public:
    static constexpr int kPages = 6;
    static constexpr int kPositions = 5;
    using PrgCtrlScreen::PrgCtrlScreen;

    static QStringList PageNames();     // "Code 1 - 5" ... "Code 26 - 30"
    static QStringList DataItems();     // what field 2 holds
    static QStringList StatusItems();   // "Without, x1, x1" ...
    static QStringList ConversionItems(); // "Domestic", "CUR1 Conversion" ...

    // FormActivate: shows the page shown last (the first, the first time).
    void Activate() override;
    // TabControl1Change.
    void ShowPage(int page);
    int ShownPage() const { return m_page; }
    // The row of position k (1 to 5) on the shown page.
    int RowAt(int k) const { return kPositions * m_page + k; }
    // " Data n " of position k.
    QString GroupCaption(int k) const;

    // What position k shows.
    struct Shown {
        QString Flag, Digit;
        int Data = -1, Status = -1, Conversion = -1;
    };
    const Shown& At(int k) const { return m_shown[size_t(k - 1)]; }

    // The change handlers: an edit's text (empty: nothing), a list's item.
    // False (the message shown, the row as it was) when the text is no value
    // the register takes.
    bool FlagChanged(int k, const QString& text);
    bool DigitChanged(int k, const QString& text);
    void DataChanged(int k, int index);
    void StatusChanged(int k, int index);
    void ConversionChanged(int k, int index);

private:
    // A number typed for a field (its label on the screen) from 0 to largest.
    bool storeNumber(int k, const char* field, const QString& label, const QString& text, int largest);
    void storeIndex(int k, const char* field, int index);
    void read(int k); // position k's row into what it shows
    int m_page = 0;
    std::array<Shown, kPositions> m_shown{};
};

class TFrmEcrPrgTec1535BarCode : public TFrmEcrPrgMntCtrl {
public:
    TFrmEcrPrgTec1535BarCode(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    ~TFrmEcrPrgTec1535BarCode() override;
    BarCodeScreen& Codes() const { return *m_codes; }

    QTabBar* TabControl1;
    std::array<QGroupBox*, BarCodeScreen::kPositions> GroupBox{};
    std::array<QLineEdit*, BarCodeScreen::kPositions> edtFlag{}, edtDigit{};
    std::array<QComboBox*, BarCodeScreen::kPositions> cboData{}, cboStatus{}, cboConv{};

private:
    void showPage();
    void showGroup(int k, const QLineEdit* typing = nullptr);
    BarCodeScreen* m_codes;
};

// Registers the family's screens and print forms.
void RegisterMa1535Screens();
