#pragma once
// The PLU sale list editor every family's PLU Sale program shares: one sale
// list at a time (its number, name, begin and end date and time) and its
// items (PLU number, descriptor, regular price, sale price) chosen from the
// model's PLU table, written to "List Items" in the one format of
// PluSaleList.h by OK, Next and Prev. What differs by family is a table
// (PluSaleSpec): the model's PLU program, its code, name and price fields,
// the "Search By" items, how Find First matches and how a sale price with
// more than two decimals is taken.
//
// Adding a PLU stamps its "DtModified" at once, so the changes-only sends
// take it; cancelling the list does not take the stamp back.
//
//   PluSaleEditor s(saleProgram.OpenPrgTable(), &saleProgram, MySpec());
//   s.Activate();                 // the list's items, the model's PLU table
//   s.FindFirst("1234");          // on the first "Search By" item
//   s.SalePrice = "1.49";
//   s.Add();                      // item "1234", its name, "$1.99", "$1.49"
//   s.OkClick();                  // "List Items" written, the row posted

#include "EcrPrgMntWidgets.h"
#include "PluSaleList.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QDateEdit;
class QTableWidget;
class QTimeEdit;

struct PluSaleSpec {
    QString ClassName;   // the window's class ("TfrmEcrPrgTecSL9000PLUSale")
    // The class of the model's PLU program, by the model's class name.
    std::function<QString(const QString& modelClass)> PluClass;
    QString CodeField;   // "PLU_Number"
    QString NameField;   // "Name1"
    QString PriceField;  // "Unit_Price"
    // "Search By": from the field lists of the PLU table's indexes, in
    // index order (all of them when empty).
    std::function<QStringList(const QStringList& indexes, const QString& modelClass)> SearchItems;
    // Find First: a value equal to the field's text (numbers compared as
    // numbers), else one the field begins with, without regard to case.
    bool FindFirstExact = false;
    // Find First with an empty value: "Searching value is blank".
    bool FindFirstNeedsValue = false;
    QString FindFirstMissing = QStringLiteral("Item not found");
    // A sale price with more than two decimals: rounded to the cent, else
    // refused.
    bool RoundSalePrice = false;
    // The caption of the list number's edit.
    QString ListNumLabel = QStringLiteral("List Number");
    // The columns of the PLU grid, the PLU table's fields by name (none:
    // every field).
    QStringList PluColumns = {};
};

class PluSaleEditor : public PrgDetailScreen {
public:
    PluSaleEditor(TableCursor& table, tEcrPrg* prg, const PluSaleSpec& spec);
    const PluSaleSpec& Spec() const { return *m_spec; }

    // FormActivate: the base activation (the row in edit state), the row's
    // values, the model's PLU table, the items; the search options once.
    void Activate() override;

    // DBEdit1, DBEdit2 and the date and time pickers (0: no date).
    QString ListNum, ListName;
    TDateTime BeginDate = 0, BeginTime = 0, EndDate = 0, EndTime = 0;

    // The item rows: at least one; an empty list shows one empty row.
    const std::vector<PluSale::Item>& Items() const { return m_items; }

    // The model's PLU table (null before activation); its current row is
    // the PLU under the grid's cursor.
    TableCursor* Plus() const { return m_plus; }
    // edtRegPrice: the current PLU's price ("$1.99").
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

    // rgpSearchBy.
    const QStringList& SearchOptions() const { return m_search; }
    int SearchIndex = 0;
    // btnSearchClick: the first PLU whose field matches the text.
    void FindFirst(const QString& text);
    // btnSearchNextClick: from the next PLU on, the first whose field holds the text.
    void FindNext(const QString& text);
    // grdPLUTitleClick: the index of exactly that field orders the PLUs.
    void TitleClick(const QString& field);

    // The row's values and items into the row (not posted); false with a
    // message when the name cannot be stored, or when the list would end
    // before it begins (then OnEndRefused).
    bool SaveRow();
    std::function<void()> OnEndRefused;
    // A date and a time of day as one moment; 0 for no date.
    static TDateTime Moment(TDateTime date, TDateTime time);
    // btnOKClick (and the save of Next and Prev): the row saved, then the base OK.
    void OkClick(int tag = 0) override;
    // The close box: the list saved into the row, posted when changed.
    bool CanClose() override { return CloseRequested() || (SaveRow() && PrgDetailScreen::CanClose()); }

private:
    // The sale price typed, in its fixed form; empty with the message shown
    // when it is no price the register takes.
    QString checkedSalePrice();
    QString searchField() const;
    bool matches(const QString& field, const QString& text, bool anywhere);
    QString priceText() const;

    const PluSaleSpec* m_spec;
    TableCursor* m_plus = nullptr;
    std::vector<PluSale::Item> m_items;
    QString m_regPrice;
    QStringList m_search;
};

// A list that ends before it begins, the moments as OK takes them (0: no
// date): the message naming both; nothing when the list can run.
std::optional<QString> PluSaleDatesRefusal(TDateTime begin, TDateTime end);
// The grid of the sale lists refuses a row whose dates OK refuses, with the
// same message: the check registered under the editor's class (spec.ClassName).
void RegisterPluSaleRowChecks(const PluSaleSpec& spec);

class TfrmPluSaleEditor : public TFrmEcrPrgMntCtrlDtl {
public:
    TfrmPluSaleEditor(TableCursor& table, tEcrPrg* prg, const PluSaleSpec& spec, QWidget* parent = nullptr);
    ~TfrmPluSaleEditor() override;
    PluSaleEditor& SaleScreen() const { return *m_sale; }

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

protected:
    TfrmPluSaleEditor(std::unique_ptr<PluSaleEditor> screen, QWidget* parent);

private:
    void build();
    void load();
    void save();
    void showItems();
    void showPlu();
    void run(const std::function<void()>& fn);
    PluSaleEditor* m_sale;
    TableModel* m_pluModel = nullptr;
    QList<QRadioButton*> m_searchButtons;
};
