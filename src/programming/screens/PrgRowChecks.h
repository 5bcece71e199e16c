#pragma once
// The checks a program's detail screen runs on its row before OK stores it,
// known by the screen's class name, so that the program's grid runs the
// same checks on every row it stores: a row the detail screen refuses is
// refused by the grid too, with the screen's own message, whichever of the
// two the user typed it into.
//
//   RegisterPrgRowChecks(kDeptScreen);                        // its range checks (FieldBounds)
//   RegisterPrgRowChecks(kDeptScreen, capacityRefusal);       // and a check of its own after them
//   if (const std::optional<RowRefusal> r = DetailScreenRefusal(row, prg))
//       throw Exception(r->Message);                          // the grid's BeforePost
//
// The grid stores a row with fields left blank (a new PLU that starts blank
// for Fill Blanks, a field cleared): a blank field passes the range checks
// there, and Verify reports it. The detail screen itself reads a blank edit
// as 0, as it always has.

#include "TableCursor.h"

#include <QString>
#include <functional>
#include <optional>

struct PlainScreenDesc;
class tEcrPrg;

// Why a row is refused: the field to correct and the message naming it.
struct RowRefusal {
    QString Field;
    QString Message;
};

// A check of a screen's own over the row (after its range checks).
using PrgRowCheck = std::function<std::optional<RowRefusal>(TableCursor& row, bool blankPasses)>;

// Registers the range checks of a detail screen (desc.Checks, in order) and
// a check of its own under the screen's class (desc.Class); registering a
// class again replaces its checks. The descriptions live as long as the program.
void RegisterPrgRowChecks(const PlainScreenDesc& desc, PrgRowCheck more = {});
// Registers the check of a screen that has no range checks of that kind
// (a screen with a layout of its own) under its class.
void RegisterPrgRowChecks(const QString& screenClass, PrgRowCheck check);

// The first refusal of the checks of the screen class, in their order;
// nothing when the row passes them, or nobody registered the class.
std::optional<RowRefusal> RowChecksRefusal(const QString& screenClass, TableCursor& row, bool blankPasses);
// The same for the program's detail screen (its DetailFormClass), with
// blank fields passing: the checks the program's grid runs on a row.
std::optional<RowRefusal> DetailScreenRefusal(TableCursor& row, tEcrPrg* prg);
