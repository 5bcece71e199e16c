#pragma once
// The TEC block protocol driver: DLE STX blocks with DLE doubling and an XOR
// check byte, the select (EOT "01q" ENQ) and poll (EOT "01p" ENQ) sequences
// and the two acknowledgements DLE "0" and DLE "1" (TecFraming.h). It logs
// on by receiving the logon program "Opening Communications", receives and
// sends programs and polls reports, for every TEC model but those with
// protocols of their own; the 1350 has command and data block layouts of
// its own.
//
// One tokenizer turns the line's bytes into units; the driver keeps the set
// of detectors its steps switch on and drops every unit whose detector is
// off. Each accepted unit is one event of the running step handler:
//
//   receive a program  GetPrgStep   select, receive command, poll, blocks into
//                                   the work file, the program's SaveFromWorkFile
//   send a program     SndPrgStep   the program's send file, select, send
//                                   command, status block, data blocks, final
//                                   command
//   poll a report      ReadRptStep  select, preamble, request, blocks into the
//                                   work file per report part (one part per
//                                   register), the report's SaveFromWorkFile;
//                                   a reset's part is kept on the disk before
//                                   its last block is acknowledged; a reset
//                                   that a later request pass confirms is
//                                   marked due from the save to that pass's end
//
// Programs and reports are reached through ITecProgram and ITecReport
// (TecTransfer.h): codes, request letters, record counts and the send
// passes of the price change programs come from the types themselves.

#include "CommBase.h"
#include "EcrTecUnit.h"
#include "TecFraming.h"

#include <deque>
#include <memory>

class BlockFileReader;
class ITecProgram;
class ITecReport;

class TdmCommTec : public TdmCommBase {
    Q_OBJECT
public:
    explicit TdmCommTec(QObject* parent = nullptr);
    ~TdmCommTec() override;

    int32_t BlockNo = 0;     // data blocks sent (send) or received (poll)
    int32_t PartBlocks = 0;  // blocks received for the current report part
    bool FinalSent = false;  // the last command built carried the final status
    bool FirstOfPart = false; // the next report block starts a new work file
    int32_t SendTotal = 0;   // blocks in the send file
    int32_t Targets = 0;     // send: in-line terminals still to address; poll: registers still to read
    bool FullRequest = false; // the next report request is the long one (52)
    bool ClearPass = false;  // a second request pass that confirms a reset is running
    QByteArray SendFrame;    // the data block being sent, framed (kept for a resend)
    int32_t TermBlockNo = 0; // block number of the "6" commands and data blocks

    void Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                ICommProgress& progress) override;
    // Logs on: receives the logon program "Opening Communications"
    // (tEcrPrgTecDefault, code "P0"; for the model "1350"
    // tEcrPrgTec1350Default, code "#"), created with the model as owner.
    void Start() override;

    // ---- blocks the program sends (payloads; Frame() puts them on the line) ----
    // A command of the models but the 1350: length byte len, kind '3'
    // (report request), '4' (program), '6' (program to an in-line terminal)
    // or 'D' (report preamble), direction, flag byte and code.
    QByteArray BuildCommandBlock(int len, char kind, bool send, uint8_t flag, const QByteArray& code);
    // A command of the 1350.
    QByteArray Build1350CommandBlock(char kind, bool send, const QByteArray& code);
    // The data block BlockNo (counted from 1) of the send file, holding the
    // program's bytes `data`.
    QByteArray BuildDataBlock(const QByteArray& data);
    // The payload framed for the line (check byte 00 for the 1350).
    QByteArray Frame(const QByteArray& payload) const;
    bool Is1350() const;

protected:
    void LineBytes(const QByteArray& bytes) override;
    void OutputDone() override;
    void ListenAfterNak() override;
    void BeginAction(CommAction action) override;
    void DropUnits() override;
    void UnitTimedOut() override;
    // The three state tables.
    void GetPrgStep() override;
    void SndPrgStep() override;
    void ReadRptStep() override;

private:
    void getPrg();
    void sndPrg();
    void readRpt();
    void readRptNextBlk();
    void readRptGood();
    void stepEnd();
    void examineProgramBlock(bool store);
    void examineReportBlock(bool store);
    void storeReportBlock();
    void afterReportEot();
    bool clearPassReport() const;
    // What follows the save of a report part: the next register's request,
    // a second request pass that confirms a reset (ClearPass), the 1350's
    // second request of a reset read, or nothing more.
    enum class PartEnd : uint8_t { NextRegister, ClearingPass, SecondRequest, LastPart };
    PartEnd afterPart(int32_t targetsLeft) const;
    // The part holds nothing to store (option 4 = 2 and at most one block).
    bool emptyReportPart() const;

    // Line sequences and detectors.
    void select();
    void poll();
    void enquire();
    void sendAck0();
    bool nakBytesWaiting();
    void onSelectAnswers();
    void selectAgain();
    void retrySelect();
    void refuseBlock(std::initializer_list<TecDetector> ds);
    // Counts a command sent; false (and failed) when it was sent too often
    // without being acknowledged.
    bool commandTry();
    // The command framed and sent, counted by commandTry (false: failed).
    bool sendCommandFrame(const QByteArray& command);
    // The register took the command (DLE "1"): "A" shown, its tries start
    // afresh.
    void commandTaken();
    // The answers to a command but its acknowledgement DLE "1", alike for a
    // receive and a send: DLE "0" (ack0Mark shown), a NAK and a time-out try
    // again, an EOT says the register has nothing allocated. askAgain asks
    // for the answer once more; pauseTicks go before it after a time-out and
    // before the select again after a NAK.
    void commandNotTaken(const char* ack0Mark, int pauseTicks, void (TdmCommTec::*askAgain)());
    void deliver();
    void handleUnit(const TecUnit& u);

    // What the steps need of the types and the model.
    bool startTransfer();
    QString modelName() const;
    QByteArray prgCode() const;
    QByteArray receiveCommand();
    QByteArray sendCommand(char kind);
    QByteArray requestCommand();
    QByteArray preamble(const QByteArray& code);
    QByteArray terminalFlags() const;
    QByteArray registerFlags() const;
    void readTerminals();
    bool nextSendBlock();

    TecTokenizer m_tokenizer;
    std::deque<TecUnit> m_held; // units waiting for the step's bytes to go out
    TecTerminals m_terminals{QByteArray("@\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0}; // the terminal map
    int m_cmdTries = 0;           // sends of the command not yet acknowledged
    bool m_haveBlock = false;     // a good block arrived in this transfer
    bool m_fileStarted = false;   // the received program's work file holds a block
    bool m_blockAcked = true;     // the last data block sent was acknowledged
    PollMsg m_lastReal = InitMsg; // the last event of a report wait that was no time-out or ENQ
    QList<int> m_registers;       // the registers a poll reads, in order (PolledRegisters)
    qsizetype m_registerAt = 0;   // the one whose report part is read
    bool m_confirming = false;    // the pass that confirms a reset after the save is running
};
