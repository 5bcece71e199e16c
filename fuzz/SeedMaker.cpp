/*
 * Builds the fuzz seeds that only the program's own writers can produce, and writes them under
 * `corpusDir`. `MakeSeeds` makes machines of three models, a script, a schedule with one event, a
 * nil object and a finished history event carrying a poll action. Each one is streamed through
 * `TObjectStream` into the object_stream folder. It then writes three Paradox tables into a
 * temporary folder with `TParadoxWriter` and packs each as one paradox_table seed: a little-endian
 * 16-bit blob-file length, the blob file, then the table. Every file goes through `write`, which
 * creates the folder first and ends the process if the file cannot be opened.
 */
#include "SeedMaker.h"

#include "ActnUnit.h"
#include "EcrModelUnit.h"
#include "HistoryUnit.h"
#include "FuzzTarget.h"
#include "MachineUnit.h"
#include "ParadoxImport.h"
#include "SysUtils.h"
#include "ObjPerst.h"
#include "ScheduleUnit.h"
#include "ScrptUnit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace Fuzz {
namespace {
// Creates `dir` if needed and replaces any earlier file of that name; a file that cannot be opened
// stops the run through `qFatal` instead of leaving a seed missing.
void write(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(bytes);
}

// pxlib's field type codes.
enum PxType { pxfAlpha = 1, pxfDate = 2, pxfShort = 3, pxfLong = 4, pxfCurrency = 5, pxfNumber = 6,
              pxfLogical = 9, pxfMemoBLOb = 12, pxfBLOb = 13, pxfTime = 20, pxfTimestamp = 21, pxfAutoInc = 22 };

// Returns the bytes a fresh stream holds after writing `obj`; the nil seed below passes `nullptr`
// to get the stream's form of an empty object.
QByteArray streamed(const TObject* obj)
{
    TObjectStream s;
    s.WriteObject(obj);
    return s.Bytes();
}
} // namespace

void MakeSeeds(const QString& corpusDir)
{
    const QString objects = corpusDir + QStringLiteral("/object_stream");
    // One seed per model, named after it, e.g. "machine-tEcrTec1350".
    for (const char* model : {"tEcrTecFs1650", "tEcrTecMA1535", "tEcrTec1350"}) {
        tMachine m;
        m.MachineId = QStringLiteral("REG-01");
        m.SetEcr(CreateEcr(QString::fromLatin1(model), &m));
        write(objects, QStringLiteral("machine-%1").arg(QString::fromLatin1(model)), streamed(&m));
    }
    tScrpt script;
    script.ScrptID = QStringLiteral("Nightly");
    script.ExportFileName = QStringLiteral("export.txt");
    write(objects, QStringLiteral("script"), streamed(&script));
    tSchedule schedule;
    schedule.ScheduleId = QStringLiteral("Mornings");
    // The event names the same machine and script ids as the seeds above, so the schedule seed
    // refers to objects that also appear in the corpus.
    auto event = std::make_unique<tSchEvent>();
    event->SetMachineId(QStringLiteral("REG-01"));
    event->SetScriptId(QStringLiteral("Nightly"));
    schedule.AddEvent(std::move(event));
    write(objects, QStringLiteral("schedule"), streamed(&schedule));
    write(objects, QStringLiteral("nil"), streamed(nullptr));
    // A finished event of the history queue, with its poll action.
    {
        tMachine m;
        m.MachineId = QStringLiteral("REG-01");
        m.SetEcr(CreateEcr(QStringLiteral("tEcrTecFs1650"), &m));
        tEcr& ecr = *m.GetEcr();
        std::unique_ptr<tActn> poll = tActn::New(tActnRpt::StaticClass(), &m, ecr);
        // Reports are numbered from 1, so the report is set only when the model has at least one.
        if (ecr.RptCount() > 0)
            static_cast<tActnRpt&>(*poll).SetReport(*ecr.Rpt(1));
        tHistoryEvent event;
        event.HisEvId = QStringLiteral("H0000042");
        event.MachineId = m.MachineId;
        event.SchedId = QStringLiteral("Mornings");
        event.ScriptId = QStringLiteral("Nightly");
        event.Mode = HistoryMode;
        event.Status = hrFailure;
        event.ComPort = QStringLiteral("COM1");
        event.Message = QStringLiteral("Serial port COM1 does not exist");
        // The event gets a raw pointer; `poll` stays alive until the end of this block, after the
        // event has been streamed.
        event.SetAction(poll.get());
        write(objects, QStringLiteral("history-event"), streamed(&event));
    }

    // Paradox tables: the blob file's length (a word), the blob file, the table.
    const QString tables = corpusDir + QStringLiteral("/paradox_table");
    // Holds the .DB and .MB files only while seeds are made; the seeds themselves carry the bytes.
    QTemporaryDir dir;
    const auto table = [&](const QString& name, const QList<TPxField>& fields, const QList<QVariantList>& rows,
                           bool blobs) {
        const QString db = dir.filePath(name + QStringLiteral(".DB"));
        const QString mb = dir.filePath(name + QStringLiteral(".MB"));
        {
            TParadoxWriter w(db, fields, 1, blobs ? mb : QString());
            for (const QVariantList& row : rows)
                w.Append(row);
        }
        QByteArray mbBytes;
        QFile m(mb);
        // Without blobs `mbBytes` stays empty, so the length word is 0, the paradox_table target's
        // mark for no blob file.
        if (blobs && m.open(QIODevice::ReadOnly))
            mbBytes = m.readAll();
        QFile d(db);
        if (!d.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(db));
        QByteArray seed(2, '\0');
        // E.g. a 300-byte blob file gives the word bytes 0x2C 0x01.
        qToLittleEndian<quint16>(quint16(mbBytes.size()), seed.data());
        write(tables, name, seed + mbBytes + d.readAll());
    };
    table(QStringLiteral("Machine"), {{"MachineId", pxfAlpha, 31}, {"Object", pxfBLOb, 20}},
          {{QStringLiteral("REG-01"), QByteArray("TPF0 machine bytes")}}, true);
    // Together with the Machine table's BLOb, this row uses every type code of the enum; the memo
    // is long enough to be stored in the blob file, and the timestamp falls on a leap day.
    table(QStringLiteral("All"),
          {{"Name", pxfAlpha, 12}, {"Day", pxfDate, 4}, {"Count", pxfShort, 2}, {"Big", pxfLong, 4},
           {"Cash", pxfCurrency, 8}, {"Rate", pxfNumber, 8}, {"Ok", pxfLogical, 1}, {"At", pxfTime, 4},
           {"Stamp", pxfTimestamp, 8}, {"Note", pxfMemoBLOb, 11}, {"Id", pxfAutoInc, 4}},
          {{QStringLiteral("Caf\u00e9"), EncodeDate(1999, 12, 31), -12, 70000, -1234.5, 0.125, true,
            EncodeTime(23, 59, 58, 0), EncodeDate(2024, 2, 29) + EncodeTime(6, 30, 0, 0),
            QStringLiteral("a memo long enough to live in the blob file, not in the record"), 42}},
          true);
    // No blob file here, and the third row's text is a null `QVariant`.
    table(QStringLiteral("Plain"), {{"Code", pxfLong, 4}, {"Text", pxfAlpha, 20}},
          {{1, QStringLiteral("one")}, {2, QStringLiteral("two")}, {3, QVariant()}}, false);
}

} // namespace Fuzz
