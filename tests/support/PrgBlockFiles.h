#pragma once
// A program's blocks through real block files, as the drivers hand them
// over: received blocks loaded into the program, the blocks of its send
// file, and a table filled for a send.

#include "BlockFile.h"
#include "EcrPrgUnit.h"
#include "TableCursor.h"

#include <functional>
#include <vector>

// Loads a block file of these blocks (written to `file`) into the program.
inline void ReceivePrgBlocks(tEcrPrg& p, const QString& file, const std::vector<QByteArray>& blocks)
{
    WriteBlockFile(file, blocks);
    p.SaveFromWorkFile(file);
}

// The blocks of the program's send file, written to `file`.
inline std::vector<QByteArray> SentPrgBlocks(tEcrPrg& p, const QString& file)
{
    p.WriteSendFile(file, true);
    return ReadBlockFile(file);
}

// The table's rows replaced by `rows` rows that set(t, i) fills (i from 1).
inline void FillPrgTable(tEcrPrg& p, int rows, const std::function<void(TableCursor&, int)>& set)
{
    TableCursor& t = p.OpenPrgTable();
    t.EmptyTable();
    for (int i = 1; i <= rows; ++i) {
        t.Append();
        set(t, i);
        t.Post();
    }
    t.Close();
}

// The records of each block.
inline std::vector<int> RecordsPerBlock(const std::vector<QByteArray>& blocks, int recSize)
{
    std::vector<int> out;
    for (const QByteArray& b : blocks)
        out.push_back(int(b.size()) / recSize);
    return out;
}
