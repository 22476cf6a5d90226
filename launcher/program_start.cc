#include "launcher/program_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "storage/failure.h"

namespace tb {

bool replace_process(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  char* argv[] = {name.data(), nullptr};
  ::execv(path.c_str(), argv);
  return false;
}

void start_suite_program(LauncherSession& session, std::string_view name, SourceLocation where) {
  Console& con = session.con;
  session.close_all();
  const std::string path = con.settings.data_dir + "/" + std::string(name);
  // Checked before the terminal is given up, so that a missing program is
  // reported on the launcher's own screen.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) {
    Fail(kFileNotFound, where);
  }
  con.terminal.Flush(con.screen);
  con.terminal.Release(con.screen);
  if (!session.start_program(path)) Fail(kFileNotFound, where);
}

}  // namespace tb
