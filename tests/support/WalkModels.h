#pragma once
// The ten models whose program screens the screen walks open: every family,
// the scale in each of its ROM layouts.

#include "ModelLibraries.h"

inline constexpr const auto& kWalkModels = kEveryModelClass;
