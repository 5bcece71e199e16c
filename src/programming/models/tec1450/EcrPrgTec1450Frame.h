#pragma once
// One frame for the four models: a table of items (record fields, screen
// controls, checks), each marked with the models it belongs to, from which
// each model's own list is taken at compile time, in the frame's order.
//
//   constexpr ForModels<PrgField> kFrame[] = {{Bcd("Code", 0, 1), kAll}, {Flag("Gasoline", 22, 5), Ma1450 | Ma1650}};
//   constexpr auto kMa1450Fields = OfModel<kFrame, Ma1450>();   // std::array<PrgField, 2>

#include "EcrPrgTec1450Types.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace Tec1450 {

inline constexpr uint8_t kAll = Fs1450 | Ma1450 | Fs1650 | Ma1650;

template <class T> struct ForModels {
    T Item;
    uint8_t Models;
};

template <class T, size_t N> constexpr size_t CountOfModel(const ForModels<T> (&frame)[N], uint8_t model)
{
    size_t n = 0;
    for (const ForModels<T>& f : frame)
        n += (f.Models & model) ? 1 : 0;
    return n;
}

// The items of a model, in the frame's order.
template <auto& Frame, uint8_t Model> constexpr auto OfModel()
{
    using T = std::remove_cvref_t<decltype(Frame[0].Item)>;
    std::array<T, CountOfModel(Frame, Model)> out{};
    size_t k = 0;
    for (const auto& f : Frame)
        if (f.Models & Model)
            out[k++] = f.Item;
    return out;
}

} // namespace Tec1450
