#pragma once
// Printed total lines: forms that print a fixed list of totals, one line
// each, describe the lines as data. A line shows its caption at 4.2 mm, its
// amount at 110.1 mm and its count under the "Counter" heading (59.3 mm) or,
// for the counts kept in hundredths, under "Item" (160.9 mm). Every line
// decides on its own under Zero Skip: it is left out when its tested fields
// (the count first) are all null or 0; as a rule the tested fields are the
// ones it shows.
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
    double CountLeft = 0; // 0: the column's place
    double Height = 0;    // 0: 7.1 mm
};

// The headings of the total columns, bold and underlined: "Counter" at 61.4
// mm, "Amount" at 111.1 mm and "Item" at 160.9 mm, in the framed column header.
void AddTotalColumnHeader(TQrEcrRpt& form, double height);

// Makes `band` print `line`: its texts and its Zero Skip handler.
void SetUpTotalLine(TQrEcrRpt& form, ReportBand& band, const TotalLine& line);

// One child band per line, appended to the chain of `parent`, in order.
void AddTotalLines(TQrEcrRpt& form, ReportBand& parent, std::span<const TotalLine> lines);
