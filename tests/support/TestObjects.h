/*
 * Three small test classes and a comparison: TTestItem counts its live instances in Alive,
 * TDerivedItem reuses its constructors, and RegisterTestObjects registers TTestItem's reader and
 * writer and the name CompareTestItems.
 */
#pragma once
// Small streamable classes for container and streaming tests.

#include "ObjPerst.h"

#include <QStringList>

class TTestItem : public TObject {
    RUV_CLASS(TTestItem, TObject)
    TTestItem() { ++Alive; }
    explicit TTestItem(int v, QString tag = {}) : Value(v), Tag(std::move(tag)) { ++Alive; }
    ~TTestItem() override { --Alive; }
    int Value = 0;
    QString Tag;
    // Raised by both declared constructors and lowered by the destructor.
    static inline int Alive = 0; // instances not yet freed
};

class TOtherItem : public TObject {
    RUV_CLASS(TOtherItem, TObject)
};

class TDerivedItem : public TTestItem {
    RUV_CLASS(TDerivedItem, TTestItem)
    using TTestItem::TTestItem;
};

inline uint8_t CompareTestItems(const TObject* a, const TObject* b)
{
    // Both pointers are cast without a check, so only TTestItem or TDerivedItem objects may be
    // passed; Values 3 and 5 give cmpLess.
    const int x = static_cast<const TTestItem*>(a)->Value, y = static_cast<const TTestItem*>(b)->Value;
    return x == y ? cmpEqual : (x < y ? cmpLess : cmpGreater);
}

// Registers the test classes once (with the object library).
inline void RegisterTestObjects()
{
    // Later calls return at once, so the classes and compare function are registered only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterObjLibrary();
    RegisterStreamable<TTestItem>(
        {[](TObject* o, TObjectReader& r) {
            auto* t = static_cast<TTestItem*>(o);
            // Value is read before Tag, the order the writer below uses; changing one order
            // without the other misreads the stream.
            t->Value = r.ReadInteger();
            t->Tag = r.ReadString();
        }},
        {[](const TObject* o, TObjectWriter& w) {
            auto* t = static_cast<const TTestItem*>(o);
            w.WriteInteger(t->Value);
            w.WriteString(t->Tag);
        }});
    RegisterCompareFunc(QStringLiteral("CompareTestItems"), CompareTestItems);
}
