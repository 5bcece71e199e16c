/*
 * Converts between doubles and the two older layouts by splitting the bits apart and rebuilding
 * them, without using the host's long double. Widening a double to extended is exact. Reading
 * extended rounds its 64-bit mantissa to the 53 bits a double holds. The 6-byte real is only read.
 */
#include "FloatFormats.h"

#include <cmath>
#include <cstring>
#include <limits>

TExtended80 DoubleToExtended(double v)
{
    TExtended80 out{};
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    const bool neg = bits >> 63;
    const int exp = int((bits >> 52) & 0x7FF);
    uint64_t frac = bits & ((uint64_t(1) << 52) - 1);

    uint16_t e80 = 0;
    uint64_t m80 = 0;
    if (exp == 0x7FF) { // infinity or NaN
        e80 = 0x7FFF;
        // The extended form stores the integer bit explicitly, so it is set here; the 52 fraction
        // bits shift up 11 to fill the 63 bits below it.
        m80 = (uint64_t(1) << 63) | (frac << 11);
    } else if (exp == 0) {
        if (frac != 0) { // subnormal double: normalise
            int shift = 0;
            // Shifts the leading one up to bit 52, where a normal double's hidden bit sits; e.g.
            // frac 1 (the smallest subnormal, 2^-1074) takes 52 shifts, giving e80 1-1023-52+16383
            // = 15309 and m80 2^63, which is 2^(15309-16383) = 2^-1074.
            while (!(frac & (uint64_t(1) << 52))) {
                frac <<= 1;
                ++shift;
            }
            e80 = uint16_t(1 - 1023 - shift + 16383);
            m80 = frac << 11;
        }
    } else {
        e80 = uint16_t(exp - 1023 + 16383);
        m80 = (uint64_t(1) << 63) | (frac << 11);
    }
    if (neg)
        e80 |= 0x8000;
    std::memcpy(out.data(), &m80, 8);
    out[8] = uint8_t(e80 & 0xFF);
    out[9] = uint8_t(e80 >> 8);
    return out;
}

double ExtendedToDouble(const TExtended80& e)
{
    uint64_t m;
    std::memcpy(&m, e.data(), 8);
    const uint16_t se = uint16_t(e[8] | (e[9] << 8));
    const bool neg = se & 0x8000;
    const int exp = se & 0x7FFF;
    double r;
    if (exp == 0x7FFF) {
        // Only the explicit integer bit, or no bit at all, means infinity; any bit below it means
        // NaN.
        r = (m << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    } else if (m == 0) {
        r = 0.0;
    } else {
        // Round the 64-bit mantissa to 53 bits (ties to even), then scale.
        int lead = 63;
        while (!(m & (uint64_t(1) << lead)))
            --lead;
        const int drop = lead - 52;
        uint64_t mant;
        int scale;
        if (drop > 0) {
            mant = m >> drop;
            const uint64_t rest = m & ((uint64_t(1) << drop) - 1);
            const uint64_t half = uint64_t(1) << (drop - 1);
            // Ties to even: with drop 11, half is 1024, so rest 1025 rounds up, and rest 1024
            // rounds up only when mant is odd.
            if (rest > half || (rest == half && (mant & 1)))
                ++mant;
            scale = drop;
        } else {
            mant = m;
            scale = 0;
        }
        // value = m * 2^(exp - 16383 - 63); denormal extended (exp 0) uses exponent 1.
        const int e2 = (exp == 0 ? 1 : exp) - 16383 - 63 + scale;
        r = std::ldexp(double(mant), e2);
    }
    return neg ? -r : r;
}

double Real48ToDouble(const uint8_t* b)
{
    if (b[0] == 0)
        return 0.0;
    uint64_t mant = 0;
    for (int i = 5; i >= 1; --i)
        mant = (mant << 8) | b[i];
    const bool neg = mant & (uint64_t(1) << 39);
    mant &= (uint64_t(1) << 39) - 1;
    // The hidden leading one is added back; e.g. b[0] 129 with a zero mantissa gives 1.0 * 2^0 =
    // 1.
    const double r = std::ldexp(1.0 + std::ldexp(double(mant), -39), int(b[0]) - 129);
    return neg ? -r : r;
}
