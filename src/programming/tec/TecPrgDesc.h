#pragma once
// The program type engine (engine/): rows, codecs, framings, the described
// class and registration, for the types of the generic TEC family and of
// every model family.

#include "PrgDescribed.h"
#include "PrgTypes.h"
