#include "PrgLibrary.h"
#include "EcrClasses.h"
#include "tec/EcrPrgTecTypes.h"

void RegisterProgramClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterEcrClasses();
    RegisterTecPrograms();
}
