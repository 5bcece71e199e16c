// The FS 2600's sale list screen, and the registration of its PLU screens.

#include "EcrPrgTecFs2600PluSale.h"

#include "EcrPrgTecFs2600PluFm.h"
#include "EcrPrgTecFs2600PluGrd.h"
#include "PrgRowChecks.h"

const PluSaleSpec& Fs2600Plu::PluSaleList()
{
    static const PluSaleSpec spec{
        .ClassName = QStringLiteral("TfrmEcrPrgTecFs2600PLUSale"),
        .PluClass = [](const QString&) { return QStringLiteral("tEcrPrgTecFs2600PLU"); },
        .CodeField = QStringLiteral("PLU Code"),
        .NameField = QStringLiteral("PLU Name"),
        .PriceField = QStringLiteral("Price 1"),
        // The primary, "Name" and "LinkDept" indexes: the code and the name are searched.
        .SearchItems =
            [](const QStringList& indexes, const QString&) {
                QStringList items = indexes;
                items.removeAll(QStringLiteral("Link Dept;PLU Code"));
                return items;
            },
        .FindFirstExact = true,
        .FindFirstNeedsValue = true,
        .FindFirstMissing = QStringLiteral("Item Not Found"),
        .RoundSalePrice = true,
        // The PLU's code, name and price, in full: every column would push the price out of view.
        .PluColumns = {QStringLiteral("PLU Code"), QStringLiteral("PLU Name"), QStringLiteral("Price 1")},
    };
    return spec;
}

void RegisterFs2600PluScreens()
{
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600PluGrd"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTecFs2600PluGrd(t, p, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600PLU"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTecFs2600PLU(t, p, parent);
    });
    RegisterPrgRowChecks(*Fs2600Plu::PluDetail().Plain); // the grid checks a row as the detail screen's OK does
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600PLUSale"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmPluSaleEditor(t, p, Fs2600Plu::PluSaleList(), parent);
    });
    RegisterPluSaleRowChecks(Fs2600Plu::PluSaleList()); // its grid checks a list as OK does
}
