/*
 * Decides from the arguments whether an interactive program runs at all. No argument gives -1 and
 * the caller goes on; a single known option is answered on out, and everything else ends in a
 * usage message on err with status 2. ProgramName supplies the name that the messages show.
 */
#include "console/command_line.h"

#include <string>

namespace tb {

std::string_view ProgramName(const char* argv0, std::string_view fallback) {
  if (argv0 == nullptr || *argv0 == '\0') return fallback;
  std::string_view path(argv0);
  const auto slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // A path ending in a slash has no last part left: "bin/" gives the fallback.
  return path.empty() ? fallback : path;
}

int AnswerCommandLine(int argc, const char* const* argv, std::string_view fallback_name,
                      std::string_view summary, std::ostream& out, std::ostream& err) {
  if (argc <= 1 || argv == nullptr) return -1;
  const std::string_view name = ProgramName(argv[0], fallback_name);
  const std::string usage = "Usage: " + std::string(name) + " [--help | --version]\n";
  // A null argument is read as empty text, since a string_view cannot be built from a null
  // pointer.
  const std::string_view first = argv[1] == nullptr ? std::string_view() : std::string_view(argv[1]);
  if (argc == 2 && (first == "--help" || first == "-h")) {
    out << usage << '\n'
        << summary << '\n'
        << "It works on the data files of the current directory and takes no settings from\n"
           "the command line. The environment may set:\n"
           "  TALLYBOOK_PRINTER  the printer device or file (default: printer.txt here)\n"
           "  TALLYBOOK_DATE     the system date as MM-DD-YYYY (default: the clock)\n"
           "  TALLYBOOK_DRIVE_B  the directory standing for drive B: (default: ./B)\n"
           "  TALLYBOOK_DRIVE_C  the directory standing for drive C: (default: ./C)\n";
    // Status 1 tells the caller that the text could not be written to out.
    return out ? 0 : 1;
  }
  if (argc == 2 && first == "--version") {
    out << name << " (TALLYBOOK-PRO) " << kTallybookVersion << '\n';
    return out ? 0 : 1;
  }
  if (argc == 2) {
    err << name << ": unrecognized argument '" << first << "'\n";
  } else {
    err << name << ": takes at most one argument\n";
  }
  err << usage << "Try '" << name << " --help' for more information.\n";
  return 2;
}

}  // namespace tb
