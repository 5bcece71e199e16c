#pragma once
// Portable conversions of the old floating-point storage formats.

#include <array>
#include <cstdint>

using TExtended80 = std::array<uint8_t, 10>;

// The 80-bit extended format: 64-bit mantissa with explicit integer bit,
// 15-bit exponent (bias 16383), sign; little-endian. Every double converts
// exactly; reading rounds to the nearest double.
TExtended80 DoubleToExtended(double v);
double ExtendedToDouble(const TExtended80& e);

// The 6-byte real: exponent byte (bias 129, 0 means zero), 39-bit mantissa,
// sign in the top bit of the last byte.
double Real48ToDouble(const uint8_t* b);
