/*
 * Maps comparison results onto the library's cmpLess, cmpEqual and cmpGreater codes, and registers
 * three constant compare functions under their names.
 */
#include "ObjCmp.h"
#include "ObjPerst.h"

namespace {
// Only the sign of c matters; for example -7 gives cmpLess.
uint8_t codeOf(int c)
{
    return c == 0 ? cmpEqual : (c < 0 ? cmpLess : cmpGreater);
}
} // namespace

uint8_t CompareStrings(const QString& a, const QString& b)
{
    return codeOf(QString::localeAwareCompare(a, b));
}

uint8_t CompareStringsNoCase(const QString& a, const QString& b)
{
    // Both strings are case-folded before the locale-aware compare, so strings that differ only in
    // case give cmpEqual.
    return codeOf(QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()));
}

uint8_t CompareIntegers(int32_t a, int32_t b)
{
    return a == b ? cmpEqual : (a < b ? cmpLess : cmpGreater);
}

// These ignore their arguments. Registering them gives them names, so containers that use them can
// be streamed.
uint8_t CompareEqual(const TObject*, const TObject*) { return cmpEqual; }
uint8_t CompareLess(const TObject*, const TObject*) { return cmpLess; }
uint8_t CompareGreater(const TObject*, const TObject*) { return cmpGreater; }

void RegisterObjCmp()
{
    RegisterCompareFunc(QStringLiteral("CompareEqual"), CompareEqual);
    RegisterCompareFunc(QStringLiteral("CompareLess"), CompareLess);
    RegisterCompareFunc(QStringLiteral("CompareGreater"), CompareGreater);
}
