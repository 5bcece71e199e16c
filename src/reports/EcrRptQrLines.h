#pragma once
// Printed total lines: forms that print a fixed list of totals, one line
// each, describe the lines as data. A line shows its caption, its amount and
// its count at the places of the form's TotalLayout: by default the caption
// at 4.2 mm, the amount at 110.1 mm and the count under the "Counter"
// heading (59.3 mm) or, for the counts kept in hundredths, under "Item"
// (160.9 mm). Every line decides on its own under Zero Skip: it is left out
// when its tested fields (the count first) are all null or 0; as a rule the
// tested fields are the ones it shows.
//
//   const TotalLine kLines[] = {
//       {"ChildBand2", "GS", "GS", AmtCnt, CountColumn::Item},
//       {"ChildBand6", "TAX 1", "Tax01", Amt},
//   };
//   AddTotalLines(*this, *DetailBand1, kLines);   // a child band per line

#include "EcrRptQr.h"
#include "EcrRptTecItems.h"

#include <span>

enum class CountColumn : uint8_t { Counter, Item };

struct TotalLine {
    const char* Band;
    const char* Caption;
    const char* Item;  // its fields "<Item> Amount" and "<Item> Count"
    uint8_t Shows;     // Amt, Cnt or AmtCnt (TecItemParts)
    CountColumn Column = CountColumn::Counter;
    uint8_t Tests = 0;    // the fields Zero Skip tests; 0: those it shows
    double CountLeft = 0; // 0: the column's place (TotalLayout)
    double Height = 0;    // 0: the layout's LineHeight
};

// Where a form's total lines put their texts (left edges, mm).
struct TotalLayout {
    double CaptionLeft = 4.2;
    double CounterLeft = 59.3; // a count in the Counter column
    double ItemLeft = 160.9;   // a count in the Item column
    double AmountLeft = 110.1;
    double AmountRight = 0;  // > 0: amounts right-aligned, ending there
    double LineHeight = 7.1; // a line's height unless it gives its own
};

// The headings of the total columns (AddColumnHeads): "Counter" at 61.4 mm,
// "Amount" at 111.1 mm and "Item" at 160.9 mm, in the framed column header
// of that height.
void AddTotalColumnHeader(TQrEcrRpt& form, double height);

// The cashier's heading line in DetailBand1 of a cashier form: framed,
// 7.7 mm, "Code" at 5.6 mm and the name's halves joined at 38.1 mm ("Upper
// Name" ending there, "Lower Name" starting there), bold and underlined.
void AddCashierHeading(TQrEcrRpt& form);

// Makes `band` print `line`: its texts and its Zero Skip handler.
void SetUpTotalLine(TQrEcrRpt& form, ReportBand& band, const TotalLine& line, const TotalLayout& layout = {});

// One child band per line, appended to the chain of `parent`, in order.
void AddTotalLines(TQrEcrRpt& form, ReportBand& parent, std::span<const TotalLine> lines,
                   const TotalLayout& layout = {});
