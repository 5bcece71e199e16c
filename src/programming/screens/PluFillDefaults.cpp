/*
 * Holds the fill dialogs in use and runs a user-defaults dialog without its window. A process-wide
 * pointer selects the installed IPluFillDialogs, and a fallback answers Cancel when none is
 * installed. PluFillForm keeps one text per spec control, in the same order as the controls. Check
 * runs the spec's checks over those texts. Defaults turns each target into a PluFieldValue whose
 * Make reads the form only when it is called, so the form must outlive every use of those values.
 */
#include "PluFillDefaults.h"

#include "TableCursor.h"

#include <utility>

namespace PluFillDefaults {

// Answers as if both dialogs were cancelled: no option and no OK. Grid callers therefore stop
// without touching any row.
class CancelFillDialogs : public IPluFillDialogs {
public:
    std::optional<int> FillOption() override { return std::nullopt; }
    bool UserDefaults(PluFillForm&) override { return false; }
};

// Not owned here; it stays null until SetPluFillDialogs installs one.
IPluFillDialogs* installedFillDialogs = nullptr;

// "123" for an integral number, else its shortest text.
QString numberText(const QVariant& v)
{
    const double d = v.toDouble();
    // Below 9e15 every integer is held exactly in a double, so the qlonglong cast is exact: 42.0
    // gives "42". A value such as 12.5 falls through to the variant's own text.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
        return QString::number(qlonglong(d));
    return v.toString();
}

} // namespace PluFillDefaults

IPluFillDialogs& PluFillDialogs()
{
    // A function-local static, built on first use, so the returned reference is always valid.
    static PluFillDefaults::CancelFillDialogs none;
    return PluFillDefaults::installedFillDialogs ? *PluFillDefaults::installedFillDialogs : none;
}

IPluFillDialogs* SetPluFillDialogs(IPluFillDialogs* dialogs)
{
    // Answers the dialogs being replaced, so a caller such as a test can put them back.
    return std::exchange(PluFillDefaults::installedFillDialogs, dialogs);
}

PluFillForm::PluFillForm(const PluFillDialogSpec& spec) : m_spec(&spec)
{
    // m_values is parallel to spec.Controls by index; Value and SetValue rely on that pairing.
    for (const PluFillControl& c : spec.Controls)
        m_values.push_back(c.Initial);
}

const PluFillControl* PluFillForm::Control(const QString& name) const
{
    for (const PluFillControl& c : m_spec->Controls)
        if (c.Name == name)
            return &c;
    return nullptr;
}

QString PluFillForm::Value(const QString& control) const
{
    for (size_t i = 0; i < m_spec->Controls.size(); ++i)
        if (m_spec->Controls[i].Name == control)
            return m_values[i];
    // An unknown control reads as the empty text, which Number refuses.
    return {};
}

void PluFillForm::SetValue(const QString& control, const QString& value)
{
    // Sets every control with this name and ignores a name that matches none.
    for (size_t i = 0; i < m_spec->Controls.size(); ++i)
        if (m_spec->Controls[i].Name == control)
            m_values[i] = value;
}

std::optional<double> PluFillForm::Number(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    // toDouble takes "inf", "nan" and exponents; a dialog takes plain decimals only.
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return std::nullopt;
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::pair<QString, QString>> PluFillForm::Check() const
{
    // The checks in their order; an edit that must be a number and has no
    // check of its own is checked after them.
    for (const PluFillCheck& c : m_spec->Checks) {
        // A check tied to a list applies only at one position: with the list at "1" and WhenIndex
        // 0 the check is skipped.
        if (!c.WhenList.isEmpty() && Value(c.WhenList).toInt() != c.WhenIndex)
            continue;
        const std::optional<double> v = Number(Value(c.Control));
        // A NaN bound is open, and a text that is not a number fails whatever the bounds are.
        if (!v || (!std::isnan(c.Low) && *v < c.Low) || (!std::isnan(c.High) && *v > c.High))
            return std::make_pair(c.Control, c.Message);
    }
    for (const PluFillControl& c : m_spec->Controls) {
        if (c.What != PluFillControl::Edit || !c.Number || Number(Value(c.Name)))
            continue;
        // A checked edit whose check did not apply (another list position)
        // still names its range.
        QString message = c.Label + QStringLiteral(" must be a number");
        // The first check naming the control lends its range message, even though that check was
        // skipped above.
        for (const PluFillCheck& k : m_spec->Checks)
            if (k.Control == c.Name) {
                message = k.Message;
                break;
            }
        return std::make_pair(c.Name, message);
    }
    return std::nullopt;
}

QVariant PluFillForm::valueOf(const PluFillTarget& target, TableCursor& row) const
{
    const QString v = Value(target.Control);
    switch (target.From) {
    case PluFillTarget::Text:
        return v;
    case PluFillTarget::Position:
        return v.toInt();
    case PluFillTarget::Checked:
        return v == QLatin1String("1");
    case PluFillTarget::Code: {
        const int at = v.toInt();
        // A position outside Codes gives 0 instead of indexing past the vector.
        return at >= 0 && at < int(target.Codes.size()) ? QVariant(target.Codes[size_t(at)]) : QVariant(0);
    }
    case PluFillTarget::TextAndNumber: {
        // When no AddNumber box is named, the number is always added; when one is named, it is
        // added only if that box reads "1".
        if (!target.AddNumber.isEmpty() && Value(target.AddNumber) != QLatin1String("1"))
            return v;
        TableField* number = m_spec->NumberField.isEmpty() ? nullptr : row.FindField(m_spec->NumberField);
        // With text "PLU" and a number field holding 12, the result is "PLU12". A missing or null
        // number field leaves the text alone.
        return number && !number->IsNull() ? v + PluFillDefaults::numberText(number->Value()) : v;
    }
    case PluFillTarget::Fixed:
        return target.FixedValue;
    case PluFillTarget::RecordNumber:
        return row.RecNo();
    case PluFillTarget::Now: // the screen's time, set where the value is used
        break;
    }
    // Now gives an invalid variant here; the consumer sees PluFieldValue::Now and stamps the time
    // itself.
    return {};
}

std::vector<PluFieldValue> PluFillForm::Defaults() const
{
    std::vector<PluFieldValue> out;
    for (const PluFillTarget& t : m_spec->Targets) {
        PluFieldValue v;
        v.Field = t.Field;
        if (t.From == PluFillTarget::Now) {
            v.Now = true;
            out.push_back(std::move(v));
            continue;
        }
        // The target is copied into the lambda, but the control's text is read when Make runs, so
        // a SetValue made after Defaults still changes what the fill writes.
        const PluFillTarget target = t;
        v.Make = [this, target](TableCursor& row) { return valueOf(target, row); };
        out.push_back(std::move(v));
    }
    return out;
}
