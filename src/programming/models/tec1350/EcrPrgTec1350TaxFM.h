#pragma once
// The 1350's tax table screen TfrmEcrPrgTec1350Tax over the one row of the
// tax table program (EcrPrgTec1350Tax.h). The register knows three taxes,
// each of one kind: a percent rate only; an A break table and a rate for
// amounts beyond it; or full breaks, an A table followed by a B table that
// repeats in cycles. The screen shows one tax at a time and keeps all three;
// OK checks the breaks and lays the three tables end to end into the pool.
//
//   TaxTableScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();                  // the three taxes from the row
//   s.SelectTable(1);              // "Table 2"
//   s.SetKind(TaxTableScreen::ABreak);
//   s.SetARows(4);
//   s.SetACell(0, "$00.10");       // the break at which the tax becomes 0.01
//   s.OkClick();                   // checks, writes the row, posts, closes
//
// A break amount is shown as "$" and the amount, at least two digits before
// the point and two after ($05.00); it is read back without the "$", blanks
// as zeros. A row of the A table is the amount up to which the tax levied is
// 0, 1, 2 ... cents; the B table goes on counting.
//
// Checks (a message, the focus on the control, nothing written):
//   leaving a grid      its amounts in increasing order (equal ones pass);
//                       leaving the B grid, its first amount not below the
//                       last A amount
//   another table       a full-break table whose B table does not follow
//                       its A table stays shown
//   OK                  every row of every table that uses breaks filled
//                       and in order, B following A, each amount within the
//                       register's range, and at most 64 rows in all
// A tax whose row flag ("Tax 1A" ...) is off is a rate only, whatever its end
// field holds.

#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTableWidget;

class TaxTableScreen : public PrgCtrlScreen {
public:
    enum Kind { RateOnly = 0, ABreak = 1, FullBreaks = 2 };
    // The control a failed check puts the focus on.
    enum class Control { NumARows, NumBRows, GridA, GridB };
    static constexpr int kTables = 3;
    static constexpr int kMaxRows = 64;

    using PrgCtrlScreen::PrgCtrlScreen;

    // FormActivate: the three taxes from the row; "Table 1" shown.
    void Activate() override;

    int Current() const { return m_current; }
    // cbxTaxTableChange: shows table index (0 to 2); false (the table shown
    // stays) when it is of full breaks and its B table does not follow A.
    bool SelectTable(int index);

    Kind KindOf(int table) const { return m_tables[size_t(table)].Type; }
    Kind CurrentKind() const { return KindOf(m_current); }
    // rgpTaxTypeClick.
    void SetKind(Kind kind);
    bool AVisible() const { return CurrentKind() != RateOnly; }
    bool BVisible() const { return CurrentKind() == FullBreaks; }
    bool RateVisible() const { return CurrentKind() != FullBreaks; }

    // edtPercentRate.
    double Rate() const { return m_tables[size_t(m_current)].Rate; }
    void SetRate(double rate);
    // The row counts of the table shown (ovcNumARowsChange, OvcNumBRowsChange):
    // 1 to 64; rows hidden by a smaller count keep their amounts.
    int ARows() const { return m_tables[size_t(m_current)].ARows; }
    int BRows() const { return m_tables[size_t(m_current)].BRows; }
    void SetARows(int rows);
    void SetBRows(int rows);
    // The break cells of the table shown, rows from 0 ("" for a row not filled).
    QString ACell(int row) const { return cell(m_tables[size_t(m_current)].A, row); }
    QString BCell(int row) const { return cell(m_tables[size_t(m_current)].B, row); }
    void SetACell(int row, const QString& text);
    void SetBCell(int row, const QString& text);
    // The "Tax Levied" column: the cents of row `row` of each grid.
    QString ALevied(int row) const { return LeviedText(row); }
    QString BLevied(int row) const { return LeviedText(ARows() + row); }

    // grdTableAExit, grdTableBExit: the order checks of the grid left
    // (blank cells turned to zeros); false after a message.
    bool LeaveGridA() { return leaveGrid(true); }
    bool LeaveGridB() { return leaveGrid(false); }
    // The first B amount is not below the last A amount (or a table is empty).
    bool CheckBFollowsA();

    // btnOKClick: the checks, the row written (see above), then the base OK.
    void OkClick(int tag = 0) override;
    // The close box keeps what was changed as OK does.
    bool CanClose() override;

    // Called with the control to focus after a failed check.
    std::function<void(Control)> OnFocus;
    // Called when the screen shows another table (a failed OK check may switch).
    std::function<void()> OnTableShown;

    // "$05.00" for 5, "$00.50" for 0.5, "$655.35".
    static QString FormatBreak(double amount);
    // The amount of a cell: "$" dropped, blanks as zeros; nothing for a cell
    // that is empty or no amount.
    static std::optional<double> ReadBreak(const QString& text);
    // "$0.05", "$0.15", "$1.27".
    static QString LeviedText(int cents);

private:
    struct TaxTable {
        Kind Type = RateOnly;
        double Rate = 0;
        int ARows = 1, BRows = 1;
        QStringList A, B; // the cells typed, up to 64 each; more than the rows shown are kept
        bool operator==(const TaxTable&) const = default;
    };
    static QString cell(const QStringList& cells, int row) { return row < cells.size() ? cells[row] : QString(); }
    static void setCell(QStringList& cells, int row, const QString& text);
    // Fills the blanks of the cells with zeros.
    static void zeroFill(QStringList& cells);
    bool refuse(const QString& message, Control focus);
    bool leaveGrid(bool a);
    // Every check of OK; false after the first failure's message.
    bool checkAll();
    bool checkTable(int t);
    // The row written from the three tables.
    void store();

    std::array<TaxTable, kTables> m_tables{};
    std::array<TaxTable, kTables> m_loaded{};
    int m_current = 0;
};

class TfrmEcrPrgTec1350Tax : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTec1350Tax(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    TaxTableScreen& TaxScreen() const { return *m_tax; }

    QComboBox* cbxTaxTable;
    QGroupBox* rgpTaxType;
    std::array<QRadioButton*, 3> rbTaxType{};
    QTableWidget* grdTableA;
    QTableWidget* grdTableB;
    TVantrelEdit* edtPercentRate;
    TVantrelEdit* edtNumARows;
    TVantrelEdit* edtNumBRows;
    QLabel* lblPercentRate;
    QLabel* lblPercent;
    QLabel* lblNumARows;
    QLabel* lblNumBRows;

private:
    void load();
    void save();
    void showKind();
    void fillGrid(QTableWidget* grid, bool a);
    void focusChanged(QWidget* old, QWidget* now);
    void focus(TaxTableScreen::Control control);
    TaxTableScreen* m_tax;
    bool m_loading = false;
};
