#include "LeaveCheck.h"

#include "InputGuards.h"

#include <QDateTimeEdit>
#include <QObject>
#include <QWidget>

#include <vector>

namespace {

int g_focusBacks = 0;

// A control's checks, a child object of the control.
class LeaveChecks : public QObject {
public:
    explicit LeaveChecks(QWidget& control) : QObject(&control) {}
    std::vector<std::function<bool()>> Checks;

    static LeaveChecks* Of(const QWidget& control)
    {
        for (QObject* child : control.children())
            if (auto* checks = dynamic_cast<LeaveChecks*>(child))
                return checks;
        return nullptr;
    }
};

} // namespace

void SetLeaveCheck(QWidget& control, std::function<bool()> check)
{
    LeaveChecks* checks = LeaveChecks::Of(control);
    if (!checks)
        checks = new LeaveChecks(control);
    checks->Checks.push_back(std::move(check));
}

bool LeaveFocusedControl(QWidget& window)
{
    for (QWidget* w = window.focusWidget(); w && w != &window; w = w->parentWidget())
        if (HasLeaveCheck(*w))
            return RunLeaveChecks(*w);
    return true;
}

bool RunLeaveChecks(QWidget& control)
{
    // A date or time picker first takes its text as it shows it.
    if (auto* picker = qobject_cast<QDateTimeEdit*>(&control); picker && !TakeShownDateTime(*picker))
        return false;
    const LeaveChecks* checks = LeaveChecks::Of(control);
    if (!checks)
        return true;
    // A copy: a check may take the control down (a window it closes).
    const std::vector<std::function<bool()>> run = checks->Checks;
    for (const std::function<bool()>& check : run)
        if (!check())
            return false;
    return true;
}

bool HasLeaveCheck(const QWidget& control)
{
    return LeaveChecks::Of(control) != nullptr || qobject_cast<const QDateTimeEdit*>(&control) != nullptr;
}

void CountFocusBack()
{
    ++g_focusBacks;
}

int FocusBackCount()
{
    return g_focusBacks;
}
