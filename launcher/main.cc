// The launcher on the real terminal.
#include <iostream>

#include "console/command_line.h"
#include "console/terminal_ncurses.h"
#include "launcher/launcher.h"

// A status of zero or more means the command line has been dealt with and is the exit code; a
// negative one goes on to the terminal.
int main(int argc, char** argv) {
  const int status =
      tb::AnswerCommandLine(argc, argv, "launcher",
                            "The TALLYBOOK-PRO start program: confirms or sets the date, starts the suite's\n"
                            "programs and prints the journal of the suite's transactions.\n",
                            std::cout, std::cerr);
  if (status >= 0) return status;
  // Leaving out the second argument selects the default starter, replace_process.
  return tb::RunOnTerminal([](tb::Console& con) { return tb::run_launcher(con); });
}
