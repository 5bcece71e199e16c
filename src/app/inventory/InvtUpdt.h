#pragma once
// The inventory interface: hands the PLU sales of polled Z reports to the
// inventory files of the previous edition (InvtFile.h). The polls of the
// wanted kind ("CVInventoryUpdate": by default "PLU", "Z", "AREA 1") that are
// not handed over yet are listed in "Updatable"; each one handed over
// appends its block to the file and is remembered in "Updated" by its "Poll
// Date", "Ecr Date", "Machine Id", "Store Number" and "Machine Number", so it
// is never listed again, whatever its "Poll Id".
//
// Only the PLU tables of four report classes of other register families are
// recognised (InvtReportTables); every poll of this system's report classes
// stops with "Table Error", writes nothing and stays listed.
//
// Behaviours of the windows (InvtUpdtFm.h): InvtUpdtForm (the window
// "Corvane Interface To Pellham Inventory"), ChangeFileForm ("Change File
// Name") and TdmInvtUpdate (the tables of "Select Poll"). Their windows come
// through IInvtUpdtDialogs, the file name through IInvtFileName; messages go
// through Ui().

#include "TableCursor.h"

#include <functional>
#include <memory>

class TInvtFile;

// A report class whose PLU rows the interface hands over: its table and the
// fields of count, amount and PLU code.
struct TInvtReportTable {
    const char* EcrRptClass;
    const char* Table;
    const char* CountField;
    const char* AmountField;
    const char* CodeField;
};
// The recognised report class of that exact name, or nullptr.
const TInvtReportTable* FindInvtReportTable(const QString& ecrRptClass);

// "NO FILE ON RECORD": no inventory file chosen yet.
extern const QString NoFileOnRecord;

// Where the inventory file's name is kept.
class IInvtFileName {
public:
    virtual ~IInvtFileName() = default;
    // NoFileOnRecord when none is kept.
    virtual QString Read() = 0;
    virtual void Write(const QString& fileName) = 0;
};

// The setting "CVInvtUpdate"/"File Name" (default "NO FILE ON RECORD").
class SettingsInvtFileName : public IInvtFileName {
public:
    QString Read() override;
    void Write(const QString& fileName) override;
};

class IInvtUpdtDialogs {
public:
    virtual ~IInvtUpdtDialogs() = default;
    // The save dialog of "Browse" (default extension "DTA", "Pellham
    // Inventory Files|*.DTA|All Files|*.*"); false when cancelled.
    virtual bool BrowseFile(QString& fileName) = 0;
    // "Change File Name", modal.
    virtual void ChangeFile() = 0;
    // "Select Poll" for the file, modal.
    virtual void SelectPoll(const QString& fileName) = 0;
};

// The file name; while none is kept, "Change File Name" is shown once and
// the name read again (still NoFileOnRecord when it was cancelled).
QString FetchInvtFileName(IInvtFileName& setting, IInvtUpdtDialogs& dialogs);

// The window "Corvane Interface To Pellham Inventory".
class InvtUpdtForm {
public:
    InvtUpdtForm(IInvtFileName& setting, IInvtUpdtDialogs& dialogs) : m_setting(setting), m_dialogs(dialogs) {}

    // FormCreate: the file name into the box; false when there is still no
    // file, and the window closes again.
    bool FormCreate();
    // The box "Output File".
    const QString& OutFile() const { return m_outFile; }
    // "Select Poll": "Specify a file to write to." with an empty box, else
    // the dialog "Select Poll" for the box's file.
    void btnOutputClick();
    // "Change File": the dialog "Change File Name", then the name again.
    void Button1Click();

private:
    IInvtFileName& m_setting;
    IInvtUpdtDialogs& m_dialogs;
    QString m_outFile;
};

// The dialog "Change File Name".
class ChangeFileForm {
public:
    ChangeFileForm(IInvtFileName& setting, IInvtUpdtDialogs& dialogs) : m_setting(setting), m_dialogs(dialogs) {}

    // The box "Output File".
    QString OutFile;
    // "Browse": the save dialog's file into the box.
    void btnBrowseClick();
    // "OK": with an empty box the warning "Please enter a File Name" and
    // false (the dialog stays, the box takes the focus); otherwise the box
    // is kept as the file name and true (the dialog closes with OK).
    bool btnOKClick();

private:
    IInvtFileName& m_setting;
    IInvtUpdtDialogs& m_dialogs;
};

// The tables of the dialog "Select Poll", in the data alias, for as long as
// the dialog is open.
class TdmInvtUpdate {
public:
    TdmInvtUpdate(IInvtFileName& setting, IInvtUpdtDialogs& dialogs);
    ~TdmInvtUpdate();
    TdmInvtUpdate(const TdmInvtUpdate&) = delete;
    TdmInvtUpdate& operator=(const TdmInvtUpdate&) = delete;

    TableCursor tblAllPolls;     // "AllPolls", the polls of the wanted kind
    TableCursor tblCVInvtUpdate; // "CVInventoryUpdate", the wanted kind
    TableCursor tblUpdated;      // "Updated", the polls handed over
    TableCursor tblUpdatable;    // "Updatable", the polls still to hand over (the grid)
    TableCursor TheTable;        // the report table of the poll being handed over

    // The grid's columns.
    static const QStringList& GridColumns();
    static TableDef DefineCVInvtUpdate();
    static TableDef DefineUpdated();
    static TableDef DefineUpdatable();

    // FormCreate of "Select Poll", under the wait message "Opening Tables.
    // Please Wait...": "AllPolls" checked (its index "InventoryUpdate" added
    // when missing) and shown by the first row of "CVInventoryUpdate" (a new
    // table gets "PLU", "Z", "AREA 1"); "Updated" opened; "Updatable"
    // emptied and filled with every poll shown whose five values are not in
    // "Updated"; on its first row. Tables are created when missing.
    void OpenTables();
    void CloseTables();

    // OK: the poll of the grid's current row, when there is one.
    void btnOkClick();
    // "Update All": every listed poll in the grid's order, each tried once;
    // a poll that fails stays listed and the run goes on with the next.
    void Button1Click();

    // Hands one poll over; false (and a message) when it was not:
    //   "No more non-updated polls." (nothing listed), "Not Found" (no such
    //   poll), "Table Error" (a report class not recognised, or its table
    //   missing or without its fields), a poll without "Poll Date", "File
    //   Was Not Opened Correctly" (no file chosen, or it cannot be opened),
    //   "GetPolUpdtFl <step>" / "PutPolUpdtFl <step>" (a failed read or
    //   write). Then the file and "Updated" are as they were.
    // Otherwise the block is in the file, the poll in "Updated" and no
    // longer in "Updatable"; a null "Ecr Date" is written as the "Poll Date".
    // Counts of 0 are left out; quantities are the counts in thousandths,
    // amounts the amounts in hundredths times 10, codes rounded to integers.
    bool UpdatePoll(int32_t pollId);

    // How a file is opened (tests replace it to inject failures).
    std::function<std::unique_ptr<TInvtFile>(const QString& fileName)> MakeFile;

private:
    void showWantedPolls();
    void fillUpdatable();
    bool writePoll(int32_t pollId, const TInvtReportTable& kind);

    IInvtFileName& m_setting;
    IInvtUpdtDialogs& m_dialogs;
};
