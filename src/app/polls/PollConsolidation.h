#pragma once
// Poll consolidation: the reports of one report type over a range of dates,
// stores and machines (optionally only X or Z polls, or one polled area),
// added up into one temporary poll that is previewed, optionally exported,
// and deleted again.
//
// Two queries do the work. The polls query selects the qualifying polls
// from "AllPolls"; the sum query adds up their rows in the report table,
// grouped by the report's columns:
//   - with a field list (tEcrRpt::SQLFieldsList): each listed field of the
//     table, summed when it is in the sum list, a text field that is not
//     grouped as its own name (a constant); then every grouped field the
//     list leaves out, so that each consolidated row keeps its keys;
//     grouped by the group list;
//   - without one: every field after "Poll Id", a number that is not a key
//     of the primary index summed, a Logical left out, a text that is not a
//     key as a constant; grouped by the primary index's keys after "Poll Id".
// The temporary poll is one header row in "AllPolls" ("Misc Info 3" -1
// marks consolidated data; the ranges stand in the fields the printed forms
// relabel) with one report row per row of the sum query ("Number" counting
// from 1 under a field list). Without a field list its constant text
// columns (descriptions) take the value of the row with the same keys in
// the latest qualifying poll (by "Poll Date") that has one.
//
// The temporary poll is written in one transaction (all of it or nothing)
// and deleted in one transaction; whatever fails between, the caller
// removes it (Remove) before the error goes on.

#include "SysUtils.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class tEcrRpt;
class TableCursor;

// The ranges of one consolidation (the dialog "Consolidation Ranges").
struct ConsolidationRanges {
    TDateTime StartDate = 0; // whole days
    TDateTime EndDate = 0;
    int32_t FirstStore = 0;
    int32_t LastStore = 0;
    int32_t FirstMachine = 0;
    int32_t LastMachine = 0;
    QString PollType = QStringLiteral("ALL"); // "ALL", "X", "Z"
    QString PollArea = QStringLiteral("ALL"); // "ALL", "AREA 1" to "AREA 5"
    bool ExportToFile = false;

    // The dialog's OK: the four boxes must be integers, the last store and
    // machine not below the first, the end date (its day) not before the
    // start date. Nothing when they are not ("Options Not OK").
    static std::optional<ConsolidationRanges> Parse(TDateTime start, TDateTime end, const QString& firstStore,
                                                    const QString& lastStore, const QString& firstMachine,
                                                    const QString& lastMachine, const QString& pollType,
                                                    const QString& pollArea, bool exportToFile);
};

// The status window's side of a consolidation.
class IConsolidationStatus {
public:
    virtual ~IConsolidationStatus() = default;
    // The step under way ("Retrieving Qualifing Polls...").
    virtual void SetStatus(const QString& text) = 0;
    // Shows the progress bar (hidden until the rows are written).
    virtual void ShowProgress() = 0;
    // One step of the bar: back to its start at its end, else one further.
    virtual void StepProgress() = 0;
};

// One SQL statement as lines, with its values for the "?" in order.
struct ConsolidationSql {
    QStringList Lines;
    QVariantList Params;
    QString Text() const { return Lines.join(QLatin1Char('\n')); }
};

class PollConsolidation {
public:
    // The report object of the poll clicked, and that poll's header row
    // (the class names and report name are taken from it now).
    PollConsolidation(tEcrRpt& report, TableCursor& clickedPoll, const ConsolidationRanges& ranges);
    ~PollConsolidation();
    PollConsolidation(const PollConsolidation&) = delete;
    PollConsolidation& operator=(const PollConsolidation&) = delete;

    // False for the reports that are never consolidated: a TEC model's
    // time-clock and in-drawer reports ("This report cannot be consolidated").
    static bool CanConsolidate(const QString& ecrClass, const QString& rptClass);

    // The polls query: line 1 the date, store, machine and class conditions,
    // then one line for a poll type and one for an area other than "ALL".
    ConsolidationSql PollsQuery() const;
    // Its "Poll Id"s in the order the polls were polled ("Poll Date", then "Poll Id").
    QList<int32_t> QualifyingPolls() const;
    // The sum query over those polls: select line, source line (the ids in
    // an "IN" list), group line (empty without grouping).
    ConsolidationSql SumQuery(const QList<int32_t>& polls) const;

    // Writes the temporary poll in one transaction and answers its "Poll
    // Id". The status gets "Creating New Report Record...", a progress step
    // per row, and "Finding Appropriate Descriptors..." where descriptions
    // are looked up. A value that a column cannot take shows "Error writing
    // to SQL table" and the row goes on; a row that cannot be written shows
    // the same with the reason.
    int32_t Build(const QList<int32_t>& polls, IConsolidationStatus& status);
    // The temporary poll's "Poll Id" (0 while there is none).
    int32_t ConsolidatedPollId() const { return m_pollId; }
    // Deletes the temporary poll, header row and rows, in one transaction.
    void Remove();
    // Deletes every temporary poll a run left behind ("Misc Info 3" -1: a
    // preview that ended abnormally), header rows and rows; real polls stay.
    // Answers how many there were. Runs at start-up.
    static int RemoveLeftovers();

private:
    struct Column {
        QString Name;
        enum Kind { Plain, Sum, Constant } Entry;
    };
    std::vector<Column> selectColumns() const;
    QStringList groupFields() const;
    QStringList keyFields() const; // primary index fields after the first, not of a date type
    void fillDescriptions(const QList<int32_t>& polls, IConsolidationStatus& status);

    tEcrRpt& m_report;
    QString m_ecrClass;
    QString m_rptClass;
    QString m_reportName;
    ConsolidationRanges m_ranges;
    std::unique_ptr<TableCursor> m_table; // the report table
    int32_t m_pollId = 0;
};
