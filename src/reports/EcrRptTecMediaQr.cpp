/*
 * Lays out the two printed media reports from tables of TotalLine entries. Each constructor sets
 * the title, the register row and the column heads. SetUpTotalLine then fills DetailBand1 from the
 * first entry, and AddTotalLines adds the remaining entries after it. An entry names its band, its
 * caption, its item and whether the line shows the amount, the count or both. A TotalLayout gives
 * the left edges that all lines share.
 */
#include "EcrRptTecMediaQr.h"

#include "EcrRptQrLines.h"

namespace {

// The media lines, in printing order; there is no ChildBand22, and
// ChildBand28 stands between ChildBand20 and ChildBand21. Each line tests
// the fields it shows.
const TotalLine kMediaFirstLine = {"DetailBand1", "MEDIA TL", "Media", AmtCnt};
// The item names and their Amt/AmtCnt choice match kItems in EcrRptTecMedia.cpp: 27 lines here
// plus the first line make 28.
const TotalLine kMediaLines[] = {
    {"ChildBand1", "CASH TL", "Cash", AmtCnt},
    {"ChildBand2", "CHECK TL", "Check", AmtCnt},
    {"ChildBand3", "CHG TL", "Chg", AmtCnt},
    {"ChildBand4", "MISC TL", "Misc", AmtCnt},
    {"ChildBand5", "CPN TL", "CPN", AmtCnt},
    {"ChildBand6", "CREDIT 1 TL", "Credit01", AmtCnt},
    {"ChildBand7", "CREDIT 2 TL", "Credit02", AmtCnt},
    {"ChildBand8", "CREDIT 3 TL", "Credit03", AmtCnt},
    {"ChildBand9", "CREDIT 4 TL", "Credit04", AmtCnt},
    {"ChildBand10", "Food Stamp", "FdStmp", AmtCnt},
    {"ChildBand11", "CASH ID", "Cash Id", Amt},
    {"ChildBand12", "CHECK ID", "Check Id", AmtCnt},
    {"ChildBand13", "CHG ID", "Chg Id", AmtCnt},
    {"ChildBand14", "MISC ID", "Misc Id", AmtCnt},
    {"ChildBand15", "CPN ID", "CPN Id", AmtCnt},
    {"ChildBand16", "CREDIT 1 ID", "Crdt Id01", AmtCnt},
    {"ChildBand17", "CREDIT 2 ID", "Crdt Id02", AmtCnt},
    {"ChildBand18", "CREDIT 3 ID", "Crdt Id03", AmtCnt},
    {"ChildBand19", "CREDIT 4 ID", "Crdt Id04", AmtCnt},
    {"ChildBand20", "Food Stamp ID", "FdStmp Id", AmtCnt},
    {"ChildBand28", "Food Stamp Change", "FdStmp Chg", Amt},
    {"ChildBand21", "PB TL", "PB tl", AmtCnt},
    {"ChildBand23", "CUR 1", "Cur01", AmtCnt},
    {"ChildBand24", "CUR 2", "Cur02", AmtCnt},
    {"ChildBand25", "CUR 3", "Cur03", AmtCnt},
    {"ChildBand26", "CUR 4", "Cur04", AmtCnt},
    {"ChildBand27", "CUR 5", "Cur05", AmtCnt},
};
// Caption at 6.3 mm, count at 72 mm, amount at 122.8 mm.
constexpr TotalLayout kMediaLayout = {.CaptionLeft = 6.3, .CounterLeft = 72, .AmountLeft = 122.8};

// The all-media lines, 7.7 mm high: the amount at 50.8 mm, the count at 94.5 mm.
constexpr double kAllMediaHeight = 7.7;
// The items "Media" and "CashId" match the "Media Amount", "Media Count" and "CashId Amount"
// columns of the all-media table.
const TotalLine kAllMediaFirstLine = {"DetailBand1", "Media Amount", "Media", AmtCnt, CountColumn::Counter, 0, 0,
                                      kAllMediaHeight};
const TotalLine kAllMediaLines[] = {
    {"ChildBand1", "Cash Id Amount", "CashId", Amt, CountColumn::Counter, 0, 0, kAllMediaHeight},
};
// Unlike the media layout, the amount stands to the left of the count.
constexpr TotalLayout kAllMediaLayout = {.CaptionLeft = 4.2, .CounterLeft = 94.5, .AmountLeft = 50.8};

} // namespace

TQrEcrRptTecMedia::TQrEcrRptTecMedia(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Media Sales Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No:"});

    // Each head sits a little left of its values: 69.8 against 72, and 120.7 against 122.8.
    AddColumnHeads({{"Counter", 69.8}, {"Amount", 120.7}});

    SetUpTotalLine(*this, *DetailBand1, kMediaFirstLine, kMediaLayout);
    AddTotalLines(*this, *DetailBand1, kMediaLines, kMediaLayout);
}

TQrEcrRptTecAllMedia::TQrEcrRptTecAllMedia(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("All Media Sales Report"));
    // All of the register row's options are left at their defaults.
    AddPolledRegisterRow({});

    AddColumnHeads({{"Amount", 50}, {"Counter", 90.2}});

    SetUpTotalLine(*this, *DetailBand1, kAllMediaFirstLine, kAllMediaLayout);
    AddTotalLines(*this, *DetailBand1, kAllMediaLines, kAllMediaLayout);
}
