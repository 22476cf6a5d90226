// The real terminal (ncursesw): raw keys, code page 437 shown as Unicode,
// the screen model mirrored when the program waits.
#pragma once

#include <functional>

#include "console/console.h"

namespace tb {

// Runs a program on the terminal with the settings of the environment and
// returns its exit status. Without a terminal it says so on stderr and
// returns 2. The terminal is restored however the program ends.
int RunOnTerminal(const std::function<int(Console&)>& program);

}  // namespace tb
