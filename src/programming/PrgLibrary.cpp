#include "PrgLibrary.h"
#include "EcrClasses.h"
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
    InstallProgramScreens();
}
