// The launcher program's state, owned by run_launcher.
#pragma once

#include "console/console.h"

namespace tb {

// The whole program: start-up, the restart point and the program menu.
// Returns the exit status when the user leaves.
int run_launcher(Console& con);

}  // namespace tb
