#pragma once
// What the TEC driver's units (set-up, receive, send, poll) share: the types
// their steps reach and the short name of the detectors.

#include "CommTec.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "TecTransfer.h"

using TD = TecDetector;
