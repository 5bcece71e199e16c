#pragma once
// A fixture for the FS 1450, MA 1450, FS 1650 and MA 1650 programs: a
// machine of each model on demand, send files written and read back, work
// files of received blocks, rows set and read.

#include "BlockFile.h"
#include "EcrModelUnit.h"
#include "Failure.h"
#include "MachineUnit.h"
#include "PrgTableRows.h"
#include "StorageHome.h"
#include "TableCursor.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "TecText.h"
#include "WallClock.h"
#include "models/tec1450/EcrPrgTec1450Types.h"

#include <QDir>
#include <map>
#include <memory>

namespace Tec1450Test {

// A stored received block: the header (29 bytes of block 1, 23 of the
// others, counted from DLE STX), the records, the trailer.
inline QByteArray RecvBlock(bool first, const QByteArray& records)
{
    return TecFrame::Stored(QByteArray(first ? 27 : 21, ' ') + records);
}

// A moment of 14 March 2026.
inline TDateTime At(int hour, int minute, int second = 0, int day = 14)
{
    return EncodeDate(2026, 3, day) + EncodeTime(hour, minute, second, 0);
}

class FamilyHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
    }
    void TearDown() override
    {
        machines.clear();
        StorageHome::TearDown();
    }

    tMachine& machine(const char* model)
    {
        std::unique_ptr<tMachine>& m = machines[model];
        if (!m)
            m = TecTestMachine(QLatin1String(model));
        return *m;
    }
    // The model's program of that class.
    tEcrPrg& prg(const char* model, const char* cls)
    {
        tEcrPrg* p = tEcr::FindPrgByClass(machine(model).GetEcr(), QLatin1String(cls));
        EXPECT_NE(p, nullptr) << model << " " << cls;
        return *p;
    }
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }

    std::vector<QByteArray> sendFile(tEcrPrg& p)
    {
        const QString file = File(QStringLiteral("send.ecr"));
        p.WriteSendFile(file, true);
        return ReadBlockFile(file);
    }
    QByteArray sendFileBytes(tEcrPrg& p)
    {
        const QString file = File(QStringLiteral("send.ecr"));
        p.WriteSendFile(file, true);
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void receive(tEcrPrg& p, const std::vector<QByteArray>& blocks)
    {
        const QString file = File(QStringLiteral("work.ecr"));
        WriteBlockFile(file, blocks);
        p.SaveFromWorkFile(file);
    }
    // The values of some columns of every row, in key order, as text.
    QStringList rows(tEcrPrg& p, const QStringList& columns)
    {
        QStringList out;
        TableCursor& t = p.OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList row;
            for (const QString& c : columns)
                row << t.FieldByName(c).AsString();
            out << row.join(QLatin1Char('|'));
        }
        t.Close();
        return out;
    }
    // Appends a row with these values (field, value as text).
    void addRow(tEcrPrg& p, const std::vector<std::pair<const char*, QVariant>>& values) { AddPrgRow(p, values); }
    void emptyTable(tEcrPrg& p)
    {
        p.OpenPrgTable().EmptyTable();
        p.Table->Close();
    }

    std::map<std::string, std::unique_ptr<tMachine>> machines;
};

} // namespace Tec1450Test
