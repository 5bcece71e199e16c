#pragma once
// A fixture for the FS 2600's program types: a machine of the real FS 2600
// model in a home of its own, and the blocks of its programs both ways (the
// send file's blocks, and received blocks as the driver stores them).

#include "BlockFile.h"
#include "EcrTecUnit.h"
#include "Failure.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <QDir>
#include <functional>
#include <vector>

class Fs2600PrgHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        machine = TecTestMachine(QStringLiteral("tEcrTecFs2600"));
    }
    void TearDown() override
    {
        machine.reset();
        StorageHome::TearDown();
    }

    // The model's program of a class.
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)); }
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }

    // The blocks of a send of the program's table.
    std::vector<QByteArray> SendBlocks(tEcrPrg& p)
    {
        const QString file = File(QStringLiteral("send.ecr"));
        p.WriteSendFile(file, true);
        return ReadBlockFile(file);
    }
    // The records of each block of a send.
    std::vector<int> SentCounts(tEcrPrg& p)
    {
        std::vector<int> out;
        for (const QByteArray& b : SendBlocks(p))
            out.push_back(int(b.size() / p.PrgRecSize()));
        return out;
    }
    // A received block as the driver stores it: DLE STX, 27 (block 1) or 21
    // header bytes, the records, DLE ETX and the check byte: the records at
    // 29 in block 1 and 23 in the others, 32 and 26 bytes of frame.
    static QByteArray StoredBlock(bool first, const QByteArray& records)
    {
        return TecFrame::Stored(QByteArray(first ? 27 : 21, '\x20') + records);
    }
    // Receives blocks of records (the record areas, block 1 first).
    void Receive(tEcrPrg& p, const QList<QByteArray>& areas)
    {
        std::vector<QByteArray> blocks;
        for (qsizetype i = 0; i < areas.size(); ++i)
            blocks.push_back(StoredBlock(i == 0, areas[i]));
        const QString work = File(QStringLiteral("work.ecr"));
        WriteBlockFile(work, blocks);
        p.SaveFromWorkFile(work);
    }
    // Replaces the program's rows: n rows, each filled by fill(table, row number from 1).
    void SetRows(tEcrPrg& p, int n, const std::function<void(TableCursor&, int)>& fill)
    {
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        for (int i = 1; i <= n; ++i) {
            t.Append();
            fill(t, i);
            t.Post();
        }
        t.Close();
    }
    // Changes the table's first row.
    void EditFirst(tEcrPrg& p, const std::function<void(TableCursor&)>& change)
    {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        t.Edit();
        change(t);
        t.Post();
        t.Close();
    }
    // Changes the row whose "Number" is n.
    void EditNumbered(tEcrPrg& p, int n, const std::function<void(TableCursor&)>& change)
    {
        TableCursor& t = p.OpenPrgTable();
        ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {n}));
        t.Edit();
        change(t);
        t.Post();
        t.Close();
    }
    std::vector<PrgRow> Rows(tEcrPrg& p) { return PrgRows(p); }
    // One column of every row, as text.
    QStringList ColumnOf(tEcrPrg& p, const char* field)
    {
        QStringList out;
        TableCursor& t = p.OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QLatin1String(field)).AsString();
        t.Close();
        return out;
    }
    // A customer record as the register sends it: code, name, limit in
    // cents, price level, 15 zero bytes.
    static QByteArray CustomerRecord(int64_t code, const QByteArray& name, int64_t cents, int level)
    {
        TEcrBlockBuf b;
        PackBcd(b, 0, 6, false, code);
        const QByteArray n = name.leftJustified(16, ' ');
        for (int i = 0; i < 16; ++i)
            b[6 + i] = uint8_t(n[i]);
        PackBcd(b, 22, 4, false, cents);
        PackBcd(b, 26, 1, false, level);
        return b.Left(42);
    }
    static QByteArray Spaces(int n) { return QByteArray(n, ' '); }
    static QByteArray Zeros(int n) { return QByteArray(n, '\0'); }
    static QString HexOf(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
};
