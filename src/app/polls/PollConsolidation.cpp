/*
 * Sums the report rows of several polls of one report type into one temporary poll, then deletes
 * it again. ConsolidationRanges::Parse turns the dialog's text into checked numeric ranges, and
 * PollsQuery and QualifyingPolls find the poll ids that fall within them. SumQuery builds a
 * grouping SELECT over the report's data table. Build runs that query, appends a header row marked
 * with "Misc Info 3" = -1, and writes one data row per result row inside transactions on the poll
 * and report databases. Without a report field list, fillDescriptions then replaces text columns
 * with values from the latest qualifying poll. Remove deletes one built poll, and RemoveLeftovers
 * deletes every marked header.
 */
#include "PollConsolidation.h"

#include "DmAllPolls.h"
#include "EcrRptUnit.h"
#include "FieldValue.h"
#include "GlobalValues.h"
#include "SchemaEngine.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QHash>
#include <QSqlRecord>
#include <cmath>

namespace {

// Makes an SQL text literal by doubling each single quote: it's becomes 'it''s'.
QString sqlText(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

bool isSummed(FieldType t)
{
    // Only these types are summed; selectColumns drops Logical fields and treats text as constant.
    return t == FieldType::Short || t == FieldType::Long || t == FieldType::Number || t == FieldType::Money;
}

bool contains(const QStringList& list, const QString& name)
{
    // Field names are matched case-insensitively throughout this file.
    return list.contains(name, Qt::CaseInsensitive);
}

// A value of the sum query into a field, by the field's assignment rules.
void setFromSql(TableField& f, const QVariant& v)
{
    // A null clears the field. Integer, float and text fields take the query value as it is, and
    // every other type is converted through FieldValue::FromSql.
    if (v.isNull())
        f.Clear();
    else if (IsIntegerType(f.DataType()) || IsFloatType(f.DataType()) || IsTextType(f.DataType()))
        f.SetValue(v);
    else
        f.SetValue(FieldValue::FromSql(f.DataType(), v));
}

// The key values of a row as one text (a null apart from every text).
QString keyText(const QSqlQuery& q, int first, int count)
{
    // Example: a null then 'A' give \x01, a unit separator, \x02A and a unit separator. The
    // prefixes keep a null apart from an empty text, which would be \x02 alone.
    QString out;
    for (int i = first; i < first + count; ++i) {
        const QVariant v = q.value(i);
        out += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
        out += QChar(0x1F);
    }
    return out;
}

QString idList(const QList<int32_t>& polls)
{
    QStringList ids;
    ids.reserve(polls.size());
    for (int32_t id : polls)
        ids << QString::number(id);
    // The ids are written inline as numbers, for example "3, 8, 11", because the IN list has no
    // fixed length.
    return ids.join(QStringLiteral(", "));
}

} // namespace

// ---- the ranges -----------------------------------------------------------

std::optional<ConsolidationRanges> ConsolidationRanges::Parse(TDateTime start, TDateTime end,
                                                              const QString& firstStore, const QString& lastStore,
                                                              const QString& firstMachine,
                                                              const QString& lastMachine, const QString& pollType,
                                                              const QString& pollArea, bool exportToFile)
{
    ConsolidationRanges r;
    // If any bound is not an integer, the whole set is refused.
    if (!TryStrToInt(firstStore, r.FirstStore) || !TryStrToInt(lastStore, r.LastStore) ||
        !TryStrToInt(firstMachine, r.FirstMachine) || !TryStrToInt(lastMachine, r.LastMachine))
        return std::nullopt;
    // floor drops the time of day so each range covers whole days. PollsQuery then stretches the
    // end day to its last millisecond.
    r.StartDate = std::floor(start);
    r.EndDate = std::floor(end);
    // Reversed ranges are refused, while equal bounds are allowed.
    if (r.LastStore < r.FirstStore || r.LastMachine < r.FirstMachine || r.EndDate < r.StartDate)
        return std::nullopt;
    r.PollType = pollType;
    r.PollArea = pollArea;
    r.ExportToFile = exportToFile;
    return r;
}

// ---- the consolidation ----------------------------------------------------

PollConsolidation::PollConsolidation(tEcrRpt& report, TableCursor& clickedPoll, const ConsolidationRanges& ranges)
    : m_report(report),
      m_ecrClass(clickedPoll.FieldByName("EcrClass").AsString()),
      m_rptClass(clickedPoll.FieldByName("EcrRptClass").AsString()),
      m_reportName(clickedPoll.FieldByName("Report Name").AsString()),
      m_ranges(ranges)
{
    const QString dbName = report.DataBaseName();
    report.CheckTables({false, GetAliasPath(dbName)});
    m_table = std::make_unique<TableCursor>(dbName, report.DataTableName());
    m_table->Open();
}

PollConsolidation::~PollConsolidation() = default;

bool PollConsolidation::CanConsolidate(const QString& ecrClass, const QString& rptClass)
{
    // Only classes containing "Tec" can be refused; for those, a report class containing any of
    // the four listed names never consolidates.
    if (!ecrClass.contains(QLatin1String("Tec"), Qt::CaseInsensitive))
        return true;
    for (const char* never : {"ClkDaily", "ClkWkly", "ClkPrdc", "InDrawer"})
        if (rptClass.contains(QLatin1String(never), Qt::CaseInsensitive))
            return false;
    return true;
}

ConsolidationSql PollConsolidation::PollsQuery() const
{
    const QString polls = SchemaEngine::QuoteName(tEcrRpt::OpenAllPolls().TableName());
    const auto ref = [&polls](const char* field) { return polls + QStringLiteral(".\"%1\"").arg(QLatin1String(field)); };
    ConsolidationSql sql;
    // A day runs from its first to its last millisecond, in the stored form of a date-time.
    const QString from = FieldValue::IsoText(m_ranges.StartDate, FieldType::Date) + QStringLiteral(" 00:00:00.000");
    const QString to = FieldValue::IsoText(m_ranges.EndDate, FieldType::Date) + QStringLiteral(" 23:59:59.999");
    QStringList conds = {
        QStringLiteral("(%1 >= ?)").arg(ref("Poll Date")),    QStringLiteral("(%1 <= ?)").arg(ref("Poll Date")),
        QStringLiteral("(%1 >= ?)").arg(ref("Store Number")), QStringLiteral("(%1 <= ?)").arg(ref("Store Number")),
        QStringLiteral("(%1 >= ?)").arg(ref("Machine Number")),
        QStringLiteral("(%1 <= ?)").arg(ref("Machine Number")),
    };
    // The parameters follow the placeholders in order: six bounds, then EcrClass if it is added,
    // then EcrRptClass, then type and area when they are not ALL.
    sql.Params = {from, to, m_ranges.FirstStore, m_ranges.LastStore, m_ranges.FirstMachine, m_ranges.LastMachine};
    if (m_rptClass.contains(QLatin1String("Tec"))) { // the TEC families share class names across models
        conds << QStringLiteral("(%1 = ?)").arg(ref("EcrClass"));
        sql.Params << m_ecrClass;
    }
    conds << QStringLiteral("(%1 = ?)").arg(ref("EcrRptClass"));
    sql.Params << m_rptClass;
    sql.Lines << QStringLiteral("select %1 from %2 where %3").arg(ref("Poll Id"), polls, conds.join(QStringLiteral(" and ")));
    // ALL leaves the poll type filter out; the area filter below works the same way.
    if (m_ranges.PollType != QLatin1String("ALL")) {
        sql.Lines << QStringLiteral("and (%1 = ?)").arg(ref("Poll Type"));
        sql.Params << m_ranges.PollType;
    }
    if (m_ranges.PollArea != QLatin1String("ALL")) {
        sql.Lines << QStringLiteral("and (%1 = ?)").arg(ref("Polled Area"));
        sql.Params << m_ranges.PollArea;
    }
    return sql;
}

QList<int32_t> PollConsolidation::QualifyingPolls() const
{
    const ConsolidationSql sql = PollsQuery();
    QSqlQuery q = tEcrRpt::OpenAllPolls().GetDatabase().Exec(
        sql.Text() + QStringLiteral("\norder by \"Poll Date\", \"Poll Id\""), sql.Params);
    QList<int32_t> ids;
    while (q.next())
        ids << int32_t(q.value(0).toLongLong());
    return ids;
}

std::vector<PollConsolidation::Column> PollConsolidation::selectColumns() const
{
    const TableDef& def = m_table->Definition();
    std::vector<Column> cols;
    // With a field list from the report, the columns follow that list and skip names the table
    // lacks.
    if (const std::optional<QStringList>& list = m_report.SQLFieldsList) {
        const QStringList groups = m_report.SQLGroupList.value_or(QStringList());
        const QStringList sums = m_report.SQLSumFieldsList.value_or(QStringList());
        for (const QString& name : *list) {
            const int i = def.FieldIndex(name);
            if (i < 0)
                continue;
            const FieldDef& f = def.Fields.at(i);
            // A listed sum field is summed whatever its type. Text that is not grouped becomes a
            // constant, and everything else is selected as it is.
            if (contains(sums, name))
                cols.push_back({f.Name, Column::Sum});
            else if (IsTextType(f.Type) && !contains(groups, name))
                cols.push_back({f.Name, Column::Constant});
            else
                cols.push_back({f.Name, Column::Plain});
        }
        // Every consolidated row keeps the values it is grouped by.
        for (const QString& name : groups) {
            const int i = def.FieldIndex(name);
            if (i >= 0 && !contains(*list, name))
                cols.push_back({def.Fields.at(i).Name, Column::Plain});
        }
        return cols;
    }
    // Without a list, every field after the first is used: primary-key fields plain, numeric
    // fields summed, logical fields dropped, text constant, anything else plain.
    const IndexDef* primary = def.PrimaryIndex();
    const QStringList keys = primary ? primary->Fields : QStringList();
    for (qsizetype i = 1; i < def.Fields.size(); ++i) {
        const FieldDef& f = def.Fields.at(i);
        const bool key = contains(keys, f.Name);
        if (key)
            cols.push_back({f.Name, Column::Plain});
        else if (isSummed(f.Type))
            cols.push_back({f.Name, Column::Sum});
        else if (f.Type == FieldType::Logical)
            continue;
        else if (IsTextType(f.Type))
            cols.push_back({f.Name, Column::Constant});
        else
            cols.push_back({f.Name, Column::Plain});
    }
    return cols;
}

QStringList PollConsolidation::groupFields() const
{
    if (m_report.SQLGroupList)
        return *m_report.SQLGroupList;
    const TableDef& def = m_table->Definition();
    const IndexDef* primary = def.PrimaryIndex();
    QStringList out;
    // With no primary index, or one with a single field, nothing is grouped and the sum query
    // returns a single row.
    if (!primary || primary->Fields.size() <= 1)
        return out;
    // Example: a primary index of the table's first field plus Dept groups by Dept only.
    for (qsizetype i = 1; i < def.Fields.size(); ++i)
        if (contains(primary->Fields, def.Fields.at(i).Name))
            out << def.Fields.at(i).Name;
    return out;
}

QStringList PollConsolidation::keyFields() const
{
    const TableDef& def = m_table->Definition();
    const IndexDef* primary = def.PrimaryIndex();
    QStringList out;
    if (!primary)
        return out;
    // The index's first field is skipped, and so are date-time fields. The remaining fields
    // identify a row across polls for fillDescriptions.
    for (qsizetype i = 1; i < primary->Fields.size(); ++i) {
        const int f = def.FieldIndex(primary->Fields.at(i));
        if (f >= 0 && !IsDateTimeType(def.Fields.at(f).Type))
            out << def.Fields.at(f).Name;
    }
    return out;
}

ConsolidationSql PollConsolidation::SumQuery(const QList<int32_t>& polls) const
{
    const QString t = SchemaEngine::QuoteName(m_table->TableName());
    const auto ref = [&t](const QString& field) { return t + QLatin1Char('.') + SchemaEngine::QuoteName(field); };
    ConsolidationSql sql;
    // A table with one field has nothing to sum, so everything is selected.
    if (m_table->Definition().Fields.size() == 1) {
        sql.Lines << QStringLiteral("select *");
    } else {
        QStringList entries;
        for (const Column& c : selectColumns()) {
            const QString as = QStringLiteral(" as ") + SchemaEngine::QuoteName(c.Name);
            switch (c.Entry) {
            case Column::Sum:
                entries << QStringLiteral("SUM(%1)").arg(ref(c.Name)) + as;
                break;
            case Column::Constant:
                // A constant column holds its own name as text; fillDescriptions may replace it
                // later.
                entries << QStringLiteral("(%1)").arg(sqlText(c.Name)) + as;
                break;
            case Column::Plain:
                entries << QStringLiteral("(%1)").arg(ref(c.Name)) + as;
                break;
            }
        }
        sql.Lines << QStringLiteral("select ") + entries.join(QStringLiteral(", "));
    }
    // Example: select SUM("T"."Qty") as "Qty", ("T"."Dept") as "Dept" from "T" where ("T"."Poll
    // Id" IN (3, 8)) group by "T"."Dept".
    sql.Lines << QStringLiteral("from %1 where (%2 IN (%3))").arg(t, ref(QStringLiteral("Poll Id")), idList(polls));
    QStringList groups;
    for (const QString& g : groupFields())
        groups << ref(g);
    sql.Lines << (groups.isEmpty() ? QString() : QStringLiteral("group by ") + groups.join(QStringLiteral(", ")));
    return sql;
}

int32_t PollConsolidation::Build(const QList<int32_t>& polls, IConsolidationStatus& status)
{
    status.SetStatus(QStringLiteral("Creating New Report Record..."));
    const ConsolidationSql sum = SumQuery(polls);
    TableCursor& header = tEcrRpt::OpenAllPolls();
    Database& pollDb = header.GetDatabase();
    Database& rptDb = m_table->GetDatabase();
    // When both tables are in one database, one transaction covers both; otherwise the report
    // database gets a second one.
    Transaction pollTr(pollDb);
    std::optional<Transaction> rptTr;
    if (&rptDb != &pollDb)
        rptTr.emplace(rptDb);

    // The sums, read before the first row is written to the same table.
    std::vector<QSqlRecord> rows;
    {
        // All result rows are held in memory before any row is appended.
        QSqlQuery q = rptDb.Exec(sum.Text(), sum.Params);
        while (q.next())
            rows.push_back(q.record());
    }
    status.ShowProgress();
    TableCursor& t = *m_table;
    try {
        header.Append();
        header.FieldByName("EcrClass").SetAsString(m_ecrClass);
        header.FieldByName("EcrRptClass").SetAsString(m_rptClass);
        header.FieldByName("Report Name").SetAsString(m_reportName);
        // The header records the ranges: Poll Date and Ecr Date hold the start and end, Machine Id
        // the first store, Store Number the last store, Machine Number the first machine and Z
        // Counter the last machine.
        header.FieldByName("Poll Date").SetAsDateTime(m_ranges.StartDate);
        header.FieldByName("Ecr Date").SetAsDateTime(m_ranges.EndDate);
        header.FieldByName("Machine Id").SetAsString(QString::number(m_ranges.FirstStore));
        header.FieldByName("Store Number").SetAsInteger(m_ranges.LastStore);
        header.FieldByName("Machine Number").SetAsInteger(m_ranges.FirstMachine);
        header.FieldByName("Z Counter").SetAsInteger(m_ranges.LastMachine);
        header.FieldByName("Poll Type").SetAsString(m_ranges.PollType);
        header.FieldByName("Polled Area").SetAsString(m_ranges.PollArea);
        // -1 marks a consolidated poll; RemoveLeftovers deletes every header marked this way.
        header.FieldByName("Misc Info 3").SetAsInteger(-1);
        header.Post();
        // The new poll's id is read back after Post.
        m_pollId = header.FieldByName("Poll Id").AsInteger();

        // With a report field list and a "Number" field, rows are numbered 1, 2, 3 in result
        // order.
        TableField* number = m_report.SQLFieldsList ? t.FindField("Number") : nullptr;
        int count = 0;
        for (const QSqlRecord& rec : rows) {
            status.StepProgress();
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(m_pollId);
            ++count;
            if (number)
                number->SetAsInteger(count);
            for (int c = 0; c < rec.count(); ++c) {
                QString name = rec.fieldName(c);
                // A result column named "SUM OF Qty" writes to Qty, since the first seven
                // characters are dropped.
                if (name.startsWith(QLatin1String("SUM OF "), Qt::CaseInsensitive))
                    name = name.mid(7);
                TableField* f = t.FindField(name);
                if (!f || f->FieldName().compare(QLatin1String("Poll Id"), Qt::CaseInsensitive) == 0)
                    continue; // the row belongs to the consolidated poll
                // A value that cannot be stored is reported, and the rest of the row is still
                // written.
                try {
                    setFromSql(*f, rec.value(c));
                } catch (const Exception&) {
                    Ui().ShowMessage(QStringLiteral("Error writing to SQL table"));
                }
            }
            try {
                t.Post();
            } catch (const Exception& e) {
                // A row that fails to post is cancelled and reported, and the loop goes on with
                // the next row.
                t.Cancel();
                Ui().ShowMessage(QStringLiteral("Error writing to SQL table\n") + e.Message());
            }
        }
        // Runs only without a report field list, and before the commits, so the updates share the
        // transactions.
        if (!m_report.SQLFieldsList)
            fillDescriptions(polls, status);
        if (rptTr)
            rptTr->Commit();
        pollTr.Commit();
    } catch (...) {
        // Rolled back as the transactions go: nothing to remove, no row left pending.
        m_pollId = 0;
        for (TableCursor* c : {&header, &t})
            if (c->State() == CursorState::Edit || c->State() == CursorState::Insert)
                c->Cancel();
        throw;
    }
    return m_pollId;
}

void PollConsolidation::fillDescriptions(const QList<int32_t>& polls, IConsolidationStatus& status)
{
    QStringList texts;
    for (const Column& c : selectColumns())
        if (c.Entry == Column::Constant)
            texts << c.Name;
    if (texts.isEmpty())
        return;
    status.SetStatus(QStringLiteral("Finding Appropriate Descriptors..."));
    const QStringList keys = keyFields();
    QStringList cols;
    for (const QString& k : keys)
        cols << SchemaEngine::QuoteName(k);
    for (const QString& c : texts)
        cols << SchemaEngine::QuoteName(c);
    const QString t = SchemaEngine::QuoteName(m_table->TableName());
    Database& db = m_table->GetDatabase();

    // The values of the latest qualifying poll (polls come in the order they
    // were polled) that has the keys; within one poll its last such row.
    QHash<int32_t, qsizetype> rank;
    // Example: polls [4, 9, 2] rank 4 as 0, 9 as 1 and 2 as 2. A key found in both poll 9 and poll
    // 2 takes poll 2's values.
    for (qsizetype i = 0; i < polls.size(); ++i)
        rank.insert(polls.at(i), i);
    QHash<QString, std::pair<qsizetype, QVariantList>> latest;
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT \"Poll Id\", %1 FROM %2 WHERE \"Poll Id\" IN (%3) ORDER BY rowid")
                                  .arg(cols.join(QStringLiteral(", ")), t, idList(polls)));
        while (q.next()) {
            const qsizetype r = rank.value(int32_t(q.value(0).toLongLong()), -1);
            const QString key = keyText(q, 1, int(keys.size()));
            const auto it = latest.constFind(key);
            // Only a value from a higher-ranked poll is kept. An equal rank replaces the stored
            // value, so within one poll the last row by rowid wins.
            if (it != latest.constEnd() && it->first > r)
                continue;
            QVariantList values;
            for (qsizetype i = 0; i < texts.size(); ++i)
                values << q.value(int(1 + keys.size() + i));
            latest.insert(key, {r, values});
        }
    }
    std::vector<std::pair<qint64, QVariantList>> updates;
    {
        // The new poll's rows are matched by the same key text. Rows with no match keep their
        // constant text.
        QSqlQuery q = db.Exec(QStringLiteral("SELECT rowid%1 FROM %2 WHERE \"Poll Id\" = ? ORDER BY rowid")
                                  .arg(keys.isEmpty() ? QString() : QStringLiteral(", ") + cols.mid(0, keys.size()).join(QStringLiteral(", ")), t),
                              {m_pollId});
        while (q.next()) {
            status.StepProgress();
            const auto it = latest.constFind(keyText(q, 1, int(keys.size())));
            if (it != latest.constEnd())
                updates.emplace_back(q.value(0).toLongLong(), it->second);
        }
    }
    QStringList sets;
    for (const QString& c : texts)
        sets << SchemaEngine::QuoteName(c) + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(t, sets.join(QStringLiteral(", ")));
    for (auto& [rowId, values] : updates) {
        QVariantList params = values;
        params << rowId;
        // One UPDATE is run per matched row, addressed by its rowid.
        db.Exec(update, params);
    }
}

void PollConsolidation::Remove()
{
    // Nothing was built, or it was already removed, so calling Remove a second time does nothing.
    if (m_pollId == 0)
        return;
    const int32_t id = m_pollId;
    Database& rptDb = m_table->GetDatabase();
    Database& pollDb = tEcrRpt::OpenAllPolls().GetDatabase();
    Transaction pollTr(pollDb);
    std::optional<Transaction> rptTr;
    if (&rptDb != &pollDb)
        rptTr.emplace(rptDb);
    // The rows from the table they were written to, then the header (whose cascade finds none left).
    rptDb.Exec(QStringLiteral("DELETE FROM %1 WHERE \"Poll Id\" = ?").arg(SchemaEngine::QuoteName(m_table->TableName())),
               {id});
    dmAllPolls().DeletePoll(id, m_rptClass);
    if (rptTr)
        rptTr->Commit();
    pollTr.Commit();
    // Cleared only after both commits; if either commit throws, the id stays set.
    m_pollId = 0;
}

int PollConsolidation::RemoveLeftovers()
{
    Database& db = OpenDatabase(GetDataAlias());
    // Without a poll table there is nothing to remove.
    if (!db.TableExists(QStringLiteral("AllPolls")))
        return 0;
    std::vector<std::pair<int32_t, QString>> found;
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT \"Poll Id\", \"EcrRptClass\" FROM \"AllPolls\" WHERE \"Misc Info 3\" = -1"));
        while (q.next())
            found.emplace_back(q.value(0).toInt(), q.value(1).toString());
    }
    // The ids are collected first, so the query is finished before the deletes change the table.
    for (const auto& [id, rptClass] : found)
        dmAllPolls().DeletePoll(id, rptClass);
    // The count of marked polls that were found and deleted.
    return int(found.size());
}
