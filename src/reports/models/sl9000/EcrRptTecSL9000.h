#pragma once
// The reports of the SL 9000 scale (all ROMs): hourly, PLU, PLU mark-down,
// PLU rewrap and vendor totals, each read (X, job 8xx) or reset (Z, job 9xx)
// by report option 2.
//
// A block is one frame of the scale's reply as the driver stores it
// (core/Sl9000Transfer.h, whose reader the program types share): the job
// code at 15, the records from 21, EM after the records of the last frame,
// then ETX and the check. Every block, the first too, may hold records;
// block 1 also makes the poll's header row. Record fields are ASCII numbers
// (AsciiNumFromBuf) times a factor:
//
//   type     jobs      record  a block  fields (offset width: table field, factor)
//   Hourly   831/931   24      8        0 2 Period · 2 6 Package · 8 8 Weight 0.001 · 16 8 Amount 0.01
//   PLU      812/912   32      7        0 4 Dept_Number · 4 6 PLU_Number · 10 6 Package ·
//   MkDown   813/913                    16 8 Weight 0.001 · 24 8 Amount 0.01
//   Rewrap   814/914
//   Vendor   832/932   22      10       0 2 Vendor_Number · 2 6 Customer · 8 6 Package · 14 8 Amount 0.01
//
// A vendor row's "Count" is (BlockNo - 1) * 10 + its place in the block + 1.
// The header row: "Poll Date" now, "Poll Type" "Z" and "Polled Area"
// "AREA 3" for the reset jobs 912, 913, 914, 931 and 932, else "X" and
// "AREA 1". A frame shorter than its 23 bytes of frame, a record area that is
// no whole number of records or holds more than a block's, and a record whose
// key repeats one of its poll fail the replay (no poll is kept).
//
// Names: the PLU, mark-down and rewrap forms print "Name1" of the model's
// PLU program of its ROM (Sl9000PluClass), the vendor form "Vendor_Name" of
// its vendor program; "Undefined" without them.

#include "EcrRptTec.h"

#include <span>

// A column of an SL 9000 report table and where a record holds it.
struct Sl9000RptColumn {
    static constexpr int kPollId = -1;   // "Poll Id" of the poll
    static constexpr int kRunning = -2;  // the record's running number in the poll
    const char* Name;
    FieldType Type;
    int Offset;    // in the record, or kPollId / kRunning
    int Width = 0; // ASCII digits
    int32_t Div = 1; // the table keeps the number / Div
};

struct Sl9000RptDesc {
    TecRptDesc Tec;             // its Code is the read job
    const char* ResetCode = nullptr;            // the job of a reset
    std::span<const Sl9000RptColumn> Columns = {}; // in table order
    int KeyColumns = 0;                         // the primary key: the first columns
    const char* NameField = nullptr;            // of the names program's table; nullptr: no names
};

class tEcrRptTecSL9000 : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecSL9000, tEcrRptTec)
    explicit tEcrRptTecSL9000(const Sl9000RptDesc& desc) : tEcrRptTecDescribed(desc.Tec), m_sl(&desc) {}
    const Sl9000RptDesc& ScaleDesc() const { return *m_sl; }

    // The read job while option 2 is 0, the reset job otherwise.
    QString GetTecRptCode() const override;
    void DefineTable(TableDef& def) const override;
    // The header row on block 1, then the block's records, one row each.
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void ParseHeader(TableCursor& table, TEcrBlockBuf& buf) override;
    // The columns of the record at pos.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    // The vendor program, or the PLU program of the model's ROM.
    QString NamesProgramClass() const override;

    // An ASCII number of count characters at pos: each character is worth
    // its value as a hexadecimal digit ("0" to "9", "A" to "F", "a" to "f"),
    // any other 0; value = value * 10 + digit.
    double AsciiNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t count) const;

private:
    const Sl9000RptDesc* m_sl;
};

class tEcrRptTecSL9000Hourly : public tEcrRptTecSL9000 {
    RUV_CLASS(tEcrRptTecSL9000Hourly, tEcrRptTecSL9000)
    tEcrRptTecSL9000Hourly();
};

class tEcrRptTecSL9000MkDown : public tEcrRptTecSL9000 {
    RUV_CLASS(tEcrRptTecSL9000MkDown, tEcrRptTecSL9000)
    tEcrRptTecSL9000MkDown();
};

class tEcrRptTecSL9000PLU : public tEcrRptTecSL9000 {
    RUV_CLASS(tEcrRptTecSL9000PLU, tEcrRptTecSL9000)
    tEcrRptTecSL9000PLU();
};

class tEcrRptTecSL9000Rewrap : public tEcrRptTecSL9000 {
    RUV_CLASS(tEcrRptTecSL9000Rewrap, tEcrRptTecSL9000)
    tEcrRptTecSL9000Rewrap();
};

class tEcrRptTecSL9000Vendor : public tEcrRptTecSL9000 {
    RUV_CLASS(tEcrRptTecSL9000Vendor, tEcrRptTecSL9000)
    tEcrRptTecSL9000Vendor();
};

// Registers the five types, their printed forms and option dialogs.
void RegisterSl9000Reports();
