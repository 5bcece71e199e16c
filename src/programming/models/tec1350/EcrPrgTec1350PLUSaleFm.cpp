// The 1350's sale list screen.

#include "EcrPrgTec1350PLUSaleFm.h"

const PluSaleSpec& Tec1350::PluSaleList()
{
    // A function-local static, built once on first use. The same object serves both the sale
    // editor and the row checks registered in RegisterTec1350Programs. PluClass ignores its
    // argument, so every list uses tEcrPrgTec1350PLU.
    static const PluSaleSpec spec{
        .ClassName = QStringLiteral("TfrmEcrPrgTec1350PLUSale"),
        .PluClass = [](const QString&) { return QStringLiteral("tEcrPrgTec1350PLU"); },
        .CodeField = QStringLiteral("Code"),
        .NameField = QStringLiteral("Name"),
        .PriceField = QStringLiteral("Price"),
        // The primary, "LinkDept" and "Name" indexes: the code and the name are searched.
        .SearchItems =
            [](const QStringList& indexes, const QString&) {
                QStringList items = indexes;
                // Drops only the "Link Dept;Code" index from the offered search indexes and keeps
                // the rest; if that index is absent, the list passes through unchanged.
                items.removeAll(QStringLiteral("Link Dept;Code"));
                return items;
            },
        .FindFirstExact = false,
        .FindFirstNeedsValue = true,
        .FindFirstMissing = QStringLiteral("Item Not Found"),
        .RoundSalePrice = true,
        .PluColumns = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price")},
    };
    return spec;
}
