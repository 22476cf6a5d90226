// --mark: each matched line's open checks and payroll checks marked
// cleared, as the reconciliation marks them, each under its record lock.
#pragma once

#include <string>
#include <vector>

#include "books/book_files.h"
#include "books/statement/statement.h"
#include "books/statement/statement_book.h"
#include "books/statement/statement_match.h"

namespace tb::books {

struct StatementMarks {
  // What was said of each line's marks, line by line; empty for a line
  // that marked nothing.
  std::vector<std::string> said;
  // False when a record was changed at another desk since it was read (it
  // is then left as it is).
  bool sound = true;
};

// Marks the items of every MATCHED line, line by line, and says each mark
// once it is synced.
StatementMarks MarkMatched(BooksRun& run, const StatementOptions& options, const StatementBook& book,
                           const Matching& matching);

}  // namespace tb::books
