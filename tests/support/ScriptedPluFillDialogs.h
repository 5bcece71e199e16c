#pragma once
// The fill dialogs of the PLU grids answered from a test: Option is the
// fill-option answer (nothing: closed); Form runs on the user-defined
// dialog's form, which answers OK when its checks pass and Accept is set.
// Installed while it lives.

#include "PluFillDefaults.h"

#include <functional>
#include <optional>

class ScriptedPluFillDialogs : public IPluFillDialogs {
public:
    ScriptedPluFillDialogs() { m_previous = SetPluFillDialogs(this); }
    ~ScriptedPluFillDialogs() override { SetPluFillDialogs(m_previous); }
    std::optional<int> Option = 0;
    std::function<void(PluFillForm&)> Form;
    bool Accept = true;
    std::optional<std::pair<QString, QString>> Refused;
    std::optional<int> FillOption() override { return Option; }
    bool UserDefaults(PluFillForm& form) override
    {
        if (Form)
            Form(form);
        Refused = form.Check();
        return Accept && !Refused;
    }

private:
    IPluFillDialogs* m_previous = nullptr;
};
