// A block work file as the drivers leave it and the report and program
// types replay it.

#include "BlockFile.h"
#include "Classes.h"
#include "FuzzTarget.h"

RUV_FUZZ_TARGET(block_file)
{
    Fuzz::Init();
    const QString path = Fuzz::WriteScratch(QStringLiteral("work.blk"), QByteArrayView(data, qsizetype(size)));
    try {
        (void)ReadBlockFile(path);
    } catch (const Exception&) {
    }
    try {
        BlockFileReader reader(path);
        QByteArray block;
        while (reader.ReadBlock(block))
            ;
    } catch (const Exception&) {
    }
    return 0;
}
