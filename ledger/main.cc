// The ledger on the real terminal.
#include "console/terminal_ncurses.h"
#include "ledger/ledger.h"

int main() {
  return tb::RunOnTerminal([](tb::Console& con) { return tb::run_ledger(con); });
}
