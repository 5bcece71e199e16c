#pragma once
// The poll header table "AllPolls.DB" as its owner hands it to the table
// definition step: 24 fields with their old type codes and sizes, then the
// indexes in the order primary, "Machine Id", "Ecr Date", "Poll Date",
// "Report Name" with their option numbers.

#include "TableDefs.h"

inline TableDef AllPollsDef()
{
    enum { Alpha = 257, Long = 267, Timestamp = 269, AutoInc = 271 };
    TableDef t(QStringLiteral("AllPolls.DB"));
    t.AddField("Poll Id", AutoInc, 1);
    t.AddField("EcrRptClass", Alpha, 32);
    t.AddField("Report Name", Alpha, 24);
    t.AddField("EcrClass", Alpha, 24);
    t.AddField("Poll Date", Timestamp, 1);
    t.AddField("Ecr Date", Timestamp, 1);
    t.AddField("From Date", Timestamp, 1);
    t.AddField("To Date", Timestamp, 1);
    t.AddField("Poll Type", Alpha, 16);
    t.AddField("Polled Area", Alpha, 16);
    t.AddField("Machine Id", Alpha, 24);
    t.AddField("Store Number", Long, 1);
    t.AddField("Machine Number", Long, 1);
    t.AddField("Z Counter", Long, 1);
    t.AddField("Data Type", Alpha, 24);
    t.AddField("ROM", Long, 1);
    for (int i = 1; i <= 5; ++i)
        t.AddField(QStringLiteral("Misc Info %1").arg(i), Long, 1);
    for (int i = 1; i <= 3; ++i)
        t.AddField(QStringLiteral("Misc Data %1").arg(i), Alpha, 32);
    t.AddIndex("", {1, 2}, 6);
    t.AddIndex("Machine Id", {11, 5}, 64);
    t.AddIndex("Ecr Date", {6}, 0);
    t.AddIndex("Poll Date", {5}, 0);
    t.AddIndex("Report Name", {3}, 64);
    return t;
}
