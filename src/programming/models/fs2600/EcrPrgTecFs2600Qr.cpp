// The FS 2600's program print forms (EcrPrgTecFs2600Qr.h).

#include "EcrPrgTecFs2600Qr.h"

#include "EcrPrgTecQr.h"

#include <QByteArray>
#include <QStringList>

namespace Fs2600Qr {

using H = PrgPrintHeading;

// Portrait lists with the heading on every page; a few are landscape, two
// head their first page only (a title band).
#define RUV_LIST(cls, title, columns) PrgPrintFormRow{cls, title, H::PageHeader, "", columns, false, false, false}
// Same as RUV_LIST except the seventh member is true.
#define RUV_WIDE(cls, title, columns) PrgPrintFormRow{cls, title, H::PageHeader, "", columns, false, true, false}
// Columns start as nullptr. makeForms fills them from Made afterwards, because Made's texts are
// built at run time.
#define RUV_CARD(cls, title, landscape, size) PrgPrintFormRow{cls, title, H::PageHeader, "", nullptr, false, landscape, false, size, true, true}

// Column texts shared by several list forms.
constexpr const char* kNumberName = "Number;Name";
constexpr const char* kNumberMessage = "Number;Message";

// "Heading n=Field n" for n from `first` to `last`, each an item of a list or card.
QString series(const QString& heading, const QString& field, int first, int last)
{
    // Example: series("Key%1", "Key%1", 1, 3) gives "Key1=Key1;Key2=Key2;Key3=Key3". When first >
    // last, the result is an empty string.
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << heading.arg(n) + QLatin1Char('=') + field.arg(n);
    return out.join(QLatin1Char(';'));
}

// The columns of the forms that are written out from series, made once.
struct Made {
    // Each field is a byte array because the form rows keep constData() pointers into it. made()
    // keeps the one instance static, so those pointers stay valid.
    QByteArray Employee, FuncKey, KeyStatus, PluKey, SetMenu, SysOptions, Plu, Combo, Dept, HrRange, Menu, Rates;
};

Made make()
{
    Made m;
    // The first job code is written by hand after "Job Code#". The series adds "|2=Job Code2"
    // through "|10=Job Code10".
    m.Employee = ("Employee Code*2;Name*2.5;Cashier Code*1.5;Job Code#|1=Job Code1;" +
                  series(QStringLiteral("|%1"), QStringLiteral("Job Code%1"), 2, 10))
                     .toLatin1();
    m.FuncKey = ("Number;" + series(QStringLiteral("Key%1"), QStringLiteral("Key%1"), 1, 10)).toLatin1();
    m.KeyStatus = ("Number;" + series(QStringLiteral("Bit%1"), QStringLiteral("Bit%1"), 1, 8)).toLatin1();
    // The headings have a space ("PLU/Display 1") but the fields do not ("PLU/Display1"), which
    // matches the fields the PLU key screen writes.
    m.PluKey = ("Number;" + series(QStringLiteral("PLU/Display %1"), QStringLiteral("PLU/Display%1"), 1, 5)).toLatin1();
    m.SetMenu = ("Number;Table No;Status;Sub PLUs;" + series(QStringLiteral("PLU Code%1"), QStringLiteral("PLU Code%1"), 1, 7))
                    .toLatin1();
    // Bit 3 is listed bare between the two series: "Number;Bit 1=Bit1;Bit 2=Bit2;Bit3;Bit
    // 4=Bit4;…;Bit 8=Bit8".
    m.SysOptions = ("Number;" + series(QStringLiteral("Bit %1"), QStringLiteral("Bit%1"), 1, 2) + ";Bit3;" +
                    series(QStringLiteral("Bit %1"), QStringLiteral("Bit%1"), 4, 8))
                       .toLatin1();

    const QString days = QStringLiteral("Sunday;Monday;Tuesday;Wednesday;Thursday;Friday;Saturday");
    // Six groups joined by '|'. Inside a group, items are separated by ';' as everywhere else.
    m.Plu = QStringList{
        "PLU Code;Name=PLU Name;Link Dept;" + series(QStringLiteral("Price %1"), QStringLiteral("Price %1"), 1, 5),
        "Mod Entry;Modifier;Scale Entry;" + series(QStringLiteral("Menu Table %1"), QStringLiteral("Menu Table%1"), 1, 5),
        QStringLiteral("SI 1;SI 2;Stock;Lock;Combo"),
        "Manual Tare;Prt Canada;Code Shift;" + series(QStringLiteral("Preset %1"), QStringLiteral("Preset %1"), 1, 5),
        series(QStringLiteral("Status 1 Tax %1"), QStringLiteral("Status 1 Tax %1"), 1, 4) + QLatin1Char(';') +
            series(QStringLiteral("Status 2 Tax %1"), QStringLiteral("Status 2 Tax %1"), 1, 4),
        QStringLiteral("PLU Group;Set Menu;Tare;Unit Wght;Stock Qty;Min Stock=Min. Stock"),
    }.join(QLatin1Char('|')).toLatin1();
    QStringList groups;
    // Classifications 2 to 6 make five entries: the first three fill one group and the last two
    // the next. Classification 1 is written into the third group by hand.
    for (int n = 2; n <= 6; ++n)
        groups << QStringLiteral("Classification%1;Grouping code%1=Grouping Code%1").arg(n);
    m.Combo = QStringList{
        QStringLiteral("Number;Code;Priority;Name;Sunday;Monday"),
        QStringLiteral("Tuesday;Wednesday;Thursday;Friday;Saturday;Start Time"),
        QStringLiteral("End Time;Process Status;Process Value;Grouping;Classification1;Grouping code1=Grouping Code1"),
        groups.mid(0, 3).join(QLatin1Char(';')),
        groups.mid(3).join(QLatin1Char(';')),
    }.join(QLatin1Char('|')).toLatin1();
    m.Dept = QStringList{
        QStringLiteral("Number;Dept Code;Link MGP;Link GP"),
        QStringLiteral("Name;Double;Income;Negative"),
        "#RKP#;" + series(QStringLiteral("%1"), QStringLiteral("RKP %1"), 1, 4),
        "#Eatin#;" + series(QStringLiteral("%1"), QStringLiteral("EatIn %1"), 1, 4),
        "#TakeOut#;" + series(QStringLiteral("%1"), QStringLiteral("TakeOut %1"), 1, 4),
        QStringLiteral("HALO;LALO"),
    }.join(QLatin1Char('|')).toLatin1();
    QStringList price, menu;
    // Each weekday maps to its price and menu fields, e.g. "Sunday=SunPrc" and "Sunday=SunMenu".
    for (const QString& day : days.split(QLatin1Char(';'))) {
        // Thursday's fields are "ThrPrc" and "ThrMenu", so left(3)'s "Thu" would name no field.
        const QString prefix = day == QLatin1String("Thursday") ? QStringLiteral("Thr") : day.left(3);
        price << day + QLatin1Char('=') + prefix + QStringLiteral("Prc");
        menu << day + QLatin1Char('=') + prefix + QStringLiteral("Menu");
    }
    m.HrRange = QStringList{QStringLiteral("Number;Time"), "#Price Level;" + price.join(QLatin1Char(';')),
                            "#Menu Level;" + menu.join(QLatin1Char(';'))}
                    .join(QLatin1Char('|'))
                    .toLatin1();
    // The menu's 20 PLU codes two to a column, odd above even, under one heading.
    QStringList menuColumns{QStringLiteral("Number;Status")};
    // n runs 1, 3, …, 19, giving ten groups of two codes. Only the first carries the heading, e.g.
    // n = 3 gives ";3=PLU Code3;4=PLU Code4".
    for (int n = 1; n <= 19; n += 2)
        menuColumns << (n == 1 ? QStringLiteral("#PLU Code#;") : QStringLiteral(";")) +
                           series(QStringLiteral("%1"), QStringLiteral("PLU Code%1"), n, n + 1);
    m.Menu = menuColumns.join(QLatin1Char('|')).toLatin1();
    // The rates, the tax tables, then the 99 break amounts in columns of 19.
    const auto table = [](int n) {
        // The five fields of tax table n. The cyclic amounts are mapped to "Dollamt"/"Centamt"
        // spellings.
        return QStringLiteral("Acntr%1;Bcntr%1;DollAmt%1=Dollamt%1;CentAmt%1=Centamt%1;Aamt%1").arg(n);
    };
    QStringList rateColumns{
        series(QStringLiteral("Prct %1"), QStringLiteral("Prct %1"), 1, 8) + ";SI 1;SI 2;" +
            series(QStringLiteral("Exchange %1"), QStringLiteral("Exchange%1"), 1, 5) + QLatin1Char(';') + table(1),
        "Prct1;" + table(2) + ";Prct2;" + table(3) + ";Prct3;" + table(4) + ";Prct4",
    };
    // first runs 1, 20, 39, 58, 77, 96, giving columns of amounts 1–19, 20–38, 39–57, 58–76, 77–95
    // and 96–99. min keeps the last one at 99.
    for (int first = 1; first <= 99; first += 19)
        rateColumns << (first == 1 ? QStringLiteral("#Amount#;") : QStringLiteral(";")) +
                           series(QStringLiteral("%1"), QStringLiteral("Amount%1"), first, std::min(first + 18, 99));
    m.Rates = rateColumns.join(QLatin1Char('|')).toLatin1();
    return m;
}

const Made& made()
{
    // Built on the first call only; every later call returns the same object.
    static const Made m = make();
    return m;
}

std::vector<PrgPrintFormRow> makeForms()
{
    const Made& m = made();
    // Order matters: the six RUV_CARD rows must stay last and in the same order as `cards` below,
    // or columns land on the wrong form.
    std::vector<PrgPrintFormRow> f = {
        RUV_LIST("TFdsWwgNpfEuxDg7804LqdubbpUymqPc", "Cashier Name", "Code;Secret Code;Commission;Training;All;Server;Name"),
        // The Canada tax table has no "Number": the form has no such column.
        RUV_LIST("TFrmEcrPrgTecFs2600CaTaxGratQr", "Canada Tax And Gratuity", "Canada Tax;Gratuity"),
        RUV_LIST("TFrmEcrPrgTecFs2600CrdtCrdNameQr", "Credit Card Name", kNumberName),
        RUV_LIST("TFrmEcrPrgTecFs2600CstmrQr", "Customer", "Code;Name;Amount Limit;Price Level"),
        RUV_LIST("TFrmEcrPrgTecFs2600DayPartQr", "Day Part", "Number;Time;Enabled"),
        RUV_LIST("TFrmEcrPrgTecFs2600DiscLmtQr", "Disc Limit", "Number;Limit"),
        RUV_LIST("TFrmEcrPrgTecFs2600DrwrWarngQr", "Drawer Warning", "Time"),
        RUV_LIST("TFrmEcrPrgTecFsDsplyMsgQr", "Display Message", kNumberMessage),
        RUV_LIST("TFrmEcrPrgTecFs2600DsplyUpRowQr", "Display Name", kNumberMessage),
        RUV_WIDE("TFrmEcrPrgTecFs2600EmplyQr", "Employee", m.Employee.constData()),
        RUV_LIST("TFrmEcrPrgTecFs2600ErrorMsgQr", "Error Message", kNumberMessage),
        RUV_LIST("TFrmEcrPrgTecFs2600FuncKeyQr", "Function Key", m.FuncKey.constData()),
        RUV_LIST("TFrmEcrPrgTecFs2600GuideMsgQr", "Guidance Message", kNumberMessage),
        RUV_LIST("TFrmEcrPrgTecFs2600InvComMsgQr", "Invoice Commercial Message", kNumberMessage),
        RUV_LIST("TFrmEcrPrgTecFs2600KeyStatusQr", "Key Status", m.KeyStatus.constData()),
        RUV_LIST("TFrmEcrPrgTecFs2600MajorGrpQr", "Major Group Name", kNumberName),
        RUV_LIST("TFrmEcrPrgTecFs2600MediaWarngQr", "Media Warning", "Number;Amount"),
        RUV_LIST("TFrmEcrPrgTecFs2600MinorGrpQr", "Minor Group Name", kNumberName),
        RUV_LIST("TFrmEcrPrgTecFs2600PLUGrpQr", "PLU Group Name", kNumberName),
        RUV_LIST("TFrmEcrPrgTecFs2600PLUKeyQr", "PLU Key/Display Key", m.PluKey.constData()),
        RUV_LIST("TFrmEcrPrgTecFs2600PLUStockQr", "PLU Stock", "Code;Stock;Status"),
        RUV_LIST("TFrmEcrPrgTecFs2600PrtLineItemQr", "Print Line Item Name", kNumberName),
        RUV_LIST("TFrmEcrPrgTecFs2600ReadResetRptQr", "Read Reset Report", kNumberName),
        RUV_LIST("TFrmEcrPrgTecFs2600RKPQr", "RKP Message", "Number;Message 1;Message 2;RKP1;RKP2;RKP3;RKP4;Print Color"),
        RUV_LIST("TFrmEcrPrgTecFs2600RptPrtItemQr", "Report Print Item", "Number;Status"),
        RUV_WIDE("TFrmEcrPrgTecFs2600SetMenuQr", "Set Menu", m.SetMenu.constData()),
        PrgPrintFormRow{"TFrmEcrPrgTec2600SysOptionsQr", "System Options", H::TitleBand, "", m.SysOptions.constData(),
                        false, false, false},
        PrgPrintFormRow{"TFrmEcrPrgTec2600PLUSaleQr", "PLU Sale", H::TitleBand, "Page # :",
                        "List Number=List Num;List Name;List Begin Date;List End Date;List Items", false, false, false},
        RUV_CARD("TFrmEcrPrgTecFs2600PLUQr", "PLU", true, 8),
        RUV_CARD("TFrmEcrPrgTecFs2600ComboQr", "Combo", true, 8),
        RUV_CARD("TFrmEcrPrgTecFs2600DeptTblQr", "Department Tabel", false, 8),
        RUV_CARD("TFrmEcrPrgTecFs2600HrRangeQr", "Hourly Range Table", true, 0),
        RUV_CARD("TFrmEcrPrgTecFs2600MenuQr", "Menu", true, 8),
        RUV_CARD("TFrmEcrPrgTecFs2600PercentRateQr", "Percent/SI/Exchange Rate & Tax", true, 7),
    };
    // One entry per card row, in card order.
    const QByteArray* cards[] = {&m.Plu, &m.Combo, &m.Dept, &m.HrRange, &m.Menu, &m.Rates};
    for (size_t i = 0; i < std::size(cards); ++i)
        f[f.size() - std::size(cards) + i].Columns = cards[i]->constData();
    return f;
}

#undef RUV_LIST
#undef RUV_WIDE
#undef RUV_CARD

const std::vector<PrgPrintFormRow>& forms()
{
    // Static storage keeps the vector alive, so the span and the registered forms never dangle.
    static const std::vector<PrgPrintFormRow> f = makeForms();
    return f;
}

} // namespace Fs2600Qr

std::span<const PrgPrintFormRow> Fs2600PrintForms()
{
    return Fs2600Qr::forms();
}

void RegisterFs2600PrintForms()
{
    // Registers the same static rows that Fs2600PrintForms returns.
    RegisterPrgPrintForms(Fs2600Qr::forms());
}
