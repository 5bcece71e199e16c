#pragma once
// The fill dialogs of the PLU grids answered by a test (installed while it
// lives).

#include "PluFillDefaults.h"

#include <functional>
#include <optional>

// The fill dialogs: Option is the fill-option answer (nothing: closed);
// Form runs on the user-defined dialog's form, which answers OK when its
// checks pass and Accept is set.
class ScriptedPluFills : public IPluFillDialogs {
public:
    ScriptedPluFills() { m_previous = SetPluFillDialogs(this); }
    ~ScriptedPluFills() override { SetPluFillDialogs(m_previous); }
    // Takes the place again once a library's registration has put the
    // program's own windows over it: those are what the end puts back. (Made
    // before the first registration of the process, it found none.)
    void TakeOver()
    {
        if (IPluFillDialogs* previous = SetPluFillDialogs(this); previous != this)
            m_previous = previous;
    }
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
