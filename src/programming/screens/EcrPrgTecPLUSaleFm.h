#pragma once
// The PLU sale list screen TfrmEcrPrgTecPLUSale, the detail screen of the
// PLU Sale program: one sale list at a time, its number, name and validity
// window, and its items (PLU number, descriptor, regular price, sale price)
// chosen from the model's PLU table with sale prices typed by the user. The
// items are written to "List Items" (PluSaleList.h) by OK, Next and Prev.
//
// Adding a PLU stamps its "DtModified" at once, so the PLU change programs
// send it; cancelling the list does not take the stamp back.
//
//   PluSaleScreen s(saleProgram.OpenPrgTable(), &saleProgram);
//   s.Activate();                 // the list's items, the PLU table
//   s.Plus()->Locate("PLU Code", {1234});
//   s.SalePrice = "1.49";
//   s.Add();                      // item "1234", its name, "$1.99", "$1.49"
//   s.OkClick();                  // "List Items" written, the row posted

#include "EcrPrgMntWidgets.h"
#include "PluSaleList.h"

#include <QStringList>
#include <vector>

class QDateEdit;
class QTableWidget;
class QTimeEdit;

class PluSaleScreen : public PrgDetailScreen {
public:
    using PrgDetailScreen::PrgDetailScreen;

    // FormActivate: the base activation (the row in edit state), the row's
    // values, the model's PLU table, the items; the search options once.
    void Activate() override;

    // DBEdit1, DBEdit2 and the date and time pickers.
    QString ListNum, ListName;
    TDateTime BeginDate = 0, BeginTime = 0, EndDate = 0, EndTime = 0;

    // The item rows: at least one; an empty list shows one empty row.
    const std::vector<PluSale::Item>& Items() const { return m_items; }

    // The model's PLU table (null before activation); its current row is
    // the PLU under the grid's cursor.
    TableCursor* Plus() const { return m_plus; }
    // edtRegPrice: the current PLU's preset price ("$1.99").
    QString RegPrice() const { return m_regPrice; }
    // grdPLUCellClick, grdPLUKeyUp: another PLU became current.
    void PluMoved();
    // edtSalePrice.
    QString SalePrice;

    // btnAddClick: the current PLU added at the sale price, and stamped.
    void Add();
    // btnDeleteClick: the item row removed (the only row is emptied).
    void Remove(int row);
    // btnPriceChangeClick: the item row gets the sale price.
    void PriceChange(int row);

    // rgpSearchBy: the field lists of the PLU table's indexes, but one.
    const QStringList& SearchOptions() const { return m_search; }
    int SearchIndex = 0;
    // btnSearchClick: the first PLU whose field begins with the text.
    void FindFirst(const QString& text);
    // btnSearchNextClick: the next PLU whose field holds the text.
    void FindNext(const QString& text);
    // grdPLUTitleClick: the index of exactly that field orders the PLUs.
    void TitleClick(const QString& field);

    // The row's values and items into the row (not posted); false with a
    // message when the name cannot be stored.
    bool SaveRow();
    // btnOKClick (and the save of Next and Prev): the row saved, then the base OK.
    void OkClick(int tag = 0) override;
    // The close box: the list saved into the row, posted when changed.
    bool CanClose() override { return CloseRequested() || (SaveRow() && PrgDetailScreen::CanClose()); }

private:
    // The sale price typed, in its fixed form; empty with the message shown
    // when it is no price a register takes.
    QString checkedSalePrice();
    QString searchField() const;
    bool matches(const QString& field, const QString& text, bool anywhere);

    TableCursor* m_plus = nullptr;
    std::vector<PluSale::Item> m_items;
    QString m_regPrice;
    QStringList m_search;
};

class TfrmEcrPrgTecPLUSale : public TFrmEcrPrgMntCtrlDtl {
public:
    TfrmEcrPrgTecPLUSale(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    ~TfrmEcrPrgTecPLUSale() override;
    PluSaleScreen& SaleScreen() const { return *m_sale; }

    QLineEdit* DBEdit1;
    QLineEdit* DBEdit2;
    QDateEdit* dtpBegin;
    QTimeEdit* dtpBeginTime;
    QDateEdit* dtpEnd;
    QTimeEdit* dtpEndTime;
    QTableWidget* grdItems;
    QTableView* grdPLU;
    QLineEdit* edtSalePrice;
    QLineEdit* edtRegPrice;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnPriceChange;
    QGroupBox* rgpSearchBy;
    QLineEdit* edtSearchValue;
    QPushButton* btnSearch;
    QPushButton* btnSearchNext;

private:
    void load();
    void save();
    void showItems();
    void showPlu();
    void run(const std::function<void()>& fn);
    PluSaleScreen* m_sale;
    TableModel* m_pluModel = nullptr;
    QList<QRadioButton*> m_searchButtons;
};
