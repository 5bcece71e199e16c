#pragma once
// The MA 1535's keyboard ("Keyboard (SFKC)", code 0x07) and its PLU preset
// keys ("PLU Preset", code "'"), sent and received one after the other on
// one connection.
//
// Keyboard: one key code (BCD 2, 0 to 9999) a block, key position after key
// position. The table keeps one row a position ("Number" from 1) with the
// look the keyboard screen gives the key. Two keys the register does not
// carry, "RF" (9393) and "JF" (9494), are the rows 5 and 6: a receive adds
// them before the fifth received key (which becomes row 7), and a send
// leaves them out. A key over two positions is the code 9999 followed by
// the key's code on the register; the keyboard screen stores it as a row of
// "BtnType" 1 followed by its second half (-1, left out of the send), and the
// send puts the 9999 back. A receive of fewer than five keys adds neither.
//
// PLU preset keys: one 14-digit PLU code (BCD 7) a block; "PLU Key" is the
// record's place from 0. The program is offered by itself nowhere; it goes
// after the keyboard.

#include "PrgDescribed.h"

#include <span>
#include <vector>

namespace Ma1535 {
// The key codes of the keyboard table that the register never sees.
inline constexpr int kRfCode = 9393;
inline constexpr int kJfCode = 9494;
// The first position of a double key, and a position without function.
inline constexpr int kDummyCode = 9999;
inline constexpr int kPluPresetCode = 3096;
// The keyboard's rows and the preset program's class.
inline constexpr int kKeyboardRows = 118;
inline constexpr const char* kPresetClass = "tEcrPrgTecMA1535PLUPreset";

std::span<const PrgTypeRow* const> KeyboardRows();
} // namespace Ma1535

class tEcrPrgTecMA1535skfc : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecMA1535skfc)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    void BeginReceive(TableCursor& table) override;
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;

protected:
    // One received key: its row numbered by this receive's own count, RF and
    // JF before the fifth.
    void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int index, int pos) override;

private:
    void appendKey(TableCursor& table, int number, int code);
    // The codes the register receives for the rows, in "Number" order: RF
    // and JF and second halves left out, a double key as 9999 and its code;
    // a code the register cannot hold gives up the send at its row.
    void buildCodes(TableCursor& table);
    int m_keys = 0;                 // rows the receive has made
    std::vector<int64_t> m_codes;   // the send's codes, built at its first block
    size_t m_next = 0;
};
