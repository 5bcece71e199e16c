// The shared helpers of the generic TEC list and grid screens
// (EcrPrgTecItemScreens.h) and the registration of their windows; each
// screen lives in its own unit behind its own header.

#include "EcrPrgTecItemScreens.h"
#include "EcrPrgTecComboRptFm.h"
#include "EcrPrgTecDptPrstPrcFm.h"
#include "EcrPrgTecFinRptItemFm.h"
#include "EcrPrgTecPLUSaleFm.h"
#include "EcrPrgTecPercentRateFm.h"

#include "EcrModelUnit.h"
#include "PluSaleList.h"

namespace TecItemScreens {

const tEcr* ModelOf(const tEcrPrg* prg)
{
    // With no program, or an owner that is not a tEcr, there is no model.
    return prg ? As<tEcr>(prg->Owner()) : nullptr;
}

QString ModelNameOf(const tEcrPrg* prg)
{
    const tEcr* model = ModelOf(prg);
    return model ? model->ModelName() : QString();
}

QString ModelClassOf(const tEcrPrg* prg)
{
    const tEcr* model = ModelOf(prg);
    return model ? model->ClassName() : QString();
}

int64_t PriceCents(const QString& text)
{
    const QString t = text.trimmed();
    // A leading "$" is removed and the rest is trimmed again, so "$ 1.50" is read as "1.50".
    const QString number = t.startsWith(QLatin1Char('$')) ? t.mid(1).trimmed() : t;
    const QChar first = number.isEmpty() ? QChar() : number[0];
    // Only the first character is checked here: a digit, ".", "-" or "+" passes on to
    // PluSale::ParsePrice, which judges the rest of the text. For example, "abc" and an empty text
    // throw here, while "1,234.56" goes on.
    if (!first.isDigit() && first != QLatin1Char('.') && first != QLatin1Char('-') && first != QLatin1Char('+'))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(number));
    return PluSale::ParsePrice(number);
}

} // namespace TecItemScreens

void RegisterTecItemScreens()
{
    // The wrapper turns each window factory into the signature RegisterPrgScreen takes, returning
    // the window as a QDialog.
    const auto reg = [](const char* name, auto make) {
        RegisterPrgScreen(QLatin1String(name), [make](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            return make(t, p, parent);
        });
    };
    reg("TfrmEcrPrgTecFinRptItem", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecFinRptItem(t, p, w); });
    reg("TfrmEcrPrgTecComboRpt", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecComboRpt(t, p, w); });
    reg("TfrmEcrPrgTecDptPrstPrc", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecDptPrstPrc(t, p, w); });
    reg("TfrmEcrPrgTecPLUSale", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecPLUSale(t, p, w); });
    // The PLU sale row checks are registered with the same spec as the window, right after it.
    RegisterPluSaleRowChecks(TecPluSaleSpec()); // its grid checks a list as OK does
    reg("TfrmEcrPrgTecPercentRate", [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecPercentRate(t, p, w); });
}

