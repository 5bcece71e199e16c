/*
 * Registers the report library once per process: the register core's classes first, then each
 * model's reports, then the report picker and the forms.
 */
#include "RptLibrary.h"
#include "EcrClasses.h"
#include "EcrReportForms.h"
#include "EcrRptSlctFmU.h"
#include "EcrRptTec.h"
#include "models/ma1535/EcrRptTecMa1535.h"
#include "models/fs2600/EcrRptTecFs2600.h"
#include "models/sl9000/EcrRptTecSL9000.h"
#include "models/tec1350/EcrRptTec1350.h"
#include "models/tec1450/EcrRptTec1450.h"

void RegisterReportClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    RegisterEcrClasses();
    RegisterTecReports();
    RegisterTec1450Reports();
    RegisterTec1350Reports();
    RegisterMa1535Reports();
    RegisterTecFs2600Reports();
    RegisterSl9000Reports();
    // Static, so the picker and forms outlive this call while the registered pointers refer to
    // them.
    static EcrReportPickerWindow reportPicker;
    SetEcrReportPicker(&reportPicker);
    static EcrReportForms forms;
    forms.SetPrograms(SetEcrForms(&forms));
}
