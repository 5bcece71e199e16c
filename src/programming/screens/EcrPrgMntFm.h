#pragma once
// What the program maintenance screens do, without their windows: the screen
// base (PrgMaintScreen, the form TFrmEcrPrgMnt), the generic grid
// (PrgGridScreen, TFrmEcrPrgMntGrd) with its export/import choice
// (ExportMethodChoice, TdlgExport), the control screen (PrgCtrlScreen,
// TFrmEcrPrgMntCtrl), the one-row detail screen (PrgDetailScreen,
// TFrmEcrPrgMntCtrlDtl); the TEC PLU grid (TecPluGridScreen, window
// TfrmEcrPrgTecPluGrd in EcrPrgTecPluGrd.h) is the shared PLU grid with the
// TEC table (PluGridScreen.h, included at the end). Each is bound to one
// program object and its open table; the windows in EcrPrgMntWidgets.h are
// thin views over them, and a model's own screen derives from one of them
// and calls its operations as inherited.
//
//   PrgGridScreen grid(prg.OpenPrgTable(), &prg);
//   grid.Activate();                        // current row in edit state
//   grid.Search("Smi");                     // on the chosen "Search By" index
//   grid.Export();                          // "<Program Exports>/<table>.txt"
//
// Messages go through Ui() (UiServices.h); the file dialogs and the
// export/import choice through IPrgScreenDialogs; the time stamps come from
// a WallClock. All three are replaceable so tests script them.

#include "SysUtils.h"
#include "TableCursor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ReportDocument;
class WallClock;
class tEcrPrg;

// The export dialog TdlgExport, and the same dialog turned into the import
// choice ("Import PLU File").
class ExportMethodChoice {
public:
    enum Choice { None, Overwrite, Append, AppendUpdate };

    // The export dialog as designed: nothing chosen, "Append/Update" hidden.
    ExportMethodChoice();
    // Changes it into the import dialog.
    void MakeImport();

    QString Caption;
    QString OverwriteText, AppendText, AppendUpdateText, ChangesText;
    bool AppendUpdateVisible = false;
    bool AppendUpdateEnabled = true;
    Choice Chosen = None;
    bool Changes = false; // "Export changes only" / "Import partial PLU file"

    bool IsImport() const { return m_import; }
    // The check box clicked to `checked` (cbExportChangesClick): in the import
    // dialog a checked "Import partial PLU file" turns "Append/Update" into
    // "Append to existing PLU file" and disables it; unchecking enables it.
    void SetChanges(bool checked);

private:
    bool m_import = false;
};

// The dialogs a program screen opens; the application shows windows, tests
// answer from a script.
class IPrgScreenDialogs {
public:
    virtual ~IPrgScreenDialogs() = default;
    // Shows the export (or import) choice modally; false on Cancel.
    virtual bool ChooseExportMethod(ExportMethodChoice& choice) = 0;
    // A save dialog (default extension, filter); empty on Cancel.
    virtual QString SaveFileName(const QString& defaultExt, const QString& filter) = 0;
    // An open dialog with a title; empty on Cancel.
    virtual QString OpenFileName(const QString& title) = 0;
};

// The dialogs in use (never null; without one installed every dialog
// answers Cancel). Set returns the one it replaces; nullptr restores the default.
IPrgScreenDialogs& PrgScreenDialogs();
IPrgScreenDialogs* SetPrgScreenDialogs(IPrgScreenDialogs* dialogs);

// The screen base TFrmEcrPrgMnt.
class PrgMaintScreen {
public:
    // CreateForPrg: binds the program's open table (its OnNewRecord := this
    // screen's new-row defaults) and the program (may be null).
    PrgMaintScreen(TableCursor& table, tEcrPrg* prg);
    virtual ~PrgMaintScreen();
    PrgMaintScreen(const PrgMaintScreen&) = delete;
    PrgMaintScreen& operator=(const PrgMaintScreen&) = delete;

    TableCursor& Table() const { return *m_table; }
    tEcrPrg* Prg() const { return m_prg; }
    // The program's PrgName; empty without a program.
    QString Caption() const;

    // The time stamps' clock (SystemWallClock() unless set; not owned).
    void SetClock(WallClock* clock) { m_clock = clock; }
    TDateTime Now() const;

    // The accepted flag (mrOk after OK); Next and Prev test it.
    int ModalResult = 0;
    // Asked to close the window (OK, Cancel); the window does it.
    std::function<void()> OnClose;
    bool CloseRequested() const { return m_closeRequested; }
    // The window is shown again (a detail screen is hidden, not freed, and
    // shown anew): the close asked for and the accepted flag of its last
    // showing are forgotten, so its close box and Next/Prev check again.
    void Reopened();

    // FormActivate: the current row into edit state (a new row on an empty table).
    virtual void Activate();
    // The screen's own checks of the row before OK: false keeps the screen
    // open; the screen shows its own message. The base accepts every row.
    virtual bool Validate() { return true; }
    // The screen's own OK (btnOKClick as a derived screen binds it): its
    // checks, then the base OK with the same tag.
    virtual void OkClick(int tag = 0);
    // The base btnOKClick: modal result OK; with a tag other than 0 nothing
    // more; else posts a new or changed row (a refused post shows the
    // engine's message and the screen stays open) and closes.
    void BaseOk(int tag = 0);
    // btnCancelClick: drops the pending change and closes.
    void CancelClick();
    // The window's close box: an unposted edit is saved through the screen's
    // own checks and the post; false (the screen stays open, the check's or
    // the engine's message shown) when either refuses it. An edit nobody
    // changed is dropped.
    virtual bool CanClose();

    // tblToUseNewRecord: the new-row defaults of every field.
    virtual void NewRecord(TableCursor& table);
    // The defaults by field type: "" for text, 0 for numbers, False,
    // 1999-01-01, 01:00, `now` for a date-time; other fields stay blank.
    static void WriteNewRowDefaults(TableCursor& table, TDateTime now);

protected:
    bool inEditOrInsertState() const;
    // Posts a new row, or a row in edit state when a value in it changed (a
    // row nobody changed is not saved again, so its stamps stay); false with
    // the engine's message shown.
    bool PostPending();
    void RequestClose();
    // Closes the table, runs `import` into it (true: the rows were
    // imported; false: refused, its message shown, the table as it was) and
    // opens it again: on the first row after an import, else on the row it
    // was on. What `import` answered.
    bool ImportIntoTable(const std::function<bool()>& import);
    // Runs fn; an error is shown as a message and false returned.
    static bool Guarded(const std::function<void()>& fn);

private:
    TableCursor* m_table;
    tEcrPrg* m_prg;
    WallClock* m_clock = nullptr;
    bool m_closeRequested = false;
};

// The folder of program exports: "<folder of CV_TEC_DATA>/Program Exports".
QString ProgramExportsFolder();

// The generic grid TFrmEcrPrgMntGrd.
class PrgGridScreen : public PrgMaintScreen {
public:
    PrgGridScreen(TableCursor& table, tEcrPrg* prg);
    ~PrgGridScreen() override;

    // Grid activation: the base, then (once) the "Search By" items, the row
    // count, the Detail button, the count hooks.
    void Activate() override;

    // "Search By": one item per index, its field list ("" for an expression index).
    const QStringList& SearchItems() const { return m_searchItems; }
    int SearchIndex = 0;
    // Locates the first row whose first key field of the chosen index begins
    // with the value (case-insensitive); nothing for an empty value or no match.
    void Search(const QString& value);
    // A column title clicked: the first index whose fields begin with that
    // field orders the table; none leaves the order.
    void TitleClick(const QString& fieldName);

    // lblCount.
    QString CountText() const { return m_countText; }
    std::function<void()> OnCountChanged;
    // Whether the program has a detail screen (btnDetail visible).
    bool HasDetail() const;
    // The Boolean fields' indexes (their columns get the pick list False, True).
    QList<int> BooleanFields() const;

    // A cell typed into (the grid's row in edit state): a text the field
    // cannot store is refused with a message naming its characters and the
    // field, a text that is no value of the field with a message naming the
    // field; a number is rounded as the register's record keeps it. False
    // when refused (the message shown).
    bool WriteCell(int column, const QString& text);
    // The characters an editor of the column takes: a text field's size, or
    // its width in the register's record where that is less; 0: no limit.
    int TextLimit(int column) const;
    // The checks every post of the grid's table runs (BeforePost): each text
    // can be stored, the register takes every value, and the row passes the
    // checks of the program's detail screen (PrgRowChecks.h); raises with the
    // message naming the field otherwise, so the row stays in edit.
    void CheckRow(TableCursor& row);

    // Copy: a new row inserted before the current one with the texts
    // of `columns` (field names in column order; default: every field) of
    // the current row (each field's own text form, which it reads back); empty
    // texts keep the defaults.
    virtual void Copy(const QStringList& columns = {});

    // Navigation shortcuts.
    void NextClick();
    void PreviousClick();
    void FirstClick();
    void LastClick();
    void InsertClick(); // appends
    void EditClick();
    // Ctrl+S, the navigator's Save: the row is saved when a value in it changed.
    void SaveClick();
    void CancelRowClick();
    // Asks "Delete Current Record?", naming the record (RecordName); on OK
    // deletes (a new row is cancelled).
    virtual void DeleteClick();
    // The current row's record as a question names it (PrgGridRecord.h).
    virtual QString RecordName();

    // The program's print form over a second cursor on the program table;
    // null when the program has none (the screen prints its image).
    bool HasPrintForm() const;
    // Lays the print form out (no pages for an empty table).
    ReportDocument PrintDocument();

    // "Dynamic UPC", "UPC/EAN", "PLU/UPC" or "PLU" exactly.
    bool IsPluLike() const;
    // btnExportClick; false when cancelled or failed.
    bool Export();
    // btnImportClick; false when cancelled or failed (the table as it was).
    bool Import();

protected:
    void updateCount();
    // The row being edited is saved (its checks run) only when a value in it
    // changed; a row nobody changed goes back to browse unsaved, so its
    // stamps stay, and a new row left untouched is dropped. False when the
    // save was refused (its message shown; the row stays in edit).
    bool SaveChangedRow();
    // A grid whose "Search By" offers other items than one per index.
    void SetSearchItems(const QStringList& items) { m_searchItems = items; }
    // Off while a pass writes the values a family's table gives (Fill
    // Blanks' register defaults), which its detail screen may not take.
    bool DetailChecks = true;

private:
    QStringList m_searchItems;
    QString m_countText;
};

// The control screen TFrmEcrPrgMntCtrl: export and import of the program
// table without choices.
class PrgCtrlScreen : public PrgMaintScreen {
public:
    using PrgMaintScreen::PrgMaintScreen;
    bool ExportVisible = true;
    bool ImportVisible = true;
    // Ctrl+O: the screen's own OK.
    void OkShortcut() { OkClick(0); }
    // The close box does what OK does: the screen's own checks and saving
    // (a screen's working copy too); false when they refuse.
    bool CanClose() override;
    // Ctrl+E, Ctrl+I: only while the button is visible.
    void ExportShortcut();
    void ImportShortcut();
    // Export and Import store a changed row first, once it passes the
    // checks of OK (PassesOk); refused, they do nothing more.
    bool Export();
    bool Import();
    // The checks OK runs on the row, and what it writes into the row,
    // without storing it or closing: every key that stores the row runs
    // them first. False when one refused, its message shown. A control
    // screen's own checks of the row (Validate); a screen that keeps what is
    // typed apart writes it into the rows on OK only.
    virtual bool PassesOk() { return Validate(); }
};

// The one-row screen TFrmEcrPrgMntCtrlDtl.
class PrgDetailScreen : public PrgCtrlScreen {
public:
    PrgDetailScreen(TableCursor& table, tEcrPrg* prg);
    // The base activation, arrows cleared.
    void Activate() override;
    // The close box saves the row only when it was changed (the base rule):
    // a row merely looked at is not posted again.
    bool CanClose() override { return PrgMaintScreen::CanClose(); }
    // Save and move: the screen's OK with tag 1, then post, move, edit,
    // re-activate; a refused row stays where it is (false, nothing moved).
    virtual bool NextButtonClick();
    virtual bool PrevButtonClick();
    // Ctrl+F, Ctrl+L, Ctrl+S: the same checks of OK first, then post (and
    // move); false when refused, nothing stored or moved.
    bool FirstClick();
    bool LastClick();
    bool SaveClick();
    // The screen's own OK with tag 1: its checks and what it writes into the
    // row, nothing posted or closed.
    bool PassesOk() override;
    void CancelRowClick();
    virtual void DeleteClick();
    // The close box hides the screen (its grid frees it).
    bool NextHot = false, PrevHot = false, ArrowDown = false;

private:
    bool move(bool forward);
};

// The TEC PLU grid is the shared PLU grid (which needs the classes above).
#include "PluGridScreen.h"
