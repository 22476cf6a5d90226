/*
 * Settles which year the journal is dated in and whether it ends with a closing, then hands over
 * to ExportJournal. The year is the one given with --year, else the book's own, else the system
 * clock's, and a bad argument returns before any journal is begun.
 */
#include "books/export/export_command.h"

#include "books/export/export.h"
#include "formats/book_year.h"

namespace tb::books {

int ExportCommand(const CommandArgs& args, BooksRun& run) {
  const std::optional<std::string> transact = TransactOfDrive(args);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  int year = 0;
  // A closed book ends with its closing whatever year it is exported in.
  const std::optional<BookYear> book = read_book_year(run.access, run.settings);
  if (const std::optional<std::string> given = args.Value("--year")) {
    const std::optional<int> parsed = ParseYear(*given);
    if (!parsed) return UsageError(run.err, "--year takes four digits, a year from 0001 to 9999");
    year = *parsed;
  } else if (book) {
    year = book->year;
  } else {
    year = SystemYear();
    // The clock's year has not passed through ParseYear, so its range is checked here.
    if (year < 1 || year > 9999) {
      run.err << "tallybook: the system date has no usable year; give one with --year\n";
      return 2;
    }
  }
  return ExportJournal(run, *transact, {.year = year, .closed = book && book->closed});
}

}  // namespace tb::books
