/*
 * The MA 1535 keyboard and PLU preset program rows, with the keyboard's own receive and send.
 * BeginReceive zeroes the row count that TakeRecord numbers each received key by, and TakeRecord
 * slips the RF and JF rows in after the fourth key. On send, the first data block turns the table
 * into a list of register codes (buildCodes), and each following block carries one code until the
 * list runs out.
 */
#include "EcrPrgTecMA1535Kbd.h"

#include "PrgRow.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

namespace EcrPrgTecMA1535Kbd {

using namespace PrgLayout;
using F = FieldType;

// The keyboard can be sent, received and maintained.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// The colour every row made by a receive starts with.
constexpr int kWhite = 0xFFFFFF;

// "Number" is counted by the receive itself (RF and JF take two places);
// everything after "Code" is the keyboard screen's.
const PrgField kKeyboardFields[] = {
    Kept("Number", F::Long),         Bcd("Code", 0, 2),
    Kept("BtnType", F::Long),        Kept("Title", F::Alpha, 50),
    Kept("Color", F::Long),          Kept("FontName", F::Alpha, 50),
    Kept("FunctionName", F::Alpha, 50), Kept("FontColor", F::Long),
    Kept("FontSize", F::Long),       Kept("FontBold", F::Logical),
    Kept("FontItalic", F::Logical),  Kept("FontUnderline", F::Logical),
    Kept("FontStrikeOut", F::Logical), Kept("Picture", F::Blob),
};
// PLU codes of up to 14 digits: a number column holds every one of them.
const PrgField kPresetFields[] = {Position("PLU Key", F::Long, 0), Bcd("PLU Code", 0, 7, F::Number)};

// RecSize 2 is the BCD key code of a block; Next chains the preset program behind the keyboard.
const PrgTypeRow kKeyboard{.Class = "tEcrPrgTecMA1535skfc", .Name = "Keyboard (SFKC)", .Code = "\x07", .RecSize = 2,
                           .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecMa1535Keyboard",
                           .Fields = kKeyboardFields, .Parent = "tEcrPrgTecMA1535", .CodeByte = 7,
                           .Next = Ma1535::kPresetClass, .Make = &PrgClass<tEcrPrgTecMA1535skfc>};
// Caps 0 keeps the preset program from being offered alone; it only travels after the keyboard.
const PrgTypeRow kPreset{.Class = Ma1535::kPresetClass, .Name = "PLU Preset", .Code = "'", .RecSize = 7,
                         .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = "TFrmEcrPrgMntGrd",
                         .Fields = kPresetFields, .Parent = "tEcrPrgTecMA1535", .CodeByte = '\''};

const PrgTypeRow* const kRows[] = {&kKeyboard, &kPreset};

} // namespace EcrPrgTecMA1535Kbd

std::span<const PrgTypeRow* const> Ma1535::KeyboardRows()
{
    return EcrPrgTecMA1535Kbd::kRows;
}

void tEcrPrgTecMA1535skfc::BeginReceive(TableCursor& table)
{
    tEcrPrgTecDescribed::BeginReceive(table);
    // The numbering of a receive starts again from row 1.
    m_keys = 0;
}

void tEcrPrgTecMA1535skfc::appendKey(TableCursor& t, int number, int code)
{
    t.Append();
    t.FieldByName(QStringLiteral("Number")).SetAsInteger(number);
    t.FieldByName(QStringLiteral("Code")).SetAsInteger(code);
    t.FieldByName(QStringLiteral("Color")).SetAsInteger(EcrPrgTecMA1535Kbd::kWhite);
    t.FieldByName(QStringLiteral("FontSize")).SetAsInteger(8);
    t.FieldByName(QStringLiteral("FontName")).SetAsString(QStringLiteral("Arial"));
}

void tEcrPrgTecMA1535skfc::TakeRecord(TableCursor& t, TEcrBlockBuf& buf, int index, int pos)
{
    // After four keys m_keys is 4, so the fifth record first adds row 5 (RF) and row 6 (JF); the
    // key itself then becomes row 7. The test is for exactly 4, so a receive of fewer than five
    // keys adds neither.
    if (m_keys == 4) {
        appendKey(t, 5, Ma1535::kRfCode);
        t.Post();
        appendKey(t, 6, Ma1535::kJfCode);
        t.Post();
        m_keys = 6;
    }
    ++m_keys;
    // The code 0 is only a start; BufToRec fills the row from the record.
    appendKey(t, m_keys, 0);
    int16_t at = int16_t(pos);
    BufToRec(t, buf, int16_t(index), at);
    t.Post();
}

void tEcrPrgTecMA1535skfc::buildCodes(TableCursor& t)
{
    m_codes.clear();
    m_next = 0;
    const QString code = QStringLiteral("Code"), btnType = QStringLiteral("BtnType");
    for (t.First(); !t.Eof(); t.Next()) {
        const int64_t c = t.FieldByName(code).AsInteger();
        const int type = t.FieldByName(btnType).AsInteger();
        // RF, JF and second halves (BtnType -1) never reach the register.
        if (c == Ma1535::kRfCode || c == Ma1535::kJfCode || type == -1)
            continue;
        if (c < 0 || c > 9999)
            RaisePackError(t, ERangeError(QStringLiteral("Code (%1) is out of the register's range.").arg(c)));
        // A double key's first half goes out as 9999 ahead of its code.
        if (type == 1)
            m_codes.push_back(Ma1535::kDummyCode);
        m_codes.push_back(c);
    }
}

void tEcrPrgTecMA1535skfc::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // Blocks before the first data block only advance the block number.
    if (FirstDataBlk() - 1 > blockNo) {
        ++blockNo;
        return;
    }
    if (FirstDataBlk() - 1 == blockNo)
        buildCodes(dataSet);
    // A length of 0 comes back once every code has gone.
    if (m_next >= m_codes.size()) {
        len = 0;
        return;
    }
    // The code goes at the record offset, and the block's length is that offset plus one record.
    len = RecOffset();
    TecPrgCodec::BcdNumToBuf(buf, len, 2, false, m_codes[m_next++]);
    len += PrgRecSize();
    ++blockNo;
}
