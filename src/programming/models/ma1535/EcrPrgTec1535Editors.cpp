// The MA 1535 screens with code of their own: the in-store bar code editor
// and the number+name grid.

#include "EcrPrgTec1535Screens.h"
#include "EcrPrgTecMa1535DeptNameGrd.h"

#include "EcrPrgTecChecks.h"
#include "InputGuards.h"
#include "SysUtils.h"
#include "UiServices.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace EcrPrgTec1535Editors {

// The key column of the bar code table: read, storeNumber and storeIndex find or edit the row of a
// position by this column, with the record number that RowAt gives for that position on the
// current page.
const QString kRecordNumber = QStringLiteral("Record Number");

// A column whose cells are shown, not edited.
class ShownOnly : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor means a double click or key press in this column opens no editor, so its
    // cells stay as the model shows them.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

} // namespace EcrPrgTec1535Editors

// ==== the bar code editor ====

QStringList BarCodeScreen::PageNames()
{
    // Gives one tab name per page, naming its first and last code: page p covers kPositions*p+1 to
    // kPositions*p+kPositions. If kPositions were 6, page index 1 would read "Code 7 - 12".
    QStringList out;
    for (int p = 0; p < kPages; ++p)
        out << QStringLiteral("Code %1 - %2").arg(kPositions * p + 1).arg(kPositions * p + kPositions);
    return out;
}

QStringList BarCodeScreen::DataItems()
{
    // The position in this list is the stored value. read turns "Fld2Data" into a combo index and
    // storeIndex writes the picked index back, so reordering or inserting items changes what rows
    // already hold.
    return {QStringLiteral("Amount"), QStringLiteral("Item Count"), QStringLiteral("Coupon (Bottle Return)"),
            QStringLiteral("Weight")};
}

QStringList BarCodeScreen::StatusItems()
{
    // Stored as an index from 0 to 7 in "PriceChkDigit". The items go through every mix of the
    // three parts, so index 5, for example, is "With, x1, x100".
    return {QStringLiteral("Without, x1, x1"),  QStringLiteral("With, x1, x1"),   QStringLiteral("Without, x10, x1"),
            QStringLiteral("With, x10, x1"),    QStringLiteral("Without, x1, x100"), QStringLiteral("With, x1, x100"),
            QStringLiteral("Without, x10, x100"), QStringLiteral("With, x10, x100")};
}

QStringList BarCodeScreen::ConversionItems()
{
    // Stored as an index from 0 to 4 in "FC Conv": 0 is Domestic and n picks CURn.
    return {QStringLiteral("Domestic"), QStringLiteral("CUR1 Conversion"), QStringLiteral("CUR2 Conversion"),
            QStringLiteral("CUR3 Conversion"), QStringLiteral("CUR4 Conversion")};
}

// m_page outlives the dialog's activations, and ShowPage rereads every position of that page from
// the table, so values changed elsewhere appear.
void BarCodeScreen::Activate()
{
    // Every activation shows the page shown last; nothing is written.
    ShowPage(m_page);
}

// The caption carries the table row of position k, not k itself, so the boxes of a later page show
// that page's row numbers.
QString BarCodeScreen::GroupCaption(int k) const
{
    return QStringLiteral(" Data %1 ").arg(RowAt(k));
}

void BarCodeScreen::ShowPage(int page)
{
    // Clamping turns any out-of-range page, such as -1 or kPages, into one that exists before
    // RowAt uses it. Every position is then reread, so m_shown always matches the page.
    m_page = std::clamp(page, 0, kPages - 1);
    for (int k = 1; k <= kPositions; ++k)
        read(k);
}

void BarCodeScreen::read(int k)
{
    // The cache of position k is reset first, so an inactive table or a missing row leaves empty
    // texts and defaults, never values from the previous page.
    Shown& s = m_shown[size_t(k - 1)];
    s = Shown{};
    TableCursor& t = Table();
    if (!t.Active() || !FindNumberedRow(t, RowAt(k), EcrPrgTec1535Editors::kRecordNumber))
        return;
    // Turns a stored code into a combo index. A null, negative or too large value gives -1.
    // showGroup hands that to setCurrentIndex, which leaves the combo with nothing selected.
    const auto index = [&t](const char* field, int count) {
        const int v = t.FieldByName(field).AsInteger();
        return t.FieldByName(field).IsNull() || v < 0 || v >= count ? -1 : v;
    };
    s.Flag = t.FieldByName("Flag Code").AsString();
    s.Digit = t.FieldByName("Fld1Digit").AsString();
    s.Data = index("Fld2Data", int(DataItems().size()));
    s.Status = index("PriceChkDigit", int(StatusItems().size()));
    s.Conversion = index("FC Conv", int(ConversionItems().size()));
}

// Empty text stores nothing and reports success, so clearing an edit leaves the row's value.
// Otherwise the trimmed text must be a whole number from 0 to largest. For example, "12" in the
// digit edit (largest 9) is refused with a message and nothing is written.
bool BarCodeScreen::storeNumber(int k, const char* field, const QString& label, const QString& text, int largest)
{
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) {
        Ui().ShowMessage(FieldEntryMessage(label, QStringLiteral("'%1' is not a valid integer value").arg(text)));
        return false;
    }
    if (v < 0 || v > largest) {
        Ui().ShowMessage(QStringLiteral("%1 must be between 0 and %2").arg(label).arg(largest));
        return false;
    }
    // The row is put into edit, its field set and posted inside Guarded, whose result is what the
    // caller gets back.
    const bool stored = Guarded([&] {
        TableCursor& t = Table();
        EditNumberedRow(t, RowAt(k), EcrPrgTec1535Editors::kRecordNumber);
        t.FieldByName(field).SetAsInteger(v);
        t.Post();
    });
    // The reread happens whether or not the store went through, so m_shown holds what the table
    // now has, and showGroup then shows it.
    read(k);
    return stored;
}

void BarCodeScreen::storeIndex(int k, const char* field, int index)
{
    // A negative index, such as the -1 of a combo with nothing picked, writes nothing and skips
    // the reread.
    if (index < 0)
        return;
    Guarded([&] {
        TableCursor& t = Table();
        EditNumberedRow(t, RowAt(k), EcrPrgTec1535Editors::kRecordNumber);
        t.FieldByName(field).SetAsInteger(index);
        t.Post();
    });
    read(k);
}

bool BarCodeScreen::FlagChanged(int k, const QString& text)
{
    // The range 0 to 999 matches the three-character limit the constructor puts on edtFlag.
    return storeNumber(k, "Flag Code", QStringLiteral("Flag Code Data"), text, 999);
}

bool BarCodeScreen::DigitChanged(int k, const QString& text)
{
    // A single digit, 0 to 9, matching edtDigit's maximum length of 1.
    return storeNumber(k, "Fld1Digit", QStringLiteral("Digit Data of Field 1"), text, 9);
}

void BarCodeScreen::DataChanged(int k, int index)
{
    storeIndex(k, "Fld2Data", index);
}

void BarCodeScreen::StatusChanged(int k, int index)
{
    storeIndex(k, "PriceChkDigit", index);
}

void BarCodeScreen::ConversionChanged(int k, int index)
{
    storeIndex(k, "FC Conv", index);
}

TFrmEcrPrgTec1535BarCode::TFrmEcrPrgTec1535BarCode(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<BarCodeScreen>(table, prg), parent)
{
    // The screen handed to the base constructor is a BarCodeScreen, so this downcast recovers it
    // for the position-level calls below.
    m_codes = static_cast<BarCodeScreen*>(&Screen());
    setObjectName(QStringLiteral("FrmEcrPrgTec1535BarCode"));
    auto* v = new QVBoxLayout(Body());
    TabControl1 = new QTabBar(Body());
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    for (const QString& name : BarCodeScreen::PageNames())
        TabControl1->addTab(name);
    v->addWidget(TabControl1);
    auto* grid = new QGridLayout;
    v->addLayout(grid);
    BarCodeScreen* s = m_codes;
    for (int k = 1; k <= BarCodeScreen::kPositions; ++k) {
        const size_t i = size_t(k - 1);
        // This title is only the first one shown: showPage replaces it with GroupCaption for the
        // page being shown.
        auto* box = new QGroupBox(QStringLiteral(" Code %1 ").arg(k), Body());
        box->setObjectName(QStringLiteral("GroupBox%1").arg(k));
        auto* form = new QFormLayout(box);
        // Object names are the stem plus the position, e.g. "edtFlag4" for k = 4.
        const auto named = [k](QWidget* w, const char* stem) {
            w->setObjectName(QLatin1String(stem) + QString::number(k));
        };
        edtFlag[i] = new QLineEdit(box);
        edtFlag[i]->setMaxLength(3);
        named(edtFlag[i], "edtFlag");
        edtDigit[i] = new QLineEdit(box);
        edtDigit[i]->setMaxLength(1);
        named(edtDigit[i], "edtDigit");
        cboData[i] = new QComboBox(box);
        cboData[i]->addItems(BarCodeScreen::DataItems());
        named(cboData[i], "cboData");
        cboStatus[i] = new QComboBox(box);
        cboStatus[i]->addItems(BarCodeScreen::StatusItems());
        named(cboStatus[i], "cboStatus");
        cboConv[i] = new QComboBox(box);
        cboConv[i]->addItems(BarCodeScreen::ConversionItems());
        named(cboConv[i], "cboConv");
        form->addRow(QStringLiteral("Flag Code Data"), edtFlag[i]);
        form->addRow(QStringLiteral("Digit Data of Field 1"), edtDigit[i]);
        form->addRow(QStringLiteral("Data of Field 2"), cboData[i]);
        form->addRow(QStringLiteral("Status"), cboStatus[i]);
        form->addRow(QStringLiteral("FC Conversion"), cboConv[i]);
        // The boxes fill a grid three wide. Position k goes to row (k-1)/3 and column (k-1)%3, so
        // k = 5 sits at row 1, column 1.
        grid->addWidget(box, (k - 1) / 3, (k - 1) % 3);
        GroupBox[i] = box;
        // What the user types or picks is stored at once; loading a page is silent.
        // The group then shows its row as stored (a row just made holds zeros),
        // the edit being typed in keeping its text.
        connect(edtFlag[i], &QLineEdit::textEdited, this, [this, s, k, i](const QString& t) {
            // textEdited fires only for the user's typing, not for setText, so showGroup refilling
            // the other edits does not store them again.
            s->FlagChanged(k, t);
            showGroup(k, edtFlag[i]);
        });
        connect(edtDigit[i], &QLineEdit::textEdited, this, [this, s, k, i](const QString& t) {
            s->DigitChanged(k, t);
            showGroup(k, edtDigit[i]);
        });
        // activated fires only when the user picks an item, not on setCurrentIndex, so showGroup
        // setting the combos does not loop back into a store.
        connect(cboData[i], &QComboBox::activated, this, [this, s, k](int index) {
            s->DataChanged(k, index);
            showGroup(k);
        });
        connect(cboStatus[i], &QComboBox::activated, this, [this, s, k](int index) {
            s->StatusChanged(k, index);
            showGroup(k);
        });
        connect(cboConv[i], &QComboBox::activated, this, [this, s, k](int index) {
            s->ConversionChanged(k, index);
            showGroup(k);
        });
    }
    v->addStretch();
    // This handler runs only for a tab the user picks, because showPage blocks the bar's signals
    // while it sets the index. A page of -1 comes when the bar has no current tab.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int page) {
        if (page < 0)
            return;
        m_codes->ShowPage(page);
        showPage();
    });
    // Filling the controls shows the page the screen already holds; it does not reread the table.
    LoadControls = [this] { showPage(); };
}

TFrmEcrPrgTec1535BarCode::~TFrmEcrPrgTec1535BarCode()
{
    // This runs in the derived destructor, before the QWidget base deletes the children, so the
    // controls still exist here.
    SilenceControls(*this);
}

void TFrmEcrPrgTec1535BarCode::showPage()
{
    // Without the blocker, setting the index would fire currentChanged, calling ShowPage and
    // rereading every position a second time.
    const QSignalBlocker tabs(TabControl1);
    TabControl1->setCurrentIndex(m_codes->ShownPage());
    for (int k = 1; k <= BarCodeScreen::kPositions; ++k) {
        GroupBox[size_t(k - 1)]->setTitle(m_codes->GroupCaption(k));
        showGroup(k);
    }
}

// The edit passed as typing keeps the user's partial or refused text. The combos are always set
// from the cache.
void TFrmEcrPrgTec1535BarCode::showGroup(int k, const QLineEdit* typing)
{
    const size_t i = size_t(k - 1);
    const BarCodeScreen::Shown& at = m_codes->At(k);
    if (edtFlag[i] != typing)
        edtFlag[i]->setText(at.Flag);
    if (edtDigit[i] != typing)
        edtDigit[i]->setText(at.Digit);
    cboData[i]->setCurrentIndex(at.Data);
    cboStatus[i]->setCurrentIndex(at.Status);
    cboConv[i]->setCurrentIndex(at.Conversion);
}

// ==== the number+name grid ====

void NameGridScreen::Activate()
{
    // The base activation runs first. Any insert left pending is then cancelled, so the grid never
    // shows a new blank row.
    PrgGridScreen::Activate();
    // Rows come from the register only: none is begun here.
    if (Table().State() == CursorState::Insert)
        Table().Cancel();
}

TfrmEcrPrgTecMa1535DeptNameGrd::TfrmEcrPrgTecMa1535DeptNameGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntGrd(std::make_unique<NameGridScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTecMa1535DeptNameGrd"));
    // No Insert, no Delete, no Copy: not on the bar, not by their keys.
    DBNavigator[4]->hide();
    DBNavigator[5]->hide();
    btnCopy->hide();
    // Only shortcuts that already exist as children at this point are found. Each is disabled only
    // if its key matches one of these three.
    const QKeySequence refused[] = {QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(Qt::CTRL | Qt::Key_D),
                                    QKeySequence(Qt::ALT | Qt::Key_Y)};
    for (QShortcut* sc : findChildren<QShortcut*>())
        for (const QKeySequence& k : refused)
            if (sc->key() == k)
                sc->setEnabled(false);
    // Column 0 becomes display only; the delegate is parented to the grid, which deletes it.
    DBGrid1->setItemDelegateForColumn(0, new EcrPrgTec1535Editors::ShownOnly(DBGrid1));
}
