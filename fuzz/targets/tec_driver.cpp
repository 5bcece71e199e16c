// The TEC driver against a line that answers with the input.

#include "DriverFuzz.h"

RUV_FUZZ_TARGET(tec_driver)
{
    return Fuzz::RunDriver<TdmCommTec>(data, size, "tEcrTecFs1650");
}
