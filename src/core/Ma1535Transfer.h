#pragma once
// What the MA 1535 driver asks of an MA 1535 program type beyond the TEC
// program interface (TecTransfer.h): codes, the sent stamp and the send
// passes come from ITecProgram; this tells the driver how the type's data
// blocks are counted.

class IMa1535Program {
public:
    virtual ~IMa1535Program() = default;
    // The "PLU Changes Only" program: each of its data blocks goes out after
    // a pause of 20 ticks and carries the counter 00 00.
    virtual bool UncountedBlocks() const { return false; }
};
