#pragma once
// Registration of program types written as rows, and of the families they
// belong to.
//
//   RegisterPrgFamily({.Class = "tEcrPrgTec1350", .Framing = &PrgFramings::Tec1350});
//   const PrgTypeRow* const kTypes[] = {&kClerk, &kDept, ...};
//   RegisterPrgTypes(kTypes);
//
// A family is its base class: a run-time class below its Parent (tEcrPrgTec
// when none) that is never created, and the framing its types take unless
// their row names one. A type gets a run-time class below its row's Parent
// (a family, another type, or tEcrPrgTec), registered for streaming with the
// program stream procedures; its objects come from the row: a
// tEcrPrgTecDescribed, or the C++ class the row names (.Make), which is
// handed the row. A row without fields declares a type whose layout is not
// built yet: it is marked in the type catalogue and refuses every transfer.
//
// Registering the same row or family again does nothing. A class name that is
// registered already by anything else (another row, a class of its own, a row
// of the type catalogue), a Parent or codec that is not registered, or a C++
// class whose place in the class tree is not the row's raises
// EPrgRegistration, which stops start-up with its message.

#include "PrgCodec.h"
#include "PrgDescribed.h"
#include "PrgFraming.h"

#include <span>

void RegisterPrgFamily(const PrgFamilyRow& family);
void RegisterPrgTypes(std::span<const PrgTypeRow* const> rows);

// Every registered row, in the order of registration.
std::span<const PrgTypeRow* const> PrgTypes();
// The row of a class name, or nullptr.
const PrgTypeRow* FindPrgType(const QString& className);
// The framing the types of a family or type take; nullptr for a name that is
// not registered.
const PrgFraming* PrgFramingOf(const QString& className);

// What the type's row is written wrong in: fields that overlap, lie outside
// the record or name no codec, a key or index naming no field, a table
// updated by number without numbered default rows; empty when none. The
// layout test asks it of every registered row.
QString PrgLayoutFault(const PrgTypeRow& row);

// The class reference of a program form by its name (the screens that show
// it install themselves under that name); nullptr for nullptr.
TClassRef PrgFormClass(const char* name);

// What registration made of a row: its class, framing and codecs.
struct PrgPlan {
    const PrgTypeRow* Row = nullptr;
    TClassRef Class = nullptr;
    const PrgFraming* Framing = nullptr;
    std::vector<const PrgCodec*> Codecs; // of Row->Fields, in order
};
// The plan of a registered row; for a row that is not registered, one made
// for it (the class tEcrPrgTec, the framing its Parent gives).
std::shared_ptr<const PrgPlan> PrgPlanOf(const PrgTypeRow& row);
