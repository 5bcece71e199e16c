#pragma once
// The printed script listing TQrScript ("Script Listing"): portrait letter,
// one band per script of the list, in the list's order: its id and one line
// per action (its display title), as many as fit (ListingMemo.h). Each
// script is read by its id when the listing is made. Nothing is printed for
// an empty list.

#include "ListingMemo.h"

class tMachine;

class TQrScript : public TListingReport {
public:
    TQrScript(const QStringList& scriptIds, const tMachine* machine);
};

// The detail band of the script and schedule listings: "DetailBand1" with
// the id field "Id" at the left and the memo field "Lines" at `memoLeft`;
// each row's "Band" and "Memo" heights (listing units) size it.
void AddListingDetail(TListingReport& report, const std::vector<std::pair<QString, double>>& fields,
                      double memoLeft);
