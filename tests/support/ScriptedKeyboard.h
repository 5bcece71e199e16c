#pragma once
// A keyboard designer for the tests of the model keyboard screens: installed
// while it lives, it records each shape it is shown and runs the next queued
// step on the layout list (which stands for what the user did before closing).

#include "PEPClass.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedKeyboard : public IKeyboardDesigner {
public:
    using Step = std::function<void(const TKeyboardShape&, const TFunctionKeyList&, TLayoutList&)>;
    ScriptedKeyboard() { m_previous = SetKeyboardDesigner(this); }
    ~ScriptedKeyboard() override
    {
        if (&KeyboardDesigner() == this)
            SetKeyboardDesigner(m_previous);
    }

    std::deque<Step> Steps;             // one per call; none left: the layout is left as it is
    std::vector<TKeyboardShape> Shapes; // every call's shape, in order
    std::vector<QStringList> FunctionTitles;

    void ShowKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functions, TLayoutList& layout) override
    {
        Shapes.push_back(shape);
        QStringList titles;
        for (const auto& f : functions)
            titles << f.first;
        FunctionTitles.push_back(titles);
        if (Steps.empty())
            return;
        Step step = std::move(Steps.front());
        Steps.pop_front();
        step(shape, functions, layout);
    }

private:
    IKeyboardDesigner* m_previous = nullptr;
};
