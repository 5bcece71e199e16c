#pragma once
// The PLU report and the PLU report by department. Both ask with the code
// "7" and take the same blocks: up to 14 records of 16 bytes, two to a row
// (the r-th pair at 30 + 32 * r; an odd last record is not read):
//
//   4    linked department, BCD 1        "LinkDp"
//   9    PLU code, BCD 7 (14 digits)     "Code"
//   21   gross sales amount, BCD 6, /100 "GS Amt"
//   27   item count, BCD 5, / 100        "GS Item"
//
// "Number" is (block - 1) * 14 + row + 1. The report by department adds
// "Department": the "Link-Dept" of the PLU in the model's PLU program table
// (0 for a PLU that is not there, or without that table), and its table is
// ordered by department. The printed forms name each PLU from that table.

#include "EcrRptTec.h"

class tEcrRptTecPLU : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecPLU, tEcrRptTec)
    tEcrRptTecPLU();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // The model's PLU program: "Ma1650", "Ma1450", "Fs1450" by the model's
    // name, the FS 1650's for any other.
    QString NamesProgramClass() const override;

protected:
    explicit tEcrRptTecPLU(const TecRptDesc& desc) : tEcrRptTecDescribed(desc) {}
    // "Department" of the row := the "Link-Dept" of the pair's PLU (at pos)
    // in the model's PLU program table, 0 when it is not there.
    void StoreDepartment(TableCursor& table, const TEcrBlockBuf& buf, int pos);
};

class tEcrRptTecPLUByDept : public tEcrRptTecPLU {
    RUV_CLASS(tEcrRptTecPLUByDept, tEcrRptTecPLU)
    tEcrRptTecPLUByDept();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// "tEcrRptTecPLU.DB": 6 fields, primary index "Poll Id", "Number", "Code", "LinkDp".
void DefineTecPLUTable(TableDef& def);
// "tEcrRptTecPLUByDept.DB": 7 fields, primary index "Poll Id", "Department", "Number", "Code".
void DefineTecPLUByDeptTable(TableDef& def);
