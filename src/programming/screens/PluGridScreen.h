#pragma once
// The PLU grid of every model family, without its window: the generic
// program grid (PrgGridScreen) with a PLU number box that finds or begins a
// PLU, the stamps of new and saved rows, Verify, Fill Blanks and the listing
// export, all described by the family's table (PluGridSpec). A family's grid
// is this class with its table; what a family does beyond it (the scale's
// delete queue) is a hook. The window is TfrmPluGrid (PluGridWindows.h).
//
//   PluGridScreen grid(prg.OpenPrgTable(), &prg, MySpec());
//   grid.Activate();          // the stamps' hooks, the PLU box
//   grid.Verify();            // "Field Mode is blank" on the first row lacking it
//   grid.FillBlanks();        // the fill-option dialog, then the pass
//   grid.WriteListing(path);  // the "TecExport" layout
//
// Handlers go on the program's table through ScreenHooks: ReleaseHooks()
// (the window closing, or the destructor) takes them off again.

#include "EcrPrgMntFm.h"
#include "PluFillDefaults.h"
#include "ScreenHooks.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A check of Verify. Message: "" gives "Field <Field> is blank" or "Field
// <Field> must be greater than 0".
struct PluCheck {
    enum Kind { NotBlank, AboveZero };
    QString Field;
    Kind What = NotBlank;
    QString Message = {};
};

// One column of a listing export line: a running number from 1, a number
// in its shortest decimal form, a text in double quotes (quotes doubled), a
// price with exactly two decimals, or a whole number.
struct PluListingColumn {
    enum Kind { RunningNumber, Number, Text, Price, Integer };
    QString Title;
    Kind What;
    QString Field = {};
};

struct PluGridSpec {
    QString ClassName;             // the window's class ("TfrmEcrPrgTecSL9000PluV28Grd")
    QString CodeField;             // the PLU number the box shows and finds
    QString NameField;             // the descriptor box's field

    // The PLU number box and the descriptor box.
    bool BoxEnabled = true;        // false: they only show the current row
    QString BoxLabel = QStringLiteral("PLU Number");
    QString BoxMask = QStringLiteral("000000");
    int BoxMaxLength = 7;
    QString BoxLow = QStringLiteral("0");
    QString BoxHigh = QStringLiteral("999999.");
    QString NameLabel = QStringLiteral("Descriptor");
    // The descriptor typed goes into the row as it is and is checked when the
    // row is saved (false: a character the field cannot store is refused at once).
    bool NameCheckedOnSave = false;
    // A lookup in the box goes back to the primary index first.
    bool BoxUsesPrimaryIndex = true;
    // "Search By": its items made from the field lists of the table's
    // indexes, in index order (none: one item per index).
    std::function<QStringList(const QStringList& indexes)> SearchItems = {};

    // Stamps: ModifiedField := now on every post ("" none). NewRow: after the
    // base defaults, in order. With "Use Register Default for New PLUs"
    // ("TECExport"/"Default") off, the fields from the BlankFrom-th (0-based)
    // to the one BlankKeepLast from the end are blanked again (BlankFrom < 0:
    // never).
    QString ModifiedField = QStringLiteral("DtModified");
    std::vector<PluFieldValue> NewRow;
    int BlankFrom = -1;
    int BlankKeepLast = 3;
    // Values a copied row takes after the copied ones, in order (the MA
    // 1650 numbers a copy after the last row).
    std::vector<PluFieldValue> CopyValues = {};

    // Verify (no checks: the button is hidden).
    std::vector<PluCheck> Checks;
    QString VerifyNote = QStringLiteral("This button checks for incorrect PLU Fields");
    QString VerifiedMessage = QStringLiteral("PLU Table Verified");
    // A row whose DuplicateField equals the row's before it (in the table's
    // order) fails Verify with DuplicateMessage ("" : no such check).
    QString DuplicateField = {};
    QString DuplicateMessage = {};
    // A row whose UniqueField holds the value of any row before it fails
    // Verify, the message naming both PLUs ("" : no such check).
    QString UniqueField = {};

    // Fill Blanks (no register defaults: the button is hidden): the register
    // defaults in field order, the user-defined dialog (null: none).
    std::vector<PluFieldValue> RegisterDefaults;
    const PluFillDialogSpec* UserDefaults = nullptr;
    QString FillNote = QStringLiteral("This button fills in blank PLU Fields with default values");
    QString FilledMessage = QStringLiteral("Fill Blanks has completed");

    // The listing export's layouts by "ListingIndex" (none: no button).
    std::vector<std::vector<PluListingColumn>> Listings;
    // The row being edited is saved before the listing is written (false:
    // it is left as it is, and a new row not yet saved is not listed).
    bool ListingSavesRow = true;

    // Deleting asks "Delete Current Record?" first, naming the PLU.
    bool ConfirmDelete = true;
};

// The message of a check the current row fails; nothing when it passes.
std::optional<QString> PluCheckRefusal(TableCursor& row, const PluCheck& check);

// Register defaults and checks made from field lists.
std::vector<PluCheck> PluBlankChecks(const QStringList& fields);
std::vector<PluFieldValue> PluFixedValues(const QStringList& fields, const QVariant& value);
// The three listing layouts of every family: "AutoNum" then the columns,
// the columns, the columns then the department.
std::vector<std::vector<PluListingColumn>> PluListingLayouts(const std::vector<PluListingColumn>& columns,
                                                             const PluListingColumn& dept);
// A new PLU's name: "PLU" and the code padded with zeros to `digits`, cut to
// `width` characters (a code that is no number counts as 0).
QString PaddedPluName(double code, int digits, int width);

class PluGridScreen : public PrgGridScreen, private CursorObserver {
public:
    PluGridScreen(TableCursor& table, tEcrPrg* prg, const PluGridSpec& spec);
    ~PluGridScreen() override;
    const PluGridSpec& Spec() const { return *m_spec; }

    // The grid activation; then the hooks and the PLU box.
    void Activate() override;
    // The generic copy, then the family's CopyValues.
    void Copy(const QStringList& columns = {}) override;
    // The hooks again (the window became active after another screen on the
    // same table had its own), and off again (the window closed).
    virtual void InstallHooks();
    void ReleaseHooks() { m_hooks.Release(); }

    // tblToUseNewRecord: the grid's defaults, then the family's.
    void NewRecord(TableCursor& table) override;
    // tblToUseBeforePost: the grid's checks, Verify's checks of the PLU
    // code, then the stamp.
    void BeforePost(TableCursor& table);

    // The PLU number box: its text follows the current row.
    QString PluText() const { return m_pluText; }
    std::function<void()> OnPluTextChanged;
    // The box's text typed.
    void SetPluText(const QString& text);
    // edtPLUExit / Enter: moves to the typed PLU or begins it; a row being
    // edited is posted when a value in it changed and its PLU number is
    // above 0, else dropped.
    void PluEntered();
    // The lookup went back to the primary index: "Search By" shows its first item.
    std::function<void()> OnSearchIndexChanged;

    // btnVerifyClick: the first failing check's message, its row current;
    // true when every row passed (the table at its end). Besides its own
    // checks, a row fails what the program's detail screen refuses on OK
    // (PrgRowChecks.h), however it was stored.
    bool Verify();
    // btnFillBlanksClick: the fill-option dialog, the user-defined dialog
    // when chosen, then the pass; false when a dialog was cancelled or a row
    // was refused (rows before it keep their values).
    bool FillBlanks();
    // The pass itself: each row's blank fields get the values, a row with
    // anything filled is posted, the others left as they were.
    bool Fill(const std::vector<PluFieldValue>& values);

    // The listing export to a file chosen in the save dialog.
    bool ListingExport();
    // The lines of a layout (another index writes none), header first when
    // asked; the cursor ends on the first row.
    QStringList ListingLines(int layout, bool headers);
    // The "TecExport" layout and header setting into a file, lines ended by CR LF.
    bool WriteListing(const QString& path);

    // Delete: the generic confirmation (when the family asks for it), then the
    // family's question (false: the row stays), then the deletion.
    std::function<bool(TableCursor& row)> ConfirmRowDelete;
    void DeleteClick() override;
    // "PLU <code> <name>".
    QString RecordName() override;

    // "Use Register Default for New PLUs".
    static bool RegisterDefaultsForNewRows();

protected:
    ScreenHooks& Hooks() { return m_hooks; }

private:
    void CursorChanged(TableCursor& cursor, CursorEvent event, int field) override;
    void showCode();
    void setValue(TableCursor& row, const PluFieldValue& v);
    const PluGridSpec* m_spec;
    ScreenHooks m_hooks;
    bool m_listen = true;
    bool m_pluChanged = false;
    QString m_pluText;
};

// The PLU grid of the TEC registers whose PLU table has "PLU Code", "PLU
// Name", "Preset Price", "Link-Dept", "DtAdded" and "DtModified": the box
// keeps the chosen order, no Verify or Fill Blanks, the listing by "TecExport".
const PluGridSpec& TecPluGridSpec();

class TecPluGridScreen : public PluGridScreen {
public:
    TecPluGridScreen(TableCursor& table, tEcrPrg* prg) : PluGridScreen(table, prg, TecPluGridSpec()) {}
    // The generic grid's deletion: asked first, also for a row not yet written.
    void DeleteClick() override { PrgGridScreen::DeleteClick(); }
};
