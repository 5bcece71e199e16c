#pragma once
// An MA 1535 register ("tEcrTecMA1535") in a test's own data folder, and its
// programs' records as the line carries them: a table's rows packed by the
// real send file writer, and records received as the driver stores them
// (the packet from its record on, its check pair, zero filler) replayed by
// the real work-file reader.

#include "BlockFile.h"
#include "CommTecMa1535.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "Ma1535RegisterSim.h"
#include "ModelLibraries.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecText.h"

#include <QDir>
#include <functional>
#include <memory>

class Ma1535ProgramHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        machine = std::make_unique<tMachine>();
        machine->MachineId = QStringLiteral("Store 1 Reg 3");
        machine->MachineNumber = 3;
        machine->BaudRate = 9600;
        machine->CommPort = QStringLiteral("Direct to COM1");
        machine->SetEcr(CreateEcr(QStringLiteral("tEcrTecMA1535"), nullptr));
    }
    void TearDown() override
    {
        m_loose.clear();
        machine.reset();
        StorageHome::TearDown();
    }

    // The model's program of a class; a type the model does not hold (the
    // tax table) is made for the model.
    tEcrPrg& Prg(const char* cls)
    {
        if (tEcrPrg* p = tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)))
            return *p;
        m_loose.push_back(CreateEcrPrg(QLatin1String(cls), machine->GetEcr()));
        return *m_loose.back();
    }
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }

    // The table emptied, then one row per call of fill (the row appended, posted after).
    void SetRows(tEcrPrg& p, const std::vector<std::function<void(TableCursor&)>>& rows)
    {
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        for (const auto& fill : rows) {
            t.Append();
            fill(t);
            t.Post();
        }
        t.Close();
    }
    // The blocks of the program's send file, each checked to carry the
    // record size as its length.
    std::vector<QByteArray> Sent(tEcrPrg& p)
    {
        const QString path = File(QStringLiteral("send.ecr"));
        p.WriteSendFile(path, true);
        return ReadBlockFile(path);
    }
    // Records received, one a block, as the driver stores them.
    void Receive(tEcrPrg& p, const QList<QByteArray>& records)
    {
        std::vector<QByteArray> stored;
        const QList<QByteArray> packets = Ma1535RegisterSim::Blocks(records);
        for (int i = 0; i < packets.size(); ++i)
            stored.push_back(Ma1535Frame::Stored(packets[i], i == 0));
        const QString path = File(QStringLiteral("work.ecr"));
        WriteBlockFile(path, stored);
        p.SaveFromWorkFile(path);
    }
    std::vector<PrgRow> Rows(tEcrPrg& p) { return PrgRows(p); }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;

private:
    std::vector<std::unique_ptr<tEcrPrg>> m_loose;
};
