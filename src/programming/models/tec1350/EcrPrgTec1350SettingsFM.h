#pragma once
// The 1350's small setting screens: the non-taxable limit, the cash key
// prices and the group of other settings are plain screens (edits bound to
// the one row, range checks on OK, EcrPrgTecPlainFM.h); the foreign currency
// and percent key rates are numbered rows of one rate each; the hourly ranges
// and the store and commercial messages are the generic TEC screens.
//
// The other settings show beside each listing capacity ("34": a first digit
// 3, four digits) the largest amount it allows ("$39.99"); leaving a digits
// edit checks it.

#include "EcrPrgTecGrpNameFM.h"
#include "EcrPrgTecPlainFM.h"

#include <array>
#include <span>

class QLineEdit;

namespace Tec1350 {

std::span<const PlainScreenDesc> PlainScreens();
const PlainScreenDesc* FindPlainScreen(const QString& className);

// The largest amount of a listing capacity code ("$0.00" for 0); a code
// that is neither 0 nor two digits, or whose second digit is 0, shows
// "$0.00" and gives the message in `refused`. A field that holds fewer than
// nine digits (a department's seven) refuses a longer count too:
// "Second digit of Value must be between 1 and <maxDigits>".
QString ListingCapacityAmount(const QString& digits, QString* refused = nullptr, int maxDigits = 9);

// A read-only amount edit put beside a listing capacity's digits edit, in
// the digits edit's row of its form layout.
QLineEdit* AddAmountBeside(QLineEdit* digits, const QString& name);

} // namespace Tec1350

// The other settings' window: the plain screen with the amount of each
// listing capacity beside its digits, filled when shown and when the user
// leaves the digits (a refused code keeps the focus there).
class TfrmEcrPrgTec1350Other : public TfrmEcrPrgTecPlainCtrl {
public:
    static constexpr int kCapacities = 7;
    TfrmEcrPrgTec1350Other(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    std::array<QLineEdit*, kCapacities> edtDigits{};
    std::array<QLineEdit*, kCapacities> edtAmount{};

private:
    void exitDigits(int index);
};

// Rows 1 to N with one "Rate" each, typed as decimal numbers within the
// register's range (no negative rates). A refused rate's message names its
// line after the register's words: "Rate must be between 0% and 99.999%
// (% - Rate)".
class Tec1350RateScreen : public NumberedTextScreen {
public:
    // labels: what the window calls each line ("% + Rate", "Currency 2").
    Tec1350RateScreen(TableCursor& table, tEcrPrg* prg, int rows, double max, QString message,
                      QStringList labels = {});
    void OkClick(int tag = 0) override;
    const QStringList& Labels() const { return m_labels; }

private:
    double m_max;
    QString m_message;
    QStringList m_labels;
};

class TfrmEcrPrgTec1350Rates : public TFrmEcrPrgMntCtrl {
public:
    // The foreign currency rates (four) or the percent key rates (two).
    TfrmEcrPrgTec1350Rates(TableCursor& table, tEcrPrg* prg, bool currency, QWidget* parent = nullptr);
    Tec1350RateScreen& Rates() const { return *m_rates; }
    QList<QLineEdit*> Edits; // edtRate1 ...

private:
    Tec1350RateScreen* m_rates;
};

// Registers the windows of these screens.
void RegisterTec1350SettingScreens();
