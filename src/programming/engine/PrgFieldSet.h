#pragma once
// A layout made when the program starts: fields with generated names
// ("Amount1" .. "Amount99", "BP1" .. "BP99") and the layouts of a family's
// models made from one base layout and its changes. The set owns the names
// it makes; it lives as long as the rows that use it.
//
//   PrgFieldSet rates;
//   rates.Add(Bcd("PosPrct", 0, 3, F::Number, 10000))
//       .Series("Amount", 1, 99, [](const char* name, int n) { return Bcd(name, 81 + 2 * (n - 1), 2, F::Money, 100); });
//
//   // The 2.3 layout: the 1.0 layout and two more fields.
//   PrgFieldSet v23(kPlu10Fields);
//   v23.InsertAfter("Relish", BinNum("Percent_Tare", 170, 3, F::Number, 10)).Replace(BinNum("Flag", 146, 2));
//
// A change that names no field of the set raises EPrgRegistration (start-up
// stops).

#include "PrgRow.h"

#include <deque>
#include <span>
#include <string>
#include <vector>

class PrgFieldSet {
public:
    PrgFieldSet() = default;
    // A copy of another layout, to be changed.
    explicit PrgFieldSet(std::span<const PrgField> base);
    PrgFieldSet(PrgFieldSet&&) = default;
    PrgFieldSet(const PrgFieldSet&) = delete;
    PrgFieldSet& operator=(const PrgFieldSet&) = delete;

    // The name stem + n ("Amount7"), kept by the set.
    const char* Name(const char* stem, int n);
    PrgFieldSet& Add(const PrgField& field);
    // A field for each n from first to last, named stem + n: make(name, n).
    template <class Make> PrgFieldSet& Series(const char* stem, int first, int last, Make make)
    {
        for (int n = first; n <= last; ++n)
            Add(make(Name(stem, n), n));
        return *this;
    }
    // The field of the same name (or of `old`, a field it renames) takes the new one's place.
    PrgFieldSet& Replace(const PrgField& field, const char* old = nullptr);
    PrgFieldSet& Drop(const char* name);
    PrgFieldSet& InsertAfter(const char* after, const PrgField& field);

    std::span<const PrgField> Fields() const { return m_fields; }
    operator std::span<const PrgField>() const { return m_fields; }

private:
    size_t indexOf(const char* name) const;

    std::deque<std::string> m_names; // stable: the fields point into it
    std::vector<PrgField> m_fields;
};
