#pragma once
// Registers every library whose types the register models create: the
// report library (the department report) and the programming library (the
// 1350's logon program). Tests that build register models call it.

#include "EcrModelUnit.h"
#include "PrgLibrary.h"
#include "RptLibrary.h"

inline void RegisterModelLibraries()
{
    RegisterReportClasses();
    RegisterProgramClasses();
}

// A register model of the given class, without owner.
inline std::unique_ptr<tEcr> ModelOf(const char* cls)
{
    return CreateEcr(QString::fromLatin1(cls), nullptr);
}
