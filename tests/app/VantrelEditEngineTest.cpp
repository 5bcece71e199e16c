/*
 * Exercises the mask-driven numeric edit engine without a widget. The helpers build an engine from
 * a type and a mask and feed it keys. Each test then drives it through SetEditMask, SetText,
 * SetSelection, Enter, KeyPress, Exit and the value getters and setters. It checks the text, the
 * derived ranges and length, the events and the messages a RecordingUi collects. Table-driven
 * tests build a fresh engine for every row, so no state passes between rows.
 */
#include "VantrelEditEngine.h"

#include "QtPrinters.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The type is set before the mask, so the mask is cleaned against the type at once. That way
// "00.00" with DTInteger becomes "00" silently, whereas turning an existing decimal mask to
// integer later shows a message (see TurningToIntegerDropsTheDecimals).
VantrelEditEngine engine(const QString& mask, TDataType type = DTDouble)
{
    VantrelEditEngine e;
    e.SetDataType(type);
    e.SetEditMask(mask);
    return e;
}

// Types the characters one by one; returns the ones refused.
QString type(VantrelEditEngine& e, const QString& keys)
{
    // Goes through KeyPress, so each character passes the key filter and lands at the current
    // selection; with mask "000", typing "1234" answers "4".
    QString refused;
    for (QChar k : keys)
        if (!e.KeyPress(k))
            refused += k;
    return refused;
}

} // namespace

TEST(VantrelEditEngine, NewControl)
{
    VantrelEditEngine e;
    // A fresh engine has the one-digit mask "0", the integer range and the text "0"; MaxLength is
    // the mask length plus one, 1 + 1 = 2.
    EXPECT_EQ(e.EditMask(), "0");
    EXPECT_EQ(e.RangeHigh(), "32767");
    EXPECT_EQ(e.RangeLow(), "-32768");
    EXPECT_TRUE(e.PopulateZeros());
    EXPECT_EQ(e.DataType(), DTDouble);
    EXPECT_FALSE(e.LeaveBlank());
    EXPECT_EQ(e.Text(), "0");
    EXPECT_EQ(e.LastText(), "0");
    EXPECT_EQ(e.MaxLength(), 2);
}

TEST(VantrelEditEngine, MaskSetsRangesAndIsCleaned)
{
    struct Case {
        const char* mask;
        TDataType type;
        const char* clean;
        const char* high;
        const char* low;
        bool dollar;
        QStringList messages;
    };
    // The ranges follow from the mask: each 0 becomes a 9 and the point stays, so "00.00" gives
    // 99.99 and -99.99, while a double mask without decimals keeps a trailing point ("999."). A
    // lone "0" gives the type's own range. Refused characters are dropped from the cleaned mask
    // with one message per kind of fault, and only the first period survives ("0.0.0" becomes
    // "0.00").
    const std::vector<Case> cases = {
        {"000", DTDouble, "000", "999.", "-999.", false, {}},
        {"00.00", DTDouble, "00.00", "99.99", "-99.99", false, {}},
        {"00.00", DTInteger, "00", "99", "-99", false, {}}, // decimals dropped silently
        {"$000.00", DTDouble, "$000.00", "999.99", "-999.99", true, {}},
        {"$00", DTInteger, "$00", "99", "-99", true, {}},
        {"0", DTDouble, "0", "1.7E+0308", "-1.7E+0308", false, {}},
        {"0", DTInteger, "0", "32767", "-32768", false, {}},
        {"0a0#", DTDouble, "00", "99.", "-99.", false, {"Only values allowed for mask are 0,$, and ."}},
        {"0$0", DTDouble, "00", "99.", "-99.", false,
         {"A $ can only be used at the beginning of the mask.", "Only values allowed for mask are 0,$, and ."}},
        {"0.0.0", DTDouble, "0.00", "9.99", "-9.99", false, {"Only one period allowed in the mask!!!"}},
    };
    for (const Case& c : cases) {
        // Created inside the loop before the engine, so each row catches only the messages raised
        // while the helper sets its mask.
        RecordingUi ui;
        VantrelEditEngine e = engine(c.mask, c.type);
        EXPECT_EQ(e.EditMask(), c.clean) << c.mask;
        EXPECT_EQ(e.RangeHigh(), c.high) << c.mask;
        EXPECT_EQ(e.RangeLow(), c.low) << c.mask;
        EXPECT_EQ(e.Dollar(), c.dollar) << c.mask;
        // The text may be one character longer than the cleaned mask, e.g. "$000.00" has 7
        // characters and gives 8.
        EXPECT_EQ(e.MaxLength(), QString(c.clean).size() + 1) << c.mask;
        EXPECT_EQ(ui.Messages, c.messages) << c.mask;
    }

    // A "$" mask shows "$0" in place of an empty or "0" text, not over a value.
    VantrelEditEngine e;
    e.SetText("12");
    e.SetEditMask("$00");
    EXPECT_EQ(e.Text(), "12");
    e.SetText("");
    e.SetEditMask("$00");
    EXPECT_EQ(e.Text(), "$0");
}

TEST(VantrelEditEngine, TurningToIntegerDropsTheDecimals)
{
    RecordingUi ui;
    VantrelEditEngine e = engine("00.00");
    e.SetDataType(DTInteger);
    EXPECT_EQ(e.EditMask(), "00");
    // Changing the type on an existing decimal mask trims it at the point and tells the user once.
    EXPECT_EQ(ui.Messages, QStringList({"Floating numbers not allowed for integer!"}));
    EXPECT_EQ(e.RangeHigh(), "99.99"); // ranges stay as they were
    // Setting the same type again, and turning back to double, raise nothing more and do not
    // restore the decimals, so MaxLength stays "00".size() + 1 = 3.
    e.SetDataType(DTInteger);
    e.SetDataType(DTDouble);
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(e.MaxLength(), 3);
}

TEST(VantrelEditEngine, KeyFilter)
{
    struct Case {
        const char* mask;
        TDataType type;
        const char* text;
        int selStart, selLength;
        char key;
        bool allowed;
    };
    // The filter judges the text the key would leave. The selection is replaced first, and a minus
    // sign takes no digit place. A point is allowed only for doubles, only once unless the
    // selection covers the present point, and only where the characters after the caret fit the
    // mask's decimals. Digits are counted against the integer or decimal places on their side of
    // the point.
    const std::vector<Case> cases = {
        {"000", DTDouble, "12", 2, 0, '3', true},
        {"000", DTDouble, "123", 3, 0, '4', false},
        {"000", DTDouble, "-12", 3, 0, '3', true}, // the minus sign takes no digit place
        {"000", DTDouble, "123", 0, 0, '-', true},  // "-" at the start, no other check
        {"000", DTDouble, "123", 1, 0, '-', false},
        {"000", DTDouble, "12", 2, 0, 'a', false},
        {"000", DTDouble, "12", 2, 0, ' ', false},
        {"000", DTDouble, "12", 2, 0, '\b', true},
        {"000", DTDouble, "12", 2, 0, '\r', true},
        {"000", DTDouble, "123", 0, 3, '9', true},  // replaces the selection
        {"00.00", DTInteger, "12", 2, 0, '.', false},
        {"00.00", DTDouble, "12", 2, 0, '.', true},
        {"00.00", DTDouble, "123", 0, 0, '.', false}, // three characters after the caret
        {"00.00", DTDouble, "123", 1, 0, '.', true},
        {"00.00", DTDouble, "1.5", 3, 0, '.', false}, // one point only
        {"00.00", DTDouble, "1.5", 1, 1, '.', true},  // ... unless it replaces the point
        {"00.00", DTDouble, "1.5", 2, 1, '.', false},
        {"00.00", DTDouble, "12.5", 3, 0, '5', true},
        {"00.00", DTDouble, "12.55", 5, 0, '5', false},
        {"00.00", DTDouble, "12.5", 0, 0, '3', false}, // a third integer digit
        {"00.00", DTDouble, "12.5", 2, 0, '3', false},
        {"00.00", DTDouble, "1.5", 0, 0, '3', true},
        {"00.00", DTDouble, "-12.5", 1, 0, '3', false},
        {"00.00", DTDouble, "-1.5", 1, 0, '3', true},
    };
    for (const Case& c : cases) {
        VantrelEditEngine e = engine(c.mask, c.type);
        e.SetText(c.text);
        e.SetSelection(c.selStart, c.selLength);
        EXPECT_EQ(e.KeyAllowed(QLatin1Char(c.key)), c.allowed)
            << c.mask << " " << c.text << " at " << c.selStart << "+" << c.selLength << " key " << c.key;
    }
}

TEST(VantrelEditEngine, TypingAndLeaving)
{
    RecordingUi ui;
    {
        VantrelEditEngine e = engine("000");
        e.Enter();
        // A fourth digit would exceed the mask's three integer places.
        EXPECT_EQ(type(e, "1234"), "4");
        EXPECT_EQ(e.Text(), "123");
        // SetText goes round the key filter, and Exit still accepts "12.5" though the mask has no
        // point.
        e.SetText("12.5");
        EXPECT_TRUE(e.Exit());
        EXPECT_EQ(e.Text(), "12.5"); // no decimals in the mask to fill
    }
    {
        VantrelEditEngine e = engine("00.00");
        e.Enter();
        // Entering selects the shown "0", so the first typed digit replaces it.
        EXPECT_EQ(e.SelLength(), 1); // "0" selected
        EXPECT_EQ(type(e, "12.5"), "");
        EXPECT_EQ(e.Text(), "12.5");
        e.SetSelection(0, 0);
        // With the caret at the start, a "3" would make "312.5", three integer digits against the
        // mask's two.
        EXPECT_EQ(type(e, "3"), "3");
        EXPECT_TRUE(e.Exit());
        // Leaving pads to the mask's two decimals, 12.5 to 12.50, and clears the selection.
        EXPECT_EQ(e.Text(), "12.50");
        EXPECT_EQ(e.SelStart(), 0);
        EXPECT_EQ(e.SelLength(), 0);
    }
    {
        VantrelEditEngine e = engine("$000.00");
        // Outside the box a "$" mask shows "$0". Entering strips the sign, and leaving puts it
        // back before the padded value.
        EXPECT_EQ(e.Text(), "$0");
        e.Enter();
        EXPECT_EQ(e.Text(), "0");
        EXPECT_EQ(type(e, "12.5"), "");
        EXPECT_TRUE(e.Exit());
        EXPECT_EQ(e.Text(), "$12.50");
        EXPECT_DOUBLE_EQ(e.GetAsFloat(), 12.5);
        e.Enter();
        EXPECT_EQ(e.Text(), "12.50");
    }
    {
        VantrelEditEngine e = engine("00.00"); // empty: "0", then the decimals
        e.SetText("");
        EXPECT_TRUE(e.Exit());
        EXPECT_EQ(e.Text(), "0.00");
        e.SetText(".5");
        EXPECT_TRUE(e.Exit());
        EXPECT_EQ(e.Text(), "0.50");
        // With PopulateZeros off, leaving keeps the text as typed.
        e.SetPopulateZeros(false);
        e.SetText("1.5");
        EXPECT_TRUE(e.Exit());
        EXPECT_EQ(e.Text(), "1.5");
    }
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST(VantrelEditEngine, BlankBoxMayStayBlank)
{
    // With LeaveBlank set, an empty box exits successfully without padding and without OnExit,
    // while a non-empty one still raises OnExit.
    VantrelEditEngine e = engine("00", DTInteger);
    e.SetLeaveBlank(true);
    int exits = 0;
    e.OnExit = [&] { ++exits; };
    e.SetText("");
    EXPECT_TRUE(e.Exit());
    EXPECT_EQ(e.Text(), "");
    EXPECT_EQ(exits, 0); // left at once, without the exit event
    // An empty text reads as 0.
    EXPECT_EQ(e.GetAsInteger(), 0);
    e.SetText("7");
    EXPECT_TRUE(e.Exit());
    EXPECT_EQ(exits, 1);
}

TEST(VantrelEditEngine, RangeKeepsTheFocus)
{
    struct Case {
        TDataType type;
        const char* text;
        bool leaves;
    };
    // Mask "000" would allow 999, but the set range 0 to 99 decides, and "99.01" fails as a double
    // by a hundredth. Out of range, Exit answers false, OnExit is not raised and one message names
    // the bounds.
    const std::vector<Case> cases = {
        {DTDouble, "150", false}, {DTDouble, "99", true},  {DTDouble, "0", true},
        {DTDouble, "-1", false},  {DTDouble, "99.01", false}, {DTInteger, "150", false},
        {DTInteger, "99", true},  {DTInteger, "-1", false},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        VantrelEditEngine e = engine("000", c.type);
        e.SetRangeLow("0");
        e.SetRangeHigh("99");
        int exits = 0;
        e.OnExit = [&] { ++exits; };
        e.SetText(c.text);
        EXPECT_EQ(e.Exit(), c.leaves) << c.text;
        EXPECT_EQ(exits, c.leaves ? 1 : 0) << c.text;
        EXPECT_EQ(ui.Messages, c.leaves ? QStringList() : QStringList({"The number must be between 0 and 99."}))
            << c.text;
    }
}

// A text that is no number cannot be left like a number out of range.
TEST(VantrelEditEngine, NoNumberKeepsTheFocus)
{
    struct Case {
        TDataType type;
        const char* text;
        const char* message;
    };
    // Texts that do not parse as the type. Exit answers false, keeps the text and names the type
    // that failed. For DTInteger, "1.5" fails though it is a number.
    const std::vector<Case> cases = {
        {DTDouble, "--5", "'--5' is not a valid floating point value"},
        {DTDouble, "-", "'-' is not a valid floating point value"},
        {DTDouble, ".", "'.' is not a valid floating point value"},
        {DTInteger, "-", "'-' is not a valid integer value"},
        {DTInteger, "1.5", "'1.5' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        VantrelEditEngine e = engine("000", c.type);
        e.SetText(c.text);
        EXPECT_FALSE(e.Exit()) << c.text;
        EXPECT_EQ(e.Text(), c.text);
        EXPECT_EQ(ui.Messages, QStringList({c.message})) << c.text;
    }
    // the typed "-" then "-" again at the start gives such a text
    VantrelEditEngine e = engine("000");
    e.SetText("5");
    e.SetSelection(0, 0);
    // A minus at position 0 is allowed without looking at the rest, so the second one is accepted
    // too.
    EXPECT_TRUE(e.KeyPress('-'));
    e.SetSelection(0, 0);
    EXPECT_TRUE(e.KeyPress('-'));
    EXPECT_EQ(e.Text(), "--5");
}

TEST(VantrelEditEngine, DeletingThePointPutsTheTextBack)
{
    // Backspace just after the point in "12.34" would leave "1234", four integer digits against
    // two, so the engine puts the old text back and the point stays.
    VantrelEditEngine e = engine("00.00");
    int changes = 0;
    e.OnChange = [&] { ++changes; };
    e.SetText("12.34");
    e.SetSelection(3, 0);
    EXPECT_TRUE(e.KeyPress('\b')); // "1234" has more integer digits than the mask
    EXPECT_EQ(e.Text(), "12.34");
    e.Edited("1234", 2); // the same by Delete
    EXPECT_EQ(e.Text(), "12.34");
    EXPECT_TRUE(e.Point());

    e.SetText("1.5");
    e.Edited("15", 1); // short enough: taken
    EXPECT_EQ(e.Text(), "15");
    EXPECT_FALSE(e.Point());
    EXPECT_EQ(e.LastText(), "15");
    EXPECT_EQ(changes, 5);
}

TEST(VantrelEditEngine, ValueOperations)
{
    {
        RecordingUi ui;
        VantrelEditEngine e = engine("00.00");
        // An empty text and a lone minus read as zero without a message. The two messages checked
        // below come only from "12.5" read as an integer and "1x" read as a float, and the failed
        // read leaves the text alone.
        for (const char* zero : {"", "-"}) {
            e.SetText(zero);
            EXPECT_EQ(e.GetAsInteger(), 0);
            EXPECT_EQ(e.GetAsFloat(), 0.0);
        }
        e.SetText("-12");
        EXPECT_EQ(e.GetAsInteger(), -12);
        e.SetText("12.5");
        EXPECT_EQ(e.GetAsInteger(), 0);
        EXPECT_EQ(e.GetAsFloat(), 12.5);
        e.SetText("1x");
        EXPECT_EQ(e.GetAsFloat(), 0.0);
        EXPECT_EQ(e.Text(), "1x");
        EXPECT_EQ(ui.Messages, QStringList({"Error Occured trying to convert String: '12.5 to Integer.",
                                            "Error Occured trying to convert string: '1x to Float."}));
    }
    {
        VantrelEditEngine e = engine("00.00");
        // Floats are written with the mask's decimals, 12.5 as "12.50"; with PopulateZeros off, 3
        // is written as "3".
        e.SetAsFloat(12.5);
        EXPECT_EQ(e.Text(), "12.50");
        e.SetAsFloat(-0.25);
        EXPECT_EQ(e.Text(), "-0.25");
        e.SetAsInteger(42);
        EXPECT_EQ(e.Text(), "42"); // integers are shown as they are
        e.SetPopulateZeros(false);
        e.SetAsFloat(3);
        EXPECT_EQ(e.Text(), "3");
    }
    {
        // The "$" is written before the value and skipped when it is read back, and a lone "$"
        // reads as 0.
        VantrelEditEngine e = engine("$000.00");
        e.SetAsFloat(7.5);
        EXPECT_EQ(e.Text(), "$7.50");
        EXPECT_EQ(e.GetAsFloat(), 7.5);
        e.SetAsInteger(42);
        EXPECT_EQ(e.Text(), "$42");
        EXPECT_EQ(e.GetAsInteger(), 42);
        e.SetText("$");
        EXPECT_EQ(e.GetAsFloat(), 0.0);
        EXPECT_EQ(e.GetAsInteger(), 0);
    }
    {
        RecordingUi ui;
        VantrelEditEngine e = engine("0");
        // A value too big for the mask is written in exponent form. NaN and infinity are each
        // refused with one message and leave the last text in place.
        e.SetAsFloat(1e20);
        EXPECT_EQ(e.Text(), "1E20");
        e.SetAsFloat(std::numeric_limits<double>::quiet_NaN());
        e.SetAsFloat(std::numeric_limits<double>::infinity());
        EXPECT_EQ(e.Text(), "1E20");
        EXPECT_EQ(ui.Messages, QStringList(2, "An Error occurred trying to convert the number to a string."));
    }
}
