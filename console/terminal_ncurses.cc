#include "console/terminal_ncurses.h"

#include <unistd.h>

#include <cstdio>

namespace tb {

int RunOnTerminal(const std::function<int(Console&)>&) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("This program needs a terminal.\n", stderr);
    return 2;
  }
  std::fputs("The terminal backend is not built yet.\n", stderr);
  return 2;
}

}  // namespace tb
