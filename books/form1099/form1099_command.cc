/*
 * Turns the command line into a Form1099Options and hands it to RunForm1099. The year comes from
 * --year, else from the book, else from the system date. Each option is checked as it is read, and
 * the first bad one ends the command before the report starts.
 */
#include "books/form1099/form1099_command.h"

#include <algorithm>

#include "books/form1099/form1099.h"
#include "formats/book_year.h"

namespace tb::books {
namespace {

// "2000", "2000.5", "2,000.00" or "$2,000" as cents.
std::optional<long long> ParseDollars(std::string text) {
  if (!text.empty() && text[0] == '$') text.erase(0, 1);
  // Commas go wherever they stand; their grouping is not checked.
  std::erase(text, ',');
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  std::string part = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Nine digits of dollars keep the sum in cents far inside a long long. A sign, a space or a
  // second point fails the digit test, and a third decimal is refused, not rounded.
  if (whole.empty() || whole.size() > 9 || part.size() > 2 || !digits(whole) || !digits(part))
    return std::nullopt;
  // Pads on the right, so "2000.5" has part "50" and gives 200050 cents; "2000" has part "00" and
  // gives 200000.
  part.resize(2, '0');
  return std::stoll(whole) * 100 + std::stoll(part);
}

}  // namespace

int Form1099Command(const CommandArgs& args, BooksRun& run) {
  Form1099Options form;
  if (const std::optional<std::string> given = args.Value("--year")) {
    const std::optional<int> parsed = ParseYear(*given);
    if (!parsed) return UsageError(run.err, "--year takes four digits, a year from 0001 to 9999");
    form.year = *parsed;
  } else if (const std::optional<BookYear> book = read_book_year(run.access, run.settings)) {
    form.year = book->year;
  } else {
    // The forms are made in January for the payments of the year before.
    form.year = SystemYear() - 1;
    // The upper bound keeps the next year, in which the forms are due, within four digits.
    if (form.year < 1 || form.year > 9998) {
      run.err << "tallybook: the system date has no usable year; give one with --year\n";
      return 2;
    }
  }
  if (const std::optional<std::string> given = args.Value("--threshold")) {
    form.threshold_cents = ParseDollars(*given);
    // Must be caught here: further on, an empty threshold_cents means that the option was not
    // given.
    if (!form.threshold_cents)
      return UsageError(run.err, "--threshold takes an amount in dollars, as 2000.00");
  }
  form.pdf = args.Value("--pdf");
  form.iris = args.Value("--iris");
  form.iris_template = args.Value("--template");
  if (form.iris_template && !form.iris) return UsageError(run.err, "--template goes with --iris");
  const std::optional<std::string> transact = TransactOfDrive(args);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  form.sources.transact = *transact;
  return RunForm1099(run, form);
}

}  // namespace tb::books
