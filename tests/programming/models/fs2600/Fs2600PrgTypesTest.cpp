// The FS 2600's settings programs as types: their constants, forms, class
// tree and place in the model's list, their tables and default rows, and
// that they are real types (not the catalogue's) that stream with the
// machine.

#include "Fs2600PrgHome.h"

#include "EcrCatalogue.h"
#include "ObjPerst.h"
#include "tec/TecPrgDesc.h"

#include <map>

namespace {

// One row per settings type: bytes is the record size, and send and recv are the most records a
// block holds in each direction. For example, the customer entry has 42-byte records, 5 a block
// when sent and 6 when received.
struct Expected {
    const char* cls;
    const char* name;
    const char* code;
    int bytes, send, recv;
    const char* print;
    const char* detail;
    const char* maint;
    bool familyBase; // below tEcrPrgTecFs2600; else tEcrPrgTec itself
    int defaultRows;
    const char* fields; // the table's fields, in order, up to the first five
};

// The grid maintenance form that every type uses except the three whose own maint form is named.
const char* const G = "TFrmEcrPrgMntGrd";

// A nullptr print or detail form means the type names none; formName gives an empty string for a
// null class, so the two compare equal.
const Expected kExpected[] = {
    {"tEcrPrgTecFs2600Dept", "Department Table", "P5", 33, 7, 7, "TFrmEcrPrgTecFs2600DeptTblQr",
     "TfrmEcrPrgTecFs2600Dept", G, true, 99, "Number;Dept Code;Link MGP;Link GP;Name"},
    {"tEcrPrgTecFs2600Combo", "Combo", "pC", 54, 4, 4, "TFrmEcrPrgTecFs2600ComboQr", "TfrmEcrPrgTecFs2600Combo", G,
     true, 99, "Number;Code;Priority;Name;Sunday"},
    {"tEcrPrgTecFs2600DayPrt", "Day Part", "Qd", 2, 7, 7, "TFrmEcrPrgTecFs2600DayPartQr", nullptr, G, true, 6,
     "Number;Time;Enabled"},
    {"tEcrPrgTecFs2600CashierName", "Cashier Name", "PD", 22, 10, 10, "TFrmEcrPrgTecFs2600CashierNameQr",
     "TfcqPekJveInlWu5529Cfoxaqw", G, true, 0, "Code;Secret Code;Commission;Training;All"},
    {"tEcrPrgTecFs2600Emply", "Employee", "pD", 25, 9, 9, "TFrmEcrPrgTecFs2600EmplyQr", "TfrmEcrPrgTecFs2600Emply",
     G, true, 0, "Employee Code;Name;Cashier Code;Job Code1;Job Code2"},
    {"tEcrPrgTecFs2600Cstmr", "Customer", "pQ", 42, 5, 6, "TFrmEcrPrgTecFs2600CstmrQr", "TfrmEcrPrgTecFs2600Cstmr", G,
     true, 0, "Code;Name;Amount Limit;Price Level"},
    {"tEcrPrgTecFs2600CrdtCrdName", "Credit Card Name", "Pq", 12, 13, 13, "TFrmEcrPrgTecFs2600CrdtCrdNameQr", nullptr,
     G, true, 12, "Number;Name"},
    {"tEcrPrgTecFs2600DsplyMsg", "Display Message", "Pz", 16, 5, 5, "TFrmEcrPrgTecFsDsplyMsgQr", nullptr, G, true, 4,
     "Number;Message"},
    {"tEcrPrgTecFs2600DsplyUpRow", "Display Name", "Pn", 16, 14, 14, "TFrmEcrPrgTecFs2600DsplyUpRowQr",
     "TFrmEcrPrgTecFs2600DsplyUpRowFm", G, true, 500, "Number;Message"},
    {"tEcrPrgTecFs2600ErrorMsg", "Error Message", "PG", 16, 14, 14, "TFrmEcrPrgTecFs2600ErrorMsgQr", nullptr, G, true,
     150, "Number;Message"},
    {"tEcrPrgTecFs2600DiscLmt", "Disc Limit", "Q2", 3, 7, 7, "TFrmEcrPrgTecFs2600DiscLmtQr", nullptr, G, true, 0,
     "Number;Limit"},
    {"tEcrPrgTecFs2600DrwrWarng", "Drawer Warning", "Q5", 1, 2, 2, "TFrmEcrPrgTecFs2600DrwrWarngQr", nullptr, G, true,
     0, "Time"},
    {"tEcrPrgTecFs2600CaTaxGrat", "Canada Tax & Gratuity Rate", "PN", 5, 2, 2, "TFrmEcrPrgTecFs2600CaTaxGratQr",
     nullptr, G, true, 0, "Canada Tax;Gratuity"},
    {"tEcrPrgTecFs2600FinRptItem", "Financial Report Item", "PJ", 12, 18, 19, nullptr, nullptr,
     "TfrmEcrPrgTecFs2600FinRptItem", true, 130, "Number;Name"},
    {"tEcrPrgTecFs2600MajorGrp", "Major Group Name", "P3", 12, 11, 11, "TFrmEcrPrgTecFs2600MajorGrpQr", nullptr, G,
     true, 10, "Number;Name"},
    {"tEcrPrgTecFs2600MinorGrp", "Minor Group Name", "P4", 12, 18, 19, "TFrmEcrPrgTecFs2600MinorGrpQr", nullptr, G,
     true, 30, "Number;Name"},
    {"tEcrPrgTecFs2600GuideMsg", "Guidance Message", "PK", 36, 6, 6, "TFrmEcrPrgTecFs2600GuideMsgQr", nullptr, G, true,
     100, "Number;Message"},
    {"tEcrPrgTecFs2600InvComMsg", "Invoice Commercial Msg", "QB", 40, 4, 4, "TFrmEcrPrgTecFs2600InvComMsgQr", nullptr,
     G, true, 3, "Number;Message"},
    {"tEcrPrgTecFs2600FuncKey", "Function Key", "Q1", 10, 21, 21, "TFrmEcrPrgTecFs2600FuncKeyQr", nullptr, G, true, 20,
     "Number;Key1;Key2;Key3;Key4"},
    {"tEcrPrgTecFs2600KeyStatus", "Key Status", "Ps", 1, 101, 101, "TFrmEcrPrgTecFs2600KeyStatusQr", nullptr, G, true,
     100, "Number;Bit1;Bit2;Bit3;Bit4"},
    {"tEcrPrgTecFs2600MediaWarng", "Media Warning", "Q0", 4, 11, 11, "TFrmEcrPrgTecFs2600MediaWarngQr", nullptr, G,
     true, 10, "Number;Amount"},
    {"tEcrPrgTecFs2600HrRange", "Hourly Range Table", "PE", 16, 14, 14, "TFrmEcrPrgTecFs2600HrRangeQr",
     "TfrmEcrPrgTecFs2600HrRange", G, true, 48, "Number;Time;SunPrc;MonPrc;TuePrc"},
    {"tEcrPrgTecFs2600Menu", "Menu", "pJ", 61, 3, 3, "TFrmEcrPrgTecFs2600MenuQr", "TfrmEcrPrgTecFs2600Menu", G, true,
     99, "Number;Status;PLU Code1;PLU Code2;PLU Code3"},
    {"tEcrPrgTecFs2600JobCdWrkTm", "Job Code & Working Time", "pE", 133, 2, 2, nullptr, nullptr,
     "TfrmEcrPrgTecFs2600JobCdWrkTm", true, 0, "Name1;Status1;Name2;Status2;Name3"},
    {"tEcrPrgTecFs2600LimitFunc", "Amount Limit for Customer Table ", "Pk", 46, 2, 2, nullptr, nullptr,
     "TfrmEcrPrgTecFs2600LimitFunc", false, 1, "AT/TL;CHK TEND;CHG;MISC TEND;CPN"},
    // The rates record (99 bytes) and the amounts record (198) as one row.
    {"tEcrPrgTecFs2600PercentRate", "Percent/SI/Exchange Rate & Tax Table", "QX", 297, 100, 100,
     "TFrmEcrPrgTecFs2600PercentRateQr", nullptr, "TfrmEcrPrgTecFs2600PercentRate", false, 1,
     "Prct 1;Prct 2;Prct 3;Prct 4;Prct 5"},
};

class Fs2600PrgTypes : public Fs2600PrgHome {};

QString formName(TClassRef c)
{
    // Null class references become an empty QString, so types without a form can be checked in the
    // same EXPECT_EQ as those with one.
    return c ? c->ClassName() : QString();
}

} // namespace

TEST_F(Fs2600PrgTypes, EachTypeHasItsConstantsFormsAndClassTree)
{
    // Guards against entries being dropped, since the loops below only check what the table lists.
    ASSERT_EQ(std::size(kExpected), 26u);
    for (const Expected& e : kExpected) {
        const QString cls = QLatin1String(e.cls);
        SCOPED_TRACE(e.cls);
        // Each type must be built by its own class, not served by the generic catalogue under the
        // same name.
        EXPECT_FALSE(IsCatalogueClass(cls));
        // The model's own object, of the type's class.
        tEcrPrg& p = Prg(e.cls);
        EXPECT_EQ(p.ClassName(), cls);
        // TecPrgCode and Framing live on tEcrPrgTecDescribed, so every type in the table must
        // derive from it.
        auto* tec = dynamic_cast<tEcrPrgTecDescribed*>(&p);
        ASSERT_NE(tec, nullptr);
        EXPECT_EQ(p.PrgName(), QLatin1String(e.name));
        EXPECT_EQ(tec->TecPrgCode(), QLatin1String(e.code));
        EXPECT_EQ(p.PrgRecSize(), e.bytes);
        EXPECT_EQ(p.MaxRecsInBlk(PrgDirection::Send), e.send);
        EXPECT_EQ(p.MaxRecsInBlk(PrgDirection::Receive), e.recv);
        // Every type offers all three capabilities, and none chains a further program to send
        // after it.
        EXPECT_EQ(p.PrgCapSet(), EcrPrgSend | EcrPrgReceive | EcrPrgMaint);
        EXPECT_EQ(p.NextPrgToSend(), nullptr);
        EXPECT_EQ(formName(p.PrintFormClass()), QLatin1String(e.print));
        EXPECT_EQ(formName(p.DetailFormClass()), QLatin1String(e.detail));
        EXPECT_EQ(formName(p.MaintFormClass()), QLatin1String(e.maint));
        const TClassRef parent = p.ClassType()->ClassParent();
        // The two types with familyBase false (the amount limits and the rate table) sit directly
        // under tEcrPrgTec and use the generic TEC framing. All the others use the FS 2600
        // framing, and the framing is compared by object identity.
        EXPECT_EQ(parent->ClassName(), e.familyBase ? "tEcrPrgTecFs2600" : "tEcrPrgTec");
        EXPECT_EQ(&tec->Framing(), e.familyBase ? &PrgFramings::Fs2600 : &PrgFramings::Tec);

        // The table: its fields, and the rows of a new one.
        const std::vector<PrgRow> rows = Rows(p);
        EXPECT_EQ(int(rows.size()), e.defaultRows);
        TableCursor& t = p.OpenPrgTable();
        // mid(0, 5) returns every field of a shorter table, so the day parts compare their three
        // names and the drawer warning its one.
        EXPECT_EQ(t.FieldNames().mid(0, 5).join(QLatin1Char(';')), QLatin1String(e.fields));
        t.Close();
        // Numbered default rows run from 1 to the row count, e.g. the department table's 99 rows
        // are numbered "1" to "99".
        if (!rows.empty() && t.FieldNames().front() == QLatin1String("Number")) {
            EXPECT_EQ(rows.front().front(), "1");
            EXPECT_EQ(rows.back().front(), QString::number(e.defaultRows));
        }

        // Streamed with the machine and read back as the same type.
        p.SetOpt(8, 1);
        // Option 8 is set to a non-default value first, so the round trip proves options are
        // streamed as well as the class name. It is put back afterwards because the same machine
        // serves the rest of the loop.
        std::unique_ptr<TObject> back = UnstreamObject(StreamObject(&p));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName(), cls);
        EXPECT_EQ(static_cast<tEcrPrg&>(*back).GetOpt(8), 1);
        p.SetOpt(8, 0);
    }
}

TEST_F(Fs2600PrgTypes, TheModelsListKeepsItsOrderWithTheTypesBuilt)
{
    tEcr& ecr = *machine->GetEcr();
    // The model's list holds 51 programs; the checked positions pin the built types to their
    // places among them.
    ASSERT_EQ(ecr.PrgCount(), 51);
    EXPECT_EQ(ecr.Prg(1)->ClassName(), "tEcrPrgTecFs2600LimitFunc");
    EXPECT_EQ(ecr.Prg(2)->ClassName(), "tEcrPrgTecFs2600CaTaxGrat");
    EXPECT_EQ(ecr.Prg(10)->ClassName(), "tEcrPrgTecFs2600Dept");
    EXPECT_EQ(ecr.Prg(31)->ClassName(), "tEcrPrgTecFs2600PercentRate");
}

TEST_F(Fs2600PrgTypes, DefaultRowsHoldZerosAndEmptyTextsThatCanBeSent)
{
    // Function keys 0, a new limit table one row of zeros, day parts not enabled.
    EXPECT_EQ(Rows(Prg("tEcrPrgTecFs2600FuncKey"))[19],
              PrgRow({"20", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    // A new limit table is a single row whose 13 values are all "0".
    const std::vector<PrgRow> limits = Rows(Prg("tEcrPrgTecFs2600LimitFunc"));
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0], PrgRow(13, "0"));
    // The sixth day part's zero time reads as midnight in the 12-hour form.
    EXPECT_EQ(Rows(Prg("tEcrPrgTecFs2600DayPrt"))[5], PrgRow({"6", "12:00:00 AM", "False"}));
    // Every new table of the family goes out as it stands, but the hourly
    // ranges: their times are entered first.
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.cls);
        tEcrPrg& p = Prg(e.cls);
        if (QLatin1String(e.cls) == QLatin1String("tEcrPrgTecFs2600HrRange")) {
            // The default hourly ranges carry no times, and their send stops with this conversion
            // failure instead of writing blocks.
            EXPECT_EQ(FailureOf([&] { SendBlocks(p); }), "Got Exception Converting Data, Aborting");
            continue;
        }
        // Sums the bytes of every block, so a send must hold exactly defaultRows records of the
        // type's size. For example, departments send 99 × 33 = 3267 bytes, and tables with no
        // default rows send nothing.
        int records = 0;
        for (const QByteArray& b : SendBlocks(p))
            records += int(b.size());
        EXPECT_EQ(records, e.defaultRows * e.bytes);
    }
}

TEST_F(Fs2600PrgTypes, FieldsAreFoundWhateverTheCaseTheyAreSpeltIn)
{
    tEcrPrg& rates = Prg("tEcrPrgTecFs2600PercentRate");
    // The names are spelt in a different case from the table's own field names, both when written
    // and when read back.
    EditFirst(rates, [](TableCursor& t) {
        t.FieldByName("Dollamt2").SetAsInteger(5);
        t.FieldByName("CENTAMT2").SetAsInteger(50);
    });
    EXPECT_EQ(ColumnOf(rates, "DollAmt2"), QStringList{"5"});
    const std::vector<QByteArray> blocks = SendBlocks(rates);
    ASSERT_EQ(blocks.size(), 2u);
    // The rates record is block 0; its second dollar and cent amounts sit at offset 68 as two
    // bytes each, so 5 and 50 read as "00 05 00 50".
    EXPECT_EQ(HexOf(blocks[0].mid(68, 4)), "00 05 00 50");
}
