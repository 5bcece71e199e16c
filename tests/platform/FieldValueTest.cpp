/*
 * Checks FieldValue's conversions for each field type. It covers text to value and back,
 * truncation of Alpha values to their size, and rounding of integers with range checks. It also
 * covers the stored SQL forms of dates, times and booleans, and the display text of money, memo
 * and blob fields. Failures are caught by FailureOf and compared by their whole message.
 */
#include "Database.h"
#include "Failure.h"
#include "FieldValue.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Every field is named "F", which is why each expected message names field 'F'. A size of 0 is
// used for types that take no size.
FieldDef field(FieldType t, int size = 0)
{
    FieldDef f;
    f.Name = QStringLiteral("F");
    f.Type = t;
    f.Size = size;
    return f;
}

} // namespace

TEST(FieldValue, AlphaKeepsItsSizeAndEmptyIsBlank)
{
    const FieldDef a24 = field(FieldType::Alpha, 24);
    EXPECT_EQ(FieldValue::FromString(a24, QString(40, 'x')).toString().size(), 24);
    EXPECT_EQ(FieldValue::FromString(a24, "Department").toString(), "Department");
    EXPECT_TRUE(FieldValue::FromString(a24, "").isNull());
    // The value becomes the text "12345" first, and only its first three characters are kept.
    EXPECT_EQ(FieldValue::FromInteger(field(FieldType::Alpha, 3), 12345).toString(), "123");
    EXPECT_EQ(FieldValue::AsString(a24, QVariant()), "");
}

TEST(FieldValue, IntegersRoundHalfToEvenAndCheckTheirRange)
{
    const FieldDef lng = field(FieldType::Long);
    struct {
        double in;
        int want;
    } cases[] = {{250 / 100.0, 2}, {350 / 100.0, 4}, {-2.5, -2}, {2.6, 3}, {-123.45, -123}, {0.5, 0}, {1.5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldValue::FromFloat(lng, c.in).toInt(), c.want) << c.in;
    // 40000 is above the 16-bit limit of 32767 for Short fields. Below, 3e9 is above the 32-bit
    // limit of Long fields, and the message shows it as the integer 3000000000.
    EXPECT_EQ(FailureOf([&] { FieldValue::FromInteger(field(FieldType::Short), 40000); }),
              "40000 is not a valid value for field 'F'. The allowed range is -32768 to 32767");
    EXPECT_EQ(FailureOf([&] { FieldValue::FromFloat(lng, 3e9); }),
              "3000000000 is not a valid value for field 'F'. The allowed range is -2147483648 to 2147483647");
    EXPECT_EQ(FieldValue::FromString(lng, "-12").toInt(), -12);
    EXPECT_EQ(FailureOf([&] { FieldValue::FromString(lng, "12a"); }), "'12a' is not a valid integer value");
    // AsInteger of a Number rounds half to even too, so 2.5 gives 2.
    EXPECT_EQ(FieldValue::AsInteger(field(FieldType::Number), 2.5), 2);
}

TEST(FieldValue, TextOfEachType)
{
    struct Case {
        FieldType type;
        const char* text;
        const char* back; // AsString after FromString
    } cases[] = {
        {FieldType::Number, "-123.45", "-123.45"},
        {FieldType::Number, "1e20", "1E20"},
        {FieldType::Money, "5", "5"},
        {FieldType::Long, "-7", "-7"},
        {FieldType::Logical, "t", "True"},
        {FieldType::Logical, "FALSE", "False"},
        {FieldType::Date, "03/05/2003", "3/5/2003"},
        {FieldType::Date, "2003-03-05", "3/5/2003"},
        {FieldType::Time, "2:07 PM", "2:07:00 PM"},
        {FieldType::Time, "14:07:09.5", "2:07:09 PM"},
        {FieldType::Time, "12:00:00 AM", "12:00:00 AM"},
        {FieldType::Timestamp, "3/5/2003 14:07:09", "3/5/2003 2:07:09 PM"},
        {FieldType::Timestamp, "3/5/2003", "3/5/2003"},
        {FieldType::Timestamp, "12/31/99", "12/31/1999"},
    };
    // Dates are read as month/day/year or as year-month-day and written without leading zeros.
    // Fractions of seconds are dropped from times, and the year 99 becomes 1999. A timestamp at
    // midnight shows only its date.
    for (const Case& c : cases) {
        const FieldDef f = field(c.type);
        EXPECT_EQ(FieldValue::AsString(f, FieldValue::FromString(f, c.text)), c.back) << c.text;
    }
    EXPECT_EQ(FailureOf([&] { FieldValue::FromString(field(FieldType::Logical), "x"); }),
              "'x' is not a valid boolean value for field 'F'");
    // February has no 30th day, so the date is refused rather than rolled over into March.
    EXPECT_EQ(FailureOf([&] { FieldValue::FromString(field(FieldType::Date), "2/30/2003"); }), "'2/30/2003' is not a valid date");
    // A comma is not taken as a decimal separator.
    EXPECT_EQ(FailureOf([&] { FieldValue::FromString(field(FieldType::Number), "1,5"); }),
              "'1,5' is not a valid floating point value");
    EXPECT_EQ(FailureOf([&] { FieldValue::AsBoolean(field(FieldType::Blob), QByteArray("x")); }),
              "Cannot access field 'F' as type Boolean");
}

TEST(FieldValue, StoredFormsRoundTrip)
{
    const TDateTime ts = EncodeDate(2003, 3, 5) + EncodeTime(14, 7, 9, 123);
    EXPECT_EQ(FieldValue::ToSql(FieldType::Timestamp, ts).toString(), "2003-03-05 14:07:09.123");
    // The year 1 keeps four digits, and the time below keeps three digits of milliseconds even
    // when they are zero.
    EXPECT_EQ(FieldValue::ToSql(FieldType::Date, EncodeDate(1, 1, 1)).toString(), "0001-01-01");
    EXPECT_EQ(FieldValue::ToSql(FieldType::Time, EncodeTime(1, 0, 0, 0)).toString(), "01:00:00.000");
    EXPECT_DOUBLE_EQ(FieldValue::FromSql(FieldType::Timestamp, "2003-03-05 14:07:09.123").toDouble(), ts);
    const TDateTime before1900 = EncodeDate(1899, 12, 29) - EncodeTime(6, 0, 0, 0); // -1.25
    // A value below zero must come back as the same number after it is written as text and read
    // again.
    EXPECT_DOUBLE_EQ(FieldValue::FromSql(FieldType::Timestamp, FieldValue::ToSql(FieldType::Timestamp, before1900)).toDouble(),
                     before1900);
    // Logical values are stored as integers, true as 1.
    EXPECT_EQ(FieldValue::ToSql(FieldType::Logical, true).toLongLong(), 1);
    EXPECT_TRUE(FieldValue::FromSql(FieldType::Alpha, QString()).isNull());
    // A 64-bit integer read from SQL for a Short field is given back as a plain int.
    EXPECT_EQ(FieldValue::FromSql(FieldType::Short, qlonglong(7)).typeId(), QMetaType::Int);
}

TEST(FieldValue, DisplayText)
{
    const FieldDef money = field(FieldType::Money);
    // Money is shown with a dollar sign, thousands separators and two decimals, negatives in
    // parentheses; 1234567.891 rounds to $1,234,567.89. A null money value shows nothing, while a
    // null memo shows "(memo)".
    EXPECT_EQ(FieldValue::DisplayText(money, 1234.5), "$1,234.50");
    EXPECT_EQ(FieldValue::DisplayText(money, -1.0), "($1.00)");
    EXPECT_EQ(FieldValue::DisplayText(money, 1234567.891), "$1,234,567.89");
    EXPECT_EQ(FieldValue::DisplayText(money, QVariant()), "");
    EXPECT_EQ(FieldValue::DisplayText(field(FieldType::Memo), QVariant()), "(memo)");
    EXPECT_EQ(FieldValue::DisplayText(field(FieldType::Blob), QByteArray("x")), "(BLOB)");
}
