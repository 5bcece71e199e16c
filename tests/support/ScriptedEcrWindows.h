#pragma once
// Scripted stand-ins for the windows a register model opens: the model
// chooser answers from a queue of line texts, the pickers from queues of
// names. Each records what it was shown and puts back the window it replaced
// when it goes.

#include "EcrModelUnit.h"

#include <deque>

class ScriptedEcrChooser : public IEcrChooser {
public:
    ScriptedEcrChooser() : m_previous(SetEcrChooser(this)) {}
    ~ScriptedEcrChooser() override { SetEcrChooser(m_previous); }

    // The line to click at each level; an empty text (or an empty queue) closes the window.
    std::deque<QString> Answers;
    QStringList Captions;         // caption of each level shown, in order
    std::vector<QStringList> Lines; // lines of each level shown, in order

    int Choose(const QString& caption, const QStringList& items) override
    {
        Captions << caption;
        Lines.push_back(items);
        if (Answers.empty())
            return -1;
        const QString answer = Answers.front();
        Answers.pop_front();
        return answer.isEmpty() ? -1 : int(items.indexOf(answer));
    }

private:
    IEcrChooser* m_previous;
};

// Picks programs and reports by name through the model's own copies.
class ScriptedEcrPickers : public IEcrReportPicker, public IEcrProgramPicker {
public:
    ScriptedEcrPickers()
        : m_previousRpt(SetEcrReportPicker(this)), m_previousPrg(SetEcrProgramPicker(this))
    {
    }
    ~ScriptedEcrPickers() override
    {
        SetEcrReportPicker(m_previousRpt);
        SetEcrProgramPicker(m_previousPrg);
    }

    std::deque<QString> Answers; // a name to choose; empty (or no answer) cancels
    std::vector<int> Kinds;      // kinds asked for, in order
    QStringList EditedDefaults;  // default ids handed to the program set editor

    std::unique_ptr<tEcrRpt> SelectARpt(tEcr& ecr) override
    {
        const QString a = next();
        return a.isEmpty() ? nullptr : ecr.CloneRptByName(a);
    }
    std::unique_ptr<tEcrPrg> SelectAPrg(tEcr& ecr, int kind) override
    {
        Kinds.push_back(kind);
        const QString a = next();
        return a.isEmpty() ? nullptr : ecr.ClonePrgByName(a);
    }
    std::optional<TEcrPrgChoices> SelectPrgs(tEcr& ecr, int kind) override
    {
        Kinds.push_back(kind);
        const QString a = next();
        if (a.isEmpty())
            return std::nullopt;
        TEcrPrgChoices choices;
        for (const QString& name : a.split(QLatin1Char('|')))
            choices.push_back({name, ecr.ClonePrgByName(name)});
        return choices;
    }
    void EditPrgIds(tEcr&, const QString& defaultPrgId) override { EditedDefaults << defaultPrgId; }

private:
    QString next()
    {
        if (Answers.empty())
            return {};
        const QString a = Answers.front();
        Answers.pop_front();
        return a;
    }
    IEcrReportPicker* m_previousRpt;
    IEcrProgramPicker* m_previousPrg;
};
