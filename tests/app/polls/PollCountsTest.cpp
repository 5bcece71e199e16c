// The kept counts of the poll tables stay exact whatever writes them: polls
// saved and deleted, a consolidation's temporary poll written and removed
// by statements of its own, and an import into a table.

#include "GlobalValues.h"
#include "KDbBckp.h"
#include "PollConsolidation.h"
#include "PolledHome.h"
#include "SchemaEngine.h"
#include "TableCounts.h"

#include <QFile>

namespace {

class PollCounts : public PolledHome {
protected:
    // Every named table counted by a cursor (so its count is kept from then
    // on) and against its rows.
    void expectCountsExact(const QStringList& tables, const char* after)
    {
        for (const QString& table : tables) {
            TableCursor c(Data(), table);
            c.Open();
            EXPECT_EQ(c.RecordCount(), Count(table)) << table.toStdString() << " after " << after;
            const QStringList kept = Rows(QStringLiteral("SELECT n FROM \"_RowCounts\" WHERE name = '%1'").arg(table.toLower()));
            EXPECT_EQ(kept.value(0).toInt(), Count(table)) << table.toStdString() << " kept, after " << after;
        }
    }
};

} // namespace

TEST_F(PollCounts, SavesDeletesConsolidationAndImportKeepTheCountsExact)
{
    const QStringList polls = {"AllPolls", "tEcrRptTecDept"};
    const int a1 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100000, 300}, {7, 2000, 100}}, 10), At(3, 4, 0));
    expectCountsExact(polls, "the first poll");
    Poll("REG-B", "tEcrRptTecDept", DeptPoll({{5, 100, 100}, {7, 200, 100}, {9, 50, 100}}, 20), At(3, 5));
    expectCountsExact(polls, "a second poll");

    {
        AllPollsViewer v(dialogs);
        ASSERT_TRUE(v.tblLocalAllPolls.Locate("Poll Id", {a1}));
        v.CellClick(v.tblLocalAllPolls.RecNo() - 1, Qt::NoModifier);
        PresentedPolls shown({"Code"});
        bool consolidating = false;
        shown.During = [&] {
            // While the temporary poll is shown, its header and rows are counted too.
            consolidating = true;
            expectCountsExact(polls, "the temporary poll written");
        };
        dialogs.Ranges = ConsolidationRanges::Parse(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), "12", "12", "1", "2",
                                                    "ALL", "ALL", false);
        v.Consolidate();
        EXPECT_TRUE(consolidating) << ui.Messages.join('\n').toStdString();
    }
    expectCountsExact(polls, "the consolidation");

    std::unique_ptr<tMachine> m = GetMachine("REG-B");
    tEcrRpt* dept = m->GetEcr()->FindRptByClass("tEcrRptTecDept");
    dept->DeleteLastPoll();
    expectCountsExact(polls, "the last poll deleted");

    TableDef items("Imported");
    items.AddField("Code", FieldType::Long).AddField("Price", FieldType::Money).AddIndex("", "Code", IndexOption::Primary);
    SchemaEngine::CheckTable(Data(), items);
    expectCountsExact({"Imported"}, "an empty table");
    QFile csv(Home() + "/prices.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("\"Code\",\"Price\"\r\n11,1.25\r\n12,2.5\r\n13,3\r\n");
    csv.close();
    TKDBBackup backup;
    backup.SetDatabaseName(GetDataAlias());
    backup.ImportWithHeader("Imported", csv.fileName());
    expectCountsExact({"Imported"}, "an import");
}
