#pragma once
// Registers every library whose types the register models create: the
// report library (the department report) and the programming library (the
// 1350's logon program). Tests that build register models call it.

#include "PrgLibrary.h"
#include "RptLibrary.h"

inline void RegisterModelLibraries()
{
    RegisterReportClasses();
    RegisterProgramClasses();
}
