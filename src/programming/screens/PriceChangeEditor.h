#pragma once
// A list of pending price changes ("Code", a price, and where the settings
// name one a preset flag) edited against the model's item program (PLUs,
// departments), which the screen opens itself: only the items' codes are
// offered (entry 0 is code "0" without a name), the item's current ("old")
// price and flag stand beside the new ones, and OK copies every listed
// change into its item, stamping it when its settings name a stamp field (so
// the next change send carries it). Items are found by their code (through
// the table's index of that name where it has one), never by their place in
// the table.
//
// Add, Update, Delete and Delete All write the change list at once; Cancel
// does not undo them. Prices are typed as "12.5" or "$12.50" and must lie
// between 0.00 and 9999.99; a list may be limited to a number of rows.
//
//   PriceChangeScreen s(prg.OpenPrgTable(), &prg, spec);
//   s.Activate();
//   s.SelectCode(s.Codes().indexOf("12"));   // new price pre-filled from the item
//   s.NewPrice = "$4.25";
//   s.Add();
//   s.OkClick();                              // item 12 gets 4.25

#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QTableView;
class QToolButton;
class TableModel;

struct PriceChangeSpec {
    QString ItemClass;                              // the model's item program
    QString Item = QStringLiteral("PLU");           // "PLU Code already in list."
    QString CodeField = QStringLiteral("Code");     // of the items and of the list
    QString NameField = QStringLiteral("Name");
    QString ItemPriceField = QStringLiteral("Price");
    QString ListPriceField = QStringLiteral("Price");
    QString StampField;                             // set to Now when OK writes a price
    std::function<TDateTime()> Now;                 // default: the screen's clock
    QString PresetField = QString();                // a flag of item and list beside the price
    int RowLimit = 0;                               // rows the list may hold; 0: any
};

class PriceChangeScreen : public PrgCtrlScreen {
public:
    PriceChangeScreen(TableCursor& table, tEcrPrg* prg, PriceChangeSpec spec);

    // FormActivate: opens the item table, lists its codes and names, selects
    // the first change's code and shows its old and new price ("$0.00" for a
    // code without a change).
    void Activate() override;
    TableCursor* Items() const { return m_items; }

    const QStringList& Codes() const { return m_codes; }
    const QStringList& Names() const { return m_names; }
    int Selected() const { return m_selected; }
    QString SelectedCode() const { return m_codes.value(m_selected, QStringLiteral("0")); }
    // onChange of either list (they share their index): the old price, and
    // the new one of the change row, else the item's.
    void SelectCode(int index);

    const PriceChangeSpec& Spec() const { return m_spec; }
    QString NewPrice;
    bool NewPreset = false; // with a preset field
    QString OldPrice() const { return m_oldPrice; }
    bool OldPreset() const { return m_oldPreset; }
    // lblRecordNum: the rows of the change list.
    QString RecordNum() const { return m_recordNum; }

    // The grid's cell clicked: the change list's current row chooses the code.
    void GridClick();
    void Add();
    // The change list's current row takes the selected code and the new price.
    void Update();
    void Delete();
    void DeleteAll();
    // btnOKClick: each change copied into its item ("Invalid PLU Code - " and
    // the code for one the items lack), then the screen closes. The changes
    // stay in the list. A price typed into the grid out of range stops OK
    // with that row selected.
    void OkClick(int tag = 0) override;
    std::function<void()> OnRefused;

private:
    void show(bool itemFallback);
    bool findItem(const QString& code);
    bool findChange(const QString& code);
    bool newPriceCents(int64_t& cents);
    void selectCurrentChange();
    void updateCount();
    void refuse(const QString& what);
    // The list's current row takes the code, the price and the new preset flag.
    void setChange(const QString& code, int64_t cents);

    PriceChangeSpec m_spec;
    TableCursor* m_items = nullptr;
    QStringList m_codes, m_names;
    int m_selected = 0;
    QString m_oldPrice;
    bool m_oldPreset = false;
    QString m_recordNum;
};

// The window: the code and name lists, the new and old price (each with its
// preset box where the list has the flag), the buttons, the change list's
// grid with its navigator.
class TfrmPriceChange : public TFrmEcrPrgMntCtrl {
public:
    TfrmPriceChange(TableCursor& table, tEcrPrg* prg, PriceChangeSpec spec, QWidget* parent = nullptr);
    // Over a screen of a family's own (a PriceChangeScreen).
    explicit TfrmPriceChange(std::unique_ptr<PriceChangeScreen> screen, QWidget* parent = nullptr);
    PriceChangeScreen& PriceScreen() const { return *m_price; }

    QComboBox* edtCode;
    QComboBox* edtName;
    QLineEdit* edtNewPrice;
    QLineEdit* edtOldPrice;
    QCheckBox* chkNewPreset = nullptr; // with a preset field
    QCheckBox* chkOldPreset = nullptr;
    QTableView* grdPrice;
    QList<QToolButton*> navPrice; // First, Prior, Next, Last
    QPushButton* btnAdd;
    QPushButton* btnUpdate;
    QPushButton* btnDelete;
    QPushButton* btnDeleteAll;
    QLabel* lblRecordNum;

private:
    void load();
    void run(const std::function<void()>& fn);
    PriceChangeScreen* m_price;
    TableModel* m_model = nullptr;
    bool m_loading = false;
};
