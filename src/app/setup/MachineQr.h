#pragma once
// The printed machine listing TQrMachine ("Machine Listing"): landscape
// letter, one line per machine of the list, in the list's order, each
// machine read by its id when the listing is made. Nothing is printed for
// an empty list. The number columns are as wide as the widest number the
// machine editor accepts; the free texts share the rest of the line and are
// cut ("...") where they would run into the next column.

#include "ListingMemo.h"

class TQrMachine : public TListingReport {
public:
    explicit TQrMachine(const QStringList& machineIds);
};
