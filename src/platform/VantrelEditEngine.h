#pragma once
// The behaviour of the numeric entry box TVantrelEdit, without a widget:
// the digit mask, the key filter, the range check on leaving, the filling
// of decimals, the leading "$" and the four value operations. The widget
// hands every typed character, every edit and the focus changes to it and
// shows what it holds.
//
// A mask holds only "0" (one digit), "." (the decimal point, at most one)
// and a leading "$". Integer digits: the "0"s before the point (all of them
// without one); decimal digits: the "0"s after it. The text may be one
// character longer than the mask (room for a minus sign).

#include <QString>
#include <functional>

enum TDataType { DTDouble, DTInteger };

class VantrelEditEngine {
public:
    VantrelEditEngine();

    // --- Published properties ---------------------------------------------
    const QString& EditMask() const { return m_mask; }
    // Cleans the mask (showing what was wrong with it), takes the "$" as the
    // dollar flag, drops the decimals for DTInteger, and sets both ranges from it.
    void SetEditMask(const QString& mask);
    const QString& RangeHigh() const { return m_rangeHigh; }
    void SetRangeHigh(const QString& value) { m_rangeHigh = value; }
    const QString& RangeLow() const { return m_rangeLow; }
    void SetRangeLow(const QString& value) { m_rangeLow = value; }
    bool PopulateZeros() const { return m_populateZeros; }
    void SetPopulateZeros(bool on) { m_populateZeros = on; }
    TDataType DataType() const { return m_dataType; }
    // Turning to DTInteger drops the mask's decimals, with a message.
    void SetDataType(TDataType type);
    bool LeaveBlank() const { return m_leaveBlank; }
    void SetLeaveBlank(bool on) { m_leaveBlank = on; }
    // What the box holds, by name ("PLU Number"): a text that is no number
    // is then refused as "'4X' is not a valid PLU Number". Empty: as no
    // valid integer or floating point value.
    const QString& ValueName() const { return m_valueName; }
    void SetValueName(const QString& name) { m_valueName = name; }

    int IntegerDigits() const;
    int DecimalDigits() const;
    int MaxLength() const { return int(m_mask.size()) + 1; }
    bool Dollar() const { return m_dollar; }
    bool Point() const { return m_point; }
    const QString& LastText() const { return m_lastText; }

    // --- The edit state ---------------------------------------------------
    const QString& Text() const { return m_text; }
    int SelStart() const { return m_selStart; } // the caret when nothing is selected
    int SelLength() const { return m_selLength; }
    void SetSelection(int start, int length);
    // Text set by the program: runs the change rule; the caret goes to the end.
    void SetText(const QString& text);
    // Text changed by the box's own editing (deletion, paste, cut).
    void Edited(const QString& text, int caret);

    // Whether a typed character may go in (Backspace and Enter always may).
    bool KeyAllowed(QChar key) const;
    // Types a character as the box does: the filter, then the character
    // replaces the selection (Backspace deletes it, or the character before
    // the caret) within the maximum length. False when nothing was typed.
    bool KeyPress(QChar key);

    // Entering the box: the "$" goes, all text is selected.
    void Enter();
    // Leaving the box. False when the focus must stay: the number is out of
    // range or is no number (the message is shown). Otherwise the decimals
    // are filled up, the "$" comes back and OnExit is raised (not for a
    // blank box that may stay blank).
    bool Exit();

    // --- Value operations -------------------------------------------------
    int GetAsInteger() const;
    double GetAsFloat() const;
    void SetAsInteger(int value);
    void SetAsFloat(double value);

    std::function<void()> OnChange;
    std::function<void()> OnExit;

private:
    void change(const QString& text, int caret);
    void fillDecimals();
    QString numberText() const; // the text without the "$" of a dollar box
    template <typename T, typename TryConvert> T value(TryConvert convert, const char* failure) const;

    QString m_mask = QStringLiteral("0");
    QString m_rangeHigh = QStringLiteral("32767");
    QString m_rangeLow = QStringLiteral("-32768");
    bool m_populateZeros = true;
    TDataType m_dataType = DTDouble;
    bool m_leaveBlank = false;
    QString m_valueName;

    bool m_dollar = false;
    bool m_point = false;
    QString m_lastText = QStringLiteral("0");
    QString m_text = QStringLiteral("0");
    int m_selStart = 0;
    int m_selLength = 0;
};
