// The launcher program's state, owned by run_launcher.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "launcher/suite_data.h"

namespace tb {

// Replaces the process by the program file at path; returns false only when
// that could not be done. Tests hand in a stand-in that records the path.
using ProgramStarter = std::function<bool(const std::string& path)>;

// The real start: execv of the file with only argv[0], no shell, no search
// path; the environment (and with it TALLYBOOK_DATE) is inherited.
bool replace_process(const std::string& path);

struct LauncherSession {
  LauncherSession(Console& con, ProgramStarter starter) : con(con), start_program(std::move(starter)) {}
  Console& con;
  ProgramStarter start_program;
  StatusNames status_names{};
  // Set once the suite's files are read; an error restart clears it.
  bool data_loaded = false;
  SuiteData data;
  SuiteFiles files;

  void close_all() {
    files.close_all();
    con.printer.Close();
  }
};

// The whole program: start-up, the restart point and the program menu.
// Returns the exit status when the user leaves or a program was started.
int run_launcher(Console& con, const ProgramStarter& starter = replace_process);

// Shows the loading screen and reads the suite's files, once per load.
void load_suite_data(LauncherSession& session);

}  // namespace tb
