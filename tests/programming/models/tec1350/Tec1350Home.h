#pragma once
// A 1350 register with its program types in a home of its own, on a clock
// the test sets, and the blocks the register sends: a 25-byte header with the
// program's type letter at 12, the records, 3 trailing bytes.

#include "PrgBlockFiles.h"
#include "Failure.h"
#include "ModelLibraries.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecTestTypes.h"
#include "TecText.h"
#include "WallClock.h"
#include "models/tec1350/EcrPrgTec1350Types.h"

#include <QDir>
#include <functional>
#include <memory>

// 5 June 2024 17:58:30.
inline TDateTime Tec1350TestMoment()
{
    return EncodeDate(2024, 6, 5) + EncodeTime(17, 58, 30, 0);
}

class Tec1350Home : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        RegisterTecTestTypes();
        Tec1350::SetClock(&clock);
        machine = TecTestMachine(QStringLiteral("tEcrTec1350"));
    }
    void TearDown() override
    {
        machine.reset();
        Tec1350::SetClock(nullptr);
        StorageHome::TearDown();
    }

    tEcr& Model() { return *machine->GetEcr(); }
    tEcrPrg& Prg(const char* cls)
    {
        tEcrPrg* p = tEcr::FindPrgByClass(&Model(), QLatin1String(cls));
        if (!p)
            throw Exception(QStringLiteral("The 1350 has no %1").arg(QLatin1String(cls)));
        return *p;
    }
    QString File(const char* name) const { return QDir(Home()).filePath(QLatin1String(name)); }

    // A block as the register sends it.
    static QByteArray Block(char type, const QByteArray& records)
    {
        QByteArray header(25, '\0');
        header[12] = type;
        return header + records + Hex("10 03 00");
    }
    void Receive(tEcrPrg& p, const std::vector<QByteArray>& blocks) { ReceivePrgBlocks(p, File("work.ecr"), blocks); }
    std::vector<QByteArray> SendFile(tEcrPrg& p) { return SentPrgBlocks(p, File("send.ecr")); }
    void Fill(tEcrPrg& p, int rows, const std::function<void(TableCursor&, int)>& set) { FillPrgTable(p, rows, set); }
    // Sets fields of the row whose field `key` is `value`.
    void Edit(tEcrPrg& p, const QString& key, const QVariant& value,
              const std::function<void(TableCursor&)>& set)
    {
        TableCursor& t = p.OpenPrgTable();
        if (!t.Locate(key, {value}))
            throw Exception(QStringLiteral("No row %1 = %2").arg(key, value.toString()));
        t.Edit();
        set(t);
        t.Post();
        t.Close();
    }
    // One field of every row, as text.
    QStringList ColumnOf(tEcrPrg& p, const QString& field)
    {
        QStringList out;
        TableCursor& t = p.OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(field).AsString();
        t.Close();
        return out;
    }

    RecordingUi ui;
    ManualWallClock clock{Tec1350TestMoment()};
    std::unique_ptr<tMachine> machine;
};
