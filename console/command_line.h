// The command line of the two interactive programs: they answer --help and
// --version and take nothing else; their settings come from the environment.
#pragma once

#include <ostream>
#include <string_view>

namespace tb {

// The version of project() in CMakeLists.txt, which the Debian package
// takes too.
inline constexpr std::string_view kTallybookVersion = TALLYBOOK_VERSION;

// The last part of a program path, or the fallback when there is none.
std::string_view ProgramName(const char* argv0, std::string_view fallback);

// Answers "--help" (or "-h") and "--version" on out, refuses anything else
// with a usage message on err. Returns the exit status (0, or 2 for a usage
// error), or -1 when there are no arguments and the program should run.
// summary: what the program does, a line or two ending in a newline.
int AnswerCommandLine(int argc, const char* const* argv, std::string_view fallback_name,
                      std::string_view summary, std::ostream& out, std::ostream& err);

}  // namespace tb
