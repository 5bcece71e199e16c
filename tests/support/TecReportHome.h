#pragma once
// A fixture that replays blocks of TEC reports (TecReportBlocks.h) into a
// report of an FS 1650 owned by a test machine, and the printed forms kept
// instead of printed.
//
//   QString file = writeFile({headerBlock({}), dataBlock({record}), dataBlock({}, 'E', 42)});
//   rpt->SaveFromWorkFile(file);
//   KeptForms kept;                       // what Present prints, laid out
//   rpt->Present(true, rpt->PollId);
//   kept.Docs.back().Dump();

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "DmAllPolls.h"
#include "EcrReportForms.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "RecordingUi.h"
#include "RptLibrary.h"
#include "StorageHome.h"
#include "TableCursor.h"
#include "TecReportBlocks.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

// The report library's forms with an output that keeps each form Present
// hands it, laid out (printed at 6 March 2024, midnight), instead of printing
// or previewing it; installed while it lives.
class KeptForms : public EcrReportForms::IOutput {
public:
    KeptForms()
    {
        m_forms.SetOutput(this);
        m_before = SetEcrForms(&m_forms);
    }
    ~KeptForms() override { SetEcrForms(m_before); }

    std::vector<ReportDocument> Docs;
    std::vector<bool> Printed; // printed, or previewed

    void Print(TQrEcrRpt& form) override { keep(form, true); }
    void Preview(TQrEcrRpt& form) override { keep(form, false); }

private:
    void keep(TQrEcrRpt& form, bool printed)
    {
        form.SetPrintTime(EncodeDate(2024, 3, 6));
        Docs.push_back(form.Layout());
        Printed.push_back(printed);
    }
    EcrReportForms m_forms;
    IEcrForms* m_before = nullptr;
};

// The dump lines (without their indent, each ending in a line break) of the
// bands whose names start with one of `bands`.
inline std::string BandLines(const ReportDocument& doc, const QStringList& bands)
{
    std::string out;
    for (const QString& l : doc.Dump().split(QLatin1Char('\n'))) {
        if (!l.startsWith(QStringLiteral("  ")))
            continue; // a page line
        const QString line = l.mid(2);
        const QString name = line.section(QRegularExpression(QStringLiteral("[ :]")), 0, 0);
        for (const QString& b : bands)
            if (name.startsWith(b)) {
                out += line.toStdString() + "\n";
                break;
            }
    }
    return out;
}

// Home, machine "REG-01" (store 12, machine 3) with an FS 1650 model, and
// the report of class `Rpt` that the model created.
template <class Rpt>
class TecReportHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterReportClasses();
        reg = std::make_unique<TTestMachine>(QStringLiteral("REG-01"), 12, 3);
        model = CreateEcr(QStringLiteral("tEcrTecFs1650"), reg.get());
        rpt = As<Rpt>(model->FindRptByClass(Rpt::StaticClass()->ClassName()));
        ASSERT_NE(rpt, nullptr);
    }
    void TearDown() override
    {
        ZeroSkipFlag = false;
        model.reset();
        FreeAllPolls();
        StorageHome::TearDown();
    }

    QString writeFile(const QList<QByteArray>& blocks)
    {
        const QString path = dir.filePath(QStringLiteral("poll%1.ecr").arg(++files));
        WriteBlockFile(path, std::vector<QByteArray>(blocks.begin(), blocks.end()));
        return path;
    }
    QStringList rows(const QString& sql) { return Column(Data(), sql); }
    // The poll table standing on the header row of poll `id`.
    TableCursor& pollRow(int id)
    {
        TableCursor& polls = tEcrRpt::OpenAllPolls();
        EXPECT_TRUE(polls.Locate("Poll Id", {id}));
        return polls;
    }

    // Poll `id` printed through Present with Zero Skip as given, laid out.
    ReportDocument printed(int id, bool zeroSkip)
    {
        KeptForms kept;
        ZeroSkipFlag = zeroSkip;
        rpt->Present(true, id);
        EXPECT_EQ(kept.Docs.size(), 1u);
        return kept.Docs.empty() ? ReportDocument() : kept.Docs.back();
    }

    // A poll of this report made without a replay: its header row with the
    // values the page headers show ("Polled Area" and "Misc Info 3" as
    // given) and one report row, set by `fill`.
    int addPoll(const std::function<void(TableCursor&)>& fill, const QString& area = QStringLiteral("AREA 1"),
                int misc3 = 2)
    {
        TableCursor& polls = tEcrRpt::OpenAllPolls();
        polls.Append();
        polls.FieldByName("EcrRptClass").SetAsString(rpt->ClassName());
        polls.FieldByName("Report Name").SetAsString(rpt->RptName());
        polls.FieldByName("Machine Id").SetAsString("REG-01");
        polls.FieldByName("Store Number").SetAsInteger(12);
        polls.FieldByName("Machine Number").SetAsInteger(3);
        polls.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(18, 30, 0, 0));
        polls.FieldByName("Ecr Date").SetAsDateTime(EncodeDate(2024, 3, 4));
        polls.FieldByName("Z Counter").SetAsInteger(42);
        polls.FieldByName("Poll Type").SetAsString("Z");
        polls.FieldByName("Polled Area").SetAsString(area);
        polls.FieldByName("Misc Info 3").SetAsInteger(misc3);
        polls.FieldByName("Misc Data 2").SetAsString("Master   3   ");
        polls.Post();
        const int id = polls.FieldByName("Poll Id").AsInteger();
        TableCursor t;
        rpt->OpenRptTable(t);
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(id);
        fill(t);
        t.Post();
        return id;
    }

    RecordingUi ui;
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<TTestMachine> reg;
    std::unique_ptr<tEcr> model;
    Rpt* rpt = nullptr;
};
