#pragma once
// What the SL 9000 driver asks of a scale program type beyond the TEC
// program interface (TecTransfer.h): the job code and the sent stamp come
// from ITecProgram; this tells the driver which program is the queue of
// PLUs to delete one by one.

class ISl9000Program {
public:
    virtual ~ISl9000Program() = default;
    // The PLU delete queue: a table of "Dept_Number" and "PLU_Number" rows
    // in send order. When the scale stops on one of its PLUs with error
    // digit 1, the driver removes the rows up to the stopped one from the
    // table and sets option 1 while rows remain; the type names itself as
    // the next program to send while its option 1 is 1.
    virtual bool PluDeleteQueue() const { return false; }
};
