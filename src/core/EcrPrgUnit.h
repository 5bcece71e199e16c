#pragma once
// The program type base: one kind of register programming data (PLUs,
// departments, keyboard, tax tables, messages, ...) that a register model
// receives from its register into a local table, lets the user maintain and
// sends back. A model owns one object of each of its program types; actions
// carry copies.
//
// The base fixes what every type shares: the program's table
// "<PrgId>.<TableName>" in the program database, checked against the type's
// DefineTable every time it is opened; the send file written from the table
// block by block (FillSendBlock); the receive that replaces the table's rows
// by the blocks of a received block file (TakeRecvBlock), in one transaction;
// and the hooks through which a type describes its blocks, records, screens
// and capabilities.
//
//   tEcrPrg& prg = ...;                       // a type of the model
//   prg.SaveFromWorkFile(workFile);           // all rows replaced, or none
//   prg.WriteSendFile(sendFile, true);        // the table as blocks
//   TableCursor& t = prg.OpenPrgTable();      // the rows, for screens

#include "EcrUnit.h"
#include "TableCursor.h"

#include <memory>

// What a program type can do, held in one byte.
enum tEcrPrgCaps : uint8_t {
    EcrPrgSend = 1,       // can be sent to the register
    EcrPrgReceive = 2,    // can be received from the register
    EcrPrgMaint = 4,      // can be maintained on screen
    EcrPrgNotSendAll = 8, // left out when all programs are sent
};
using tEcrPrgCapSet = uint8_t;

// The direction of a program transfer: a type may carry a different number
// of records per block to the register than from it.
enum class PrgDirection : uint8_t { Receive, Send };

class tEcr;
class tEcrPrg;

// A transfer that no retry can change: a type that cannot be transferred, or
// a program whose table the register cannot take as it stands. Detail names
// the program, the row and the field where a row is to blame.
class ETransferRefused : public Exception {
public:
    explicit ETransferRefused(const QString& message, const QString& detail = {})
        : Exception(message), Detail(detail)
    {
    }
    QString Detail;
};

// Connects a program's open table to its maintenance screen.
class tEcrPrgMaint : public TComponent {
    RUV_CLASS(tEcrPrgMaint, TComponent)
    tEcrPrgMaint() = default;

    tEcrPrg* Prg = nullptr;
    TableCursor* DataSet = nullptr;

    // Connects the program's table and, when a screen class is given, shows
    // that screen modally (captioned with PrgName) through the installed
    // screens (EcrForms.h); without one, shows "Not Implemented".
    static std::unique_ptr<tEcrPrgMaint> CreateMaint(TComponent* owner, tEcrPrg* prg, TableCursor* dataSet,
                                                     TClassRef formClass);
};

class tEcrPrg : public tEcrFnct {
    RUV_CLASS(tEcrPrg, tEcrFnct)
    tEcrPrg();
    // Closes and frees the program's table.
    ~tEcrPrg() override;

    TDateTime LastMod = 0; // last modification
    TDateTime LastSvd = 0; // when a received program was last saved
    TDateTime LastSnt = 0; // when a send file was last written
    QString PrgId;         // program set identifier; empty reads "Default"
    // The maintenance link of the last Maintain.
    std::unique_ptr<tEcrPrgMaint> Maint;
    // The program's own table, created by the first OpenPrgTable (NewTableObj).
    std::unique_ptr<TableCursor> Table;

    // Each stores the value only when it differs.
    void SetLastMod(TDateTime value);
    void SetPrgId(const QString& value);

    // ---- what the type says about itself ----
    // Bytes a type subtracts from a received block before counting records.
    virtual int BlkExtraBytes() const { return 0; }
    // First and last block numbers that carry records.
    virtual int32_t FirstDataBlk() const { return 1; }
    virtual int32_t LastDataBlk() const { return 32767; }
    // Bytes between a block's header and its first record.
    virtual int RecOffset() const { return 0; }
    // The screens of the program, none in the base: the printed form of its
    // table, the record detail screen, the maintenance screen, the option dialog.
    virtual TClassRef PrintFormClass() const { return nullptr; }
    virtual TClassRef DetailFormClass() const { return nullptr; }
    virtual TClassRef MaintFormClass() const { return nullptr; }
    virtual TClassRef PrgOptFrmClass() const { return nullptr; }
    // Records per block in that direction.
    virtual int16_t MaxRecsInBlk(PrgDirection) const { return 1; }
    // The program set identifier, "Default" when none is set.
    virtual QString GetPrgId() const;
    virtual tEcrPrgCapSet PrgCapSet() const { return EcrPrgSend | EcrPrgReceive | EcrPrgMaint; }
    // The register's program code byte.
    virtual uint8_t PrgCode() const { return 0; }
    // The display name, shown in the program lists and pickers.
    virtual QString PrgName() const;
    // The program type that the driver transfers next over the same connection, or none.
    virtual TClassRef NextPrgToSend() const { return nullptr; }
    // The program a transfer of this one goes on with over the same line:
    // the model's program of the class NextPrgToSend names; none where the
    // chain ends (no class named, or one the model does not hold).
    tEcrPrg* ChainedPrg(const tEcr* model) const;
    // The program database "ProgDatabase" (named on first use).
    QString DataBaseName() const override;
    // "<PrgId>.<TableName>".
    QString DataTableName() const override;

    // ---- the type's block and table hooks ----
    // Table := a new table object. Types that need their own cursor set-up
    // override it and call the base.
    virtual void NewTableObj();
    // Encodes the current row into a send block at pos.
    virtual void RecToBuf(TEcrBlockBuf& buf, TableCursor& dataSet, int16_t recIndex, int16_t& pos);
    // Produces the next send block into buf and counts blockNo up by one;
    // len := its length, 0 when there is none (the send ends). On entry len
    // holds the length of what buf already holds (the last block of an
    // earlier program when a send file is continued).
    virtual void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len);
    // Adds the records of one received block (BlockNo, BlockLen set) to the table.
    virtual void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf);
    // Fills a newly created table with its default rows.
    virtual void FillDefaults(TableCursor& table);
    // Runs when the program's table does not exist yet, before it is created.
    virtual void BeforeRecreate(TableCursor& table);
    // The start of a receive, inside its transaction, before the first block:
    // the base empties the table (a receive replaces the rows); a type that
    // updates its rows in place keeps them.
    virtual void BeginReceive(TableCursor& table);
    virtual void AfterSendFile(const QString& fileName);
    virtual void AfterSaveFile(const QString& fileName);

    // ---- table, send and receive ----
    // The program's open table, on its first row: the way every caller
    // reaches a program's rows. The table object is created once and reused;
    // its AfterPost and AfterDelete hooks are cleared, so a screen sets them
    // again. Each time the table is opened, the program database folder is
    // made, the table is checked against DefineTable (created when missing:
    // BeforeRecreate, the definition, then FillDefaults, all or nothing) and
    // bound to the current DataTableName. A table that is open already is
    // only moved to its first row.
    TableCursor& OpenPrgTable();
    // Writes the table as a block file: from FillSendBlock, block by block,
    // until it produces no block; then the count. isNew false continues a
    // send file that holds blocks already: its last block is handed to
    // FillSendBlock to go on filling and written again; the count never
    // drops. The file is replaced as a whole when everything is written; a
    // failure leaves it as it was. Then LastSnt := now and AfterSendFile.
    virtual void WriteSendFile(const QString& fileName, bool isNew);
    // Replaces the table's rows by the records of a received block file:
    // the table is emptied (BeginReceive) and every block of the file (to its end; the count
    // only feeds the "Save Progress" meter, shown for more than one block) is
    // handed to TakeRecvBlock, in one transaction, on the disk when the save
    // returns and holding the queue's job mark (JobKey, SavedJobs.h) when
    // this is the last program of its chain (ChainedPrg of the owning
    // model): a job is stored only with every program of its chain. When
    // any block fails, the table keeps its previous rows, LastSvd its value,
    // and the error goes to the caller. Then LastSvd := now and AfterSaveFile.
    virtual void SaveFromWorkFile(const QString& fileName);
    // Opens the maintenance screen over the program's table (see
    // tEcrPrgMaint::CreateMaint), then closes the table.
    virtual void Maintain();
    // The program's option dialog: true without one (the base), else whether
    // it closed with OK.
    bool MntPrgOpts();

protected:
    // WriteSendFile without the stamp and the hook: the blocks and the count,
    // the file replaced as a whole, the table closed again.
    void WriteSendBlocks(const QString& fileName, bool isNew);
};

// The stream procedures of every program type, layout version 1: the program
// set identifier (as GetPrgId answers it), LastMod, LastSvd, LastSnt as
// floating-point values, then the options (WriteFnctOptions).
void WriteEcrPrg(const TObject* obj, TObjectWriter& w);
void ReadEcrPrg(TObject* obj, TObjectReader& r);

// Moves a program table to the row whose `field` equals `value` (a
// department's "Code"). A table with an index named after the field is
// searched through it, and stays in that index's order; any other is walked
// in its own order. False, the cursor where it was, when there is none.
bool FindByIndexedField(TableCursor& table, const QString& field, const QVariant& value);
