// A ".reg" export of an earlier installation's settings, read and moved
// into settings files as "Ruvsetup migrate" does.

#include "Classes.h"
#include "CorvaneInstall.h"
#include "FuzzTarget.h"
#include "RegFile.h"

RUV_FUZZ_TARGET(reg_export)
{
    Fuzz::Init();
    try {
        const RegFile reg = RegFile::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        TCorvaneInstall install(TInstallPlaces{}, [](const TInstallMessage&) {});
        (void)install.MoveInfo(reg);
    } catch (const Exception&) {
    }
    return 0;
}
