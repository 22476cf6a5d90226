// One run's arguments as the command table read them: the data folder, the
// command's operand and the options given, for the command's own checks.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tb::books {

struct CommandArgs {
  std::string dir = ".";
  std::optional<std::string> operand;  // the FILE the command takes
  // Each option given by its name ("--bank"), with its value; a flag's is
  // empty. The last of an option given twice holds.
  std::map<std::string, std::string, std::less<>> options;

  std::optional<std::string> Value(std::string_view option) const;
  bool Has(std::string_view option) const { return options.contains(option); }
};

// The message, the usage and the way to the help on err; returns 2, the
// status of a usage error.
int UsageError(std::ostream& err, std::string_view message);

// The name of TRANSACT on the drive --drive names (A by default), or
// nothing when the drive is none of A, B and C.
std::optional<std::string> TransactOfDrive(const CommandArgs& args);

// The year and the month of the system date (MM-DD-YYYY); 0 when it has
// none.
int SystemYear();
int SystemMonth();
// --year's value: four digits, 0001 to 9999.
std::optional<int> ParseYear(const std::string& text);

}  // namespace tb::books
