// The MA 1535 driver against a line that answers with the input.

#include "DriverFuzz.h"

RUV_FUZZ_TARGET(ma1535_driver)
{
    return Fuzz::RunDriver<TdmCommTecMa1535>(data, size, "tEcrTecMA1535");
}
