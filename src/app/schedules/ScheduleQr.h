#pragma once
// The printed schedule listing TQrSchedule ("Schedule Listing"): one band
// per schedule of the list, in the list's order: its id, "True" or "False"
// for Auto Export and Auto Report, and one line per event
// (tSchEvent::GetListText), as many as fit (ListingMemo.h). Nothing is
// printed for an empty list.

#include "ListingMemo.h"

class TQrSchedule : public TListingReport {
public:
    explicit TQrSchedule(const QStringList& scheduleIds);
};
