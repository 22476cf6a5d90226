#include "books/export/export_command.h"

#include <charconv>
#include <cstdlib>

#include "books/export/export.h"
#include "console/system_date.h"

namespace tb::books {
namespace {

// The year of the system date (MM-DD-YYYY).
int SystemYear() {
  const std::string date = ReadSystemDate();
  return date.size() >= 10 ? std::atoi(date.c_str() + 6) : 0;
}

std::optional<int> ParseYear(const std::string& text) {
  // Four digits, so that "26" is not taken as the year 26.
  if (text.size() != 4) return std::nullopt;
  int year = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), year);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || year < 1 || year > 9999) {
    return std::nullopt;
  }
  return year;
}

}  // namespace

int ExportCommand(const CommandArgs& args, BooksRun& run) {
  const std::optional<std::string> transact = TransactOfDrive(args);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  int year = 0;
  if (const std::optional<std::string> given = args.Value("--year")) {
    const std::optional<int> parsed = ParseYear(*given);
    if (!parsed) return UsageError(run.err, "--year takes four digits, a year from 0001 to 9999");
    year = *parsed;
  } else {
    year = SystemYear();
    if (year < 1 || year > 9999) {
      run.err << "tallybook: the system date has no usable year; give one with --year\n";
      return 2;
    }
  }
  return ExportJournal(run, *transact, year);
}

}  // namespace tb::books
