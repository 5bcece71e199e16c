#include "RptLibrary.h"
#include "EcrClasses.h"
#include "EcrRptSlctFmU.h"

void RegisterReportClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterEcrClasses();
    static EcrReportPickerWindow reportPicker;
    SetEcrReportPicker(&reportPicker);
}
