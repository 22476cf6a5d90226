// tallybook import: a table written from CSV, as a spreadsheet keeps it.
#pragma once

#include <string>

#include "books/book_files.h"
#include "books/tables/tables.h"

namespace tb::books {

// Reads the CSV (the columns of `tallybook dump`) and writes the table of
// that kind in the data folder, creating it when missing. Rows are matched
// by number: an existing one is changed in place, a new one takes the next
// number; one left out or renumbered is refused. Any row that does not fit
// is refused with its line and column on run.err, status 1, and nothing is
// written; otherwise what changed goes to run.out, status 0. dry_run: the
// same checks and lines, nothing written.
int ImportTable(BooksRun& run, const std::string& csv_path, const TableColumns& table, bool dry_run);

}  // namespace tb::books
