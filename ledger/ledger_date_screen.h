// The ledger's date screen.
#pragma once

#include "console/date_entry.h"

namespace tb {

// Wording and limits of the date prompt that ends the ledger's start-up: years run from 1900 to
// 2100, and both optional behaviours are off.
inline constexpr DateScreen kLedgerDateScreen{
    " Is the Date Correct?  Y/N",
    "1-January  2-February  3-March       4-April    5-May       6-June",
    "7-July     8-August    9-September  10-October 11-November 12-December",
    "Enter Today's Date",
    "Enter Today's Year ",
    1900,
    2100,
    /*shows_day_number=*/false,
    /*sets_system_date=*/false,
};

}  // namespace tb
