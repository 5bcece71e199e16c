#pragma once
// The program family of the MA 1535: its base tEcrPrgTecMA1535.
//
// Blocks (PrgFramings::Ma1535): one record a block both ways, at the block's
// start, no header, no type letter, no trailer; what follows a received
// record (the check bytes) is not read, and a block shorter than the record
// is refused. The send file gives every block the record size as its length.
//
// The family's codecs besides the generic ones (its records are packed BCD
// and TEC text):
//   ma1535.stock    the PLU stock: 2n digits, a negative value the digit 1
//                   and 2n - 1 digits of its magnitude (Ma1535Codec.h); a
//                   value of 0 or more whose first digit is 1 would read
//                   back negative and is refused, saying so
//   ma1535.bitset   flag of value 2^Arg in a BCD byte holding the decimal
//                   sum of its set flags (Tax1 1 .. Food Stamp 16: all five
//                   set 0x31)
//   ma1535.digit    one decimal digit of a BCD byte: Arg 1 the tens, 0 the
//                   units (Halo and Lalo: 3 and 7 are 0x37)
//   ma1535.flag     flag of value 2^Arg of a flag digit (Arg 0 to 2 the units
//                   digit, 4 to 6 the tens): set when its value is present
//   ma1535.flagoff  the same, inverted: the digit holds the flags not set
//                   (7 - sum)
//                   A digit of 8 or 9 changes none of its flags on receive.
//   ma1535.rateall  the foreign currency's "rate printed for all time"
//                   (system option byte 6): sent inverted, read as set when
//                   its value and that of the subtotal flag (Arg - 2) are
//                   both absent
//   ma1535.flagcode a bar code's flag code 0 to 999, sent as 3000 + code
//                   (0 as 0) in BCD 2, read modulo 1000
//   ma1535.rate     an exchange rate without its point: BCD of Width bytes
//                   holding the rate * 10^places, places the column Ref names
//   ma1535.text7    TEC text whose bytes from 0x80 on are dropped on receive
//
// Types are rows (engine/PrgRow.h) with Parent "tEcrPrgTecMA1535".

// Registers the base, the codecs, the types (EcrPrgTecMA1535Types.h) and
// their screens. Called by RegisterProgramClasses.
void RegisterMa1535Programs();
