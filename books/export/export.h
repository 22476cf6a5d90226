// tallybook export: TRANSACT as an hledger journal.
#pragma once

#include <string_view>

#include "books/book_files.h"

namespace tb::books {

// The year a book is exported in, and whether it has been closed.
struct ExportedYear {
  int year = 0;
  bool closed = false;
};

// Writes the journal on run.out: one transaction per record in record
// order, dated in the given year, with a balance assertion on every posting
// to bank 1 or 2. The openings and carried checks are set against the
// opening balances' equity, tagged clopen with the year; a closed year
// ends with the closing of banks 1 and 2, tagged clopen with the next
// year. Returns 0, or 1 when some records could not be read soundly (each
// is named on run.err; the journal is still complete).
int ExportJournal(BooksRun& run, std::string_view transact_name, const ExportedYear& year);

}  // namespace tb::books
