#include "RptLibrary.h"
#include "EcrClasses.h"
#include "EcrReportForms.h"
#include "EcrRptSlctFmU.h"
#include "EcrRptTec.h"

void RegisterReportClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterEcrClasses();
    RegisterTecReports();
    static EcrReportPickerWindow reportPicker;
    SetEcrReportPicker(&reportPicker);
    static EcrReportForms forms;
    forms.SetPrograms(SetEcrForms(&forms));
}
