#pragma once
// Registration of the programming library.

// Registers the programming library's classes (the register model core
// first). Safe to call more than once.
void RegisterProgramClasses();
