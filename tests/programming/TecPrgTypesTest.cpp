// Program types written as data: the 38 generic TEC types and their
// constants, every registered row checked as a layout (table, offsets,
// extreme values through RecToBuf and BufToRec), the block capacities of
// each direction, the receive numbering, and a type written only as a
// description sent to and received from the simulated register through the
// real driver.

#include "tec/EcrPrgTecTypes.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "EcrCatalogue.h"
#include "EcrRptTec.h"
#include "Failure.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

using namespace TecLayout;
using F = FieldType;

// ---- types of the test, written as descriptions only ---------------------------

const TecPrgField kItemFields[] = {
    Position(),
    Bcd("Code", 0, 2),
    SignedBcd("Price", 2, 3, F::Money, 100),
    Text("Name", 5, 6),
    Flag("Active", 11, 0),
    Flag("Open", 11, 3),
    BinNum("Qty", 12, 2),
    ExpNum("Limit", 14),
    Byte("Kind", 15),
    Bits("Group", 16, 1, 3),
    Date("Sold", 18, 3, 0),
    Time("At", 21, 2),
};
// The last field, "At" at 21 for 2 bytes, ends at byte 23, the size of an item record.
constexpr int kItemSize = 23;

// A 12-byte name, a 2-byte code and a 4-byte signed limit fill 18 bytes.
const TecPrgField kCashierFields[] = {
    Position(),
    Text("Name", 0, 12),
    Bcd("Code", 12, 2),
    SignedBcd("Limit", 14, 4, F::Money, 100),
};

// Sends 3 and receives 4 records a block, so the two directions can be told apart in transfers.
const PrgTypeRow kDescribed{.Class = "tEcrPrgTecTestDescribed", .Name = "Tec Described", .Code = "PX",
                            .RecSize = kItemSize, .SendCap = 3, .RecvCap = 4, .Caps = 7,
                            .MaintForm = "TFrmEcrPrgMntGrd", .Fields = kItemFields};
// The cashier program's constants (18 bytes, 12 a block) on a layout of the test.
const PrgTypeRow kCashierLike{.Class = "tEcrPrgTecTestCashierLike", .Name = "Cashier Like", .Code = "PY",
                              .RecSize = 18, .SendCap = 12, .RecvCap = 12, .Caps = 7, .Fields = kCashierFields};
// Two programs whose capacities differ by direction.
const PrgTypeRow kSendsTwo{.Class = "tEcrPrgTecTestSendsTwo", .Name = "Sends Two", .Code = "PA", .RecSize = kItemSize,
                           .SendCap = 2, .RecvCap = 5, .Caps = 7, .Fields = kItemFields};
// The reverse of kSendsTwo: more records a block when sending than when receiving.
const PrgTypeRow kSendsSeven{.Class = "tEcrPrgTecTestSendsSeven", .Name = "Sends Seven", .Code = "PB",
                             .RecSize = kItemSize, .SendCap = 7, .RecvCap = 4, .Caps = 7, .Fields = kItemFields};
// Like kDescribed, but a new table starts with 5 rows.
const PrgTypeRow kWithDefaults{.Class = "tEcrPrgTecTestDefaults", .Name = "With Defaults", .Code = "PC",
                               .RecSize = kItemSize, .SendCap = 3, .RecvCap = 4, .Caps = 7, .Fields = kItemFields,
                               .DefaultRows = 5};
// A type declared before its layout is built.
const PrgTypeRow kUnbuilt{.Class = "tEcrPrgTecTestUnbuilt", .Name = "Unbuilt", .Code = "PU", .RecSize = 18,
                          .SendCap = 12, .RecvCap = 12, .Caps = 7};
// The unbuilt type is kept out of this list and registered on its own, so the described model
// never holds it.
const PrgTypeRow* const kTestTypes[] = {&kDescribed, &kCashierLike, &kSendsTwo, &kSendsSeven, &kWithDefaults};
const PrgTypeRow* const kUnbuiltTypes[] = {&kUnbuilt};

// A TEC model whose programs are the described types.
class tEcrTecDescribedModel : public tEcrTec {
    RUV_CLASS(tEcrTecDescribedModel, tEcrTec)

protected:
    // The model's program list holds the five described types; the unbuilt type is not among them.
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgTecTestDescribed", "tEcrPrgTecTestCashierLike",
                                           "tEcrPrgTecTestSendsTwo", "tEcrPrgTecTestSendsSeven",
                                           "tEcrPrgTecTestDefaults"};
        static const TEcrModelDesc desc{"Tec", "TecDescribed", "", -1, EcrDriver::Tec, {}, prgs, {}};
        return desc;
    }
};

// Each test's SetUp calls this; the static flag makes sure the types and the model are registered
// only once per process.
void registerDescribedTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterTecTestTypes();
    RegisterPrgTypes(kTestTypes);
    RegisterPrgTypes(kUnbuiltTypes);
    RegisterStreamable<tEcrTecDescribedModel>({ReadEcr}, {WriteEcr});
}

// A row of a described table: every field as text, in table order.
using Row = QStringList;

Row currentRow(TableCursor& t)
{
    return CurrentPrgRow(t);
}

std::vector<Row> rowsOf(tEcrPrg& p)
{
    return PrgRows(p);
}

// Fills an item table with n rows of varied values.
void setItems(tEcrPrg& p, int n)
{
    TableCursor& t = p.OpenPrgTable();
    t.EmptyTable();
    // Rows are numbered 1 to n; for example, i = 3 gives Code 3333, Price -37.02, Name "N~3"
    // padded to 6, Active and Open true, Qty 21, Limit 300, Kind 253, Group 3, Sold 4 April 2024
    // and At 03:21.
    for (int i = 1; i <= n; ++i) {
        t.Append();
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Code").SetAsInteger(i * 1111 % 10000);
        t.FieldByName("Price").SetAsFloat((i % 2 ? -1 : 1) * i * 12.34);
        t.FieldByName("Name").SetAsString(QStringLiteral("N~%1").arg(i).leftJustified(6, QLatin1Char(' ')));
        t.FieldByName("Active").SetAsBoolean(i % 2 == 1);
        t.FieldByName("Open").SetAsBoolean(i % 3 == 0);
        t.FieldByName("Qty").SetAsInteger(i * 7 % 100);
        t.FieldByName("Limit").SetAsInteger(i * 100);
        // Kind stays within 250 to 255 and Qty within 0 to 99, so the values fit; later tests set
        // 256 and 100 to make a send fail.
        t.FieldByName("Kind").SetAsInteger(250 + i % 6);
        t.FieldByName("Group").SetAsInteger(i % 8);
        t.FieldByName("Sold").SetAsDateTime(EncodeDate(2024, 1 + i % 12, 1 + i));
        t.FieldByName("At").SetAsDateTime(EncodeTime(i % 24, i * 7 % 60, 0, 0));
        t.Post();
    }
    t.Close();
}

// A received block as the driver stores it: DLE STX, a header of 27 (block
// 1) or 21 payload bytes, the records, DLE ETX and the check byte.
QByteArray storedProgramBlock(bool first, const QByteArray& records)
{
    return TecFrame::Stored(QByteArray(first ? 27 : 21, '\x20') + records);
}

// Fixture on a machine of the described model; each test can reach the five described programs
// through Prg().
class TecPrgTypesTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        registerDescribedTypes();
        machine = TecTestMachine(QStringLiteral("tEcrTecDescribedModel"));
    }
    void TearDown() override
    {
        machine.reset();
        StorageHome::TearDown();
    }
    // Dereferences without a check, so only classes held by the described model may be asked for.
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)); }
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
};

} // namespace

// ---- the 38 generic types ----------------------------------------------------------

TEST_F(TecPrgTypesTest, TheGenericTypesAreDeclaredWithTheirConstants)
{
    struct Expected {
        const char* cls;
        const char* name;
        const char* code;
        int bytes, send, recv, caps;
        const char* print;
        const char* detail;
        const char* maint;
        // Space-separated names, in the order of modelNames below; an empty string means no model
        // holds the type.
        const char* models; // the models whose program lists hold the type
    };
    const char* G = "TFrmEcrPrgMntGrd";
    const char* const all4 = "Fs1450 Fs1650 Ma1450 Ma1650";
    const Expected table[] = {
        {"tEcrPrgTec1350Default", "Opening Communications", "#", 24, 7, 7, 0, nullptr, nullptr, G, "1350"},
        {"tEcrPrgTecCashierName", "Cashier", "PD", 18, 12, 12, 7, "TFrmEcrPrgTecCashierNameQr",
         "TfrmEcrPrgTecCashier", G, all4},
        {"tEcrPrgTecComboRpt", "Combination Report", "Po", 5, 3, 3, 7, "TFrmEcrPrgTecComboRptQr", nullptr,
         "TfrmEcrPrgTecComboRpt", "Fs1450 Fs1650 Fs2600 Ma1450 Ma1650"},
        {"tEcrPrgTecCrdtCrdName", "Credit Card Name", "Pq", 12, 12, 12, 7, "TFrmEcrPrgTecCrdtCrdNameQr", nullptr, G,
         all4},
        {"tEcrPrgTecCstmrFile", "Customer", "PW", 28, 7, 8, 7, "TFrmEcrPrgTecCstmrFileQr", "TfrmEcrPrgTecCstmrFile",
         G, "Fs1650 Ma1450 Ma1650"},
        {"tEcrPrgTecDateTime", "Date/Time", "P0", 10, 1, 1, 7, nullptr, nullptr, "TfrmEcrPrgTecDateTime",
         "Fs1450 Fs1650 Fs2600 Ma1450 Ma1650"},
        {"tEcrPrgTecDefault", "Opening Communications", "P0", 10, 1, 1, 0, nullptr, nullptr, G, ""},
        {"tEcrPrgTecDptPrstPrc", "Dept Preset Price Change", "QU", 5, 43, 43, 13, nullptr, nullptr,
         "TfrmEcrPrgTecDptPrstPrc", all4},
        {"tEcrPrgTecDrwrWarng", "Drawer Warning Time", "Q5", 1, 2, 2, 7, nullptr, nullptr, "TfrmEcrPrgTecDrwrWrn",
         all4},
        {"tEcrPrgTecEndorsmt", "Endorsement", "Pr", 91, 2, 2, 7, "TFrmEcrPrgTecEndorsmtQr", nullptr, G, all4},
        {"tEcrPrgTecFinRptItem", "Financial Report Item", "PJ", 12, 18, 19, 7, "TFrmEcrPrgTecFinRptItemQr", nullptr,
         "TfrmEcrPrgTecFinRptItem", all4},
        {"tEcrPrgTecFuncKey", "Function Key", "Q1", 10, 11, 11, 7, "TFrmEcrPrgTecFuncKeyQr", nullptr, G, all4},
        {"tEcrPrgTecFrCurRd1", "Foreign Currency Rounding 1", "QC", 20, 6, 6, 7, "TFrmEcrPrgTecFrCurRd1Qr",
         "TfrmEcrPrgTecFrCurRd1", G, "Fs1450 Fs1650 Fs2600 Ma1450 Ma1650"},
        {"tEcrPrgTecFrCurRd2", "Foreign Currency Rounding 2", "QD", 20, 6, 6, 7, "TFrmEcrPrgTecFrCurRd2Qr",
         "TfrmEcrPrgTecFrCurRd2", G, "Fs1450 Fs1650 Fs2600 Ma1450 Ma1650"},
        {"tEcrPrgTecHrRange", "Hourly Range", "PE", 2, 25, 25, 7, "TFrmEcrPrgTecHrRangeQr", nullptr,
         "TfrmEcrPrgTecHrRange", all4},
        {"tEcrPrgTecInlineTrans", "Inline Transmission", "PQ", 2, 8, 8, 0, nullptr, nullptr, G,
         "Fs1450 Fs1650 Fs2600 Ma1450 Ma1650"},
        {"tEcrPrgTecKeyStatus", "Key Status", "Ps", 1, 51, 51, 7, "TFrmEcrPrgTecKeyStatusQr", nullptr, G, all4},
        {"tEcrPrgTecLimitFunc", "Amount Limit for Function Key ", "Pk", 42, 2, 2, 7, nullptr, nullptr,
         "TfrmEcrPrgTecLimitFunc", all4},
        {"tEcrPrgTecLinkPLU", "Link-PLU", "Pu", 7, 31, 33, 7, "TFrmEcrPrgTecLinkPLUQr", nullptr, G, "Ma1450 Ma1650"},
        {"tEcrPrgTecMajorGrp", "Major Group Name", "P3", 12, 11, 11, 7, "TFrmEcrPrgTecMajorGrpQr", nullptr,
         "TfrmEcrPrgTecMajorGrp", all4},
        {"tEcrPrgTecMediaWarng", "Media Pickup Warning", "Q0", 4, 11, 11, 7, "TFrmEcrPrgTecMediaWarngQr",
         "TFrmEcrPrgTecMediaWarngFm", G, all4},
        {"tEcrPrgTecMinorGrp", "Minor Group Name", "P4", 12, 18, 19, 7, "TFrmEcrPrgTecMinorGrpQr", nullptr,
         "TfrmEcrPrgTecMinorGrp", all4},
        {"tEcrPrgTecNegAmtLimit", "Neg Amount Limit", "Q2", 3, 7, 7, 7, "TFrmEcrPrgTecNegAmtLimitQr",
         "TfrmEcrPrgTecNegAmtLimit", G, all4},
        {"tEcrPrgTecNonTaxQty", "Non-Taxable Amount Limit", "PN", 2, 2, 2, 7, nullptr, nullptr,
         "TfrmEcrPrgTecNonTax", "Fs1450 Fs1650 Ma1450"},
        // The rate record (81 bytes) and the amount record (200) as one row.
        {"tEcrPrgTecPercentRate", "Percent/SI/Exchange Rate & Tax Table", "QX", 281, 100, 100, 7, nullptr, nullptr,
         "TfrmEcrPrgTecPercentRate", all4},
        {"tEcrPrgTecPLUGrp", "PLU Group Name", "Px", 16, 13, 14, 7, "TFrmEcrPrgTecPLUGrpQr", nullptr, G, all4},
        {"tEcrPrgTecPLUPrstPrc", "PLU Price Change", "Pg", 12, 18, 18, 9, nullptr, nullptr, nullptr, all4},
        {"tEcrPrgTecPLUSale", "PLU Sale", "", 0, 0, 0, 4, "TFrmEcrPrgTecPLUSaleQr", "TfrmEcrPrgTecPLUSale", G, all4},
        // Each model's own editor; the FS 1450's for the models without one.
        {"tEcrPrgTecPrtLineItem", "Print Line Item Name", "PI", 12, 18, 19, 7, "TFrmEcrPrgTecPrtLineItemQr", nullptr,
         "TfrmEcrPrgTecFs1450PrtLineItem", all4},
        {"tEcrPrgTecReadResetRpt", "Read Reset Report Name", "Q6", 12, 18, 19, 7, "TFrmEcrPrgTecReadResetRptQr",
         nullptr, G, all4},
        {"tEcrPrgTecRptPrtItem", "Report Print Item", "Pw", 1, 121, 121, 7, "TFrmEcrPrgTecRptPrtItemQr", nullptr, G,
         all4},
        {"tEcrPrgTecSalesPerson", "Salesperson", "Pp", 13, 17, 18, 7, "TFrmEcrPrgTecSalesPersonQr",
         "TfrmEcrPrgTecSalesperson", G, all4},
        {"tEcrPrgTecSetMenu", "Set Menu", "Q9", 56, 3, 4, 7, "TFrmEcrPrgTecSetMenuQr", "TfrmEcrPrgTecSetMenu", G,
         "Fs1450 Fs1650"},
        {"tEcrPrgTecSlipPrt", "Slip Print Line Number", "QA", 2, 2, 2, 7, nullptr, nullptr, "TfrmEcrPrgTecSlipPrint",
         "Fs1450 Fs1650 Fs2600"},
        {"tEcrPrgTecStrComMsg", "Store/Commercial Message", "PF", 24, 7, 7, 7, "TFrmEcrPrgTecStrComMsgQr", nullptr,
         "TfrmEcrPrgTecStrComMsg", all4},
        {"tEcrPrgTecSystemOpt", "System Options", "PB", 1, 50, 50, 7, "TFrmEcrPrgTecSystemOptQr", nullptr,
         "TfrmEcrPrgTecSytemOpt", all4},
        {"tEcrPrgTecTareWght", "Tare-Unit Weight", "Pv", 19, 1, 1, 7, nullptr, nullptr, "TfrmEcrPrgTecTareWght",
         "Fs1650 Fs2600 Ma1650"},
        {"tEcrPrgTecTermConct", "Terminal Connection", "QS", 4, 17, 17, 7, nullptr, nullptr,
         "TfrmEcrPrgTecTermConct", "Fs1650 Fs2600 Ma1650"},
    };
    // The table and the registry must both hold 38 types, so a type added on one side only makes
    // this test fail.
    ASSERT_EQ(std::size(table), 38u);
    ASSERT_EQ(TecGeneric::Types().size(), 38u);

    const QStringList modelNames = {"1350", "Fs1450", "Fs1650", "Fs2600", "Ma1450", "Ma1650"};
    std::map<QString, std::unique_ptr<tEcr>> models;
    for (const QString& m : modelNames)
        models[m] = CreateEcr(QStringLiteral("tEcrTec") + m, nullptr);
    // A null form class gives an empty string, which equals QLatin1String(nullptr), so null
    // entries in the table compare as "no form".
    const auto formName = [](TClassRef c) { return c ? c->ClassName() : QString(); };

    for (const Expected& e : table) {
        const QString cls = QLatin1String(e.cls);
        SCOPED_TRACE(e.cls);
        ASSERT_NE(FindPrgType(cls), nullptr);
        std::unique_ptr<tEcrPrg> p = CreateEcrPrg(cls, machine->GetEcr());
        auto* tec = dynamic_cast<tEcrPrgTecDescribed*>(p.get());
        ASSERT_NE(tec, nullptr);
        EXPECT_EQ(p->ClassName(), cls);
        // Each generic type is a direct subclass of tEcrPrgTec, with nothing in between.
        EXPECT_EQ(p->ClassType()->ClassParent(), tEcrPrgTec::StaticClass());
        EXPECT_EQ(p->PrgName(), QLatin1String(e.name));
        EXPECT_EQ(tec->TecPrgCode(), QLatin1String(e.code));
        EXPECT_EQ(p->PrgRecSize(), e.bytes);
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Send), e.send);
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Receive), e.recv);
        EXPECT_EQ(p->PrgCapSet(), e.caps);
        EXPECT_EQ(formName(p->PrintFormClass()), QLatin1String(e.print));
        EXPECT_EQ(formName(p->DetailFormClass()), QLatin1String(e.detail));
        EXPECT_EQ(formName(p->MaintFormClass()), QLatin1String(e.maint));
        // Lists the models whose program list finds the class; "tEcrPrgTecDefault" is held by none
        // of them.
        QStringList holders;
        for (const QString& m : modelNames)
            if (tEcr::FindPrgByClass(models[m].get(), cls))
                holders << m;
        EXPECT_EQ(holders.join(QLatin1Char(' ')), QLatin1String(e.models));

        // Streamed and read back by its exact name, as the same row.
        p->SetPrgId(QStringLiteral("Store4"));
        // Stream and unstream must return the same class, bound to the very same description row
        // (same address), with the program id kept.
        std::unique_ptr<TObject> back = UnstreamObject(StreamObject(p.get()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName(), cls);
        auto* backTec = dynamic_cast<tEcrPrgTecDescribed*>(back.get());
        ASSERT_NE(backTec, nullptr);
        EXPECT_EQ(&backTec->Desc(), &tec->Desc());
        EXPECT_EQ(backTec->GetPrgId(), "Store4");
    }
}

TEST_F(TecPrgTypesTest, ATypeWithoutItsLayoutRefusesEveryTransferWithTheCataloguesMessage)
{
    std::unique_ptr<tEcrPrg> p = CreateEcrPrg(QStringLiteral("tEcrPrgTecTestUnbuilt"), machine->GetEcr());
    const QString message = "The program type \"Unbuilt\" (tEcrPrgTecTestUnbuilt) is not available: "
                            "it cannot be sent, received or maintained.";
    EXPECT_TRUE(IsCatalogueClass("tEcrPrgTecTestUnbuilt"));
    // The reference cast would throw if the program did not implement IUnbuiltType, so this also
    // checks that it does.
    EXPECT_EQ(dynamic_cast<IUnbuiltType&>(*p).NotAvailable(), message);
    EXPECT_EQ(FailureOf([&] { p->WriteSendFile(File("send.ecr"), true); }), message);
    // A well-formed first block with one 18-byte record, so the receive fails because of the type
    // and not because of the block size.
    WriteBlockFile(File("work.ecr"), {storedProgramBlock(true, QByteArray(18, ' '))});
    EXPECT_EQ(FailureOf([&] { p->SaveFromWorkFile(File("work.ecr")); }), message);
    EXPECT_FALSE(QFile::exists(File("send.ecr")));
    // A laid-out type is no catalogue type.
    std::unique_ptr<tEcrPrg> logon = CreateEcrPrg(QStringLiteral("tEcrPrgTecDefault"), machine->GetEcr());
    // A laid-out type answers with an empty message.
    EXPECT_TRUE(dynamic_cast<IUnbuiltType&>(*logon).NotAvailable().isEmpty());
    EXPECT_FALSE(IsCatalogueClass("tEcrPrgTecDefault"));
}

// ---- every registered row as a layout ---------------------------------------------

namespace {

// Chooses the setter by the field's type, unlike the variant-based setValue of the layouts test,
// because Range gives its values as plain variants.
void setValue(TableField& field, const QVariant& v)
{
    switch (field.DataType()) {
    case F::Logical: field.SetAsBoolean(v.toBool()); break;
    case F::Alpha: field.SetAsString(v.toString()); break;
    case F::Date:
    case F::Time:
    case F::Timestamp: field.SetAsDateTime(v.toDouble()); break;
    default:
        if (v.typeId() == QMetaType::Double)
            field.SetAsFloat(v.toDouble());
        else
            field.SetAsInteger(v.toLongLong());
    }
}

// The field types that get a value (1, or True for a logical) when the field takes no bytes in the
// record.
bool numericOrLogical(F type)
{
    return type == F::Long || type == F::Short || type == F::Number || type == F::Money || type == F::Logical;
}

} // namespace

TEST_F(TecPrgTypesTest, EveryRegisteredRowIsASoundLayout)
{
    int laidOut = 0;
    // Covers every registered type, both the generic ones and this test's, including the
    // catalogue-only one.
    for (const PrgTypeRow* d : PrgTypes()) {
        const QString cls = QLatin1String(d->Class);
        SCOPED_TRACE(d->Class);
        // Described or still catalogue-only, never both.
        EXPECT_NE(d->LaidOut(), IsCatalogueClass(cls));
        if (!d->LaidOut())
            continue;
        ++laidOut;
        // An empty string means the layout check found nothing wrong with the row.
        EXPECT_EQ(PrgLayoutFault(*d), QString());

        std::unique_ptr<tEcrPrg> p = CreateEcrPrg(cls, machine->GetEcr());
        TableDef def;
        p->DefineTable(def);
        // The table has one field for each described field, with the same name and type, in the
        // same order.
        ASSERT_EQ(def.Fields.size(), d->Fields.size());
        std::vector<const PrgCodec*> codecs;
        for (size_t i = 0; i < d->Fields.size(); ++i) {
            const PrgField& f = d->Fields[i];
            codecs.push_back(FindPrgCodec(f.Codec));
            ASSERT_NE(codecs.back(), nullptr) << f.Name;
            EXPECT_EQ(def.Fields[i].Name, QLatin1String(f.Name));
            EXPECT_EQ(def.Fields[i].Type, f.Type);
            if (f.Type == F::Alpha) {
                // A text field must be at least as wide as the bytes it takes in the record, or a
                // received value could not fit.
                EXPECT_GE(def.Fields[i].Size, PrgFieldBytes(f, *codecs.back())) << f.Name;
            }
        }
        // One index for the key unless the key is PrgKey::None, plus the row's extra indexes.
        EXPECT_EQ(def.Indexes.size(), (d->Key == PrgKey::None ? 0u : 1u) + d->Indexes.size());

        // Every field at the largest, then the smallest value its codec
        // holds, written and read back; a field that is not in the record
        // holds 1 (True) and is not compared.
        for (bool largest : {true, false}) {
            TableCursor& t = p->OpenPrgTable();
            t.EmptyTable();
            t.Append();
            for (size_t i = 0; i < d->Fields.size(); ++i) {
                const PrgField& f = d->Fields[i];
                TableField& field = t.FieldByName(QLatin1String(f.Name));
                QVariant hi, lo;
                // A field with no bytes in the record gets 1 or True; a field whose codec has no
                // Range keeps the value Append gave it.
                if (PrgFieldBytes(f, *codecs[i]) == 0) {
                    if (numericOrLogical(f.Type))
                        setValue(field, f.Type == F::Logical ? QVariant(true) : QVariant::fromValue<qint64>(1));
                } else if (codecs[i]->Range) {
                    codecs[i]->Range(f, hi, lo);
                    setValue(field, largest ? hi : lo);
                }
            }
            // Sets the first field to 1 after the loop, replacing whatever Range gave it.
            t.FieldByName(QLatin1String(d->Fields.front().Name)).SetAsInteger(1);
            t.Post();
            const Row written = currentRow(t);
            TEcrBlockBuf buf;
            // Starts at 40, not 0, to show that RecToBuf writes at the given offset and moves it
            // forward by exactly RecSize.
            int16_t pos = 40;
            p->RecToBuf(buf, t, 0, pos);
            EXPECT_EQ(pos, 40 + d->RecSize);
            t.EmptyTable();
            t.Append();
            pos = 40;
            // Reads back from offset 40 into a fresh row of the emptied table.
            p->BufToRec(t, buf, 0, pos);
            // If the first field takes bytes, it is set to 1 again after reading, matching the
            // written row.
            if (PrgFieldBytes(d->Fields.front(), *codecs.front()) != 0)
                t.FieldByName(QLatin1String(d->Fields.front().Name)).SetAsInteger(1);
            t.Post();
            Row read = currentRow(t);
            t.Close();
            // Fields with no bytes cannot come back from the buffer, so the written value is
            // copied in and not compared.
            for (size_t i = 0; i < d->Fields.size(); ++i)
                if (PrgFieldBytes(d->Fields[i], *codecs[i]) == 0)
                    read[qsizetype(i)] = written[qsizetype(i)];
            EXPECT_EQ(read, written) << (largest ? "largest" : "smallest");
        }
    }
    // At least two generic types plus the five types of this test must be laid out.
    EXPECT_GE(laidOut, 2 + int(std::size(kTestTypes)));
}

TEST_F(TecPrgTypesTest, EveryRegisteredReportRowIsASoundLayout)
{
    // Every TEC report type must be a described layout, never a catalogue-only class.
    ASSERT_GE(TecRptTypes().size(), 13u);
    for (const TecRptDesc* d : TecRptTypes()) {
        const QString cls = QLatin1String(d->Class);
        SCOPED_TRACE(d->Class);
        EXPECT_FALSE(IsCatalogueClass(cls));
        std::unique_ptr<tEcrRpt> r = CreateEcrRpt(cls, machine->GetEcr());
        auto* rpt = dynamic_cast<tEcrRptTecDescribed*>(r.get());
        ASSERT_NE(rpt, nullptr);
        EXPECT_EQ(&rpt->Desc(), d);
        EXPECT_EQ(r->ClassName(), cls);
        EXPECT_EQ(r->RptName(), QLatin1String(d->Name));
        EXPECT_EQ(rpt->GetTecRptCode(), QLatin1String(d->Code));
        // A failing check prints the name of the print form that was not found.
        EXPECT_NE(rpt->GetQrClass(), nullptr) << d->QrForm;

        // The table holds every column the records fill, and every list names its fields.
        TableDef def;
        r->DefineTable(def);
        for (const TecColumn& c : d->Columns) {
            // A column with no record kinds is never filled from a record, so it needs no field
            // here.
            if (!c.Kinds)
                continue;
            const int at = def.FieldIndex(QLatin1String(c.Name));
            ASSERT_GE(at, 0) << c.Name;
            EXPECT_EQ(def.Fields[size_t(at)].Type, c.Type) << c.Name;
        }
        r->SetSQLGroupList();
        r->SetSQLFieldsList();
        r->SetSQLSumFieldsList();
        // A list that is absent counts as empty; every name a list holds must be a table field.
        for (const std::optional<QStringList>& list : {r->SQLGroupList, r->SQLFieldsList, r->SQLSumFieldsList})
            for (const QString& name : list.value_or(QStringList()))
                EXPECT_GE(def.FieldIndex(name), 0) << name.toStdString();

        // The columns of each record kind lie inside the record, apart, and
        // read their largest value back.
        QSet<char> kinds;
        // The distinct kind letters used by any column; each kind is checked on its own below.
        for (const TecColumn& c : d->Columns)
            for (const char* k = c.Kinds; k && *k; ++k)
                kinds.insert(*k);
        for (char kind : kinds) {
            SCOPED_TRACE(std::string(1, kind));
            TEcrBlockBuf buf;
            // One flag per byte, at least 64, so overlapping columns of one kind are caught.
            std::vector<bool> used(size_t(std::max<int>(d->ColumnRecSize, 64)), false);
            const int pos = tEcrRptTec::HeaderLen;
            for (const TecColumn& c : d->Columns) {
                if (!c.Kinds || !std::strchr(c.Kinds, kind))
                    continue;
                // A record size of zero or less leaves the bound unchecked.
                if (d->ColumnRecSize > 0) {
                    EXPECT_LE(c.Offset + c.Len, d->ColumnRecSize) << c.Name;
                }
                for (int b = c.Offset; b < c.Offset + c.Len; ++b) {
                    EXPECT_FALSE(used[size_t(b)]) << c.Name << " overlaps";
                    used[size_t(b)] = true;
                }
                // The largest BCD value: 10^(2*Len) - 1, with one digit fewer when signed; Len 3
                // gives 999999, or 99999 when signed.
                int64_t largest = 1;
                for (int i = 0; i < 2 * c.Len - (c.Signed ? 1 : 0); ++i)
                    largest *= 10;
                PackBcd(buf, pos + c.Offset, uint8_t(c.Len), c.Signed, largest - 1);
            }
            r->CheckTables({false});
            TableCursor t(r->DataBaseName(), r->DataTableName());
            t.Open();
            t.Append();
            // Makes the block long enough that every column lies inside it when read.
            r->BlockLen = tEcrRptTec::FrameLen + std::max<int>(d->ColumnRecSize, 64);
            rpt->ReadColumns(t, buf, pos, d->Columns, kind);
            for (const TecColumn& c : d->Columns) {
                if (!c.Kinds || !std::strchr(c.Kinds, kind))
                    continue;
                double largest = 1;
                for (int i = 0; i < 2 * c.Len - (c.Signed ? 1 : 0); ++i)
                    largest *= 10;
                // For example, Len 2, unsigned, with Div 100 reads 9999 / 100 = 99.99.
                const double expected = (largest - 1) / c.Div;
                const double read = t.FieldByName(QLatin1String(c.Name)).AsFloat();
                // Integer columns must match exactly after rounding; the others within a relative
                // 1e-12.
                if (c.Type == F::Long || c.Type == F::Short) {
                    EXPECT_EQ(read, std::nearbyint(expected)) << c.Name;
                } else {
                    EXPECT_NEAR(read, expected, expected * 1e-12) << c.Name;
                }
            }
            // Cancel throws the appended row away, so the report table is left unchanged for the
            // next kind.
            t.Cancel();
            t.Close();
        }
    }
}

TEST_F(TecPrgTypesTest, ANewTableHoldsItsDefaultRows)
{
    const std::vector<Row> rows = rowsOf(Prg("tEcrPrgTecTestDefaults"));
    ASSERT_EQ(rows.size(), 5u);
    // Number 1, then the default of every other field: zero, an empty name and False for flags.
    EXPECT_EQ(rows[0].mid(0, 10), Row({"1", "0", "0", "", "False", "False", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[4][0], "5");
    // A type without DefaultRows starts with an empty table.
    EXPECT_TRUE(rowsOf(Prg("tEcrPrgTecTestDescribed")).empty());
}

// ---- blocks in each direction -----------------------------------------------------

TEST_F(TecPrgTypesTest, ASendAndAReceiveInterleavedEachSeeTheirOwnCapacity)
{
    // One program is sent (2 a block: 1, then 3) while another is received (4 a block).
    tEcrPrg& sending = Prg("tEcrPrgTecTestSendsTwo");
    // Its 9 rows are cleared before the receive, so only received records remain in it.
    tEcrPrg& receiving = Prg("tEcrPrgTecTestSendsSeven");
    setItems(sending, 7);
    setItems(receiving, 9);
    const QString sent = File("sent.ecr");
    sending.WriteSendFile(sent, true);
    QByteArray records;
    int n = 0;
    // The send file holds all 7 rows, whatever the block split.
    for (const QByteArray& b : ReadBlockFile(sent)) {
        records += b;
        n += int(b.size() / kItemSize);
    }
    ASSERT_EQ(n, 7);

    TableCursor& out = sending.OpenPrgTable();
    TableCursor& in = receiving.OpenPrgTable();
    in.EmptyTable();
    TEcrBlockBuf buf;
    int32_t blockNo = 0, len = 0;
    std::vector<int> sentCounts;
    // Each call fills one send block from the open table; len / kItemSize is the number of records
    // put in.
    const auto sendBlock = [&] {
        buf.Clear();
        sending.FillSendBlock(buf, blockNo, out, len);
        sentCounts.push_back(len / kItemSize);
    };
    // Builds the stored block for records first to first + count - 1 of the send file, with the
    // longer header when no is 1.
    const auto receiveBlock = [&](int32_t no, int first, int count) {
        TEcrBlockBuf rb(storedProgramBlock(no == 1, records.mid(first * kItemSize, count * kItemSize)));
        receiving.BlockNo = no;
        // BlockLen is the full stored length, header and framing included.
        receiving.BlockLen = int32_t(storedProgramBlock(no == 1, records.mid(first * kItemSize, count * kItemSize)).size());
        receiving.TakeRecvBlock(in, rb);
    };
    sendBlock();            // 1
    receiveBlock(1, 0, 4);  // its full receiving block of 4
    sendBlock();            // 3
    receiveBlock(2, 4, 3);
    sendBlock();            // 3
    sendBlock();            // nothing left
    EXPECT_EQ(sentCounts, std::vector<int>({1, 3, 3, 0}));
    // Four records, then three, received while sending went on: all seven rows arrive.
    EXPECT_EQ(in.RecordCount(), 7);
    // One record more than the receiving capacity is a mismatch, whatever was sent before.
    EXPECT_EQ(FailureOf([&] { receiveBlock(3, 0, 5); }), "Block Size Mismatch, got: 115  expecting: 92");
    in.Close();
    out.Close();
}

TEST_F(TecPrgTypesTest, ReceivedBlocksAreCountedAndNumbered)
{
    tEcrPrg& cashier = Prg("tEcrPrgTecTestCashierLike");
    // A 12-byte name, the code i in two BCD bytes, and the signed limit -i * 100 in four BCD
    // bytes, which reads back as -i with divisor 100.
    const auto record = [](int i) {
        TEcrBlockBuf b;
        const QByteArray name = QStringLiteral("Cashier %1").arg(i).toLatin1().leftJustified(12, ' ');
        for (int k = 0; k < 12; ++k)
            b[k] = uint8_t(name[k]);
        PackBcd(b, 12, 2, false, i);
        PackBcd(b, 14, 4, true, -i * 100);
        return b.Left(18);
    };
    const auto records = [&](int from, int count) {
        QByteArray r;
        for (int i = from; i < from + count; ++i)
            r += record(i);
        return r;
    };
    const auto numbers = [&] {
        QList<int> out;
        for (const Row& r : rowsOf(cashier))
            out << r[0].toInt();
        return out;
    };
    const QString work = File("work.ecr");

    // Block 1 of 49 bytes: 17 bytes of records, no whole one.
    WriteBlockFile(work, {storedProgramBlock(true, QByteArray(17, ' '))});
    // 2 framing bytes, the 27-byte header, 17 record bytes and 3 framing bytes make 49; 17 is not
    // a whole 18-byte record, and the expected 216 is 12 * 18.
    ASSERT_EQ(storedProgramBlock(true, QByteArray(17, ' ')).size(), 49);
    EXPECT_EQ(FailureOf([&] { cashier.SaveFromWorkFile(work); }), "Block Size Mismatch, got: 17  expecting: 216");
    // Block 1 of 32 bytes carries nothing.
    WriteBlockFile(work, {storedProgramBlock(true, {})});
    // An empty first block is accepted and leaves the table empty.
    cashier.SaveFromWorkFile(work);
    EXPECT_TRUE(numbers().isEmpty());
    // The records at 29 in block 1 and at 23 in the others; a short first
    // block leaves no gap in the numbers, and every key is new.
    WriteBlockFile(work, {storedProgramBlock(true, records(1, 11)), storedProgramBlock(false, records(12, 12)),
                          storedProgramBlock(false, records(24, 2))});
    cashier.SaveFromWorkFile(work);
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;
    EXPECT_EQ(numbers(), expected);
    const std::vector<Row> rows = rowsOf(cashier);
    // Row 11 holds record 12: code 12 and a limit of -1200 / 100 = -12.
    EXPECT_EQ(rows[11], Row({"12", "Cashier 12  ", "12", "-12"}));
    EXPECT_EQ(rows[24], Row({"25", "Cashier 25  ", "25", "-25"}));
    // A failing block 3 leaves the rows the table held before the receive.
    WriteBlockFile(work, {storedProgramBlock(true, records(1, 12)), storedProgramBlock(false, records(13, 12)),
                          storedProgramBlock(false, records(25, 1) + "x")});
    EXPECT_EQ(FailureOf([&] { cashier.SaveFromWorkFile(work); }), "Block Size Mismatch, got: 19  expecting: 216");
    // The failed receive must leave the earlier 25 rows in place.
    EXPECT_EQ(numbers(), expected);
}

TEST_F(TecPrgTypesTest, ASendThatCannotBeConvertedAbortsAndLeavesNoSendFile)
{
    tEcrPrg& p = Prg("tEcrPrgTecTestDescribed");
    setItems(p, 6);
    TableCursor& t = p.OpenPrgTable();
    t.Last();
    t.Edit();
    t.FieldByName("Kind").SetAsInteger(256); // no byte: in the second block
    t.Post();
    t.Close();
    const QString file = File("send.ecr");
    // A single bad value aborts the whole send file, not just its block.
    EXPECT_EQ(FailureOf([&] { p.WriteSendFile(file, true); }), "Got Exception Converting Data, Aborting");
    EXPECT_FALSE(QFile::exists(file));
    // The failure goes to the caller only; the user is shown no message.
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// ---- through the real driver ----------------------------------------------------------

TEST_F(TecPrgTypesTest, ADescribedTypeRoundTripsThroughTheRegister)
{
    TecDriverLine link;
    link.Attach(*machine, Home());
    link.reg.AnswerCommands(true);
    // The register answers the opening Date/Time request so that the start succeeds.
    link.reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
    link.driver.Start();
    ASSERT_EQ(link.Run(), MpmSuccessfull);

    tEcrPrg& p = Prg("tEcrPrgTecTestDescribed");
    setItems(p, 7);
    const std::vector<Row> rows = rowsOf(p);
    const QString first = File("first.ecr");
    p.WriteSendFile(first, true);
    const std::vector<QByteArray> blocks = ReadBlockFile(first);
    ASSERT_EQ(blocks.size(), 3u); // 2, 4 and 1 records

    // Sent: the register gets the send file's blocks as they are.
    const auto perform = [&](TClassRef kind) {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(p);
        link.driver.PerformAction(*a);
        return link.Run();
    };
    ASSERT_EQ(perform(tActnPrgSnd::StaticClass()), MpmSuccessfull);
    const QList<QByteArray> data = link.reg.DataReceived("PX");
    ASSERT_EQ(data.size(), 3);
    QList<QByteArray> records;
    for (int i = 0; i < 3; ++i) {
        // The register receives each send block with data in front of it; the records are then cut
        // at 23 bytes to build the reply.
        EXPECT_TRUE(data[i].endsWith(blocks[size_t(i)])) << i;
        for (qsizetype at = 0; at < blocks[size_t(i)].size(); at += kItemSize)
            records << blocks[size_t(i)].mid(at, kItemSize);
    }
    ASSERT_EQ(records.size(), 7);

    // Received back, three to a block: the same rows, and the same send file.
    setItems(p, 0);
    // Three records a block, within the described type's receive capacity of 4.
    link.reg.SetProgram("PX", TecProgramReply("PX", records, 3));
    ASSERT_EQ(perform(tActnPrgRec::StaticClass()), MpmSuccessfull);
    // The received rows and a new send file must equal the originals exactly.
    EXPECT_EQ(rowsOf(p), rows);
    const QString second = File("second.ecr");
    p.WriteSendFile(second, true);
    EXPECT_EQ(ReadBlockFile(second), blocks);
}

TEST_F(TecPrgTypesTest, APackingErrorFailsTheSendBeforeAnythingReachesTheRegister)
{
    TecDriverLine link;
    link.Attach(*machine, Home());
    link.reg.AnswerCommands(true);
    link.reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
    link.driver.Start();
    ASSERT_EQ(link.Run(), MpmSuccessfull);

    tEcrPrg& p = Prg("tEcrPrgTecTestDescribed");
    setItems(p, 6);
    TableCursor& t = p.OpenPrgTable();
    t.Last();
    t.Edit();
    t.FieldByName("Qty").SetAsInteger(100); // two digits only: the second block fails
    t.Post();
    t.Close();
    // Clears earlier traffic and progress, so the checks below see only this send.
    link.reg.ClearTrace();
    link.progress.Clear();
    std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), *machine->GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(p);
    link.driver.PerformAction(*a);
    ASSERT_EQ(link.Run(), MpmFailed);
    EXPECT_TRUE(link.Lines().contains("Got Exception Converting Data, Aborting")) << link.Lines().join('|').toStdString();
    // The failure happens while the send file is built, before anything is sent to the register.
    EXPECT_TRUE(link.reg.Trace().isEmpty()); // not even selected
    EXPECT_TRUE(link.reg.DataReceived("PX").isEmpty());
    // The work file is removed, and LastSnt stays 0 because nothing was sent.
    EXPECT_FALSE(QFile::exists(link.driver.WorkFilePath()));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(p.LastSnt, 0);
}
