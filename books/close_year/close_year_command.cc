/*
 * Checks the year operand, runs the close or its dry run, and prints either the refusal or the
 * plan.
 */
#include "books/close_year/close_year_command.h"

#include <cstdio>
#include <string>

#include "book/year_close.h"
#include "book/year_end_records.h"

namespace tb::books {

int CloseYearCommand(const CommandArgs& args, BooksRun& run) {
  const std::optional<int> year = args.operand ? ParseYear(*args.operand) : std::nullopt;
  // ParseYear accepts 9999, but the messages below name year + 1, and 10000 no longer fits four
  // digits.
  if (!year || *year >= 9999) return UsageError(run.err, "YEAR takes four digits, a year from 0001 to 9998");
  const bool dry_run = args.Has("--dry-run");
  // Set before the close starts, so that a Failure thrown from it is reported against TRANSACT.
  run.file = "TRANSACT";
  const YearCloseOutcome outcome = close_year(run.access, run.settings, *year, dry_run);
  const std::string name = closed_year_folder_name(*year);
  if (outcome.refusal != YearCloseRefusal::kNone) {
    // A refusal's finding goes to out as a result, its reason to err.
    run.out << outcome.finding;
    run.err << "tallybook: close-year " << name << ": " << year_close_refusal_text(outcome) << '\n';
    return 1;
  }
  if (dry_run) {
    run.out << "Closing " << name << " would carry into " << closed_year_folder_name(*year + 1)
            << "'s book (nothing changed):\n";
  } else {
    run.out << "Closed " << name << " into " << name << "/; the book here is now "
            << closed_year_folder_name(*year + 1) << "'s:\n";
  }
  for (const std::string& line : year_close_plan_lines(outcome.plan)) run.out << line << '\n';
  return 0;
}

}  // namespace tb::books
