/*
 * Registers the register model core once: a static flag turns later calls into no-ops, and the
 * object library goes in before the compare functions, streamable types, catalogue and TEC models.
 */
#include "EcrClasses.h"
#include "EcrCatalogue.h"
#include "EcrTecUnit.h"
#include "ObjPerst.h"

void RegisterEcrClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterObjLibrary();
    RegisterCompareFunc(QStringLiteral("ComparePrgs"), ComparePrgs);
    RegisterCompareFunc(QStringLiteral("CompareRpts"), CompareRpts);
    RegisterStreamable<tEcr>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrPrg>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrRpt>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterEcrCatalogue();
    RegisterTecModels();
}
