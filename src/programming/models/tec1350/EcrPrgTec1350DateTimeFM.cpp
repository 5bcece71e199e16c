// The 1350's Date and Time screen.

#include "EcrPrgTec1350DateTimeFM.h"

#include "EcrPrgTec1350Types.h"

const DateTimeSpec& Tec1350ClockSpec()
{
    // Minutes only and no weekday, with the send choice first and the PC's time from
    // Tec1350::ClockNow. It is built once and shared by every 1350 clock screen.
    static const DateTimeSpec spec{
        .Seconds = false, .DayOfWeek = false, .SendFirst = true, .TimeFormat = "hh:mm", .Clock = Tec1350::ClockNow};
    return spec;
}

TfrmEcrPrgTec1350DateTime::TfrmEcrPrgTec1350DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecDateTime(std::make_unique<Tec1350DateTimeScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTec1350DateTime"));
}
