#pragma once
// The printed report base form and the Zero Skip rule.
//
// Every report type prints and previews its polls through a form of its own
// derived from TQrEcrRpt: Letter, portrait, 10 mm margins, Arial 10 point,
// the page header "TitleBand1" with the poll's header values from the poll
// table, the column header "ColumnHeaderBand1", the detail band
// "DetailBand1" printed once per row of the report table TheTable, which
// shows the rows of the poll the poll table stands on ("Poll Id" link).
// Nothing prints when the poll has no rows.
//
// Page header (millimetres from the band's top-left corner):
//   QRSysData1  title, centred, 18 point, 1.1 down (each form sets its title)
//   QRLabel10 "Date Printed:" 4.2 / QRSysData2 date and time 25.4   (top 1.6)
//   QRLabel12 "Page:" 168.5 / QRSysData4 page number 179.4          (top 1.6)
//   QRLabel1 "Machine ID:"     QRDBText3 "Machine Id"     4.2 / 33.9, top 10.1
//   QRLabel2 "Store Number:"   QRDBText1 "Store Number"   4.2 / 33.9, top 15.3
//   QRLabel5 "Machine Number:" QRDBText2 "Machine Number" 4.2 / 33.9, top 20.6
//   QRLabel3 "Polled Date:"    QRDBText6 "Poll Date"      74.1 / 95.8, top 10.1
//   QRLabel4 "ECR Date:"       QRDBText4 "Ecr Date"       74.1 / 95.8, top 15.3
//   QRLabel6 "Z Counter:"      QRDBText5 "Z Counter"      74.1 / 95.8, top 20.6
//   QRLabel7 "Totalizer:"      QRDBText9 "Data Type"      141.8 / 158.8, top 10.1
//   QRLabel8 "Type:"           QRDBText7 "Poll Type"      141.8 / 158.8, top 15.3
//   QRLabel9 "Area:"           QRDBText8 "Polled Area"    141.8 / 158.8, top 20.6
// A poll row whose "Misc Info 3" is -1 holds consolidated data: the header
// then reads "First Store:", "Last Store:", "First Machine:", "Last
// Machine:", "First Date:", "Last Date:" and the three values under the
// date captions move right to 97.9 mm.
//
// Zero Skip: with it on, a printed line whose tested values (as a rule its
// count and its amount) are all null or exactly 0 is left out. It acts on
// printing and preview only. The program holds one flag, ZeroSkipFlag
// (EcrRptUnit.h): the automatic print after a save loads it from the
// setting "Zero Skip" of section "Reports" (default true), the polled-data
// viewer sets it from its check box; a form takes the flag's value when it
// is created, and a caller may set the form's own ZeroSkip before printing.

#include "EcrRptUnit.h"
#include "ReportEngine.h"
#include "TableCursor.h"
#include "TableDataSource.h"

#include <initializer_list>

class TQrEcrRpt : public Report {
public:
    // The form of a report object (its owner), with the base bands and page
    // header; its title is the derived form's.
    explicit TQrEcrRpt(tEcrRpt& owner);

    tEcrRpt& Owner() const { return *m_owner; }

    // The tables a run prints from (not owned): the poll table standing on
    // the poll's header row, which the page header reads, and the report
    // table TheTable showing exactly that poll's rows.
    void SetTables(TableCursor* pollRow, TableCursor* rows);
    TableCursor* PollTable() const { return m_pollRow.Cursor(); }
    TableCursor* TheTable() const { return m_rows.Cursor(); }
    ReportDataSource& PollRow() { return m_pollRow; }
    // True when TheTable shows at least one row.
    bool HasRows();

    ReportBand* TitleBand1 = nullptr;
    ReportBand* ColumnHeaderBand1 = nullptr;
    ReportBand* DetailBand1 = nullptr;

    // The Zero Skip state this form prints with.
    bool ZeroSkip = false;
    // True when Zero Skip leaves the current row's line out: it is on and
    // every tested field, taken in the order given, is null or 0. A tested
    // field the table lacks raises EReportError.
    bool ZeroSkipped(std::initializer_list<const char*> fields) const;
    bool ZeroSkipped(const QStringList& fields) const;

    // The base handler of the page header (relabels consolidated data). A
    // form with a title handler of its own runs this one first.
    void TitleBand1BeforePrint(ReportBand& band, bool& printBand);

    // The column headings, bold (and underlined unless said otherwise), as
    // QRLabel13, QRLabel14, ... in a column header band of 7.1 mm.
    struct ColumnHead {
        const char* Caption;
        double Left;
    };
    void AddColumnHeads(std::initializer_list<ColumnHead> heads, bool underline = true);

    // The names table of forms that print names (not owned; may be null):
    // the table of the report's names program (tEcrRptTec::OpenNamesTable),
    // opened by OpenNames.
    TableCursor* tblDesc = nullptr;

protected:
    // Opens the report's names table into tblDesc (kept by the form).
    void OpenNames();
    // The nameField of the tblDesc row whose primary key is `key`, or "Undefined".
    QString NameOf(const QVariant& key, const QString& nameField = QStringLiteral("Name")) const;

    // The page header of most report forms (see AddPolledRegisterRow).
    struct PolledRegisterRow {
        // QRLabel7's caption, QRDBText9 then showing "Misc Info 3" (the
        // register number); nullptr keeps "Totalizer:" and "Data Type".
        const char* RegCaption = nullptr;
        // The page header framed on all four sides.
        bool Framed = false;
        // The names of "Polled Register:" and the poll row's "Misc Data 2"
        // and "Misc Data 3".
        const char* Label = "QRLabel11";
        const char* List = "QRDBText10";
        const char* ListMore = "QRDBText11";
    };
    // The page header of 31.5 mm with the register number of `row` and a
    // fourth row, 25.9 mm down: "Polled Register:" at 4.2 mm, the poll row's
    // "Misc Data 2" (the polled registers) at 33.9 mm and "Misc Data 3" at
    // 86.5 mm, and the consolidation markers (lblConsol2 over the list,
    // lblConsol at 158.8 mm), which the page header's handler sets after the
    // base handler has run.
    void AddPolledRegisterRow(const PolledRegisterRow& row);
    // The consolidation markers of the page header, disabled until the
    // title handler sets them: lblConsol2 "CONSOLIDATION" and lblConsol
    // "Consolidated Data" (bold).
    void AddConsolidationMarkers(double consol2Left, double consolLeft, double top);
    // lblConsol for "Polled Area" "AREA 3" or "AREA 4", lblConsol2 for
    // "Misc Info 3" = -1.
    void SetConsolidationMarkers();
    // The poll row's "Misc Info 3" as a whole number (0 when null).
    int PollMiscInfo3() const;

private:
    tEcrRpt* m_owner;
    std::unique_ptr<TableCursor> m_names;
    TableDataSource m_rows;
    TableDataSource m_pollRow;
};
