// A streamed object as the object files (machines, scripts, schedules,
// models and their programs and reports) store it.

#include "Classes.h"
#include "FuzzTarget.h"
#include "ObjPerst.h"

RUV_FUZZ_TARGET(object_stream)
{
    Fuzz::Init();
    try {
        TObjectStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        (void)stream.ReadObject();
    } catch (const Exception&) {
    }
    return 0;
}
