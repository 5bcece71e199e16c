#pragma once
// Scripted stand-ins for the screens program and report types name by class
// (EcrForms.h): each call is recorded as one line; an option dialog answers
// OptAnswer; a printed form raises Failure when it is set. It puts back the
// screens it replaced when it goes.

#include "EcrForms.h"
#include "EcrPrgUnit.h"
#include "EcrRptUnit.h"

class ScriptedEcrForms : public IEcrForms {
public:
    ScriptedEcrForms() : m_previous(SetEcrForms(this)) {}
    ~ScriptedEcrForms() override { SetEcrForms(m_previous); }

    QStringList Log;
    bool OptAnswer = true;
    QString Failure;

    // "maint <form> "<caption>" <table> rows <n>"
    void ShowMaintForm(TClassRef cls, tEcrPrgMaint& maint, const QString& caption) override
    {
        Log << QStringLiteral("maint %1 \"%2\" %3 rows %4")
                   .arg(cls->ClassName(), caption, maint.DataSet->TableName())
                   .arg(maint.DataSet->RecordCount());
    }
    // "options <form> "<caption>""
    bool ShowOptForm(TClassRef cls, tEcrFnct&, const QString& caption) override
    {
        Log << QStringLiteral("options %1 \"%2\"").arg(cls->ClassName(), caption);
        return OptAnswer;
    }
    // "print|preview <form> <report> poll <id> zero skip <0|1> codes <Code of each row>"
    void PresentForm(TClassRef cls, tEcrRpt& report, TableCursor& pollRow, TableCursor& rows, bool print) override
    {
        if (!Failure.isEmpty())
            throw Exception(Failure);
        QStringList codes;
        for (rows.First(); !rows.Eof(); rows.Next())
            codes << rows.FieldByName("Code").AsString();
        Log << QStringLiteral("%1 %2 %3 poll %4 zero skip %5 codes %6")
                   .arg(print ? QStringLiteral("print") : QStringLiteral("preview"), cls->ClassName(), report.ClassName())
                   .arg(pollRow.FieldByName("Poll Id").AsInteger())
                   .arg(int(ZeroSkipFlag))
                   .arg(codes.join(QLatin1Char(',')));
    }

private:
    IEcrForms* m_previous;
};
