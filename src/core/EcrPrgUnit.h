#pragma once
// The program type base: one kind of register programming data (PLUs,
// departments, keyboard, tax tables, messages, ...) that a register model
// receives from its register, lets the user maintain and sends back. A model
// owns one object of each of its program types; actions carry copies.
//
// This unit holds what every program type shares as data: its dates, its
// program set identifier, its capabilities, its name and code, and its stream
// layout. The receive, send and table operations extend this class.

#include "EcrUnit.h"

// What a program type can do, held in one byte.
enum tEcrPrgCaps : uint8_t {
    EcrPrgSend = 1,       // can be sent to the register
    EcrPrgReceive = 2,    // can be received from the register
    EcrPrgMaint = 4,      // can be maintained on screen
    EcrPrgNotSendAll = 8, // left out when all programs are sent
};
using tEcrPrgCapSet = uint8_t;

class tEcrPrg : public tEcrFnct {
    RUV_CLASS(tEcrPrg, tEcrFnct)
    tEcrPrg() = default;

    TDateTime LastMod = 0; // last modification
    TDateTime LastSvd = 0; // when a received program was last saved
    TDateTime LastSnt = 0; // when a send file was last written
    QString PrgId;         // program set identifier; empty reads "Default"

    // Each stores the value only when it differs.
    void SetLastMod(TDateTime value);
    void SetPrgId(const QString& value);

    // The program set identifier, "Default" when none is set.
    virtual QString GetPrgId() const;
    virtual tEcrPrgCapSet PrgCapSet() const { return EcrPrgSend | EcrPrgReceive | EcrPrgMaint; }
    // The register's program code byte.
    virtual uint8_t PrgCode() const { return 0; }
    // The display name, shown in the program lists and pickers.
    virtual QString PrgName() const;
    // Records per send or receive block.
    virtual int16_t MaxRecsInBlk() const { return 1; }
    // The program type that the driver transfers next over the same connection, or none.
    virtual TClassRef NextPrgToSend() const { return nullptr; }

    // The type's own block hooks. DefineTable describes the program's table
    // to the table definition; FillSendBlock produces the next send block
    // (len 0 ends the send); TakeRecvBlock adds the records of one received block.
    virtual void DefineTable() {}
    virtual void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len);
    virtual void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf);
};

// The stream procedures of every program type, layout version 1: the program
// set identifier (as GetPrgId answers it), LastMod, LastSvd, LastSnt as
// floating-point values, then the options (WriteFnctOptions).
void WriteEcrPrg(const TObject* obj, TObjectWriter& w);
void ReadEcrPrg(TObject* obj, TObjectReader& r);
