// An old Paradox table (".DB" with its ".MB" blob file) as the installer
// imports it.

#include "Classes.h"
#include "FuzzTarget.h"
#include "ParadoxImport.h"
#include "TableDefs.h"

#include <QFile>

RUV_FUZZ_TARGET(paradox_table)
{
    Fuzz::Init();
    Fuzz::Input in(data, size);
    // The blob file first (a length word, 0 for none), then the table.
    const size_t blobLen = in.Word();
    const QByteArrayView blobs = in.Take(blobLen);
    const QString mb = Fuzz::ScratchPath(QStringLiteral("FUZZ.MB"));
    QFile::remove(mb);
    if (blobLen)
        Fuzz::WriteScratch(QStringLiteral("FUZZ.MB"), blobs);
    const QString db = Fuzz::WriteScratch(QStringLiteral("FUZZ.DB"), in.Rest());
    try {
        TParadoxTable table(db);
        (void)table.Definition();
        for (int i = 0; i < table.RecordCount(); ++i)
            (void)table.Row(i);
        table.ReadAll();
    } catch (const Exception&) {
    }
    return 0;
}
