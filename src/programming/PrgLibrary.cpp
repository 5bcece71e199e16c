/*
 * Registers the programming library once: the register model core, the shared program types, then
 * each family's programs and finally the program screens. A static flag makes every later call
 * return at once.
 */
#include "PrgLibrary.h"
#include "EcrClasses.h"
#include "models/fs2600/EcrPrgTecFs2600Dm.h"
#include "models/ma1535/EcrPrgTecMA1535Dm.h"
#include "models/sl9000/EcrPrgTecSL9000Dm.h"
#include "models/tec1350/EcrPrgTec1350Dm.h"
#include "models/tec1450/EcrPrgTec1650Dm.h"
#include "screens/EcrPrgMntWidgets.h"
#include "tec/EcrPrgTecTypes.h"

void RegisterProgramClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterEcrClasses();
    RegisterTecPrograms();
    // The families' bases and codecs, then their types.
    RegisterTec1450Programs();
    RegisterTec1350Programs();
    RegisterMa1535Programs();
    RegisterFs2600Programs();
    RegisterSl9000Programs();
    InstallProgramScreens();
}
