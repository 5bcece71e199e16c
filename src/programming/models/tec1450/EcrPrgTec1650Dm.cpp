/*
 * Holds the five family rows, the four model bases named by class alone and the 1650 message base
 * that also carries the Tec1650 framing, and registers them in one loop before the family's types,
 * key types and screens.
 */
#include "EcrPrgTec1650Dm.h"

#include "EcrPrgTec1450Screens.h"
#include "EcrPrgTec1450Types.h"
#include "PrgTypes.h"

namespace EcrPrgTec1650Dm {
constinit const PrgFamilyRow kFs1450{.Class = "tEcrPrgTecFs1450"};
constinit const PrgFamilyRow kMa1450{.Class = "tEcrPrgTecMa1450"};
constinit const PrgFamilyRow kFs1650{.Class = "tEcrPrgTecFs1650"};
constinit const PrgFamilyRow kMa1650{.Class = "tEcrPrgTecMa1650"};
constinit const PrgFamilyRow k1650Messages{.Class = "tEcrPrgTec1650", .Framing = &PrgFramings::Tec1650};
} // namespace EcrPrgTec1650Dm

void RegisterTec1450Programs()
{
    using namespace EcrPrgTec1650Dm;
    for (const PrgFamilyRow* f : {&kFs1450, &kMa1450, &kFs1650, &kMa1650, &k1650Messages})
        RegisterPrgFamily(*f);
    RegisterPrgTypes(Tec1450::Tec1450Types());
    RegisterPrgTypes(Tec1450::Tec1450KeyTypes());
    RegisterTec1450Screens();
}
