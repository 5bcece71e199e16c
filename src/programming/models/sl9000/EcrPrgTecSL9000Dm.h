#pragma once
// The program types of the SL 9000 scale (ROM 1.0, 2.3 and 2.8), on their
// family base tEcrPrgTecSL9000.
//
// Blocks (PrgFramings::Sl9000): a received frame has 21 header bytes and 2
// trailing (ETX and the check), and the last frame of a program the byte
// 0x19 (EM) after its records (core/Sl9000Transfer.h reads them, for the
// reports too). A sent block is the bare records, at most the type's
// capacity, each block under 1000 bytes; the driver frames it. Records are
// plain ASCII: numbers "binnum" (digits, right-aligned, '0'-padded; money
// * 100, weights * 1000, tenths * 10), texts "sl9000.text" (space-filled,
// '~' as 0x0E; the line carries 7 data bits, so a character outside
// printable ASCII is refused by the screens' packing check and sent as
// '?'), the flag bytes of the 2.3 and 2.8 PLUs "flag". A type with a sending
// and a receiving job code gives both (Code and RecvCode): the scale driver
// sets option 0 to 1 for a send, 0 for a receive.
//
//   type                        name                        job send/recv  record  a block  caps
//   tEcrPrgTecSL9000DateTime    Date/Time                   710 / 840      12      1        send recv maint
//   tEcrPrgTecSL9000Default     Opening Communications      840            12      1        none
//   tEcrPrgTecSL9000Ingredient  Ingredient                  731 / 883      69      1        send recv maint
//   tEcrPrgTecSL9000NumOfPLU    Number of PLUs              894            13      1        recv maint
//   tEcrPrgTecSL9000Nutrition   Nutrition                   734 / 885      153     1        send recv maint
//   tEcrPrgTecSL9000PLU         PLU (ROM 1.0)               721 / 880      170     1        send recv maint
//   tEcrPrgTecSL9000PLUV23      PLU (ROM 2.3)               721 / 880      175     1        send recv maint
//   tEcrPrgTecSL9000PLUV28      PLU (ROM 2.8)               721 / 880      183     1        send recv maint
//   ...PLUChange, ...PLUV23Change, ...PLUV28Change
//                               PLU Changes Only            721 / 880      as their PLU     send, not in send-all
//   tEcrPrgTecSL9000PLUSale     PLU Sale                    (none)                          maint
//   tEcrPrgTecSL9000PLUDeleteAll  Delete All PLUs from Scale  790          13      1        send, not in send-all
//   tEcrPrgTecSL9000PLUDeleteIndiv  PLU Delete Indiv        791            10      1        send, not in send-all
//   tEcrPrgTecSL9000SpeedKey    Speed Key                   780            6       35       send maint
//   tEcrPrgTecSL9000Vendor      Vendor                      786            14      10       send maint
//
// PLU record (offsets; the 2.3 layout adds 170-174, the 2.8 one 175-182):
//   0 Dept_Number 4 · 4 PLU_Number 6 · 10 UPC_Number 6 · 16, 48, 80, 112
//   Name1 .. Name4 32 each · 144 Mode 2 · 146 Flag 2 · 148 price in cents 6
//   · 154 Tare_Weight * 1000 6 · 160 Shelf 4 · 164 Pieces 2 · 166 Relish 4
//   · 170 Percent_Tare * 10 3 · 173 bits 0-3 Bold1 .. Bold4 · 174 bit 0
//   Compulsory_Tare, bit 3 Safe_Handling · 175 Discount_Type 1 · 176
//   Discount 5 (* 100 for type 0, an amount; * 10 otherwise, a percentage)
//   · 181 Logo 2.
// A received PLU gets "DtAdded" and "DtModified" := now. A PLU on a sale
// list that runs now (the model's PLU Sale program, PluSaleList.h) goes at
// its sale price, digits beyond the cent cut off, and its "DtModified"
// becomes the send's time plus 5 minutes to the millisecond, so the first
// changes-only send after the list has ended sends its own price again.
//
// The types with behaviour of their own have classes below;
// the rest are rows (EcrPrgTecSL9000Types.cpp).

#include "PluChangeBuilder.h"
#include "PrgTypes.h"
#include "Sl9000Transfer.h"

#include <functional>
#include <optional>

class tEcr;

namespace Sl9000Programs {
extern const PrgTypeRow kDateTime, kDefault, kIngredient, kNumOfPLU, kNutrition;
extern const PrgTypeRow kPlu, kPluChange, kPluV23, kPluV23Change, kPluV28, kPluV28Change, kPluSale;
extern const PrgTypeRow kPluDeleteAll, kPluDeleteIndiv, kSpeedKey, kVendor;
// The PLU Changes Only builds of the 1.0, 2.3 and 2.8 layouts: the model's
// PLU program by its ROM, the sale lists (digits beyond the cent cut off),
// the columns of the layout a change row copies.
extern const PluChangeSpec kPlu10ChangeSpec, kPlu23ChangeSpec, kPlu28ChangeSpec;
// The sixteen types in the order they register.
std::span<const PrgTypeRow* const> Types();

// The speed key's 6-character record of a "Code": 100..199 "D" + the
// department (Code - 100) in 5 digits, 500..539 "V" + the vendor (Code -
// 500) in 5 digits, 1000 and above the PLU (Code - 1000) in 6 digits,
// anything else six "0".
QByteArray SpeedKeyRecord(int64_t code);
} // namespace Sl9000Programs

// The scale's clock. A send takes the PC's clock unless "Computer" is 1
// ("Register/User Modified Time"), which sends the row's values; the year
// goes out as its last two digits (2024 as 24). A receive stores the six
// two-digit values as they come. A new table holds the PC's date and time.
class tEcrPrgTecSL9000DateTime : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecSL9000DateTime)
    explicit tEcrPrgTecSL9000DateTime(const PrgTypeRow& row = Sl9000Programs::kDateTime) : tEcrPrgTecDescribed(row) {}

    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    void FillDefaults(TableCursor& table) override;
    // The PC's clock; the system's by default.
    std::function<TDateTime()> Clock = [] { return Now(); };
};

// The PLU programs of the three ROMs. A send packs each PLU with the sale
// price of a list running now (see above) and stamps its row; MarkSent
// stamps LastSnt with the time the send file was written, so a PLU changed
// while the send ran goes with the next changes-only send.
class tEcrPrgTecSL9000PLU : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLU)
    explicit tEcrPrgTecSL9000PLU(const PrgTypeRow& row = Sl9000Programs::kPlu) : tEcrPrgTecDescribed(row) {}

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    void WriteSendFile(const QString& fileName, bool isNew) override;
    void MarkSent() override;

    // The clock of stamps and sale lists; the system's by default.
    virtual void SetClock(std::function<TDateTime()> now) { m_now = std::move(now); }

    // Where the price lies in a record.
    static constexpr int kPriceAt = 148;
    static constexpr int kPriceDigits = 6;

protected:
    TDateTime now() const { return m_now(); }
    // False for the change types: their rows hold the price to send already.
    bool m_saleLookup = true;

private:
    std::function<TDateTime()> m_now = [] { return Now(); };
    std::optional<PluSale::Lists> m_sales; // of the send being packed
    TDateTime m_sendTime = 0;
    TDateTime m_written = 0; // the send file of the coming MarkSent
};

class tEcrPrgTecSL9000PLUV23 : public tEcrPrgTecSL9000PLU {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLUV23)
    explicit tEcrPrgTecSL9000PLUV23(const PrgTypeRow& row = Sl9000Programs::kPluV23) : tEcrPrgTecSL9000PLU(row) {}
};

class tEcrPrgTecSL9000PLUV28 : public tEcrPrgTecSL9000PLU {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLUV28)
    explicit tEcrPrgTecSL9000PLUV28(const PrgTypeRow& row = Sl9000Programs::kPluV28) : tEcrPrgTecSL9000PLU(row) {}
};

// "PLU Changes Only" of a PLU layout: before each send its table is rebuilt
// by the PLU change build (PluChangeBuilder.h, rule EverySend) from the
// model's PLU program of its ROM (Sl9000PluClass) and its sale lists; the
// PLUs changed since the later LastSnt of this program and of the PLU
// program, those on a list that runs now (at the sale price, the PLU row
// stamped), and those of lists ended since then (at their own price).
// MarkSent stores the build's time.
template <class Plu> class Sl9000PluChange : public Plu {
public:
    Sl9000PluChange(const PrgTypeRow& row, const PluChangeSpec& spec) : Plu(row), m_changes(*this, spec)
    {
        this->m_saleLookup = false;
    }
    void WriteSendFile(const QString& fileName, bool isNew) override
    {
        m_changes.Build();
        Plu::WriteSendFile(fileName, isNew);
    }
    void MarkSent() override { m_changes.MarkSent(); }
    void SetClock(std::function<TDateTime()> now) override
    {
        m_changes.SetClock(now);
        Plu::SetClock(std::move(now));
    }

private:
    PluChangeBuilder m_changes;
};

class tEcrPrgTecSL9000PLUChange : public Sl9000PluChange<tEcrPrgTecSL9000PLU> {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLUChange)
    explicit tEcrPrgTecSL9000PLUChange(const PrgTypeRow& row = Sl9000Programs::kPluChange)
        : Sl9000PluChange(row, Sl9000Programs::kPlu10ChangeSpec)
    {
    }
};

class tEcrPrgTecSL9000PLUV23Change : public Sl9000PluChange<tEcrPrgTecSL9000PLUV23> {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLUV23Change)
    explicit tEcrPrgTecSL9000PLUV23Change(const PrgTypeRow& row = Sl9000Programs::kPluV23Change)
        : Sl9000PluChange(row, Sl9000Programs::kPlu23ChangeSpec)
    {
    }
};

class tEcrPrgTecSL9000PLUV28Change : public Sl9000PluChange<tEcrPrgTecSL9000PLUV28> {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLUV28Change)
    explicit tEcrPrgTecSL9000PLUV28Change(const PrgTypeRow& row = Sl9000Programs::kPluV28Change)
        : Sl9000PluChange(row, Sl9000Programs::kPlu28ChangeSpec)
    {
    }
};

// The queue of PLUs to delete from the scale one by one: a row per PLU
// ("PLU_Number", 32-bit, the key; "Dept_Number"), sent in PLU order, one
// record a block. Queue adds a PLU; a completed send removes the PLUs it
// sent from the model's queue (whichever copy was sent), so a PLU queued
// while the send ran stays for the next. While option 1 is 1 (the driver's
// mark that the scale stopped inside the queue) it names itself as the next
// program to send.
class tEcrPrgTecSL9000PLUDeleteIndiv : public tEcrPrgTecDescribed, public ISl9000Program {
    RUV_PRG_CLASS(tEcrPrgTecSL9000PLUDeleteIndiv)
    explicit tEcrPrgTecSL9000PLUDeleteIndiv(const PrgTypeRow& row = Sl9000Programs::kPluDeleteIndiv)
        : tEcrPrgTecDescribed(row)
    {
    }

    bool PluDeleteQueue() const override { return true; }
    TClassRef NextPrgToSend() const override;
    void WriteSendFile(const QString& fileName, bool isNew) override;
    void MarkSent() override;

    // Adds a PLU to the model's queue: true when added, false when the
    // queue holds that PLU already. A PLU the queue cannot take raises
    // Exception saying why (the model has no queue; the PLU or department
    // does not fit the record: 0 to 999999, department 0 to 9999; the
    // table refused the row), the queue as it was.
    static bool Queue(const tEcr* model, int64_t plu, int64_t dept);

private:
    QList<int64_t> m_sent; // the PLUs of the last send file
};

// The speed keys: 160 rows, 1 to 140 the assignable keys in send order, 141
// to 160 the fixed keys; only the first 140 rows (by "Number") are sent,
// 35 a block.
class tEcrPrgTecSL9000SpeedKey : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecSL9000SpeedKey)
    explicit tEcrPrgTecSL9000SpeedKey(const PrgTypeRow& row = Sl9000Programs::kSpeedKey) : tEcrPrgTecDescribed(row) {}

    static constexpr int kSentKeys = 140;
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    // While a block is filled: no more than the keys still to go.
    int16_t MaxRecsInBlk(PrgDirection dir) const override;

private:
    int m_unsent = 0;          // keys of the first 140 not sent yet
    int16_t m_blockLimit = 0;  // of the block being filled; 0: none
};

// Registers the family base, its codecs and its types. Called by
// RegisterProgramClasses.
void RegisterSl9000Programs();
