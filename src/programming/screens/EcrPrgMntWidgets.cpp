/*
 * The Qt windows over the program maintenance screens. The file keeps a registry of screen
 * factories keyed by form class name and installs the application's dialogs and form presenter. It
 * also holds the export/import choice dialog, the generic grid window and the form-image printing.
 * InstallProgramScreens runs once: it installs WidgetDialogs and puts ProgramForms ahead of the
 * previous IEcrForms, so ShowMaintForm builds a registered window by class name and passes any
 * other class down the chain. In the grid window each button and shortcut first settles the open
 * cell, through onRow (commit) or DropOpenCell, then runs through act. act shows any error, moves
 * the cursor to the first column of a new row and re-syncs the view with the model's current row.
 */
#include "EcrPrgMntWidgets.h"

#include "EcrForms.h"
#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecItemScreens.h"
#include "models/sl9000/EcrPrgTecSL9000Screens.h"
#include "EcrPrgUnit.h"
#include "HelpWindow.h"
#include "ReportPage.h"
#include "ReportOutput.h"
#include "ReportPreview.h"
#include "ScreenFit.h"
#include "TableModel.h"
#include "UiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace EcrPrgMntWidgets {

// A function-local static, so the registry exists on first use whatever the order of static
// initialisation; QHash::insert replaces an earlier factory of the same name.
QHash<QString, PrgScreenFactory>& factories()
{
    static QHash<QString, PrgScreenFactory> f;
    return f;
}

// WindowShortcut fires while any widget of w's window has focus; the shortcut is a child of w and
// is disconnected when w is destroyed.
void shortcut(QWidget* w, const QKeySequence& keys, const std::function<void()>& fn)
{
    auto* s = new QShortcut(keys, w);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, w, fn);
}

// Not auto-default, so Enter in the dialog never clicks these buttons.
QPushButton* button(QWidget* parent, QLayout* layout, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// The application's dialogs.
class WidgetDialogs : public IPrgScreenDialogs {
public:
    bool ChooseExportMethod(ExportMethodChoice& choice) override
    {
        // The dialog works on `choice` itself; only the return value tells OK from Cancel.
        TdlgExport dlg(choice, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }
    QString SaveFileName(const QString& defaultExt, const QString& filter) override
    {
        QFileDialog dlg(QApplication::activeWindow());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix is added when the typed name has none; Cancel or no selection gives an empty
        // string.
        dlg.setDefaultSuffix(defaultExt);
        dlg.setNameFilter(filter);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }
    QString OpenFileName(const QString& title) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title);
    }
};

// tEcrPrg::Maintain's screens: the registered windows, shown modally.
class ProgramForms : public IEcrForms {
public:
    // The presenter installed before this one, as SetEcrForms returned it; every class not
    // registered here goes to it.
    IEcrForms* Next = nullptr;
    void ShowMaintForm(TClassRef formClass, tEcrPrgMaint& maint, const QString& caption) override
    {
        // A null form class, a maintenance without a data set, or a class with no factory falls
        // through to Next, or to "Not Implemented" when there is none.
        QDialog* w = formClass && maint.DataSet
                         ? CreatePrgScreen(formClass->ClassName(), *maint.DataSet, maint.Prg, nullptr)
                         : nullptr;
        if (!w) {
            if (Next)
                Next->ShowMaintForm(formClass, maint, caption);
            else
                Ui().ShowMessage(QStringLiteral("Not Implemented"));
            return;
        }
        // The window is deleted once its modal run ends; the caption given replaces the title the
        // window set for itself.
        std::unique_ptr<QDialog> owned(w);
        w->setWindowTitle(caption);
        w->exec();
    }
    bool ShowOptForm(TClassRef formClass, tEcrFnct& owner, const QString& caption) override
    {
        // No option forms are built here; without Next the answer is false.
        return Next && Next->ShowOptForm(formClass, owner, caption);
    }
    void PresentForm(TClassRef formClass, tEcrRpt& report, TableCursor& pollRow, TableCursor& rows,
                     bool print) override
    {
        if (Next)
            Next->PresentForm(formClass, report, pollRow, rows, print);
    }
};

// The editor of the other columns: a line edit that takes no more
// characters than the column's field holds.
class CellEditor : public QStyledItemDelegate {
public:
    CellEditor(std::function<int(int column)> limit, QObject* parent)
        : QStyledItemDelegate(parent), m_limit(std::move(limit))
    {
    }
    // Only line-edit editors are limited; editors of other types, and a limit of 0 or less, stay
    // as the base delegate makes them.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const int limit = m_limit(index.column());
            if (limit > 0)
                line->setMaxLength(limit);
        }
        return editor;
    }

private:
    std::function<int(int column)> m_limit;
};

// The editor of a Boolean column: a drop-down list of "False" and "True".
class BooleanPickList : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems({QStringLiteral("False"), QStringLiteral("True")});
        return box;
    }
    // MatchFixedString compares case-insensitively; a text that matches neither item (findText
    // gives -1, e.g. a blank cell) shows "False".
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const int at = box->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchFixedString);
        box->setCurrentIndex(std::max(at, 0));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The chosen text, not a bool, goes to the model under EditRole.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

} // namespace EcrPrgMntWidgets

// A view's open editors are direct children of its viewport; each visible one over a valid cell is
// told to commit through that cell's delegate (the column's own, such as the Boolean list), so its
// text reaches the model before an action runs.
void CommitCellEditor(QAbstractItemView& view)
{
    for (QWidget* editor : view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QModelIndex cell = view.indexAt(editor->geometry().center());
        if (cell.isValid() && editor->isVisible())
            emit view.itemDelegateForIndex(cell)->commitData(editor);
    }
}

// For a form named "FrmEcrPrgMntGrd" it tries "TFrmEcrPrgMntGrd", then "Maintain__Programs"; the
// first with a help page wins, and "Contents" when neither has one.
QString PrgScreenHelpTopic(const QWidget& form)
{
    // A screen's object name is its class name without the "T".
    for (const QString& topic : {QStringLiteral("T") + form.objectName(), QStringLiteral("Maintain__Programs")})
        if (!HelpTopicPage(topic).isEmpty())
            return topic;
    return QStringLiteral("Contents");
}

void RegisterPrgScreen(const QString& className, PrgScreenFactory factory)
{
    EcrPrgMntWidgets::factories().insert(className, std::move(factory));
}

QDialog* CreatePrgScreen(const QString& className, TableCursor& table, tEcrPrg* prg, QWidget* parent)
{
    // value() gives an empty function for an unknown name, so the answer is nullptr; the caller
    // owns a created window.
    const PrgScreenFactory f = EcrPrgMntWidgets::factories().value(className);
    return f ? f(table, prg, parent) : nullptr;
}

void InstallProgramScreens()
{
    // Statics, so the pointers handed to SetPrgScreenDialogs and SetEcrForms stay valid for the
    // whole run.
    static EcrPrgMntWidgets::WidgetDialogs dialogs;
    static EcrPrgMntWidgets::ProgramForms forms;
    static bool done = false;
    // A second run would get &forms back from SetEcrForms and make forms its own Next, so an
    // unregistered class would recurse without end.
    if (done)
        return;
    done = true;
    SetPrgScreenDialogs(&dialogs);
    // Keeps the earlier presenter as the fallback for classes not registered here.
    forms.Next = SetEcrForms(&forms);
    RegisterPrgScreen(QStringLiteral("TFrmEcrPrgMntGrd"),
                      [](TableCursor& t, tEcrPrg* p, QWidget* parent) { return new TFrmEcrPrgMntGrd(t, p, parent); });
    RegisterTecGenericScreens();
    RegisterTecItemScreens();
    RegisterSl9000Screens();
}

void PrintFormImage(QWidget* form)
{
    const std::optional<QPrinterInfo> info = InstalledPrinter();
    // No installed printer: nothing is printed and no message is shown.
    if (!info)
        return;
    QPrinter printer(*info);
    // A null rectangle means the painter could not open the printer.
    if (PaintFormImage(form, printer).isNull())
        Ui().ShowMessage(QStringLiteral("The printer could not be opened"));
}

// Grabs the widget's pixmap and draws it at the top left of the page's paint rectangle, scaled to
// fit with its aspect ratio kept. For example, a 760x480 image on a 4800x6600 pixel page:
// 6600*760/480 = 10450 exceeds 4800, so the width is kept and the height becomes 4800*480/760 =
// 3031. Returns the rectangle drawn, or an empty one when painting could not begin.
QRect PaintFormImage(QWidget* form, QPagedPaintDevice& device)
{
    const QPixmap image = form->grab();
    QPainter p;
    if (!p.begin(&device))
        return {};
    // The page's printable area in device pixels at the device's resolution.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QSize fit = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect drawn(QPoint(0, 0), fit);
    p.drawPixmap(drawn, image);
    p.end();
    return drawn;
}

// ---- TdlgExport ----

TdlgExport::TdlgExport(ExportMethodChoice& choice, QWidget* parent) : QDialog(parent), m_choice(&choice)
{
    setObjectName(QStringLiteral("dlgExport"));
    // Title and texts come from the choice, so one dialog serves export and import.
    setWindowTitle(choice.Caption);
    // No caption-bar buttons, so no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    rbOverwrite = new QRadioButton(choice.OverwriteText, this);
    rbAppend = new QRadioButton(choice.AppendText, this);
    rbAppendUpdate = new QRadioButton(choice.AppendUpdateText, this);
    cbExportChanges = new QCheckBox(choice.ChangesText, this);
    for (QWidget* w : {static_cast<QWidget*>(rbOverwrite), static_cast<QWidget*>(rbAppend),
                       static_cast<QWidget*>(rbAppendUpdate), static_cast<QWidget*>(cbExportChanges)})
        v->addWidget(w);
    rbAppendUpdate->setVisible(choice.AppendUpdateVisible);
    // Each radio button mirrors Chosen; None leaves all three unchecked.
    rbOverwrite->setChecked(choice.Chosen == ExportMethodChoice::Overwrite);
    rbAppend->setChecked(choice.Chosen == ExportMethodChoice::Append);
    rbAppendUpdate->setChecked(choice.Chosen == ExportMethodChoice::AppendUpdate);
    cbExportChanges->setChecked(choice.Changes);
    auto* h = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // OK is the default button, so Enter accepts.
    btnOK->setDefault(true);
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancel);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &TdlgExport::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TdlgExport::reject);
    // clicked fires only on the user's click, not when setChecked runs in the constructor.
    connect(cbExportChanges, &QCheckBox::clicked, this, &TdlgExport::cbExportChangesClick);
}

void TdlgExport::cbExportChangesClick()
{
    // Reads the checked radio button into Chosen before SetChanges, which may change the choice
    // and AppendUpdateEnabled for the import dialog.
    m_choice->Chosen = rbOverwrite->isChecked()        ? ExportMethodChoice::Overwrite
                       : rbAppend->isChecked()         ? ExportMethodChoice::Append
                       : rbAppendUpdate->isChecked()   ? ExportMethodChoice::AppendUpdate
                                                       : ExportMethodChoice::None;
    m_choice->SetChanges(cbExportChanges->isChecked());
    // The buttons are brought back in line with the choice as SetChanges left it.
    rbAppend->setChecked(m_choice->Chosen == ExportMethodChoice::Append);
    rbAppendUpdate->setEnabled(m_choice->AppendUpdateEnabled);
}

void TdlgExport::accept()
{
    // The same read-out, so Chosen and Changes match the buttons at OK even when the check box was
    // never clicked.
    cbExportChangesClick();
    QDialog::accept();
}

// ---- TFrmEcrPrgMntGrd ----

TFrmEcrPrgMntGrd::TFrmEcrPrgMntGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntGrd(std::make_unique<PrgGridScreen>(table, prg), parent)
{
}

// A model's window passes its own PrgGridScreen subclass here; the other constructor uses the
// plain grid screen.
TFrmEcrPrgMntGrd::TFrmEcrPrgMntGrd(std::unique_ptr<PrgGridScreen> screen, QWidget* parent)
    : QDialog(parent), m_screen(std::move(screen))
{
    build();
}

TFrmEcrPrgMntGrd::~TFrmEcrPrgMntGrd()
{
    // The detail window works on the same table, so it goes first; the model is detached from the
    // view before deletion, so the view never refers to a freed model while Qt deletes the
    // children.
    delete DetailForm;
    DBGrid1->setModel(nullptr);
    delete m_model;
}

// Builds the navigator bar, the buttons and count, the grid and the search bar, and wires them to
// the screen. Search items, Boolean columns and Detail visibility wait for the first show, when
// Activate has run.
void TFrmEcrPrgMntGrd::build()
{
    using EcrPrgMntWidgets::button;
    using EcrPrgMntWidgets::shortcut;
    setObjectName(QStringLiteral("FrmEcrPrgMntGrd"));
    setWindowTitle(m_screen->Caption());
    setSizeGripEnabled(true);
    resize(760, 480);
    m_top = new QVBoxLayout(this);

    PnlCtrl = new QWidget(this);
    auto* bar = new QHBoxLayout(PnlCtrl);
    bar->setContentsMargins(0, 0, 0, 0);
    // What the navigator and the shortcuts run: the row's actions once the
    // cell still open has given its text to the row; Delete and Cancel drop
    // that text with the row's change.
    struct Nav {
        const char* text;
        const char* hint;
        std::function<void()> fn;
        bool dropsCell = false;
    };
    // The lambdas keep a raw pointer; the screen lives as long as this window, which owns every
    // button and shortcut that holds one.
    PrgGridScreen* s = m_screen.get();
    const Nav navs[] = {
        {"|<", "First record  Ctrl F", [s] { s->FirstClick(); }},
        {"<", "Previous record  Ctrl P", [s] { s->PreviousClick(); }},
        {">", "Next record  Ctrl N", [s] { s->NextClick(); }},
        {">|", "Last record  Ctrl L", [s] { s->LastClick(); }},
        {"+", "Insert new record Ctrl I", [s] { s->Table().Insert(); }},
        {"-", "Delete current record  Ctrl D", [s] { s->DeleteClick(); }, true},
        {"^", "", [s] { s->EditClick(); }},
        {"\u2713", "Save current record  Ctrl S", [s] { s->SaveClick(); }},
        {"x", "Cancel changes  Ctrl C", [s] { s->CancelRowClick(); }, true},
        {"\u21bb", "", [s] { s->Table().Refresh(); }},
    };
    // Delete and Cancel discard the open cell's text, since they drop the row's change anyway, and
    // a refused text would otherwise block them; every other action goes through onRow and does
    // not run when the commit is refused.
    const auto run = [this](const std::function<void()>& fn, bool dropsCell) {
        if (!dropsCell) {
            onRow(fn);
            return;
        }
        DBGrid1->DropOpenCell();
        act(fn);
    };
    for (const Nav& n : navs) {
        auto* b = new QToolButton(PnlCtrl);
        b->setText(QString::fromUtf8(n.text));
        b->setToolTip(QLatin1String(n.hint));
        bar->addWidget(b);
        DBNavigator << b;
        const auto fn = n.fn;
        const bool drops = n.dropsCell;
        // fn and drops are copied because the navs array ends with build.
        connect(b, &QToolButton::clicked, this, [run, fn, drops] { run(fn, drops); });
    }
    btnCopy = button(PnlCtrl, bar, QStringLiteral("Cop&y"), "btnCopy");
    btnPrint = button(PnlCtrl, bar, QStringLiteral("P&rint"), "btnPrint");
    btnDetail = button(PnlCtrl, bar, QStringLiteral("&Detail"), "btnDetail");
    btnExport = button(PnlCtrl, bar, QStringLiteral("&Export"), "btnExport");
    btnImport = button(PnlCtrl, bar, QStringLiteral("&Import"), "btnImport");
    lblCount = new QLabel(PnlCtrl);
    QFont f = lblCount->font();
    f.setPixelSize(16);
    lblCount->setFont(f);
    lblCount->setAlignment(Qt::AlignCenter);
    lblCount->setMinimumWidth(60);
    bar->addWidget(lblCount, 1);
    m_top->addWidget(PnlCtrl);

    DBGrid1 = new PrgGridView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Parented to this window but deleted by the destructor, after the view lets go of it.
    m_model = new TableModel(&m_screen->Table(), this);
    DBGrid1->setModel(m_model);
    FitColumnTitles(*DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // One Boolean delegate serves every Boolean column; showEvent assigns it to those columns.
    m_booleans = new EcrPrgMntWidgets::BooleanPickList(DBGrid1);
    PrgGridScreen* grid = m_screen.get();
    // TextLimit is asked for each editor opened, per column.
    DBGrid1->setItemDelegate(new EcrPrgMntWidgets::CellEditor([grid](int c) { return grid->TextLimit(c); }, DBGrid1));
    // Typed cells go to the screen's WriteCell, which refuses, with a message, a text the field
    // cannot take.
    m_model->WriteCell = [grid](int column, const QString& text) { return grid->WriteCell(column, text); };
    m_top->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    rgpSearchBy = new QGroupBox(QStringLiteral("Search By"), this);
    // Empty until fillSearchBy adds one radio button per search item.
    new QHBoxLayout(rgpSearchBy);
    bottom->addWidget(rgpSearchBy, 1);
    auto* valueBox = new QVBoxLayout;
    valueBox->addWidget(new QLabel(QStringLiteral("Value"), this));
    edtSearchValue = new QLineEdit(this);
    valueBox->addWidget(edtSearchValue);
    bottom->addLayout(valueBox, 1);
    btnSearch = new QPushButton(QStringLiteral("&Search"), this);
    btnSearch->setAutoDefault(false);
    bottom->addWidget(btnSearch, 0, Qt::AlignBottom);
    m_top->addLayout(bottom);

    connect(btnCopy, &QPushButton::clicked, this, &TFrmEcrPrgMntGrd::btnCopyClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmEcrPrgMntGrd::btnPrintClick);
    connect(btnDetail, &QPushButton::clicked, this, &TFrmEcrPrgMntGrd::btnDetailClick);
    // The open cell is committed first, so the row being typed is settled before the export or
    // import.
    connect(btnExport, &QPushButton::clicked, this, [this] { onRow([this] { m_screen->Export(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { onRow([this] { m_screen->Import(); }); });
    connect(btnSearch, &QPushButton::clicked, this, &TFrmEcrPrgMntGrd::btnSearchClick);
    connect(edtSearchValue, &QLineEdit::returnPressed, this, &TFrmEcrPrgMntGrd::btnSearchClick);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        onRow([this, column] { m_screen->TitleClick(m_screen->Table().Fields(column).FieldName()); });
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // m_syncing ignores the move syncGrid makes itself; a move onto the model's
                // current row needs nothing.
                if (m_syncing || !current.isValid() || current.row() == m_model->CurrentRow())
                    return;
                // A cell that keeps a refused text holds the grid on its row.
                if (DBGrid1->HoldsRefusedText() || current != DBGrid1->currentIndex())
                    return;
                try {
                    // Moving the table's cursor stores the row being left, and a refused store
                    // throws.
                    m_model->SetCurrentRow(current.row());
                } catch (const std::exception& e) {
                    // The row left was refused (its checks, a key violation):
                    // the grid goes back to it once the click is through.
                    Ui().ShowMessage(ExceptionMessage(e));
                    // Queued so the grid is put back only after the view has handled the click;
                    // done at once, the view's own handling would move it again.
                    QMetaObject::invokeMethod(this, [this] { syncGrid(); }, Qt::QueuedConnection);
                }
            });
    // After a reset or a layout change, the view is put back on the model's current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { syncGrid(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { syncGrid(); });
    m_screen->OnCountChanged = [this] { lblCount->setText(m_screen->CountText()); };
    m_screen->OnClose = [this] { close(); };

    // The invisible menu's shortcuts. Alt+Y, Alt+D, Alt+E, Alt+I and Alt+R
    // are the buttons' own mnemonics ("Cop&y", "&Detail", ...), which click
    // them: a second shortcut on the same keys would make both ambiguous, and
    // neither would run (a hidden Detail button takes no Alt+D).
    struct CtrlKey {
        int key;
        std::function<void()> fn;
        bool dropsCell = false;
    };
    // The same run as the navigator's: Ctrl+C and Ctrl+D discard the open cell's text, and the
    // other keys commit it first.
    const CtrlKey ctrl[] = {
        {Qt::Key_E, [s] { s->EditClick(); }},         {Qt::Key_C, [s] { s->CancelRowClick(); }, true},
        {Qt::Key_D, [s] { s->DeleteClick(); }, true}, {Qt::Key_F, [s] { s->FirstClick(); }},
        {Qt::Key_I, [s] { s->InsertClick(); }},       {Qt::Key_L, [s] { s->LastClick(); }},
        {Qt::Key_N, [s] { s->NextClick(); }},         {Qt::Key_P, [s] { s->PreviousClick(); }},
        {Qt::Key_S, [s] { s->SaveClick(); }},
    };
    for (const CtrlKey& k : ctrl) {
        const auto fn = k.fn;
        const bool drops = k.dropsCell;
        shortcut(this, QKeySequence(Qt::CTRL | k.key), [run, fn, drops] { run(fn, drops); });
    }
    // No Help button: F1 opens the topic a control screen's Help button would.
    shortcut(this, QKeySequence(Qt::Key_F1), [this] { ShowHelpWindow(PrgScreenHelpTopic(*this)); });
}

bool TFrmEcrPrgMntGrd::onRow(const std::function<void()>& fn)
{
    // A refused text stops here and fn never runs.
    if (!DBGrid1->CommitOpenCell())
        return false; // refused: the cell keeps its text, with its message shown
    act(fn);
    return true;
}

void TFrmEcrPrgMntGrd::act(const std::function<void()>& fn)
{
    // State and row count are taken before fn, so afterwards a new row begun by fn can be told
    // apart from one already open.
    const bool inserting = m_screen->Table().State() == CursorState::Insert;
    const int rows = m_model ? m_model->rowCount() : 0;
    try {
        fn();
    } catch (const std::exception& e) {
        Ui().ShowMessage(ExceptionMessage(e));
    }
    // A new row begins in the first column, where the next keys go; also one
    // begun while another was being typed, which it stored (a row more).
    const bool begun = !inserting || (m_model && m_model->rowCount() > rows);
    if (begun && m_screen->Table().State() == CursorState::Insert && m_model) {
        // A current row of -1 falls back to row 0.
        DBGrid1->setCurrentIndex(m_model->index(std::max(m_model->CurrentRow(), 0), 0));
        DBGrid1->setFocus();
    }
    syncGrid();
}

void TFrmEcrPrgMntGrd::fillSearchBy()
{
    // Built only once, even if the window is shown again.
    if (!m_searchButtons.isEmpty())
        return;
    const QStringList items = m_screen->SearchItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* rb = new QRadioButton(items[i], rgpSearchBy);
        rgpSearchBy->layout()->addWidget(rb);
        // The checked button starts at SearchIndex, and checking another writes its index back.
        rb->setChecked(i == m_screen->SearchIndex);
        connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_screen->SearchIndex = i;
        });
        m_searchButtons << rb;
    }
}

void TFrmEcrPrgMntGrd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show activates, as a hidden and reshown window keeps its state.
    if (m_activated)
        return;
    m_activated = true;
    // Through act, so an error in Activate is shown and a new row on an empty table opens in its
    // first column.
    act([this] { m_screen->Activate(); });
    // Boolean columns pick "False" or "True" from a list.
    for (int column : m_screen->BooleanFields())
        DBGrid1->setItemDelegateForColumn(column, m_booleans);
    // After Activate, which fills the search items, the Detail flag and the count.
    fillSearchBy();
    btnDetail->setVisible(m_screen->HasDetail());
    lblCount->setText(m_screen->CountText());
}

void TFrmEcrPrgMntGrd::closeEvent(QCloseEvent* e)
{
    // A cell still being typed into gives its text to the row first; a text
    // the row refuses keeps the window open, the text in its cell.
    if (!DBGrid1->CommitOpenCell()) {
        e->ignore();
        return;
    }
    bool canClose = true;
    // Through act, so an error in CanClose is shown rather than thrown out of the event.
    act([this, &canClose] { canClose = m_screen->CanClose(); });
    if (!canClose) {
        e->ignore();
        return;
    }
    // The detail window is closed along with its grid.
    if (DetailForm)
        DetailForm->close();
    QDialog::closeEvent(e);
}

void TFrmEcrPrgMntGrd::keyPressEvent(QKeyEvent* e)
{
    // Escape drops the row's change and keeps the window, as the
    // navigator's Cancel does (the close box, not Escape, closes the grid);
    // Enter in the grid saves the row (the grid has no OK).
    if (e->key() == Qt::Key_Escape) {
        // The open cell's text is discarded before the row's change is cancelled.
        DBGrid1->DropOpenCell();
        act([this] { m_screen->CancelRowClick(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter from any other widget, the search box included once its own handler has run, stops
        // here, so QDialog never accepts or clicks a button on it.
        if (focusWidget() == DBGrid1)
            act([this] { m_screen->SaveClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// Puts the view's current cell on the model's current row, keeping the column, and refreshes the
// count; m_syncing keeps currentRowChanged from treating this as a user move, and an empty model
// (row -1) leaves the selection alone.
void TFrmEcrPrgMntGrd::syncGrid()
{
    if (!m_model)
        return;
    m_syncing = true;
    const int row = m_model->CurrentRow();
    if (row >= 0) {
        const int col = std::max(0, DBGrid1->currentIndex().column());
        const QModelIndex at = m_model->index(row, col);
        DBGrid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        DBGrid1->scrollTo(at);
    }
    lblCount->setText(m_screen->CountText());
    m_syncing = false;
}

void TFrmEcrPrgMntGrd::btnCopyClick()
{
    // The grid's column titles, in column order, are what Copy receives as its columns.
    QStringList columns;
    for (int c = 0; c < m_model->columnCount(); ++c)
        columns << m_model->headerData(c, Qt::Horizontal).toString();
    // A refused open cell or a failed copy through onRow leaves the grid as it was.
    if (!onRow([this, columns] { m_screen->Copy(columns); }))
        return;
    // The first cell opens for editing: a copied key is normally changed.
    const int row = m_model->CurrentRow();
    if (row >= 0) {
        DBGrid1->setFocus();
        const QModelIndex at = m_model->index(row, 0);
        DBGrid1->setCurrentIndex(at);
        DBGrid1->edit(at);
    }
}

void TFrmEcrPrgMntGrd::btnSearchClick()
{
    onRow([this] { m_screen->Search(edtSearchValue->text()); });
}

void TFrmEcrPrgMntGrd::btnDetailClick()
{
    // The detail screen shows the row with what is still being typed into it.
    if (!m_screen->HasDetail() || !DBGrid1->CommitOpenCell())
        return;
    // Created once, as a child of this window over the same table and program, and then only shown
    // again.
    if (!DetailForm)
        DetailForm = CreatePrgScreen(m_screen->Prg()->DetailFormClass()->ClassName(), m_screen->Table(),
                                     m_screen->Prg(), this);
    if (!DetailForm)
        return;
    // Modeless, so the grid stays usable beside it.
    DetailForm->setModal(false);
    DetailForm->show();
    DetailForm->raise();
}

void TFrmEcrPrgMntGrd::btnPrintClick()
{
    // Without a print form the window's image is printed.
    if (!m_screen->HasPrintForm()) {
        PrintFormImage(this);
        return;
    }
    // The preview prints: without a printer it is not offered.
    if (!InstalledPrinter())
        return;
    ReportDocument doc;
    // Through act: an error is shown and leaves doc with no pages, so nothing is previewed.
    act([&] { doc = m_screen->PrintDocument(); });
    if (doc.PageCount() == 0)
        return; // an empty table prints nothing
    ReportPreviewDialog preview(std::move(doc), this);
    preview.exec();
}
