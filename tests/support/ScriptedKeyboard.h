#pragma once
// A keyboard designer for the tests of the model keyboard screens: installed
// while it lives, it records each shape it is shown and runs the next queued
// step on the layout list (which stands for what the user did before closing).

#include "PEPClass.h"

#include <deque>
#include <functional>
#include <vector>

// The flat keyboard's key and gap lengths (0.666 x 0.5 inch keys: 44 x 33
// pixel cells) on grids of the given size; two grids when cols2 > 0.
inline TKeyboardShape FlatKeyboardShape(int cols1, int rows1, int cols2 = 0, int rows2 = 0, bool columnMajor = true)
{
    TKeyboardShape s;
    s.TwoGrids = cols2 > 0;
    s.Cols1 = cols1;
    s.Rows1 = rows1;
    s.Cols2 = cols2;
    s.Rows2 = rows2;
    s.KeyWidth = 0.666;
    s.KeyHeight = 0.5;
    s.KeyGapX = 0.025;
    s.KeyGapY = 0.065;
    s.FrameMargin = 0.09;
    s.ColumnMajor = columnMajor;
    return s;
}

// The position of the function of that title in the list the designer got (-1: none).
inline int FunctionTitled(const TFunctionKeyList& functions, const QString& title)
{
    for (size_t i = 0; i < functions.size(); ++i)
        if (functions[i].first == title)
            return int(i);
    return -1;
}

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
