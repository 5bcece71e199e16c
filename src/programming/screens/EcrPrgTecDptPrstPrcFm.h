#pragma once
// The department preset price change screen TfrmEcrPrgTecDptPrstPrc: the
// list of pending department price changes ("Code", "Unit Price", "Price")
// edited against the model's department program, which the screen opens
// itself. Only codes of the department table are offered; the department's
// current ("old") price stands beside the new one; OK copies every change
// into the department table. Departments are found by "Code", never by
// their place in the table (a received table numbers its rows by "Number").
//
// Add, Update, Delete and Delete All write the change table at once; Cancel
// does not undo them. Prices are typed as "12.5" or "$12.50" and must lie
// between 0.00 and 9999.99.
//
//   DptPrstPrcScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();
//   s.SelectCode(s.Codes().indexOf("12"));   // new price pre-filled from the department
//   s.NewPrice = "$4.25";
//   s.Add();
//   s.OkClick();                              // department 12 gets 4.25

#include "EcrPrgMntWidgets.h"

#include <QStringList>

class QComboBox;
class QTableView;
class QToolButton;
class TableModel;

class DptPrstPrcScreen : public PrgCtrlScreen {
public:
    using PrgCtrlScreen::PrgCtrlScreen;

    // The department program of a model name: "Ma1650", "Ma1450" and
    // "Fs1650" their own, any other the FS 1450's.
    static QString DeptClassOf(const QString& modelName);
    // Rows the change table may hold: 99 on the FS 1650 and MA 1650, else 60.
    static int RowLimit(const QString& modelName);

    // FormActivate: opens the department table, lists its codes and names
    // (entry 0 is code "0" without a name), selects the first change's code
    // and shows its old and new values ("$0.00" when it has no change).
    void Activate() override;
    // The department table (null before activation).
    TableCursor* Departments() const { return m_depts; }

    const QStringList& Codes() const { return m_codes; }
    const QStringList& Names() const { return m_names; }
    int Selected() const { return m_selected; }
    QString SelectedCode() const { return m_codes.value(m_selected, QStringLiteral("0")); }
    // onChange of either list (the two share their index): the old values,
    // and the new ones of the change row, else of the department.
    void SelectCode(int index);

    // pnlNew.
    QString NewPrice;
    bool NewPreset = false;
    // pnlOld.
    QString OldPrice() const { return m_oldPrice; }
    bool OldPreset() const { return m_oldPreset; }
    // lblRecordNum: the rows of the change table.
    QString RecordNum() const { return m_recordNum; }

    // grdDeptPriceCellClick: the change table's current row chooses the code.
    void GridClick();
    void Add();
    // The change table's current row takes the selected code and the new values.
    void Update();
    void Delete();
    void DeleteAll();
    // btnOKClick: each change copied into its department ("Invalid Dept Code
    // - " and the code for one the department table lacks), then the screen
    // closes. The changes stay in the change table.
    void OkClick(int tag = 0) override;
    // OK refused a change (a price out of range): it is the change table's
    // current row and selected.
    std::function<void()> OnRefused;

private:
    enum class NewFallback { Zero, Department };
    void show(NewFallback fallback);
    bool findDept(const QString& code);
    bool findChange(const QString& code);
    // The new price in cents; false with the message shown when it is out of range.
    bool newPriceCents(int64_t& cents);
    void selectCurrentChange();
    void updateCount();

    TableCursor* m_depts = nullptr;
    QString m_model;
    QStringList m_codes, m_names;
    int m_selected = 0;
    QString m_oldPrice;
    bool m_oldPreset = false;
    QString m_recordNum;
};

class TfrmEcrPrgTecDptPrstPrc : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecDptPrstPrc(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    DptPrstPrcScreen& PriceScreen() const { return *m_price; }

    QComboBox* edtCode;
    QComboBox* edtName;
    QLineEdit* edtNewPrice;
    QCheckBox* chkNewPreset;
    QLineEdit* edtOldPrice;
    QCheckBox* chkOldPreset;
    QTableView* grdDeptPrice;
    QList<QToolButton*> navPLUPrice; // First, Prior, Next, Last
    QPushButton* btnAdd;
    QPushButton* btnUpdate;
    QPushButton* btnDelete;
    QPushButton* btnDeleteAll;
    QLabel* lblRecordNum;

private:
    void load();
    // Runs an operation with the typed values, then shows the screen again.
    void run(const std::function<void()>& fn);
    DptPrstPrcScreen* m_price;
    TableModel* m_model = nullptr;
    bool m_loading = false;
};
