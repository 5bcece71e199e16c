#pragma once
// A home for the data exchange lists: stored machines (PollingHome), rows
// of a model's program and report tables, and poll header rows. A type
// that is built gets its real table; a type whose layout is not built yet
// gets a table of just the columns given.

#include "EcrCatalogue.h"
#include "EcrExchange.h"
#include "MachineUnit.h"
#include "PollingHome.h"
#include "SchemaEngine.h"
#include "TableCursor.h"

class ExchangeHome : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        OpenProgDatabase();
    }
    void TearDown() override
    {
        CloseAllDatabases();
        PollingHome::TearDown();
    }

    // Rows of the program of that class in the model, one value per column.
    static void ProgramRows(tEcr& ecr, const char* cls, const QStringList& columns, const QList<QVariantList>& rows)
    {
        tEcrPrg* prg = tEcr::FindPrgByClass(&ecr, QLatin1String(cls));
        ASSERT_NE(prg, nullptr) << cls;
        if (!IsCatalogueClass(prg->ClassName())) {
            prg->OpenPrgTable().Close();
        } else {
            ASSERT_NO_FATAL_FAILURE(defineFixture(OpenDatabase(prg->DataBaseName()), prg->DataTableName(), columns,
                                                  rows.value(0)));
        }
        fill(prg->DataBaseName(), prg->DataTableName(), columns, rows);
    }

    // Rows of the report of that class in the model.
    static void ReportRows(tEcr& ecr, const char* cls, const QStringList& columns, const QList<QVariantList>& rows)
    {
        tEcrRpt* rpt = ecr.FindRptByClass(QLatin1String(cls));
        ASSERT_NE(rpt, nullptr) << cls;
        Database& db = OpenDatabase(rpt->DataBaseName());
        if (!IsCatalogueClass(rpt->ClassName())) {
            rpt->CheckTables({true});
        } else if (!db.TableExists(rpt->TableName())) {
            ASSERT_NO_FATAL_FAILURE(defineFixture(db, rpt->TableName(), columns, rows.value(0)));
        }
        fill(rpt->DataBaseName(), rpt->TableName(), columns, rows);
    }

    // A poll header row; its "Poll Id".
    static int AddPoll(const QString& machineId, const QString& rptClass, const QString& pollType = QStringLiteral("X"),
                       const QString& area = QStringLiteral("Daily"))
    {
        TableCursor& polls = tEcrRpt::OpenAllPolls();
        polls.Append();
        polls.FieldByName("EcrRptClass").SetAsString(rptClass);
        polls.FieldByName("Machine Id").SetAsString(machineId);
        polls.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(18, 30, 0, 0));
        polls.FieldByName("Poll Type").SetAsString(pollType);
        polls.FieldByName("Polled Area").SetAsString(area);
        polls.Post();
        return polls.FieldByName("Poll Id").AsInteger();
    }

private:
    static void defineFixture(Database& db, const QString& table, const QStringList& columns, const QVariantList& sample)
    {
        TableDef def(table);
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = sample.value(i);
            const bool text = v.typeId() == QMetaType::QString;
            const bool real = v.typeId() == QMetaType::Double;
            def.AddField(columns[i], text ? FieldType::Alpha : real ? FieldType::Money : FieldType::Long,
                         text ? 40 : 0);
        }
        SchemaEngine::CheckTable(db, def);
    }
    static void fill(const QString& database, const QString& table, const QStringList& columns,
                     const QList<QVariantList>& rows)
    {
        TableCursor t(database, table);
        t.Open();
        for (const QVariantList& row : rows) {
            t.Append();
            for (int i = 0; i < columns.size(); ++i)
                t.FieldByName(columns[i]).SetValue(row.value(i));
            t.Post();
        }
        t.Close();
    }
};
