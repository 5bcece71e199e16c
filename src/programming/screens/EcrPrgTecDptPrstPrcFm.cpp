// The department preset price change screen TfrmEcrPrgTecDptPrstPrc (EcrPrgTecDptPrstPrcFm.h).

#include "EcrPrgTecDptPrstPrcFm.h"

#include "EcrPrgTecItemScreens.h"

#include <QTableView>

// For example, "Ma1650" gives "tEcrPrgTecMa1650Dept", while "Fs2600" or any other name gives the
// FS 1450's class.
QString DptPrstPrcScreen::DeptClassOf(const QString& modelName)
{
    for (const char* model : {"Ma1650", "Ma1450", "Fs1650"})
        if (modelName == QLatin1String(model))
            return QStringLiteral("tEcrPrgTec%1Dept").arg(modelName);
    return QStringLiteral("tEcrPrgTecFs1450Dept");
}

int DptPrstPrcScreen::RowLimit(const QString& modelName)
{
    return modelName == QLatin1String("Fs1650") || modelName == QLatin1String("Ma1650") ? 99 : 60;
}

PriceChangeSpec DeptPresetPriceSpec(tEcrPrg* prg)
{
    const QString model = TecItemScreens::ModelNameOf(prg);
    PriceChangeSpec spec;
    spec.ItemClass = DptPrstPrcScreen::DeptClassOf(model);
    spec.Item = QStringLiteral("Dept");
    // The same field "Unit Price" serves as both the department's price and the list's new price.
    spec.ItemPriceField = spec.ListPriceField = QStringLiteral("Unit Price");
    spec.PresetField = QStringLiteral("Price");
    spec.RowLimit = DptPrstPrcScreen::RowLimit(model);
    return spec;
}

TfrmEcrPrgTecDptPrstPrc::TfrmEcrPrgTecDptPrstPrc(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmPriceChange(std::make_unique<DptPrstPrcScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTecDptPrstPrc"));
    // These are aliases for the base's grid and navigator buttons, not new widgets. Both names
    // point to the same objects.
    grdDeptPrice = grdPrice;
    grdDeptPrice->setObjectName(QStringLiteral("grdDeptPrice"));
    navPLUPrice = navPrice;
}
