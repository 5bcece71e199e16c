#pragma once
// Registration of the register model core with the class registry.

// Registers the model base and the TEC models, the program and report type
// bases, the types of the catalogue, and the compare functions ComparePrgs
// and CompareRpts (the object library first). Safe to call more than once.
void RegisterEcrClasses();
