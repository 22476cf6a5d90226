// The ledger on the real terminal.
#include <iostream>

#include "console/command_line.h"
#include "console/terminal_ncurses.h"
#include "ledger/ledger.h"

int main(int argc, char** argv) {
  const int status =
      tb::AnswerCommandLine(argc, argv, "ledger",
                            "The TALLYBOOK-PRO cash book: checks, deposits and non-bank entries with the\n"
                            "running balances of two banks, check printing, scans, bank reconciliation,\n"
                            "the car log and contractor 1099 forms.\n",
                            std::cout, std::cerr);
  // Zero or more means the command line has been dealt with and is the exit code; a negative
  // status lets the ledger start.
  if (status >= 0) return status;
  // What run_ledger returns for this console is handed back through RunOnTerminal.
  return tb::RunOnTerminal([](tb::Console& con) { return tb::run_ledger(con); });
}
