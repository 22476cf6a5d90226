// The set-up program: starts a new company in a folder without one, and
// later changes its tables (company, banks, classes, class menu,
// contractors).
#pragma once

#include "console/console.h"

namespace tb {

// The program's loop with its restart point; returns the exit status.
int run_setup(Console& con);

}  // namespace tb
