#include "books/command_args.h"

namespace tb::books {

std::optional<std::string> CommandArgs::Value(std::string_view option) const {
  const auto found = options.find(option);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> TransactOfDrive(const CommandArgs& args) {
  const std::optional<std::string> drive = args.Value("--drive");
  if (!drive || *drive == "A" || *drive == "a") return "TRANSACT";
  if (*drive == "B" || *drive == "b") return "B:TRANSACT";
  if (*drive == "C" || *drive == "c") return "C:TRANSACT";
  return std::nullopt;
}

}  // namespace tb::books
