// The SL 9000 clock, counter, nutrition and vendor screens, and the
// registration of every screen and print form of the family.

#include "EcrPrgTecSL9000Screens.h"

#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecSL9000IngredientFM.h"
#include "EcrPrgTecSL9000PLUFM.h"
#include "EcrPrgTecSL9000PLUSaleFm.h"
#include "EcrPrgTecSL9000PluGrd.h"
#include "EcrPrgTecSL9000Qr.h"
#include "EcrPrgTecSL9000SpeedKeyFm.h"
#include "ReportOutput.h"
#include "ReportPreview.h"
#include "PrgRowChecks.h"
#include "TableDataSource.h"
#include "UiServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace EcrPrgTecSL9000Screens {

// Each entry gives a caption, a field and a number. Dept and PLU also get an explicit edit name.
constexpr PlainControl kNutritionControls[] = {
    {"Dept Num", "Dept_Number", 4, nullptr, "edtDept"},
    {"PLU Num", "PLU_Number", 6, nullptr, "edtPLU"},
    {"Serving Size", "Serving_Size", 18},
    {"Servings Per Container", "Servings_Per_Container", 18},
    {"Calories", "Calories", 4},
    {"Calories from Fat", "Calories_From_Fat", 4},
    {"Total Fat", "Total_Fat", 5},
    {"Saturated Fat", "Saturated_Fat", 5},
    {"Cholesterol", "Cholesterol", 5},
    {"Sodium", "Sodium", 5},
    {"Total Carbohydrate", "Total_Carbohydrate", 5},
    {"Dietary Fiber", "Dietary_Fiber", 5},
    {"Sugars", "Sugars", 5},
    {"Protein", "Protein", 5},
    {"Vitamin A", "Vitamin_A", 3},
    {"Vitamin C", "Vitamin_C", 3},
    {"Calcium", "Calcium", 3},
    {"Iron", "Iron", 3},
};
// The unit after each nutrition edit.
constexpr std::pair<const char*, const char*> kNutritionUnits[] = {
    {"Total_Fat", "g"},          {"Saturated_Fat", "g"}, {"Cholesterol", "mg"}, {"Sodium", "mg"},
    {"Total_Carbohydrate", "g"}, {"Dietary_Fiber", "g"}, {"Sugars", "g"},       {"Protein", "g"},
    {"Vitamin_A", "%"},          {"Vitamin_C", "%"},     {"Calcium", "%"},      {"Iron", "%"},
};

constexpr PlainControl kVendorControls[] = {
    {"Vendor Number", "Vendor_Number", 2, nullptr, "edtNumber"},
    {"Vendor Name", "Vendor_Name", 12, nullptr, "edtName"},
};
// The vendor bounds apply on the detail screen and are registered at 605 for the vendor grid as
// well.
constexpr FieldBounds kVendorChecks[] = {
    {"Vendor_Number", 0, 3900, "Vendor Number must be between 0 and 39", "Vendor Number must be between 0 and 39"},
};

// The nutrition screen has no bounds checks; the vendor screen has the vendor bounds.
const PlainScreenDesc kNutrition{"TfrmEcrPrgTecSL9000Nutrition", true, kNutritionControls, {}};
const PlainScreenDesc kVendor{"TfrmEcrPrgTecSL9000Vendor", true, kVendorControls, kVendorChecks};

// Puts a unit after the edit of a field on a plain screen's form.
void addUnit(QWidget& form, const QString& field, const QString& unit)
{
    // Searches every form layout on the form, row by row, and stops after the first edit whose
    // name matches without regard to case; if nothing matches, the form is left unchanged.
    for (QFormLayout* f : form.findChildren<QFormLayout*>()) {
        for (int row = 0; row < f->rowCount(); ++row) {
            QLayoutItem* item = f->itemAt(row, QFormLayout::FieldRole);
            auto* edit = item ? qobject_cast<QLineEdit*>(item->widget()) : nullptr;
            if (!edit || edit->objectName().compare(QStringLiteral("edt") + field, Qt::CaseInsensitive) != 0)
                continue;
            // takeRow removes the row without deleting its widgets, so the edit can move into the
            // box and the label can be reinserted at the same row, keeping the form's order.
            QFormLayout::TakeRowResult taken = f->takeRow(row);
            auto* box = new QWidget(edit->parentWidget());
            auto* h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(edit, 1);
            h->addWidget(new QLabel(unit, box));
            f->insertRow(row, taken.labelItem ? taken.labelItem->widget() : nullptr, box);
            // Only the layout-item wrappers are deleted here; the label and the edit live on in
            // the new row.
            delete taken.labelItem;
            delete taken.fieldItem;
            return;
        }
    }
}

// A window registered under a class name; `args` go before the parent.
template <class Window, class... Args> void registerWindow(const QString& name, Args... args)
{
    // The arguments are copied into the factory, so each registration keeps its own values, such
    // as each grid's layout in the loop below.
    RegisterPrgScreen(name, [args...](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
        return new Window(t, p, args..., parent);
    });
}

// The Print button and its shortcut of a control screen: the screen's report.
void printsReport(TFrmEcrPrgMntCtrl* w, TableCursor& table,
                  std::function<std::unique_ptr<Report>(ReportDataSource*)> make)
{
    // The table is captured by reference, so it must outlive the window.
    const auto print = [w, &table, make] { PreviewSl9000Report(w, table, make); };
    // Dropping the button's earlier connections leaves the report preview as its only action.
    w->btnPrint->disconnect();
    QObject::connect(w->btnPrint, &QPushButton::clicked, w, print);
    // Only Ctrl+R shortcuts are rewired to the preview; other shortcuts keep their handlers.
    for (QShortcut* s : w->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_R)) {
            s->disconnect();
            QObject::connect(s, &QShortcut::activated, w, print);
        }
}

} // namespace EcrPrgTecSL9000Screens

// A year above 99 is already a full year. Otherwise 71 to 99 fall in the 1900s and 0 to 70 in the
// 2000s, so 70 becomes 2070 and 71 becomes 1971.
int Sl9000Screens::FullYear(int stored)
{
    if (stored > 99)
        return stored;
    return stored >= 71 ? 1900 + stored : 2000 + stored;
}

void PreviewSl9000Report(QWidget* parent, TableCursor& table,
                         const std::function<std::unique_ptr<Report>(ReportDataSource*)>& make)
{
    // With no printer installed, nothing is laid out or shown.
    if (!InstalledPrinter())
        return;
    ReportDocument doc;
    try {
        // A cursor of its own: the screen's row stays where it is.
        TableCursor rows(table.GetDatabase(), table.TableName());
        rows.Open();
        TableDataSource data(rows);
        std::unique_ptr<Report> form = make(&data);
        // Opening the rows, making the form and laying it out all happen inside the try, so any
        // exception from them becomes a message and no preview appears.
        doc = form->Layout();
    } catch (const std::exception& e) {
        Ui().ShowMessage(ExceptionMessage(e));
        return;
    }
    // An empty document shows no preview.
    if (doc.PageCount() == 0)
        return;
    ReportPreviewDialog preview(std::move(doc), parent);
    preview.exec();
}

// ---- the clock ----

const DateTimeSpec& Sl9000ClockSpec()
{
    // Built once, on the first call, and shared by every clock screen; BadStored takes the six
    // stored values as %1 to %6.
    static const DateTimeSpec spec{
        .DayOfWeek = false,
        .TimeFormat = "hh:mm:ss AP",
        .BadStored = "The scale's date and time %1/%2/%3 %4:%5:%6 is not a valid date and time.",
        .Year = Sl9000Screens::FullYear};
    return spec;
}

TfrmEcrPrgTecSL9000DateTime::TfrmEcrPrgTecSL9000DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecDateTime(std::make_unique<Sl9000DateTimeScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTecSL9000DateTime"));
    EcrPrgTecSL9000Screens::printsReport(this, table, CreateSl9000DateTimeForm);
}

// ---- the counters ----

TfrmEcrPrgTecSL9000NumOfPLU::TfrmEcrPrgTecSL9000NumOfPLU(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(table, prg, parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTecSL9000NumOfPLU"));
    auto* form = new QFormLayout(Body());
    edtUsed = new QLineEdit(Body());
    edtUsed->setObjectName(QStringLiteral("edtUsed"));
    edtAvail = new QLineEdit(Body());
    edtAvail->setObjectName(QStringLiteral("edtAvail"));
    for (QLineEdit* e : {edtUsed, edtAvail})
        e->setReadOnly(true);
    form->addRow(QStringLiteral("Number of PLUs in the Scale"), edtUsed);
    form->addRow(QStringLiteral("Number of PLU spots Available"), edtAvail);
    // Reads the table again each time the screen loads its controls; an inactive or empty table
    // leaves both edits blank.
    LoadControls = [this, &table] {
        const bool rows = table.Active() && !table.IsEmpty();
        edtUsed->setText(rows ? table.FieldByName("NumOfPLUExisting").AsString() : QString());
        edtAvail->setText(rows ? table.FieldByName("NumOfPLULeft").AsString() : QString());
    };
    EcrPrgTecSL9000Screens::printsReport(this, table, CreateSl9000NumOfPluForm);
}

// ---- registration ----

void RegisterSl9000Screens()
{
    using namespace EcrPrgTecSL9000Screens;
    // The grid windows and the print forms are registered before the screens below.
    RegisterPluGridWindows();
    RegisterSl9000PrintForms();
    const struct {
        const char* Grid;
        const char* Detail;
        Sl9000Layout Layout;
    } plus[] = {{"TfrmEcrPrgTecSL9000PluGrd", "TfrmEcrPrgTecSL9000PLU", Sl9000Layout::V10},
                {"TfrmEcrPrgTecSL9000PluV23Grd", "TfrmEcrPrgTecSL9000PLUV23", Sl9000Layout::V23},
                {"TfrmEcrPrgTecSL9000PluV28Grd", "TfrmEcrPrgTecSL9000PLUV28", Sl9000Layout::V28}};
    for (const auto& p : plus) {
        // Each grid and its detail screen are registered with the same layout.
        registerWindow<TfrmEcrPrgTecSL9000PluGrd>(QLatin1String(p.Grid), p.Layout);
        registerWindow<TfrmEcrPrgTecSL9000PLU>(QLatin1String(p.Detail), p.Layout);
    }
    registerWindow<TfrmEcrPrgTecSL9000PLUSale>(QStringLiteral("TfrmEcrPrgTecSL9000PLUSale"));
    RegisterPluSaleRowChecks(Sl9000Screens::SaleSpec()); // its grid checks a list as OK does
    registerWindow<TfrmEcrPrgTecSL9000SpeedKey>(QStringLiteral("TfrmEcrPrgTecSL9000SpeedKey"));
    registerWindow<TfrmEcrPrgTecSL9000DateTime>(QStringLiteral("TfrmEcrPrgTecSL9000DateTime"));
    registerWindow<TfrmEcrPrgTecSL9000NumOfPLU>(QStringLiteral("TfrmEcrPrgTecSL9000NumOfPLU"));
    registerWindow<TfrmEcrPrgTecSL9000Ingredient>(QStringLiteral("TfrmEcrPrgTecSL9000Ingredient"));
    // The units are added after the plain screen has built its form, since addUnit needs the edits
    // to exist.
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecSL9000Nutrition"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        auto* w = new TfrmEcrPrgTecPlainDtl(t, p, kNutrition, parent);
        for (const auto& [field, unit] : kNutritionUnits)
            addUnit(*w->Body(), QLatin1String(field), QLatin1String(unit));
        return static_cast<QDialog*>(w);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecSL9000Vendor"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return static_cast<QDialog*>(new TfrmEcrPrgTecPlainDtl(t, p, kVendor, parent));
    });
    RegisterPrgRowChecks(kVendor); // its grid checks a row as OK does
    // The PLU detail screen's row checks are registered last.
    Sl9000PluScreen::RegisterRowChecks();
}
