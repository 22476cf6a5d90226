// tallybook export: TRANSACT as an hledger journal.
#pragma once

#include <string_view>

#include "books/book_files.h"

namespace tb::books {

// Writes the journal on run.out: one transaction per record in record
// order, dated in the given year, with a balance assertion on every posting
// to bank 1 or 2. Returns 0, or 1 when some records could not be read
// soundly (each is named on run.err; the journal is still complete).
int ExportJournal(BooksRun& run, std::string_view transact_name, int year);

}  // namespace tb::books
