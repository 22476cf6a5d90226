// The launcher's own forms of the toolkit's date screen and numeric fields.
#pragma once

#include "console/console.h"
#include "console/date_entry.h"

namespace tb {

inline constexpr DateScreen kLauncherDateScreen{
    "Is the Date Correct?  Y/N",
    "1-January  2-February  3-March     4-April    5-May        6-June",
    "7-July     8-August    9-September 10-October 11-November 12-December",
    "Enter Today's Date   1 - 31",
    "Enter Today's Year  1986 to 2099",
    1986,
    2099,
    /*shows_day_number=*/true,
    /*sets_system_date=*/true,
};

// Its numeric fields edit 12 cells whatever width they draw, and the space
// bar deletes.
inline constexpr NumberFieldForm kLauncherNumberFields{12, true};

}  // namespace tb
