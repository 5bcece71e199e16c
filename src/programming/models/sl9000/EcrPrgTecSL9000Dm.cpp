#include "EcrPrgTecSL9000Dm.h"

#include "PrgTypes.h"

namespace EcrPrgTecSL9000Dm {
constinit const PrgFamilyRow kSl9000{.Class = "tEcrPrgTecSL9000", .Framing = &PrgFramings::Sl9000};
} // namespace EcrPrgTecSL9000Dm

void RegisterSl9000Programs()
{
    RegisterPrgFamily(EcrPrgTecSL9000Dm::kSl9000);
}
