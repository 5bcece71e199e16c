#pragma once
// The printed machine listing TQrMachine ("Machine Listing"): landscape
// letter, one line per machine of the list, in the list's order, each
// machine read by its id when the listing is made. Nothing is printed for
// an empty list.

#include "ListingMemo.h"

class TQrMachine : public TListingReport {
public:
    explicit TQrMachine(const QStringList& machineIds);
};
