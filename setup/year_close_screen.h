// The set-up menu's "Close the year": what the close would carry, a
// question, then the close (book/year_close.h).
#pragma once

#include "console/console.h"

namespace tb {

void close_the_year(Console& con);

}  // namespace tb
