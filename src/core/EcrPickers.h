#pragma once
// The windows a register model opens, as interfaces: the model chooser that
// walks manufacturer, model and ROM version, the report picker and the
// program pickers. The model never opens a window itself; the application
// (and the report and programming libraries) install the real windows, tests
// install scripted ones. Without an installed one, every choice ends as if
// the user cancelled.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class tEcr;
class tEcrPrg;
class tEcrRpt;

// One level of the model chooser: a list captioned "Select Manufacturer",
// "Select Model" or "Select ROM Version" whose lines are already in display
// order. Answers the index of the line the user clicked, or -1 when the
// window was closed without a choice.
class IEcrChooser {
public:
    virtual ~IEcrChooser() = default;
    virtual int Choose(const QString& caption, const QStringList& items) = 0;
};

// The report picker: one report type of the model, chosen by its name.
// Answers a copy of the model's report object, or nothing when cancelled.
class IEcrReportPicker {
public:
    virtual ~IEcrReportPicker() = default;
    virtual std::unique_ptr<tEcrRpt> SelectARpt(tEcr& ecr) = 0;
};

// A program chosen in the multiple-choice program picker: its name and a
// copy of its program object.
struct TEcrPrgChoice {
    QString Name;
    std::unique_ptr<tEcrPrg> Prg;
};
using TEcrPrgChoices = std::vector<TEcrPrgChoice>;

// Program picker kinds: the model's lists they show.
enum TEcrPrgPickKind : int { PickPrgsToSend = 0, PickPrgsToSave = 1, PickPrgsToMaint = 2 };

// The program pickers and the program set editor.
class IEcrProgramPicker {
public:
    virtual ~IEcrProgramPicker() = default;
    // Single choice: a copy of the chosen program, or nothing when cancelled.
    virtual std::unique_ptr<tEcrPrg> SelectAPrg(tEcr& ecr, int kind) = 0;
    // Multiple choice: the chosen programs, or nothing when cancelled.
    virtual std::optional<TEcrPrgChoices> SelectPrgs(tEcr& ecr, int kind) = 0;
    // The program set editor "Edit Ecr - Program ID's".
    virtual void EditPrgIds(tEcr& ecr, const QString& defaultPrgId) = 0;
};

// The installed windows; never null. Each setter installs an implementation
// (not owned; nullptr restores the one that cancels) and answers the one it replaces.
IEcrChooser& EcrChooser();
IEcrChooser* SetEcrChooser(IEcrChooser* chooser);
IEcrReportPicker& EcrReportPicker();
IEcrReportPicker* SetEcrReportPicker(IEcrReportPicker* picker);
IEcrProgramPicker& EcrProgramPicker();
IEcrProgramPicker* SetEcrProgramPicker(IEcrProgramPicker* picker);
// Whether a real program picker is installed (menus offer its commands only then).
bool HasEcrProgramPicker();

// The order in which a sorted list box shows these lines: alphabetical
// without regard to case, lines that compare equal in their given order.
std::vector<int> ListBoxOrder(const QStringList& lines);
// The lines in that order.
QStringList ListBoxSorted(const QStringList& lines);
