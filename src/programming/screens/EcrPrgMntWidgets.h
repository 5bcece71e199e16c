#pragma once
// The windows of the program maintenance screens, thin views over the
// behaviour classes of EcrPrgMntFm.h: the generic grid TFrmEcrPrgMntGrd, the
// control screen TFrmEcrPrgMntCtrl, the one-row screen TFrmEcrPrgMntCtrlDtl
// (its Prev and Next arrows are tool buttons at the right of its button bar,
// with the same shortcuts; both in EcrPrgMntCtrlWidgets.cpp), the export
// choice TdlgExport, and the screens' dialogs and maintenance entry
// (InstallProgramScreens: tEcrPrg::Maintain then opens these windows).
//
// A model's screen derives from one of the windows, hands its own behaviour
// object to the protected constructor and puts its controls in Body().

#include "EcrPrgMntFm.h"
#include "PrgGridView.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QGroupBox;
class QKeySequence;
class QLabel;
class QLayout;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;
class QStyledItemDelegate;
class TVantrelEdit;
class QToolButton;
class QVBoxLayout;
class TableModel;

// The export/import choice over an ExportMethodChoice.
class TdlgExport : public QDialog {
    Q_OBJECT
public:
    explicit TdlgExport(ExportMethodChoice& choice, QWidget* parent = nullptr);
    // The choice taken from the controls (on OK).
    void accept() override;

    QRadioButton* rbOverwrite;
    QRadioButton* rbAppend;
    QRadioButton* rbAppendUpdate;
    QCheckBox* cbExportChanges;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void cbExportChangesClick();
    ExportMethodChoice* m_choice;
};

namespace EcrPrgMntWidgets {
// A named button that Enter does not press, added to the layout.
QPushButton* button(QWidget* parent, QLayout* layout, const QString& text, const char* name);
// A shortcut of the window around w.
void shortcut(QWidget* w, const QKeySequence& keys, const std::function<void()>& fn);
} // namespace EcrPrgMntWidgets

// A control that runs an Enter of its own (a search box) sets this property
// true: Enter there does not press OK.
inline constexpr const char* kOwnsEnter = "ownsEnter";

// The editor of a cell still being typed into gives its text to its view,
// as leaving the cell would.
void CommitCellEditor(QAbstractItemView& view);

// The help topic of a program screen: the page of its own class (the class
// name, "TfrmEcrPrgTecCashier"), else the page of the program screens
// ("Maintain__Programs"), else the contents; never an empty topic. The Help
// button and F1 of a control screen open it, and F1 of a grid.
QString PrgScreenHelpTopic(const QWidget& form);

// Prints the image of a window scaled to the page (InstalledPrinter(): "You
// have no printers installed." without one).
void PrintFormImage(QWidget* form);
// The image of the form on one page of the device, scaled to fit the page's
// printable area; the rectangle it took (empty when the device did not open).
QRect PaintFormImage(QWidget* form, QPagedPaintDevice& device);

// The grid TFrmEcrPrgMntGrd. Whatever saves or moves the row (the
// navigator, its shortcuts, Enter, the tools, the close box) first gives
// the cell still being typed into to the row, through the row's checks: a
// refused text stays in its cell and nothing else happens. "+" and Ctrl+I put
// the focus in the new row's first cell; Escape drops the row's change and
// keeps the window, as the navigator's Cancel does; F1 opens the screen's
// help topic (PrgScreenHelpTopic), as a control screen's Help button does.
class TFrmEcrPrgMntGrd : public QDialog {
    Q_OBJECT
public:
    TFrmEcrPrgMntGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    ~TFrmEcrPrgMntGrd() override;

    PrgGridScreen& Screen() const { return *m_screen; }

    QWidget* PnlCtrl;
    QList<QToolButton*> DBNavigator; // First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh
    QPushButton* btnCopy;
    QPushButton* btnPrint;
    QPushButton* btnDetail;
    QPushButton* btnExport;
    QPushButton* btnImport;
    QLabel* lblCount;
    PrgGridView* DBGrid1;
    QGroupBox* rgpSearchBy;
    QLineEdit* edtSearchValue;
    QPushButton* btnSearch;
    // The detail screen, created on first use.
    QDialog* DetailForm = nullptr;

    // Detail: shows the program's detail screen without waiting.
    void btnDetailClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnSearchClick();

protected:
    TFrmEcrPrgMntGrd(std::unique_ptr<PrgGridScreen> screen, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The grid's current cell follows the cursor.
    void syncGrid();
    // Runs a screen action on the row once the cell still open has given
    // its text to the row; false (nothing run) when the row refused it.
    bool onRow(const std::function<void()>& fn);
    QVBoxLayout* m_top = nullptr;

private:
    void build();
    void fillSearchBy();
    // Runs a screen action, then shows where the cursor is (a new row begun
    // by it: its first cell, with the focus).
    void act(const std::function<void()>& fn);
    std::unique_ptr<PrgGridScreen> m_screen;
    TableModel* m_model = nullptr;
    QStyledItemDelegate* m_booleans = nullptr; // the pick list of the Boolean columns
    QList<QRadioButton*> m_searchButtons;
    bool m_activated = false;
    bool m_syncing = false;
};

// The control screen TFrmEcrPrgMntCtrl: a body for the screen's controls over
// the button bar OK, Cancel, Export, Import, Print, Help (also F1). Every key
// that saves (OK, Ctrl+O, Enter, the close box, Export, Import; on the
// one-row screen the arrows, Ctrl+N, Ctrl+P, Ctrl+S, Ctrl+F, Ctrl+L) first
// runs the check that leaving the control holding the focus runs (a date or
// time picker reads its text as it shows it), then the checks of OK on the
// row it stores (PassesOk): a text refused is refused once, stays in its
// control with the focus, and nothing is saved. Cancel and Escape leave
// without a check.
class TFrmEcrPrgMntCtrl : public QDialog {
    Q_OBJECT
public:
    TFrmEcrPrgMntCtrl(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    // Ends the window's handlers before anything else (EndWindowHandlers):
    // no handler of a screen runs once it is being taken down.
    ~TFrmEcrPrgMntCtrl() override;

    PrgCtrlScreen& Screen() const { return *m_screen; }
    // Where a derived screen puts its controls.
    QWidget* Body() const { return m_body; }
    // Called after every activation to load the controls from the row, and
    // before OK, Next and Prev to write them back.
    std::function<void()> LoadControls;
    std::function<void()> SaveControls;

    QWidget* PnlCtrl;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnExport;
    QPushButton* btnImport;
    QPushButton* btnPrint;
    QPushButton* btnHelp;

protected:
    TFrmEcrPrgMntCtrl(std::unique_ptr<PrgCtrlScreen> screen, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape is the Cancel button; Enter presses the focused button, and
    // is OK elsewhere.
    void keyPressEvent(QKeyEvent* e) override;
    void activate();
    // F1: the Help button.
    void bindHelpKey();
    // The control holding the focus checked as leaving it checks it (the
    // keys that save run this first); false when it refused, its refusal told.
    bool leftFocused();
    // SaveControls, after an open cell editor has given its text to its grid.
    void saveControls();
    void act(const std::function<void()>& fn);
    QWidget* m_body = nullptr;

private:
    void build();
    // The body's controls first in the tab order, then the button bar; the
    // first control of the body gets the focus.
    void orderTabs();
    std::unique_ptr<PrgCtrlScreen> m_screen;
    bool m_tabsOrdered = false;
};

// The one-row screen TFrmEcrPrgMntCtrlDtl.
class TFrmEcrPrgMntCtrlDtl : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TFrmEcrPrgMntCtrlDtl(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    PrgDetailScreen& DetailScreen() const { return *m_detail; }

    QToolButton* btnPrev;
    QToolButton* btnNext;

protected:
    TFrmEcrPrgMntCtrlDtl(std::unique_ptr<PrgDetailScreen> screen, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    PrgDetailScreen* m_detail;
};

// A window for a screen class name: the maintenance screen of a program
// ("TFrmEcrPrgMntGrd", or a model's own) and the grid's detail screens.
using PrgScreenFactory = std::function<QDialog*(TableCursor& table, tEcrPrg* prg, QWidget* parent)>;
void RegisterPrgScreen(const QString& className, PrgScreenFactory factory);
// The window of that class, or null for a class nobody registered.
QDialog* CreatePrgScreen(const QString& className, TableCursor& table, tEcrPrg* prg, QWidget* parent);

// Installs the windows: the screens' dialogs and the maintenance entry of
// tEcrPrg::Maintain (other screens go on to the installed implementation).
void InstallProgramScreens();
