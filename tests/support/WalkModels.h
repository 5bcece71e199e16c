#pragma once
// The ten models whose program screens the screen walks open: every family,
// the scale in each of its ROM layouts.

inline constexpr const char* kWalkModels[] = {
    "tEcrTec1350",   "tEcrTecFs1450", "tEcrTecMa1450",    "tEcrTecMA1535",    "tEcrTecFs1650",
    "tEcrTecMa1650", "tEcrTecFs2600", "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28"};
