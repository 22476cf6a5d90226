// The set-up program on the real terminal.
#include <iostream>

#include "console/command_line.h"
#include "console/terminal_ncurses.h"
#include "setup/setup.h"

// The command line is answered before the terminal is opened. A status of 0 or more ends the
// program there, for instance after a help text; a negative one means that the set-up itself
// should run.
int main(int argc, char** argv) {
  const int status =
      tb::AnswerCommandLine(argc, argv, "tallybook-setup",
                            "The TALLYBOOK-PRO set-up program: starts a new company in the current folder\n"
                            "(its name and number, banks and opening balances, classes, class menu and\n"
                            "contractors) and later changes these tables.\n",
                            std::cout, std::cerr);
  if (status >= 0) return status;
  return tb::RunOnTerminal([](tb::Console& con) { return tb::run_setup(con); });
}
