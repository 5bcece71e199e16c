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

// The class of every register model, each of the scale's ROMs apart.
inline constexpr const char* kEveryModelClass[] = {
    "tEcrTec1350",   "tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecMA1535",    "tEcrTecFs1650",
    "tEcrTecMa1650", "tEcrTecFs2600", "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28"};
