#pragma once
// Basic compare functions.

#include "ObjType.h"

uint8_t CompareStrings(const QString& a, const QString& b);       // locale-aware, case-sensitive
uint8_t CompareStringsNoCase(const QString& a, const QString& b); // locale-aware, case-insensitive
uint8_t CompareIntegers(int32_t a, int32_t b);

// Registered as "CompareEqual", "CompareLess" and "CompareGreater".
uint8_t CompareEqual(const TObject*, const TObject*);
uint8_t CompareLess(const TObject*, const TObject*);
uint8_t CompareGreater(const TObject*, const TObject*);

void RegisterObjCmp();
