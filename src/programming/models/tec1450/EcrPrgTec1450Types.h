#pragma once
// The program types of the FS 1450, MA 1450, FS 1650 and MA 1650 whose
// records belong to these models: departments, PLUs and PLU changes of each
// model, the three message tables of the two 1650 models and the additional
// programs of the FS 1650 and the MA 1650. Each is a row of the program type
// engine (engine/PrgRow.h) whose Parent is its model's base
// (EcrPrgTec1650Dm.h); the PLU and PLU change types have classes of their own.
//
// Departments ("Department", "P5", 32 bytes, 7 a received block, 6 while
// sending; table keyed on "Number", a second index "Code"):
//
//   0  Code, LinkMGP, LinkGP   BCD 1 each       22  flags: Single 0, Income 1,
//   3  Name                    text 16              PosNeg 2, Food Stamp 3,
//   19 Unit Price              BCD 3, cents         Scale Entry 4 (1650s),
//   26 HALO, 27 LALO           one-byte limits      Gasoline 5 (MAs), Validation 6
//   31 Sub Link                BCD 1 (MAs)      23  SI 1 0, SI 2 1; FS 1650: RKP 1-4
//                                                   4-7; MA 1650: Tare 3 2, Tax
//   24 bit 7 Price, 25 bits 0-3 Tax1-Tax4           Symbol 3, Canada 4, Age 2 5, Age 1 6
//
// PLUs ("PLU", "P7", 47 bytes, 5 a received block, 4 while sending):
//
//   0  PLU Code   BCD 7          27 flags: Quantity Entry 0 (MA 1650), SI 1 1,
//   7  PLU Name   text 16           SI 2 2, Food Stamp 3, Scale Entry 4 (1650s),
//   23 Link-Dept  BCD 1             Hi Cone 5 (MAs), Lock 6, Set Menu 7 (FSs) /
//   24 Preset Price BCD 3, cents    Delete 7 (MA 1650)
//   30 Unit Price BCD 3 (MAs)    28 MA 1650: Price Print 0, Tare 3 Entry 1, Tax
//   33 Whole Pkg Qty, 34 PLU Grp    Symbol 3, Canada Quantity 4, Age Limit 2 5,
//   35 Link-PLU (MAs)               Age Limit 1 6; FS 1650: Modifier PLU 1, Comp
//   36 MandM, one byte (MAs)        Mod Entry 2; all: Price Status 7
//   37 Tare No, 38 Unit Weight   29 bits 0-3 Tax 1 - Tax 4
//      Code (1650s)
//
// The MA 1650 PLU table also keeps "Number", the record's place in the
// register's PLU file, and is keyed on "PLU Code;PLU Name;Number"; the others
// are keyed on "PLU Code". Every PLU table keeps "DtModified", "DtDeleted"
// and "DtAdded"; a receive stamps the first and the last with its time.
// While a PLU sale list is active, a PLU it names is sent at the list's
// price and its "DtModified" moves five minutes ahead.
//
// "PLU Changes Only" ("QN", the PLU record, one per transmission; the FS
// 1650's without its modifier flags) sends the PLUs changed since the last
// send, built before the send from the model's PLU table and sale lists
// (engine/PluChangeBuilder.h): on the FS 1450 and MA 1450 a listed PLU goes
// at its sale price at every send while its list runs; on the 1650s once
// when the list began and once when it ended, its "DtModified" then set to
// the build's time.

#include "PluChangeBuilder.h"
#include "PluSaleList.h"
#include "PrgDescribed.h"

#include <functional>
#include <optional>

namespace Tec1450 {

// The models a field or control belongs to.
enum Model : uint8_t { Fs1450 = 1, Ma1450 = 2, Fs1650 = 4, Ma1650 = 8 };

extern const PrgTypeRow &kFs1450Dept, &kMa1450Dept, &kFs1650Dept, &kMa1650Dept;
extern const PrgTypeRow &kFs1450PLU, &kMa1450PLU, &kFs1650PLU, &kMa1650PLU;
extern const PrgTypeRow &kFs1450PLUChange, &kMa1450PLUChange, &kFs1650PLUChange, &kMa1650PLUChange;
extern const PrgTypeRow &kDsplyMsg, &kDsplyUpRow, &kErrorMsg;
extern const PrgTypeRow &kFs1650RKP, &kMa1650AgeLimit, &kMa1650BarcdFlag, &kMa1650ComtMsg, &kMa1650NegCrdChk,
    &kMa1650NonTaxQty, &kMa1650PluUnitPrc, &kMa1650RamAlloc;

// Every row of the family, in registration order.
std::span<const PrgTypeRow* const> Tec1450Types();
// The keyboards and their PLU preset keys (EcrPrgTec1450Keys.cpp,
// EcrPrgTec1450KeyMap.h): "Keyboard" ("PA", one code byte a key position,
// 213 then 42 codes, followed on the line by the model's "PLU Preset Code")
// and "PLU Preset Code" ("PH", a 14-digit PLU code in 7 BCD bytes a key).
std::span<const PrgTypeRow* const> Tec1450KeyTypes();

// The PLU program of a model: the sale price of an active list in place of
// the preset price, and the receive's stamps.
class PluProgram : public tEcrPrgTecDescribed {
public:
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    // The sale lists are read once per send file, at its start.
    void WriteSendFile(const QString& fileName, bool isNew) override;
    // The record; a PLU an active list names goes at the list's price (its
    // digits beyond the cent cut off) and its "DtModified" moves to
    // SaleStamp(now).
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    // The record, then "DtModified" and "DtAdded" := the receive's time,
    // "DtDeleted" := 0.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginReceive(TableCursor& table) override;

    // The new "DtModified" of a PLU sent at a sale price: five minutes
    // ahead, on the MA 1650 from now, on the others from the whole minute.
    TDateTime SaleStamp(TDateTime now) const;
    // The clock of the sends and receives; the system's by default.
    void SetClock(std::function<TDateTime()> now) { m_now = std::move(now); }

private:
    struct Sale {
        PluSale::Lists Lists;
        TDateTime Now = 0;
    };
    TDateTime now() const;
    Sale loadSale() const;
    std::optional<Sale> m_sale;     // during a send file
    std::optional<TDateTime> m_recv; // during a receive
    std::function<TDateTime()> m_now;
};

// A model's "PLU Changes Only": the change table rebuilt before the first
// transmission of a send, then one record per transmission, option 6
// counting the records still due.
class PluChangeProgram : public tEcrPrgTecDescribed {
public:
    // stampsPlu: MarkSent stamps the model's PLU program too.
    PluChangeProgram(const PrgTypeRow& row, const PluChangeSpec& spec, bool stampsPlu);

    // Rebuilds the change table and leaves it open on its first row.
    void BuildChangeTable() { m_changes.Build(); }
    // A send's first pass (option 6 is 0) builds the change table and sets
    // option 6 to its row count; each pass sends row (count - option 6).
    void BeforeSendPass() override;
    bool AnotherSendPass() override;
    void SendEnded(bool sent) override;
    // LastSnt := the time of the last build; the MA 1650's PLU program is
    // stamped with it too.
    void MarkSent() override;
    // The one record due: row (row count - option 6) in key order.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    void SetClock(std::function<TDateTime()> now) { m_changes.SetClock(std::move(now)); }

private:
    PluChangeBuilder m_changes;
    const PluChangeSpec& m_spec;
    bool m_stampsPlu;
};

} // namespace Tec1450

#define RUV_TEC1450_PLU(cls)                                                                                          \
    class cls : public Tec1450::PluProgram {                                                                          \
        RUV_PRG_CLASS(cls)                                                                                            \
        using Tec1450::PluProgram::PluProgram;                                                                        \
    };
RUV_TEC1450_PLU(tEcrPrgTecFs1450PLU)
RUV_TEC1450_PLU(tEcrPrgTecMa1450PLU)
RUV_TEC1450_PLU(tEcrPrgTecFs1650PLU)
RUV_TEC1450_PLU(tEcrPrgTecMa1650PLU)
#undef RUV_TEC1450_PLU

namespace Tec1450 {
extern const PluChangeSpec &kFs1450ChangeSpec, &kMa1450ChangeSpec, &kFs1650ChangeSpec, &kMa1650ChangeSpec;
}

#define RUV_TEC1450_CHANGE(cls, spec, stampsPlu)                                                                      \
    class cls : public Tec1450::PluChangeProgram {                                                                    \
        RUV_PRG_CLASS(cls)                                                                                            \
        explicit cls(const PrgTypeRow& row) : Tec1450::PluChangeProgram(row, Tec1450::spec, stampsPlu) {}             \
    };
RUV_TEC1450_CHANGE(tEcrPrgTecFs1450PLUChange, kFs1450ChangeSpec, false)
RUV_TEC1450_CHANGE(tEcrPrgTecMa1450PLUChange, kMa1450ChangeSpec, false)
RUV_TEC1450_CHANGE(tEcrPrgTecFs1650PLUChange, kFs1650ChangeSpec, false)
RUV_TEC1450_CHANGE(tEcrPrgTecMa1650PLUChange, kMa1650ChangeSpec, true)
#undef RUV_TEC1450_CHANGE
