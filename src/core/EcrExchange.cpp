/*
 * Turns each TEC register model's static exchange descriptor into the text lists the exchange side
 * reads. The per-model TEcrExchangeDesc tables name the program and report classes and their
 * columns. tEcr's Get*Fields methods copy the descriptor reached through Desc().Exchange into
 * field maps, and the list and poll methods read those maps back. Program lists walk a program
 * table through ExchangePrgRows, while poll extracts read the rows of one poll id through
 * ExchangePollRows. Every list and extract first gathers its lines and then prepends a count line,
 * and the MA 1535 and FS 2600 replace some of these steps with their own readers.
 */
#include "EcrExchange.h"
#include "EcrCatalogue.h"
#include "EcrModelUnit.h"
#include "EcrTecUnit.h"
#include "GlobalValues.h"
#include "SchemaEngine.h"
#include "TableCursor.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

// ---- the maps of the TEC models ----

namespace TecExchange {
namespace {

// Price column names; codeNameList takes only the first of a map's prices, while pluPrgInfo
// reports all of them, padded to six lines.
const char* const kPresetPrice[] = {"Preset Price"};
const char* const k1350Price[] = {"Price"};
// The MA 1535's own GetPLUList writes all three of these prices after the base list.
const char* const kMa1535Prices[] = {"Price1", "Price2", "Price3"};
// Five price columns, so in pluPrgInfo they fill five of the six price lines and the sixth stays
// blank.
const char* const kFs2600Prices[] = {"Price 1", "Price 2", "Price 3", "Price 4", "Price 5"};
const char* const kSL9000Price[] = {"Unit_Price"};

// Class, code, name, prices, code length, modified, added, negative, department, scale, scale type.
const TEcrPluPrgRow k1350PluPrg{"tEcrPrgTec1350PLU", "Code", "Name", k1350Price, 4, "DtModified", "DtAdded",
                                "", "Link Dept", "", ""};
// The eleven fields follow the order of the comment above. An empty string marks a column the
// model lacks, such as the negative, scale and scale-type columns here, and pluPrgInfo passes it
// on as a blank line.
const TEcrPluPrgRow kFs1450PluPrg{"tEcrPrgTecFs1450PLU", "PLU Code", "PLU Name", kPresetPrice, 6, "dtModified",
                                  "dtAdded", "", "Link-Dept", "", ""};
const TEcrPluPrgRow kMa1450PluPrg{"tEcrPrgTecMa1450PLU", "PLU Code", "PLU Name", kPresetPrice, 6, "dtModified",
                                  "dtAdded", "", "Link-Dept", "", ""};
// Only this map names a negative column; its code length of 14 goes unchanged onto pluPrgInfo's
// code-length line.
const TEcrPluPrgRow kMa1535PluPrg{"tEcrPrgTecMa1535PLU", "PLU Code", "PLU Name", kMa1535Prices, 14, "DtModified",
                                  "DtAdded", "Negative", "Link Dept No", "Scale", "Boolean"};
const TEcrPluPrgRow kFs1650PluPrg{"tEcrPrgTecFs1650PLU", "PLU Code", "PLU Name", kPresetPrice, 6, "dtModified",
                                  "dtAdded", "", "Link-Dept", "Scale Entry", "Boolean"};
const TEcrPluPrgRow kMa1650PluPrg{"tEcrPrgTecMa1650PLU", "PLU Code", "PLU Name", kPresetPrice, 13, "DtModified",
                                  "DtAdded", "", "Link-Dept", "Scale Entry", "Boolean"};
const TEcrPluPrgRow kFs2600PluPrg{"tEcrPrgTecFs2600PLU", "PLU Code", "PLU Name", kFs2600Prices, 6, "DtModified",
                                  "DtAdded", "", "Link Dept", "Scale Entry", "Boolean"};
const TEcrPluPrgRow kSL9000PluPrg{"tEcrPrgTecSL9000PLU", "PLU_Number", "Name1", kSL9000Price, 6, "DtModified",
                                  "DtAdded", "", "Dept_Number", "", ""};
// The scale's later ROMs keep their PLUs in the tables of their own layouts.
const TEcrPluPrgRow kSL9000V23PluPrg{"tEcrPrgTecSL9000PLUV23", "PLU_Number", "Name1", kSL9000Price, 6, "DtModified",
                                     "DtAdded", "", "Dept_Number", "", ""};
// The three SL 9000 maps differ only in class name, so the same columns are read from whichever
// table that class uses.
const TEcrPluPrgRow kSL9000V28PluPrg{"tEcrPrgTecSL9000PLUV28", "PLU_Number", "Name1", kSL9000Price, 6, "DtModified",
                                     "DtAdded", "", "Dept_Number", "", ""};

// Class, code, count, amount.
const TEcrPluRptRow kTecPluRpt{"tEcrRptTecPLU", "Code", "GS Item", "GS Amt"};
// GetPLURptFields copies just the class, code, count and amount of these rows; pluPoll writes the
// count and amount columns as the second and third lines of each row.
const TEcrPluRptRow k1350PluRpt{"tEcrRptTec1350PLU", "Code", "Item", "Amt"};
const TEcrPluRptRow kMa1535PluRpt{"tEcrRptTecMa1535PLU", "PLU Code", "Price1 Count", "Price1 total"};
const TEcrPluRptRow kMa1650PluRpt{"tEcrRptTecMA1650PLU", "Code", "GS Item", "GS Amt"};
const TEcrPluRptRow kFs2600PluRpt{"tEcrRptTecFs2600PLU", "Code", "GS Item1", "GS Amt1"};
const TEcrPluRptRow kSL9000PluRpt{"tEcrRptTecSL9000PLU", "PLU_Number", "Package", "Amount"};

// The item names of the financial reports, in order.
const char* const kFnclListA[] = {
    "GT Amount", "Net GT Amount", "GS Amount", "Prct1 Amount", "Prct2 Amount", "NS Amount", "GST Amount",
    "Tax01 Amount", "Tax02 Amount", "Tax03 Amount", "Tax04 Amount", "Tax05 Amount", "NS tax Amount",
    "Chg Tip Amount", "Hash Amount", "Neg Hash Amount", "ST01 Amount", "ST02 Amount", "Vcpn Amount",
    "DolDisc Amount", "BR Amount", "Media Amount", "Cash Amount", "Check Amount", "Chg Amount", "Misc Amount",
    "CPN Amount", "Credit01 Amount", "Credit02 Amount", "Credit03 Amount", "Credit04 Amount", "FdStmp Amount",
    "RA Amount", "PO Amount", "Loan Amount", "Pickup Amount", "Cash Id Amount", "Check Id Amount",
    "Chg Id Amount", "Misc Id Amount", "CPN Id Amount", "Crdt Id01 Amount", "Crdt Id02 Amount",
    "Crdt Id03 Amount", "Crdt Id04 Amount", "FdStmp Id Amount", "FdStmp Chg Amount", "Tip Pd Amount",
    "EatIn Amount", "TakeOut Amount", "Corr Amount", "Void Amount", "Misc Vd Amount", "All Vd Amount",
    "Prct Itm01 Amount", "Prct Itm02 Amount", "DolDisc Itm Amount", "Scpn Amount", "Neg DP Amount",
    "Rtn Amount", "Neg Tax Amount", "Neg Sales Amount", "Reg Minus Amount", "Trf Amount", "Trf Neg Amount",
    "PBtl Amount", "GST Txbl Amount", "TXBL01 Amount", "TXBL02 Amount", "TXBL03 Amount", "TXBL04 Amount",
    "SI1 Amount", "SI2 Amount", "EX CUS Count", "GST Ex Amount", "EX01 Amount", "EX02 Amount", "EX03 Amount",
    "EX04 Amount", "Fs EX01 Amount", "Fs EX02 Amount", "Fs EX03 Amount", "Fs EX04 Amount", "Cur01 Amount",
    "Cur02 Amount", "Cur03 Amount", "Cur04 Amount", "Cur05 Amount", "SP Round Amount", "NSwoTx/Cus Amount",
    "TRF Tl Amount", "TRF Gt Amount", "TRF Gt Neg Amount", "PB RA Amount", "PB PO Amount",
};
// GetFnclList writes a list's names in the order given here, and GetFnclPoll uses each name as a
// report column, so every name must match a column of the model's financial table or the poll
// throws.
const char* const kFnclListB[] = {
    "All Vd Amount", "BR Amount", "Cash Amount", "Cash Id Amount", "Check Amount", "Check Id Amount",
    "Chg Amount", "Chg Id Amount", "Chg Tip Amount", "Corr Amount", "CPN Amount", "CPN Id Amount",
    "Crdt Id01 Amount", "Crdt Id02 Amount", "Crdt Id03 Amount", "Crdt Id04 Amount", "Credit01 Amount",
    "Credit02 Amount", "Credit03 Amount", "Credit04 Amount", "Cur01 Amount", "Cur02 Amount", "Cur03 Amount",
    "Cur04 Amount", "Cur05 Amount", "DolDisc Amount", "DolDisc Itm Amount", "EatIn Amount", "EX01 Amount",
    "EX02 Amount", "EX03 Amount", "EX04 Amount", "FdStmp Amount", "FdStmp Chg Amount", "FdStmp Id Amount",
    "Fs EX01 Amount", "Fs EX02 Amount", "Fs EX03 Amount", "Fs EX04 Amount", "GS Amount", "GST Amount",
    "GST Ex Amount", "GST Txbl Amount", "GT Amount", "Hash Amount", "Loan Amount", "Media Amount",
    "Misc Amount", "Misc Id Amount", "Misc Vd Amount", "Neg DP Amount", "Neg Hash Amount", "Neg Sales Amount",
    "Neg Tax Amount", "Net GT Amount", "NS Amount", "NS tax Amount", "NSwoTx/Cus Amount", "PBtl Amount",
    "Pickup Amount", "PO Amount", "Prct Itm01 Amount", "Prct Itm02 Amount", "Prct1 Amount", "Prct2 Amount",
    "RA Amount", "Reg Minus Amount", "Rtn Amount", "Scpn Amount", "SI1 Amount", "SI2 Amount",
    "SP Round Amount", "ST01 Amount", "ST02 Amount", "TakeOut Amount", "Tax01 Amount", "Tax02 Amount",
    "Tax03 Amount", "Tax04 Amount", "Tax05 Amount", "Tip Pd Amount", "Trf Amount", "Trf Neg Amount",
    "TXBL01 Amount", "TXBL02 Amount", "TXBL03 Amount", "TXBL04 Amount", "Vcpn Amount", "Void Amount",
};
const char* const kFnclListC[] = {
    "All Vd Amount", "BR Amount", "Cash Amount", "Cash Id Amount", "Check Amount", "Check Id Amount",
    "Chg Amount", "Chg Id Amount", "Corr Amount", "CPN Amount", "CPN Id Amount", "Crdt Id01 Amount",
    "Crdt Id02 Amount", "Crdt Id03 Amount", "Crdt Id04 Amount", "Credit01 Amount", "Credit02 Amount",
    "Credit03 Amount", "Credit04 Amount", "Cur01 Amount", "Cur02 Amount", "Cur03 Amount", "Cur04 Amount",
    "Cur05 Amount", "DolDisc Amount", "DolDisc Itm Amount", "EX01 Amount", "EX02 Amount", "EX03 Amount",
    "EX04 Amount", "FdStmp Amount", "FdStmp Chg Amount", "FdStmp Id Amount", "Fs EX01 Amount",
    "Fs EX02 Amount", "Fs EX03 Amount", "Fs EX04 Amount", "GS Amount", "GST Amount", "GST Ex Amount",
    "GST Txbl Amount", "GT Amount", "Hash Amount", "Loan Amount", "Media Amount", "Misc Amount",
    "Misc Id Amount", "Misc Vd Amount", "Neg DP Amount", "Neg Hash Amount", "Neg Sales Amount",
    "Neg Tax Amount", "Net GT Amount", "NS Amount", "NS tax Amount", "NSwoTx/Cus Amount", "PB PO Amount",
    "PB RA Amount", "PBtl Amount", "Pickup Amount", "PO Amount", "Prct Itm01 Amount", "Prct Itm02 Amount",
    "Prct1 Amount", "Prct2 Amount", "RA Amount", "Reg Minus Amount", "Rtn Amount", "Scpn Amount", "SI1 Amount",
    "SI2 Amount", "SP Round Amount", "ST01 Amount", "ST02 Amount", "Tax01 Amount", "Tax02 Amount",
    "Tax03 Amount", "Tax04 Amount", "Tax05 Amount", "Trf Amount", "TRF Gt Amount", "TRF Gt Neg Amount",
    "Trf Neg Amount", "TRF Tl Amount", "TXBL01 Amount", "TXBL02 Amount", "TXBL03 Amount", "TXBL04 Amount",
    "Vcpn Amount", "Void Amount",
};
const char* const kFnclListD[] = {
    "GT Amount", "Net GT Amount", "GS Amount", "Prct1 Amount", "Prct2 Amount", "NS Amount", "GST Amount",
    "Tax01 Amount", "Tax02 Amount", "Tax03 Amount", "Tax04 Amount", "Tax05 Amount", "NS tax Amount",
    "Hash Amount", "Neg Hash Amount", "ST01 Amount", "ST02 Amount", "Vcpn Amount", "DolDisc Amount",
    "BR Amount", "Media Amount", "Cash Amount", "Check Amount", "Chg Amount", "Misc Amount", "CPN Amount",
    "Credit01 Amount", "Credit02 Amount", "Credit03 Amount", "Credit04 Amount", "FdStmp Amount", "RA Amount",
    "PO Amount", "Loan Amount", "Pickup Amount", "Cash Id Amount", "Check Id Amount", "Chg Id Amount",
    "Misc Id Amount", "CPN Id Amount", "Crdt Id01 Amount", "Crdt Id02 Amount", "Crdt Id03 Amount",
    "Crdt Id04 Amount", "FdStmp Id Amount", "FdStmp Chg Amount", "Corr Amount", "Void Amount",
    "Misc Vd Amount", "All Vd Amount", "Prct Itm01 Amount", "Prct Itm02 Amount", "DolDisc Itm Amount",
    "Scpn Amount", "Neg DP Amount", "Rtn Amount", "Neg Tax Amount", "Neg Sales Amount", "Reg Minus Amount",
    "Trf Amount", "Trf Neg Amount", "PBtl Amount", "GST Txbl Amount", "TXBL01 Amount", "TXBL02 Amount",
    "TXBL03 Amount", "TXBL04 Amount", "SI1 Amount", "SI2 Amount", "GST Ex Amount", "EX01 Amount",
    "EX02 Amount", "EX03 Amount", "EX04 Amount", "Fs EX01 Amount", "Fs EX02 Amount", "Fs EX03 Amount",
    "Fs EX04 Amount", "Cur01 Amount", "Cur02 Amount", "Cur03 Amount", "Cur04 Amount", "Cur05 Amount",
    "SP Round Amount", "NSwoTx/Cus Amount", "TRF Tl Amount", "TRF Gt Amount", "TRF Gt Neg Amount",
    "PB RA Amount", "PB PO Amount",
};
const char* const kFnclListE[] = {
    "All Vd Amount", "Cash Amount", "Cash Id Amount", "Check Amount", "Check Id Amount", "Chg Amount",
    "Chg Id Amount", "Chg Tip Amount", "Combo Amount", "Combo Disc Amount", "Corr Amount", "CPN Amount",
    "CPN Id Amount", "Crdt Id01 Amount", "Crdt Id02 Amount", "Crdt Id03 Amount", "Crdt Id04 Amount",
    "Crdt Id05 Amount", "Credit01 Amount", "Credit02 Amount", "Credit03 Amount", "Credit04 Amount",
    "Credit05 Amount", "Cur01 Amount", "Cur02 Amount", "Cur03 Amount", "Cur04 Amount", "Cur05 Amount",
    "DolDisc Amount", "DolDisc Count", "DolDisc Itm Amount", "EatIn Amount", "EX01 Amount", "EX02 Amount",
    "EX03 Amount", "EX04 Amount", "Grat Amount", "GS Amount", "GT Amount", "Hash Amount", "Loan Amount",
    "Media Amount", "Misc Amount", "Misc Id Amount", "Misc Vd Amount", "Neg DP Amount", "Neg Hash Amount",
    "Neg Sales Amount", "Neg Tax Amount", "Net GT Amount", "NS Amount", "NS tax Amount", "NSwoTx/Cus Amount",
    "Open Tbl Amount", "Pickup Amount", "PO Amount", "Prct Itm01 Amount", "Prct Itm02 Amount",
    "Prct Itm03 Amount", "Prct Itm04 Amount", "Prct Itm05 Amount", "Prct Itm06 Amount", "Prct Itm07 Amount",
    "Prct Itm08 Amount", "Prct1 Amount", "Prct2 Amount", "RA Amount", "Reg Minus Amount", "SI1 Amount",
    "SI2 Amount", "SP Round Amount", "ST01 Amount", "ST02 Amount", "ST03 Amount", "ST04 Amount", "ST05 Amount",
    "ST06 Amount", "ST07 Amount", "ST08 Amount", "TakeOut Amount", "Tax01 Amount", "Tax02 Amount",
    "Tax03 Amount", "Tax04 Amount", "Tax05 Amount", "Tip Pd Amount", "TXBL01 Amount", "TXBL02 Amount",
    "TXBL03 Amount", "TXBL04 Amount", "Void Amount",
};
const char* const kFnclListF[] = {
    "Cancel Amount", "Cash Amount", "Cash Id Amount", "Check Amount", "Check Id Amount", "Chg Amount",
    "Chg Id Amount", "Corr Amount", "CPN Amount", "CPN Id Amount", "Cur01 Amount", "Cur02 Amount",
    "Cur03 Amount", "Cur04 Amount", "DolDisc Amount", "Ex Gst Amount", "EX01 Amount", "EX02 Amount",
    "EX03 Amount", "FdStmp Amount", "FS Cg Amount", "Fs EX01 Amount", "Fs EX02 Amount", "Fs EX03 Amount",
    "FS Id Amount", "GS Amount", "GST Amount", "GST Ex Amount", "GST incld Amount", "GST NonTxbl Amount",
    "GST Txbl Amount", "GT Amount", "Hash Amount", "Media Amount", "Misc Amount", "Misc Id Amount",
    "Misc Vd Amount", "Neg DP Amount", "Neg Tax Amount", "Net GT Amount", "Nns Amount", "NS Amount",
    "NS tax Amount", "PB Amount", "PB PO Amount", "PB RA Amount", "PO Amount", "Prct Itm01 Amount",
    "Prct Itm02 Amount", "Prct1 Amount", "Prct2 Amount", "RA Amount", "Reg Minus Amount", "Rtn Amount",
    "Scpn Amount", "ST01 Amount", "ST02 Amount", "Tax01 Amount", "Tax02 Amount", "Tax03 Amount",
    "Tax04 Amount", "Trf Amount", "Trf Gt Amount", "Trf Neg Amount", "Trf Neg Gt Amount", "Trf Tl Amount",
    "TXBL01 Amount", "TXBL02 Amount", "TXBL03 Amount", "Vcpn Amount", "Void Amount",
};
const char* const kNoFnclItems[] = {""};

// The number is the count GetFnclList puts on its first line; it is stored apart from the list and
// not taken from the list's length.
const TEcrFnclRow kTecFncl{"tEcrRptTecFinancial", 95, kFnclListA};
const TEcrFnclRow k1450Fncl{"tEcrRptTec1450Financial", 89, kFnclListB};
const TEcrFnclRow kMa1450Fncl{"tEcrRptTecMa1450Financial", 90, kFnclListC};
const TEcrFnclRow kMa1650Fncl{"tEcrRptTecMa1650Financial", 90, kFnclListD};
const TEcrFnclRow kFs2600Fncl{"tEcrRptTecFs2600Financial", 91, kFnclListE};
const TEcrFnclRow k1350Fncl{"tEcrRptTec1350Financial", 71, kFnclListF};
// The MA 1535 reads its items from this program (tEcrTecMA1535::GetFnclRptFields).
const TEcrFnclRow kMa1535Fncl{"tEcrPrgTecMa1535FinRptItems", 0, {}};
// The SL 9000 names no financial class, so GetFnclPoll finds no report and yields just "0".
const TEcrFnclRow kSL9000Fncl{"", 0, kNoFnclItems};

// Department program maps (class, code, name) and report maps (class, code, amount).
const TEcrGroupRow kTecGroupPrg{"tEcrPrgTecDept", "Code", "Name"};
// Group rows hold a class, a code and one value column: the name for program maps, which groupList
// reads, and the amount for report maps, which groupPoll reads.
const TEcrGroupRow k1350GroupPrg{"tEcrPrgTec1350DP", "Code", "Name"};
const TEcrGroupRow kFs1450GroupPrg{"tEcrPrgTecFs1450Dept", "Code", "Name"};
const TEcrGroupRow kMa1450GroupPrg{"tEcrPrgTecMa1450Dept", "Code", "Name"};
const TEcrGroupRow kMa1535GroupPrg{"tEcrPrgTecMA1535Dept", "Dept Number", "Dept Name"};
const TEcrGroupRow kFs1650GroupPrg{"tEcrPrgTecFs1650Dept", "Code", "Name"};
const TEcrGroupRow kMa1650GroupPrg{"tEcrPrgTecMa1650Dept", "Code", "Name"};
const TEcrGroupRow kFs2600GroupPrg{"tEcrPrgTecFs2600Dept", "Dept Code", "Name"};
const TEcrGroupRow kTecGroupRpt{"tEcrRptTecDept", "Code", "GS Amount"};
const TEcrGroupRow k1350GroupRpt{"tEcrRptTec1350Dept", "Code", "DP Amount"};
const TEcrGroupRow kMa1535GroupRpt{"tEcrRptTecMa1535Dept", "Dept Number", "Total"};
const TEcrGroupRow kFs2600GroupRpt{"tEcrRptTecFs2600Dept", "Code", "GS Amount"};

// The ten job columns of an FS 2600 employee. GetEmplList reads the job number from each of them
// because the report half of the row sets jobs-in-row.
const char* const kFs2600JobCodes[] = {"Job Code1", "Job Code2", "Job Code3", "Job Code4", "Job Code5",
                                       "Job Code6", "Job Code7", "Job Code8", "Job Code9", "Job Code10"};
const char* const kFs2600ClockJob[] = {"JobCode"};
// The program half (class, code, name, job columns) comes first, then the report half (clock
// class, jobs in row, code, job column, hours, overtime, hundredths off). The FS 2600's own
// GetTKPoll names its clock columns itself instead of reading them from this map.
const TEcrEmplRow kFs2600Empl{"tEcrPrgTecFs2600Emply", "Employee Code", "Name", kFs2600JobCodes,
                              "tEcrRptTecFs2600ClkDaily", true, "Code", kFs2600ClockJob, "WrkHrs", "Overwrk", false};

} // namespace

// PLU program, PLU report, financial, department program and report, department rows, employees.
const TEcrExchangeDesc Tec{nullptr, &kTecPluRpt, &kTecFncl, &kTecGroupPrg, &kTecGroupRpt, "0", nullptr};
// The sixth field is the "Data Type" a department poll filters on, bound as text; nullptr, as for
// the MA 1535, keeps every row of the poll.
const TEcrExchangeDesc T1350{&k1350PluPrg, &k1350PluRpt, &k1350Fncl, &k1350GroupPrg, &k1350GroupRpt, "1", nullptr};
// With no PLU program map, the T1450 and the plain Tec give "0" for both the PLU list and the PLU
// program info.
const TEcrExchangeDesc T1450{nullptr, &kTecPluRpt, &k1450Fncl, &kTecGroupPrg, &kTecGroupRpt, "0", nullptr};
const TEcrExchangeDesc Fs1450{&kFs1450PluPrg, &kTecPluRpt, &k1450Fncl, &kFs1450GroupPrg, &kTecGroupRpt, "0",
                              nullptr};
const TEcrExchangeDesc Ma1450{&kMa1450PluPrg, &kTecPluRpt, &kMa1450Fncl, &kMa1450GroupPrg, &kTecGroupRpt, "0",
                              nullptr};
// Every row of an MA 1535 department poll is a department (its table has no "Data Type").
const TEcrExchangeDesc Ma1535{&kMa1535PluPrg, &kMa1535PluRpt, &kMa1535Fncl, &kMa1535GroupPrg, &kMa1535GroupRpt,
                              nullptr, nullptr};
const TEcrExchangeDesc Fs1650{&kFs1650PluPrg, &kTecPluRpt, &kTecFncl, &kFs1650GroupPrg, &kTecGroupRpt, "0",
                              nullptr};
const TEcrExchangeDesc Ma1650{&kMa1650PluPrg, &kMa1650PluRpt, &kMa1650Fncl, &kMa1650GroupPrg, &kTecGroupRpt, "0",
                              nullptr};
const TEcrExchangeDesc Fs2600{&kFs2600PluPrg, &kFs2600PluRpt, &kFs2600Fncl, &kFs2600GroupPrg, &kFs2600GroupRpt,
                              "0", &kFs2600Empl};
// The SL 9000 models have no department maps, so their group lists and group polls are just "0".
const TEcrExchangeDesc SL9000{&kSL9000PluPrg, &kSL9000PluRpt, &kSL9000Fncl, nullptr, nullptr, "1", nullptr};
const TEcrExchangeDesc SL9000V23{&kSL9000V23PluPrg, &kSL9000PluRpt, &kSL9000Fncl, nullptr, nullptr, "1", nullptr};
const TEcrExchangeDesc SL9000V28{&kSL9000V28PluPrg, &kSL9000PluRpt, &kSL9000Fncl, nullptr, nullptr, "1", nullptr};

} // namespace TecExchange

// ---- number texts ----

QString ExchangeFixed(double value, int decimals)
{
    // Example: -0.004 with two decimals prints as "-0.00". Its digits after the sign read as 0, so
    // the sign is dropped and "0.00" is returned.
    QString s = QString::number(value, 'f', decimals);
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).toDouble() == 0)
        s.remove(0, 1); // no "-0.00"
    return s;
}

// Prints up to 15 significant digits with no trailing zeros, so 12.50 gives "12.5" and 1e20 gives
// "1e+20". Zero is caught first, so a negative zero also prints as "0".
QString ExchangeGeneral(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

// Null gives "0", and numeric variants go through ExchangeGeneral. Anything else is read as text
// and, when its trimmed form parses as a number, reformatted, so " 3.50 " gives "3.5". Text that
// is not a number comes back untouched, and empty text becomes "0".
QString ExchangeGeneralValue(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("0");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ExchangeGeneral(value.toDouble());
    default:
        break;
    }
    const QString text = value.toString();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        return ExchangeGeneral(v);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Splits a time into label/time pairs of at most 23 hours each, and always writes at least one
// pair. Example: 30 hours 15 minutes writes "23:15"; hours then drops to 7 and minutes to 0, which
// writes "07:00"; hours then falls to -16 and the loop stops.
void AppendClockPairs(QStringList& lines, const QString& label, int hours, int minutes)
{
    // Zero-padded to two digits, so 7 gives "07".
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    do {
        lines << label << two(hours < 24 ? hours : 23) + QLatin1Char(':') + two(minutes);
        hours -= 23;
        minutes = 0;
    } while (hours >= 0);
}

// ---- reading program and report tables ----

namespace {

// A null pointer gives an empty QString, so a column a row leaves out reads as empty in the maps.
QString textOf(const char* s) { return s ? QString::fromLatin1(s) : QString(); }

// A program's rows for the lists. A built type opens its table through
// OpenPrgTable (which creates it when missing). A type whose layout is not
// built yet has no definition to check its table against: its table is read
// as it stands, and when there is none it has no rows.
class ExchangePrgRows {
public:
    explicit ExchangePrgRows(tEcrPrg& prg)
    {
        // A class outside the catalogue is opened through OpenPrgTable, using the cursor it
        // returns. A catalogue class gets a cursor of its own instead, and m_table stays null when
        // its table does not exist, which makes Count 0 and ForEach do nothing.
        if (!IsCatalogueClass(prg.ClassName())) {
            m_table = &prg.OpenPrgTable();
            return;
        }
        OpenProgDatabase();
        m_own = std::make_unique<TableCursor>(prg.DataBaseName(), prg.DataTableName());
        if (m_own->Exists()) {
            m_own->Open();
            m_table = m_own.get();
        }
    }
    // Closes whichever cursor was opened. The body runs before m_own is destroyed, so an owned
    // cursor is closed before it is freed.
    ~ExchangePrgRows()
    {
        if (m_table)
            m_table->Close();
    }
    // Copies are banned because two objects would then close the same cursor in their destructors.
    ExchangePrgRows(const ExchangePrgRows&) = delete;
    ExchangePrgRows& operator=(const ExchangePrgRows&) = delete;

    int Count() { return m_table ? m_table->RecordCount() : 0; }
    template <class F> void ForEach(F&& f)
    {
        if (!m_table)
            return;
        // Walks from the first row on the one cursor. The callback sees the cursor on the current
        // row and must not move it, or rows are skipped.
        for (m_table->First(); !m_table->Eof(); m_table->Next())
            f(*m_table);
    }

private:
    std::unique_ptr<TableCursor> m_own;
    TableCursor* m_table = nullptr;
};

// An empty class name means the model has no such program, and the lookup is skipped.
tEcrPrg* exchangePrg(const tEcr& ecr, const QString& cls)
{
    return cls.isEmpty() ? nullptr : tEcr::FindPrgByClass(&ecr, cls);
}

// The rows of one poll of a report table, read through a query whose values
// are bound.
class ExchangePollRows {
public:
    // Nothing to read (Valid() false) when the model lacks the report or the
    // poll id is no whole number; no rows when the report has no table yet.
    ExchangePollRows(const tEcr& ecr, const QString& rptClass, const QString& pollId, const char* dataType = nullptr)
    {
        // The poll id is parsed after trimming, so " 42 " reads as 42, while "4a" fails and leaves
        // the object invalid.
        bool ok = false;
        const qlonglong id = pollId.trimmed().toLongLong(&ok);
        tEcrRpt* rpt = rptClass.isEmpty() || !ok ? nullptr : ecr.FindRptByClass(rptClass);
        if (!rpt)
            return;
        // The object becomes valid as soon as the report is found, even when its table turns out
        // to be missing below. In that case m_open stays false and Next returns false at once.
        m_valid = true;
        Database& db = OpenDatabase(rpt->DataBaseName());
        const QString table = rpt->TableName();
        if (!db.TableExists(table))
            return;
        const QString t = SchemaEngine::QuoteName(table);
        // The table name is quoted and the values are bound, giving for example select * from "T"
        // where ("T"."Poll Id" = ?) and ("T"."Data Type" = ?), with the data type bound as text
        // such as "0".
        QString sql = QStringLiteral("select * from %1 where (%1.\"Poll Id\" = ?)").arg(t);
        QVariantList params{id};
        if (dataType) {
            sql += QStringLiteral(" and (%1.\"Data Type\" = ?)").arg(t);
            params << QString::fromLatin1(dataType);
        }
        m_query = db.Exec(sql, params);
        m_open = true;
    }

    bool Valid() const { return m_valid; }
    bool Next() { return m_open && m_query.next(); }
    // The value of a column of the current row (letter case ignored); a
    // column the table lacks raises "Field '<name>' not found".
    QVariant Value(const QString& column) const
    {
        const int i = m_query.record().indexOf(column);
        if (i < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(column));
        return m_query.value(i);
    }
    // Returns the column's value as ExchangeGeneralValue text, and throws like Value when the
    // column is missing.
    QString General(const QString& column) const { return ExchangeGeneralValue(Value(column)); }

private:
    QSqlQuery m_query;
    bool m_valid = false;
    bool m_open = false;
};

// The count, then per row of the program's table its code (fixed 0), a
// TAB and its name, and when a price column is given a TAB and the price
// (fixed 2); "0" when the model lacks the program.
void codeNameList(const tEcr& ecr, const QString& cls, const QString& code, const QString& name,
                  const QString& price, QStringList& lines)
{
    // Example: two rows, the first with code 101.0, the name Coffee and a price of 1.5, give "2",
    // then "101\tCoffee\t1.50", and so on. The count is the table's record count, taken before the
    // walk.
    lines.clear();
    tEcrPrg* prg = exchangePrg(ecr, cls);
    if (!prg) {
        lines << QStringLiteral("0");
        return;
    }
    ExchangePrgRows rows(*prg);
    lines << QString::number(rows.Count());
    rows.ForEach([&](TableCursor& t) {
        QString line = ExchangeFixed(t.FieldByName(code).AsFloat(), 0) + QLatin1Char('\t') +
                       t.FieldByName(name).AsString();
        if (!price.isEmpty())
            line += QLatin1Char('\t') + ExchangeFixed(t.FieldByName(price).AsFloat(), 2);
        lines << line;
    });
}

// Only the first price column is listed. With no price columns, value(0) is empty and the lines
// carry the code and name only.
void pluList(const tEcr& ecr, const TPLUPrgFields& map, QStringList& lines)
{
    codeNameList(ecr, map.ClassName, map.CodeField, map.NameField, map.PriceFields.value(0), lines);
}

// Department lists never carry a price.
void groupList(const tEcr& ecr, const TGroupPrgFields& map, QStringList& lines)
{
    codeNameList(ecr, map.ClassName, map.CodeField, map.NameField, QString(), lines);
}

void pluPrgInfo(const tEcr& ecr, const TPLUPrgFields& map, QStringList& lines)
{
    lines.clear();
    tEcrPrg* prg = exchangePrg(ecr, map.ClassName);
    if (!prg) {
        lines << QStringLiteral("0");
        return;
    }
    { ExchangePrgRows opened(*prg); }
    // Replaces the whole list; the clear above matters only on the "0" path.
    lines = map.PriceFields;
    while (lines.size() < 6)
        lines << QString();
    lines.prepend(map.NameField);
    lines.prepend(map.CodeField);
    lines.prepend(prg->GetPrgId() + QLatin1Char('.') + prg->TableName() + QStringLiteral(".db"));
    lines.prepend(GetDataAlias());
    lines << map.Spare1 << QString::number(map.CodeLength) << map.ModifiedField << map.AddedField
          << map.NegativeField << map.DeptField << map.ScaleField << map.ScaleFieldType;
}

// Each kept row adds five lines: code, count, amount, then the two extra columns, or "0" where no
// extra column is named. Example: two kept rows give "2" followed by ten lines. When a flag column
// is named, rows whose flag is not 1 are dropped and not counted.
void pluPoll(const tEcr& ecr, void (tEcr::*getMap)(TPLURptFields&) const, const QString& pollId, QStringList& lines)
{
    TPLURptFields map;
    (ecr.*getMap)(map);
    lines.clear();
    // An invalid poll or one without a table gives no rows, so the result is just "0".
    ExchangePollRows rows(ecr, map.ClassName, pollId);
    int used = 0;
    while (rows.Next()) {
        if (!map.FlagField.isEmpty() && rows.Value(map.FlagField).toDouble() != 1)
            continue;
        ++used;
        lines << rows.General(map.CodeField) << rows.General(map.CountField) << rows.General(map.AmountField);
        lines << (map.Extra1Field.isEmpty() ? QStringLiteral("0") : rows.General(map.Extra1Field));
        lines << (map.Extra2Field.isEmpty() ? QStringLiteral("0") : rows.General(map.Extra2Field));
    }
    lines.prepend(QString::number(used));
}

// Lines are the count, then a code and an amount per row. The data type, when given, is bound into
// the query, so only rows of that type come back.
void groupPoll(const tEcr& ecr, void (tEcr::*getMap)(TGroupRptFields&) const, const char* dataType,
               const QString& pollId, QStringList& lines)
{
    TGroupRptFields map;
    (ecr.*getMap)(map);
    lines.clear();
    ExchangePollRows rows(ecr, map.ClassName, pollId, dataType);
    int count = 0;
    while (rows.Next()) {
        ++count;
        lines << rows.General(map.CodeField) << rows.General(map.AmountField);
    }
    lines.prepend(QString::number(count));
}

// Whole hours and minutes of an hours value (minutes as hundredths of an
// hour when `hundredths`), truncated.
std::pair<int, int> clockOf(double hours, bool hundredths)
{
    // Example: 7.5 hours gives 7 hours and 30 minutes; with hundredths, 7.25 gives 7 and 25. The
    // 1e-6 keeps a result such as (7.3 - 7) * 100, which is 29.99999999999998 in doubles, at 30
    // instead of truncating it to 29.
    const double whole = std::trunc(hours);
    const double minutes = (hours - whole) * (hundredths ? 100 : 60);
    return {int(whole), int(std::trunc(minutes + 1e-6))};
}

// Picks one row pointer out of a descriptor through a member pointer. A model with no exchange
// descriptor yields null, and the map getters then leave their maps empty.
template <class Row> const Row* rowOf(const TEcrExchangeDesc* d, const Row* TEcrExchangeDesc::* member)
{
    return d ? d->*member : nullptr;
}

// Each name is taken as Latin-1; an empty span, as for the MA 1535 financial row, gives an empty
// list.
QStringList namesOf(std::span<const char* const> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// A list or extract over the map one of the model's map operations gives.
template <class Map>
void overMap(const tEcr& ecr, void (tEcr::*get)(Map&) const, void (*build)(const tEcr&, const Map&, QStringList&),
             QStringList& lines)
{
    // The getter is called on the model through a member pointer, so one builder serves every map
    // getter of the same map type.
    Map map;
    (ecr.*get)(map);
    build(ecr, map, lines);
}

} // namespace

// ---- the maps ----

void tEcr::GetPLUPrgFields(TPLUPrgFields& map) const
{
    // The map is reset first, so a model without a PLU program row returns an empty map and its
    // lists collapse to "0".
    map = TPLUPrgFields();
    if (const TEcrPluPrgRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::PluPrg)) {
        map.ClassName = textOf(r->ClassName);
        map.CodeField = textOf(r->CodeField);
        map.NameField = textOf(r->NameField);
        map.PriceFields = namesOf(r->PriceFields);
        map.CodeLength = r->CodeLength;
        map.ModifiedField = textOf(r->ModifiedField);
        map.AddedField = textOf(r->AddedField);
        map.NegativeField = textOf(r->NegativeField);
        map.DeptField = textOf(r->DeptField);
        map.ScaleField = textOf(r->ScaleField);
        map.ScaleFieldType = textOf(r->ScaleFieldType);
    }
}

// The 2A PLU and UPC maps are always empty at this level, so their lists and program info give
// "0".
void tEcr::GetPLU2APrgFields(TPLUPrgFields& map) const { map = TPLUPrgFields(); }
void tEcr::GetUPCPrgFields(TPLUPrgFields& map) const { map = TPLUPrgFields(); }

void tEcr::GetPLURptFields(TPLURptFields& map) const
{
    map = TPLURptFields();
    if (const TEcrPluRptRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::PluRpt)) {
        map.ClassName = textOf(r->ClassName);
        map.CodeField = textOf(r->CodeField);
        map.CountField = textOf(r->CountField);
        map.AmountField = textOf(r->AmountField);
    }
}

// Always empty here, so GetPLU2APoll gives "0".
void tEcr::GetPLURpt2AFields(TPLURptFields& map) const { map = TPLURptFields(); }

void tEcr::GetFnclRptFields(TFnclRptFields& map) const
{
    map = TFnclRptFields();
    if (const TEcrFnclRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::Fncl)) {
        map.ClassName = textOf(r->ClassName);
        map.Count = r->Count;
        map.Items = namesOf(r->Items);
    }
}

void tEcr::GetGroupPrgFields(TGroupPrgFields& map) const
{
    map = TGroupPrgFields();
    // The row's value column fills the third member, which for program maps is the name.
    if (const TEcrGroupRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::GroupPrg))
        map = {textOf(r->ClassName), textOf(r->CodeField), textOf(r->ValueField)};
}

void tEcr::GetGroupPrg2AFields(TGroupPrgFields& map) const { map = TGroupPrgFields(); }

void tEcr::GetGroupRptFields(TGroupRptFields& map) const
{
    map = TGroupRptFields();
    // Here the value column becomes the amount that groupPoll reads.
    if (const TEcrGroupRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::GroupRpt))
        map = {textOf(r->ClassName), textOf(r->CodeField), textOf(r->ValueField)};
}

// Both 2A group maps are always empty here, so their lists and polls give "0".
void tEcr::GetGroupRpt2AFields(TGroupRptFields& map) const { map = TGroupRptFields(); }

void tEcr::GetEmplPrgFields(TEmplPrgFields& map) const
{
    map = TEmplPrgFields();
    // Fills the map from the program half of the employee row; a model without an employee row
    // gets an empty map.
    if (const TEcrEmplRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::Empl))
        map = {textOf(r->PrgClass), textOf(r->PrgCodeField), textOf(r->PrgNameField), namesOf(r->PrgJobFields)};
}

void tEcr::GetEmplRptFields(TEmplRptFields& map) const
{
    map = TEmplRptFields();
    // The report half of the same row. JobsInRow and Hundredths decide how GetEmplList and
    // GetTKPoll read jobs and minutes.
    if (const TEcrEmplRow* r = rowOf(Desc().Exchange, &TEcrExchangeDesc::Empl)) {
        map.ClassName = textOf(r->RptClass);
        map.JobsInRow = r->JobsInRow;
        map.CodeField = textOf(r->RptCodeField);
        map.JobFields = namesOf(r->RptJobFields);
        map.HoursField = textOf(r->HoursField);
        map.OvertimeField = textOf(r->OvertimeField);
        map.Hundredths = r->Hundredths;
    }
}

// ---- the lists ----

void tEcr::GetFnclList(QStringList& lines) const
{
    // Lines: the count stored in the map, the flag as "1" or "0", then the item names. For the MA
    // 1535, the count is the row count of its items program and the items are number/caption
    // pairs.
    TFnclRptFields map;
    GetFnclRptFields(map);
    lines = map.Items;
    lines.prepend(map.Flag ? QStringLiteral("1") : QStringLiteral("0"));
    lines.prepend(QString::number(map.Count));
}

void tEcr::GetPLUList(QStringList& lines) const { overMap(*this, &tEcr::GetPLUPrgFields, pluList, lines); }

void tEcr::GetPLU2AList(QStringList& lines) const { overMap(*this, &tEcr::GetPLU2APrgFields, pluList, lines); }

void tEcr::GetUPCList(QStringList& lines) const { overMap(*this, &tEcr::GetUPCPrgFields, pluList, lines); }

void tEcr::GetGroupList(QStringList& lines) const { overMap(*this, &tEcr::GetGroupPrgFields, groupList, lines); }

void tEcr::GetGroup2AList(QStringList& lines) const { overMap(*this, &tEcr::GetGroupPrg2AFields, groupList, lines); }

// With no job columns, each employee gives one "code\tname" line. Otherwise it gives one "code,
// Job n\tname" line per job column, at most ten. When the report map names an overtime column,
// each line is followed by the same head with ", OT" added. The prepended count is the number of
// these lines, or "0" when there is no program.
void tEcr::GetEmplList(QStringList& lines) const
{
    lines.clear();
    TEmplRptFields rptMap;
    GetEmplRptFields(rptMap);
    TEmplPrgFields map;
    GetEmplPrgFields(map);
    tEcrPrg* prg = exchangePrg(*this, map.ClassName);
    if (prg) {
        ExchangePrgRows rows(*prg);
        rows.ForEach([&](TableCursor& t) {
            const QString code = ExchangeFixed(t.FieldByName(map.CodeField).AsFloat(), 0);
            const QString name = t.FieldByName(map.NameField).AsString();
            auto add = [&](const QString& head) {
                lines << head + QLatin1Char('\t') + name;
                if (!rptMap.OvertimeField.isEmpty())
                    lines << head + QStringLiteral(", OT") + QLatin1Char('\t') + name;
            };
            if (map.JobFields.isEmpty()) {
                add(code);
                return;
            }
            for (int n = 1; n <= 10 && n <= map.JobFields.size(); ++n) {
                // Jobs-in-row comes from the report map. When it is set, the job number is read
                // from the row's n-th job column; otherwise the position n is used. Example: an FS
                // 2600 employee 7 named Clerk whose "Job Code1" holds 3 gives "7, Job 3\tClerk"
                // and "7, Job 3, OT\tClerk".
                const int job = rptMap.JobsInRow ? t.FieldByName(map.JobFields.at(n - 1)).AsInteger() : n;
                add(code + QStringLiteral(", Job ") + QString::number(job));
            }
        });
    }
    lines.prepend(QString::number(lines.size()));
}

// ---- the poll extracts ----

void tEcr::GetPLUPoll(QStringList& lines, const QString& pollId) const
{
    pluPoll(*this, &tEcr::GetPLURptFields, pollId, lines);
}

void tEcr::GetPLU2APoll(QStringList& lines, const QString& pollId) const
{
    pluPoll(*this, &tEcr::GetPLURpt2AFields, pollId, lines);
}

// Each report row gives one item/value pair per item, with the item name used as the column, and
// the count is the number of pairs. Example: two rows and a three-item map give "6" and twelve
// lines. A name with no matching column throws.
void tEcr::GetFnclPoll(QStringList& lines, const QString& pollId) const
{
    TFnclRptFields map;
    GetFnclRptFields(map);
    lines.clear();
    ExchangePollRows rows(*this, map.ClassName, pollId);
    while (rows.Next())
        for (const QString& item : map.Items)
            lines << item << rows.General(item);
    lines.prepend(QString::number(lines.size() / 2));
}

void tEcr::GetGroupPoll(QStringList& lines, const QString& pollId) const
{
    // The data type comes from the descriptor. Without a descriptor, or with a null entry as on
    // the MA 1535, all rows of the poll are kept.
    groupPoll(*this, &tEcr::GetGroupRptFields, Desc().Exchange ? Desc().Exchange->GroupDataType : nullptr, pollId,
              lines);
}

void tEcr::GetGroup2APoll(QStringList& lines, const QString& pollId) const
{
    groupPoll(*this, &tEcr::GetGroupRpt2AFields, Desc().Exchange ? Desc().Exchange->GroupDataType : nullptr, pollId,
              lines);
}

// Works per row and job column. When jobs are in the row, the hours and overtime columns are fixed
// and the job number is read from the job column. Otherwise the column name is the hours or
// overtime name plus the job column's name, and the job number is its position. Example: an hours
// column "Hrs" with job columns "1" and "2" reads "Hrs1" and "Hrs2" for jobs 1 and 2. The count is
// the number of label/time pairs.
void tEcr::GetTKPoll(QStringList& lines, const QString& pollId) const
{
    TEmplRptFields map;
    GetEmplRptFields(map);
    lines.clear();
    ExchangePollRows rows(*this, map.ClassName, pollId);
    while (rows.Next()) {
        const QString code = rows.General(map.CodeField);
        auto pairs = [&](const QString& column, int i, const char* suffix) {
            const QString job = map.JobsInRow ? rows.General(map.JobFields.at(i)) : QString::number(i + 1);
            const auto [h, m] = clockOf(rows.Value(column).toDouble(), map.Hundredths);
            AppendClockPairs(lines, code + QStringLiteral(", Job ") + job + QLatin1String(suffix), h, m);
        };
        for (int i = 0; i < map.JobFields.size(); ++i) {
            pairs(map.JobsInRow ? map.HoursField : map.HoursField + map.JobFields.at(i), i, "");
            if (!map.OvertimeField.isEmpty())
                pairs(map.JobsInRow ? map.OvertimeField : map.OvertimeField + map.JobFields.at(i), i, ", OT");
        }
    }
    lines.prepend(QString::number(lines.size() / 2));
}

void tEcr::GetPLUPrgInfo(QStringList& lines) const { overMap(*this, &tEcr::GetPLUPrgFields, pluPrgInfo, lines); }

// The UPC map is always empty here, so the UPC program info is "0".
void tEcr::GetUPCPrgInfo(QStringList& lines) const { overMap(*this, &tEcr::GetUPCPrgFields, pluPrgInfo, lines); }

// ---- the MA 1535 ----

void tEcrTecMA1535::GetFnclRptFields(TFnclRptFields& map) const
{
    // The base map gives the class of the items program, with a count of 0 and no items. The
    // program's rows then set the count and add an ItemNumber and a Caption per row, so the items
    // hold twice the count.
    tEcr::GetFnclRptFields(map);
    tEcrPrg* prg = exchangePrg(*this, map.ClassName);
    if (!prg)
        return;
    ExchangePrgRows rows(*prg);
    map.Count = rows.Count();
    rows.ForEach([&](TableCursor& t) {
        map.Items << t.FieldByName("ItemNumber").AsString() << t.FieldByName("Caption").AsString();
    });
}

void tEcrTecMA1535::GetPLUList(QStringList& lines) const
{
    tEcr::GetPLUList(lines);
    TPLUPrgFields map;
    GetPLUPrgFields(map);
    tEcrPrg* prg = exchangePrg(*this, map.ClassName);
    if (!prg)
        return;
    // Every PLU once more with its three prices; the count on line 1 counts both.
    ExchangePrgRows rows(*prg);
    // The base list always starts with its count line, so lines[0] exists. Example: 40 PLUs give
    // "40" and 40 one-price lines from the base list, then "80" and 40 more lines with three
    // prices each.
    lines[0] = QString::number(lines[0].toInt() + rows.Count());
    rows.ForEach([&](TableCursor& t) {
        QString line = ExchangeFixed(t.FieldByName("PLU Code").AsFloat(), 0) + QLatin1Char('\t') +
                       t.FieldByName("PLU Name").AsString();
        for (const char* price : {"Price1", "Price2", "Price3"})
            line += QLatin1Char('\t') + ExchangeFixed(t.FieldByName(price).AsFloat(), 2);
        lines << line;
    });
}

// ---- the FS 2600 ----

namespace {

// "30:15 hrs" as hours and minutes; blank is no time.
std::pair<int, int> fs2600Clock(const QString& text)
{
    // The last four characters are dropped as the unit text. So "30:15 hrs" becomes "30:15" and
    // gives 30 and 15, and "8 hrs" gives 8 and 0. A blank text gives 0 and 0.
    const QString hm = text.trimmed().isEmpty() ? QString() : text.left(text.size() - 4).trimmed();
    if (hm.isEmpty())
        return {0, 0};
    const int colon = hm.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {StrToInt(hm), 0};
    return {StrToInt(hm.left(colon).trimmed()), StrToInt(hm.mid(colon + 1).trimmed())};
}

} // namespace

// Only the class comes from the map; the columns are named here. Rows are taken in the order the
// query returns them. A Data Type 0 row sets the current employee code, and a Data Type 6 row adds
// work and overtime pairs for that code and its JobCode; other types are skipped. A type-6 row
// that comes before any type-0 row gets an empty code. Overtime pairs are written even when there
// is no overtime, as "00:00". The count is the number of label/time pairs.
void tEcrTecFs2600::GetTKPoll(QStringList& lines, const QString& pollId) const
{
    TEmplRptFields map;
    GetEmplRptFields(map);
    lines.clear();
    ExchangePollRows rows(*this, map.ClassName, pollId);
    QString code;
    while (rows.Next()) {
        const int dataType = rows.Value(QStringLiteral("Data Type")).toInt();
        if (dataType == 0) {
            code = rows.General(QStringLiteral("Code"));
            continue;
        }
        if (dataType != 6)
            continue;
        const QString job = code + QStringLiteral(", Job ") + rows.General(QStringLiteral("JobCode"));
        const auto [h, m] = fs2600Clock(rows.Value(QStringLiteral("WrkHrs")).toString());
        AppendClockPairs(lines, job, h, m);
        const auto [oh, om] = fs2600Clock(rows.Value(QStringLiteral("Overwrk")).toString());
        AppendClockPairs(lines, job + QStringLiteral(", OT"), oh, om);
    }
    lines.prepend(QString::number(lines.size() / 2));
}
