/*
 * Describes the TEC PLU sale list to the shared sale editor: the PLU class for the model class,
 * the code, name and price fields, and which PLU indexes "Search By" offers. The spec is built on
 * first use and the same object is returned on every call, including the one
 * RegisterTecItemScreens makes.
 */
#include "EcrPrgTecPLUSaleFm.h"

#include "tec/EcrPrgTecPrice.h"

const PluSaleSpec& TecPluSaleSpec()
{
    static const PluSaleSpec spec{
        .ClassName = QStringLiteral("TfrmEcrPrgTecPLUSale"),
        .PluClass = [](const QString& modelClass) { return TecGeneric::tEcrPrgTecPLUPrstPrc::PluClassOf(modelClass); },
        .CodeField = QStringLiteral("PLU Code"),
        .NameField = QStringLiteral("PLU Name"),
        .PriceField = QStringLiteral("Preset Price"),
        .SearchItems =
            [](const QStringList& indexes, const QString& modelClass) {
                QStringList items = indexes;
                // The MA 1650 loses index 0 and every other model loses index 2. A list with no
                // item at that position is returned whole; for example, two indexes on a non-MA
                // 1650 model stay two.
                const int dropped = modelClass == QLatin1String("tEcrTecMa1650") ? 0 : 2;
                if (dropped < items.size())
                    items.removeAt(dropped);
                return items;
            },
        .ListNumLabel = QStringLiteral("List Num"),
    };
    return spec;
}
