// The printed forms of the generic TEC reports.
