// The launcher on the real terminal.
#include "console/terminal_ncurses.h"
#include "launcher/launcher.h"

int main() {
  return tb::RunOnTerminal([](tb::Console& con) { return tb::run_launcher(con); });
}
