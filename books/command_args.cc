/*
 * Looks up option values and turns the drive, the year and the system date into what commands use,
 * with nullopt or 0 for what does not fit.
 */
#include "books/command_args.h"

#include <charconv>
#include <cstdlib>

#include "console/system_date.h"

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

int SystemYear() {
  const std::string date = ReadSystemDate();
  // The year starts at offset 6: "03-15-2026" gives 2026.
  return date.size() >= 10 ? std::atoi(date.c_str() + 6) : 0;
}

int SystemMonth() {
  const std::string date = ReadSystemDate();
  return date.size() >= 10 ? std::atoi(date.substr(0, 2).c_str()) : 0;
}

std::optional<int> ParseYear(const std::string& text) {
  // Four digits, so that "26" is not taken as the year 26.
  if (text.size() != 4) return std::nullopt;
  int year = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), year);
  // The end pointer must reach the end of the text, or "20x6" would pass as 20. from_chars also
  // reads a minus sign, so "-123" is stopped by year < 1.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || year < 1 || year > 9999) {
    return std::nullopt;
  }
  return year;
}

}  // namespace tb::books
