// The usage and the help, written from the command and option tables.
#pragma once

#include <string>

namespace tb::books {

// One line per command (its usage row), then --help and --version.
std::string UsageText();
// What follows the usage under --help: the commands, the options, the exit
// statuses.
std::string HelpText();

}  // namespace tb::books
