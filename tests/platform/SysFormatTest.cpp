/*
 * Checks the text from the number and date formatting functions against fixed expected strings:
 * FormatFloat with masks, FloatToStrF in its general, fixed, number, currency and exponent forms,
 * FloatToStr, and FormatDateTime with the short date and time helpers. The case tests loop over
 * tables and stream the inputs into each failure message. The currency test writes into the shared
 * FormatSettings() object and writes a saved copy back at its end. The other tests' expected texts
 * assume the settings in place when they run, with '$', ',' and '.'.
 */
#include "SysFormat.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a mask and a value with the exact text wanted. Sections split by ';' are for
// positive, negative and zero values, as the "(1,234.50)" and 'none' cases show.
TEST(SysFormat, FormatFloatMasks)
{
    struct Case {
        const char* mask;
        double value;
        const char* text;
    } cases[] = {
        {"$###,###,###.00", 1234.5, "$1,234.50"},
        {"$###,###,###.00", 0, "$.00"},
        {"$###,###,###.00", -12.5, "-$12.50"},
        {"$###,###,###,##0.00", 0, "$0.00"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 0.005, "0.01"},       // half away from zero
        {"#,##0.00", -0.005, "-0.01"},
        {"#,##0.00", -0.004, "0.00"},      // rounds to zero: no sign
        {"#,##0.00", 2.675, "2.68"},       // as written, not as stored (2.67499999...)
        {"###,###,###,##0.000", 0.001, "0.001"},
        {"###,###,###,##0", 12.5, "13"},
        {"###,###,###,##0", 1234567890123.0, "1,234,567,890,123"},
        {"0000", 42, "0042"},
        {"0,000", 5, "0,005"},
        {"#", 0, ""},
        {"0.##", 2.5, "2.5"},
        {"0.##", 2, "2"},
        {"00-00", 1234, "12-34"},
        {"0", 123456, "123456"},           // more digits than places
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
        {"0.00;-0.00;'none'", 0, "none"},
        {"0.00;-0.00;'none'", 0.001, "none"},
        {"\"Total: \"0", 7, "Total: 7"},
        {"#,##0.00", 1e20, "1E20"},        // beyond 18 integer digits: general form
        {"", 1234.5, "1234.5"},
    };
    // The mask and value go into the failure message because the two compared texts alone do not
    // show which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.mask), c.value), QString::fromLatin1(c.text))
            << c.mask << " " << c.value;
}

// Precision counts significant digits and digits counts places after the point. With precision 8,
// 123456789.5 has nine integer digits and so falls to the exponent form, while 3.14159 with 2
// digits gives 3.14.
TEST(SysFormat, GeneralAndFixedForms)
{
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    } cases[] = {
        {1234.5, TFloatFormat::ffGeneral, 15, 0, "1234.5"},
        {0.1 + 0.2, TFloatFormat::ffGeneral, 15, 0, "0.3"},
        {-2.5, TFloatFormat::ffGeneral, 15, 0, "-2.5"},
        {0.0001, TFloatFormat::ffGeneral, 15, 0, "0.0001"},
        {0.00001, TFloatFormat::ffGeneral, 15, 0, "1E-5"},
        {1e14, TFloatFormat::ffGeneral, 15, 0, "100000000000000"},
        {1e15, TFloatFormat::ffGeneral, 15, 0, "1E15"},
        {0, TFloatFormat::ffGeneral, 15, 0, "0"},
        {3.14159, TFloatFormat::ffFixed, 8, 2, "3.14"},
        {3.75, TFloatFormat::ffFixed, 8, 2, "3.75"},
        {-0.001, TFloatFormat::ffFixed, 8, 2, "0.00"},
        {123456789.5, TFloatFormat::ffFixed, 8, 2, "1.2345679E+008"},
        {1234567.5, TFloatFormat::ffNumber, 15, 2, "1,234,567.50"},
        {1234.5, TFloatFormat::ffCurrency, 15, 2, "$1,234.50"},
        {-3, TFloatFormat::ffCurrency, 15, 2, "($3.00)"},
        {0, TFloatFormat::ffCurrency, 15, 2, "$0.00"},
        {1234.5, TFloatFormat::ffExponent, 5, 2, "1.2345E+03"},
    };
    // The format is streamed as its number so that a failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromLatin1(c.text))
            << c.value << " " << int(c.format);
    EXPECT_EQ(FloatToStr(123.456), "123.456");
}

// FormatSettings() is written through as one shared object, so every change here reaches later
// calls until the saved copy is written back. EXPECT_EQ, unlike ASSERT_EQ, keeps the test running
// to that restore even when a check fails.
TEST(SysFormat, CurrencyFollowsTheSettings)
{
    TFormatSettings saved = FormatSettings();
    // Value 1 turns the default negative currency text "($3.00)" into "-$3.00".
    FormatSettings().NegCurrFormat = 1;
    EXPECT_EQ(FloatToStrF(-3, TFloatFormat::ffCurrency, 15, 2), "-$3.00");
    FormatSettings().CurrencyString = QStringLiteral("EUR");
    // With value 3 the currency string follows the number after a space, as "1.234,50 EUR" shows.
    FormatSettings().CurrencyFormat = 3;
    FormatSettings().ThousandSeparator = QLatin1Char('.');
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), "1.234,50 EUR");
    // The ',' and '.' of a mask mean grouping and decimal point, and they come out as the current
    // settings' characters.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
    FormatSettings() = saved;
}

TEST(SysFormat, DatesAndTimes)
{
    // The 40 milliseconds let the 'zzz' case show three padded digits, 040.
    const TDateTime dt = EncodeDate(2024, 1, 2) + EncodeTime(13, 5, 9, 40);
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"c", "1/2/2024 1:05:09 PM"},
        {"mm/dd/yyyy hh:nn", "01/02/2024 13:05"},
        {"mm/dd/yy h:mm", "01/02/24 13:05"},          // m after an hour is the minute
        {"dddd, mmmm d", "Tuesday, January 2"},
        {"ddd mmm", "Tue Jan"},
        {"h:nn am/pm", "1:05 pm"},
        {"h:nn a/p", "1:05 p"},
        {"hh:nn:ss.zzz", "13:05:09.040"},
        {"'at' t", "at 1:05 PM"},
        {"ddddd tt", "1/2/2024 1:05:09 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), dt), QString::fromLatin1(c.text)) << c.format;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 1, 2)), "1/2/2024"); // midnight: the date alone
    EXPECT_EQ(DateToStr(dt), "1/2/2024");
    // Hour 0 shows as 12 AM in the twelve-hour form.
    EXPECT_EQ(TimeToStr(EncodeTime(0, 30, 0, 0)), "12:30:00 AM");
}

} // namespace
