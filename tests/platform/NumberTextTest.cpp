/*
 * Checks the number text helpers against tables of inputs. Integer parsing accepts only an
 * optional sign and digits within the 32-bit range. Float parsing also accepts surrounding spaces,
 * a bare leading or trailing point and exponents, but rejects commas, inf, nan and exponents that
 * overflow. Float formatting keeps at most fifteen significant digits and switches to E notation
 * for large and small magnitudes. The throwing variants raise EConvertError, and for floats the
 * message quotes the text.
 */
#include "SysUtils.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(NumberText, Integers)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // "2147483648" is one past INT32_MAX, so it fails rather than wrapping. A leading space or
    // trailing letter also fails, unlike in the float parser.
    for (const Case& c : std::vector<Case>{{"0", true, 0}, {"-12", true, -12}, {"+7", true, 7},
                                           {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
                                           {"2147483648", false, 0}, {"", false, 0}, {"-", false, 0},
                                           {"1.5", false, 0}, {"$10", false, 0}, {" 5", false, 0}, {"5x", false, 0}}) {
        int v = 0;
        // The output value is compared only on success; failing cases check just the returned
        // flag.
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToInt("x"), EConvertError);
}

TEST(NumberText, Floats)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Surrounding spaces are accepted here (" 2 "), unlike TryStrToInt. "1e999" overflows a double
    // and so fails.
    for (const Case& c : std::vector<Case>{{"12.5", true, 12.5}, {".5", true, 0.5}, {"999.", true, 999},
                                           {"-1.7E+0308", true, -1.7e308}, {"+3", true, 3}, {" 2 ", true, 2},
                                           {"1e3", true, 1000}, {".", false, 0}, {"-", false, 0}, {"", false, 0},
                                           {"--5", false, 0}, {"1,5", false, 0}, {"inf", false, 0},
                                           {"nan", false, 0}, {"1e999", false, 0}}) {
        double v = 0;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    try {
        StrToFloat("1x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1x' is not a valid floating point value");
    }
}

TEST(NumberText, GeneralFloatText)
{
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0"},
                                           {12.5, "12.5"},
                                           {-0.25, "-0.25"},
                                           {1e20, "1E20"},
                                           {123456789012345.0, "123456789012345"},
                                           {1234567890123456.0, "1.23456789012346E15"},
                                           {0.0001, "0.0001"},
                                           {0.00001, "1E-5"},
                                           {0.1 + 0.2, "0.3"},
                                           {1.0 / 3, "0.333333333333333"}})
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}
