/*
 * Holds the numeric box's behaviour without a widget. SetEditMask and SetDataType shape the mask
 * and derive the default range from it. Every text change, whether from SetText, Edited or
 * KeyPress, passes through change, which records the last accepted text and raises OnChange.
 * KeyAllowed tests a typed key against the mask before KeyPress applies it. Enter strips the "$"
 * and selects all; Exit checks the range, pads the decimals and puts the "$" back. Messages go
 * through Ui(), so no window is opened here.
 */
#include "VantrelEditEngine.h"

#include "SysUtils.h"
#include "UiServices.h"

#include <cmath>

namespace {

const QChar PointChar(u'.');
const QChar DollarChar(u'$');
const QChar MinusChar(u'-');

// An error with only an OK button; an unattended run answers mrOk, and the answer is not used.
void errorBox(const QString& text)
{
    Ui().MessageDlg(text, TMsgDlgType::mtError, mbOK, mrOk);
}

} // namespace

VantrelEditEngine::VantrelEditEngine() = default;

// The "$" is no "0", so "$000.00" gives 3.
int VantrelEditEngine::IntegerDigits() const
{
    const qsizetype p = m_mask.indexOf(PointChar);
    return int((p < 0 ? m_mask : m_mask.left(p)).count(QLatin1Char('0')));
}

// "$000.00" gives 2; a mask without a point gives 0.
int VantrelEditEngine::DecimalDigits() const
{
    const qsizetype p = m_mask.indexOf(PointChar);
    return p < 0 ? 0 : int(m_mask.mid(p + 1).count(QLatin1Char('0')));
}

void VantrelEditEngine::SetEditMask(const QString& mask)
{
    // Cleared first, so a new mask without "$" turns the dollar box off.
    m_dollar = false;
    QString clean;
    bool removed = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // The "$" is kept only as the raw mask's first character; every other character but "0"
        // and "." is dropped.
        if (c == QLatin1Char('0') || c == PointChar || (c == DollarChar && i == 0)) {
            clean += c;
            continue;
        }
        // A misplaced "$" gets this message as well as the general one below.
        if (c == DollarChar)
            Ui().ShowMessage(QStringLiteral("A $ can only be used at the beginning of the mask."));
        removed = true;
    }
    if (removed)
        Ui().ShowMessage(QStringLiteral("Only values allowed for mask are 0,$, and ."));
    if (clean.startsWith(DollarChar)) {
        m_dollar = true;
        // Only an empty text or "0" becomes "$0"; any other text is kept.
        if (m_text.isEmpty() || m_text == QLatin1String("0"))
            SetText(QStringLiteral("$0"));
    }
    if (clean.count(PointChar) > 1) {
        Ui().ShowMessage(QStringLiteral("Only one period allowed in the mask!!!"));
        const qsizetype first = clean.indexOf(PointChar);
        // Keeps the first point and drops the rest: "0.0.0" becomes "0.00".
        clean = clean.left(first + 1) + QString(clean.mid(first + 1)).remove(PointChar);
    }
    m_mask = clean;
    if (m_dataType == DTInteger && m_mask.contains(PointChar))
        m_mask.truncate(m_mask.indexOf(PointChar));

    // Overwrites any RangeHigh and RangeLow set earlier, so set the mask before the ranges. "00.0"
    // with DTDouble gives 99.9 and -99.9; the bare mask "0" takes the type's own limits.
    if (m_mask != QLatin1String("0")) {
        QString high(IntegerDigits(), QLatin1Char('9'));
        if (m_dataType == DTDouble)
            high += PointChar + QString(DecimalDigits(), QLatin1Char('9'));
        m_rangeHigh = high;
        m_rangeLow = MinusChar + high;
    } else if (m_dataType == DTInteger) {
        m_rangeHigh = QStringLiteral("32767");
        m_rangeLow = QStringLiteral("-32768");
    } else {
        m_rangeHigh = QStringLiteral("1.7E+0308");
        m_rangeLow = QStringLiteral("-1.7E+0308");
    }
}

void VantrelEditEngine::SetDataType(TDataType type)
{
    // Setting the same type again does nothing and shows no message.
    if (type == m_dataType)
        return;
    m_dataType = type;
    // The ranges are not recomputed here; they keep whatever the mask gave them.
    if (type == DTInteger && m_mask.contains(PointChar)) {
        m_mask.truncate(m_mask.indexOf(PointChar));
        Ui().ShowMessage(QStringLiteral("Floating numbers not allowed for integer!"));
    }
}

void VantrelEditEngine::SetSelection(int start, int length)
{
    // Clamped to the text: for text "123", (2, 5) becomes start 2, length 1.
    m_selStart = qBound(0, start, int(m_text.size()));
    m_selLength = qBound(0, length, int(m_text.size()) - m_selStart);
}

void VantrelEditEngine::SetText(const QString& text)
{
    change(text, int(text.size()));
}

void VantrelEditEngine::Edited(const QString& text, int caret)
{
    change(text, caret);
}

// Taking a point out of the text would join the decimals to the integer
// part; when that leaves more integer digits than the mask has, the last
// accepted text comes back.
void VantrelEditEngine::change(const QString& text, int caret)
{
    // With mask "00.00", last text "12.34" and the point deleted, "1234" has 4 characters, more
    // than 2 + 1, so "12.34" returns. The recursive call cannot loop, because the last text holds
    // the point.
    if (m_lastText.contains(PointChar) && !text.contains(PointChar) && text.size() > IntegerDigits() + 1) {
        change(m_lastText, qMin(caret, int(m_lastText.size())));
        return;
    }
    m_text = text;
    m_selStart = qBound(0, caret, int(m_text.size()));
    m_selLength = 0;
    // Every accepted text becomes the last text, including text set by the program.
    m_lastText = text;
    m_point = text.contains(PointChar);
    // Raised on every accepted change, even one that leaves the text as it was.
    if (OnChange)
        OnChange();
}

bool VantrelEditEngine::KeyAllowed(QChar k) const
{
    if (k == QLatin1Char('\b') || k == QLatin1Char('\r'))
        return true;
    if (m_dataType == DTInteger && k == PointChar)
        return false;
    if (k != MinusChar && k != PointChar && (k < QLatin1Char('0') || k > QLatin1Char('9')))
        return false;
    // A minus is allowed only at the very start.
    if (k == MinusChar)
        return m_selStart == 0;
    // A second point is allowed only when the selection covers the existing one, so it is
    // replaced.
    if (k == PointChar && m_text.contains(PointChar)) {
        const int p = int(m_text.indexOf(PointChar));
        return m_selLength > 0 && p >= m_selStart && p < m_selStart + m_selLength;
    }
    // When text is selected, the only remaining limit is MaxLength in KeyPress.
    if (m_selLength > 0)
        return true;

    // Would the text still fit the mask? (t + k: the character as if added at the end)
    const QString tk = m_text + k;
    const int n = int(tk.size());
    const int p = int(tk.indexOf(PointChar)) + 1; // from 1; 0 without a point
    const int m = tk.startsWith(MinusChar) ? 1 : 0;
    const int s = m_selStart;
    // With no point, the digits plus any minus must fit. Mask "000": "-12" + '3' gives 3+1 >= 4,
    // so it is allowed; "123" + '4' gives 3 >= 4, so it is refused.
    if (p == 0)
        return IntegerDigits() + m >= n;
    // The characters after the caret would become decimals. With mask "000.00" and text "1234", a
    // caret at 1 leaves 3 and is refused; a caret at 2 is allowed.
    if (k == PointChar)
        return int(m_text.size()) - s <= DecimalDigits();
    // The characters before the point, minus included, must stay fewer than IntegerDigits + m.
    // Mask "00.00", "12.5", caret 0: 2 < 2 fails.
    if (s < p)
        return p - 1 < IntegerDigits() + m;
    // After the point, the total length is limited. Mask "0.00": "1.2" + '3' gives 4 <= 4, so it
    // is allowed; a further digit is refused.
    return p + DecimalDigits() >= n;
}

bool VantrelEditEngine::KeyPress(QChar k)
{
    if (!KeyAllowed(k))
        return false;
    // Enter passes the filter but types nothing.
    if (k == QLatin1Char('\r'))
        return false;
    QString t = m_text;
    int caret = m_selStart;
    if (k == QLatin1Char('\b')) {
        if (m_selLength > 0)
            t.remove(m_selStart, m_selLength);
        else if (caret > 0)
            t.remove(--caret, 1);
        else
            return false;
    } else {
        t.replace(m_selStart, m_selLength, k);
        // Limited to the mask length plus one, which leaves room for a minus.
        if (t.size() > MaxLength())
            return false; // the box holds no more characters
        ++caret;
    }
    // Goes through the change rule, so a Backspace over the point can be undone; true is returned
    // all the same.
    Edited(t, caret);
    return true;
}

void VantrelEditEngine::Enter()
{
    // Removes the first character, where the "$" sits; SetText moves the caret to the end before
    // everything is selected.
    if (m_dollar && m_text.contains(DollarChar))
        SetText(m_text.mid(1));
    SetSelection(0, int(m_text.size()));
}

QString VantrelEditEngine::numberText() const
{
    return m_dollar && m_text.contains(DollarChar) ? m_text.mid(1) : m_text;
}

bool VantrelEditEngine::Exit()
{
    // A blank box that may stay blank is left without padding or OnExit; otherwise it becomes "0".
    if (m_text.isEmpty()) {
        if (m_leaveBlank)
            return true;
        SetText(QStringLiteral("0"));
    }

    // Both bounds are compared as numbers; a text that is no number keeps the
    // focus in the box like a number out of range.
    const QString text = numberText();
    double value = 0, low = 0, high = 0;
    int intValue = 0;
    QString bad;
    // The text is parsed by its data type, but both bounds are always parsed as floating point.
    if (m_dataType == DTInteger ? !TryStrToInt(text, intValue) : !TryStrToFloat(text, value))
        bad = text;
    else if (!TryStrToFloat(m_rangeLow, low))
        bad = m_rangeLow;
    else if (!TryStrToFloat(m_rangeHigh, high))
        bad = m_rangeHigh;
    if (!bad.isNull()) {
        // A box that names what it holds names it; the others say the kind of number.
        const QString kind = bad != text                ? QStringLiteral("floating point value")
                             : !m_valueName.isEmpty()   ? m_valueName
                             : m_dataType == DTInteger ? QStringLiteral("integer value")
                                                        : QStringLiteral("floating point value");
        errorBox(QStringLiteral("'%1' is not a valid %2").arg(bad, kind));
        return false;
    }
    // An integer is widened so that it can be compared with the floating point bounds.
    if (m_dataType == DTInteger)
        value = intValue;
    // The bounds are inclusive: with range -99.9..99.9, "100" is refused and the focus stays.
    if (value < low || value > high) {
        Ui().ShowMessage(QStringLiteral("The number must be between ") + m_rangeLow + QStringLiteral(" and ")
                         + m_rangeHigh + QStringLiteral("."));
        return false;
    }

    fillDecimals();
    // m_lastText equals the padded text here, since change set it.
    if (m_dollar)
        SetText(DollarChar + m_lastText);
    // The caret goes back to the start.
    SetSelection(0, 0);
    if (OnExit)
        OnExit();
    return true;
}

// Mask "000.00": "5" becomes "5.00" and ".5" becomes "0.50". Extra decimals are kept, and a "$"
// prefix is carried along.
void VantrelEditEngine::fillDecimals()
{
    if (!m_populateZeros)
        return;
    QString t = m_text;
    if (t.isEmpty())
        t = QStringLiteral("0");
    if (t.startsWith(PointChar))
        t.prepend(QLatin1Char('0'));
    const qsizetype p = t.indexOf(PointChar);
    const int decimals = p < 0 ? 0 : int(t.size() - p - 1);
    if (decimals < DecimalDigits()) {
        if (p < 0)
            t += PointChar;
        t += QString(DecimalDigits() - decimals, QLatin1Char('0'));
    }
    // Only a real change runs SetText, so OnChange is not raised for nothing.
    if (t != m_text)
        SetText(t);
}

// The value of the text: 0 for an empty text or "-"; a text that does not
// convert shows `failure` (text inserted) and gives 0.
template <typename T, typename TryConvert>
T VantrelEditEngine::value(TryConvert convert, const char* failure) const
{
    const QString t = numberText();
    T v = 0;
    // A lone "-" reads as 0 without any message; the failure message quotes the text with its "$".
    if (t.isEmpty() || t == MinusChar)
        return 0;
    if (!convert(t, v)) {
        errorBox(QString::fromLatin1(failure).arg(m_text));
        return 0;
    }
    return v;
}

int VantrelEditEngine::GetAsInteger() const
{
    return value<int>(TryStrToInt, "Error Occured trying to convert String: '%1 to Integer.");
}

double VantrelEditEngine::GetAsFloat() const
{
    return value<double>(TryStrToFloat, "Error Occured trying to convert string: '%1 to Float.");
}

void VantrelEditEngine::SetAsInteger(int value)
{
    SetText((m_dollar ? QString(DollarChar) : QString()) + QString::number(value));
}

void VantrelEditEngine::SetAsFloat(double value)
{
    if (!std::isfinite(value)) {
        errorBox(QStringLiteral("An Error occurred trying to convert the number to a string."));
        return;
    }
    // Non-finite values are refused above and leave the text unchanged; a finite one is padded
    // when PopulateZeros is on.
    SetText((m_dollar ? QString(DollarChar) : QString()) + FloatToStr(value));
    fillDecimals();
}
