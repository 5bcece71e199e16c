#pragma once
// What the TEC register drivers ask of the program and report types they
// transfer, beyond the program and report bases. The TEC program base
// (tEcrPrgTec) and the TEC report base (tEcrRptTec) implement these; the
// drivers take codes, counts, request letters and the send passes from the
// types through them instead of keeping tables of class names.
//
//   auto* tec = dynamic_cast<ITecProgram*>(program);   // nullptr: not a TEC type
//   QByteArray code = BytesFromStr(tec->GetTecPrgCode());

#include <QString>
#include <cstdint>

class ITecProgram {
public:
    virtual ~ITecProgram() = default;

    // The program's code in the register's commands ("P0", "#", "721").
    virtual QString GetTecPrgCode() const = 0;
    // The number of rows in the program's table (opened for the count when it
    // is closed); 0 when the program has no table object yet.
    virtual int32_t PrgRecordCount() = 0;
    // Stamps the program as sent now (LastSnt); called after a successful send.
    virtual void MarkSent() = 0;
    // The record size the driver announces records of in send block blockNo
    // (1 is the first); 0: the program's PrgRecSize, as for every program
    // whose records are all alike.
    virtual int16_t SendRecSize(int32_t /*blockNo*/) const { return 0; }

    // The send passes. A price change program builds its change table before
    // each pass, and a PLU change program is sent in several passes, one per
    // change row; the driver asks the type.
    //
    // At the start of every pass, before the send file is written: opens the
    // table and builds what is to be sent (BuildChangeTable), and sets the
    // number of passes in option 6. Nothing for a plain program.
    virtual void BeforeSendPass() {}
    // When a pass ended without the final status: true runs the whole send
    // again as the next pass; false (a plain program) goes on on the same line.
    virtual bool AnotherSendPass() { return false; }
    // Once the send has ended, sent or failed: the PLU change programs set
    // option 6 back to 0. Nothing for a plain program.
    virtual void SendEnded(bool /*sent*/) {}
};

class ITecReport {
public:
    virtual ~ITecReport() = default;

    // The letter that asks for the report in the mode of its options ("X"
    // daily read, "Z" daily reset, "R" periodic read, "V" periodic reset; the
    // 1350 family has letters of its own).
    virtual QString RequestLetter() const = 0;
    // The report's code in the request ("5" for the department report).
    virtual QString GetTecRptCode() const = 0;
};
