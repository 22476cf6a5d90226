// tallybook check: each record's balances of banks 1 and 2 compared with
// those of the record before it, as stored, carried by its own amount.
#pragma once

#include <string_view>

#include "books/book_files.h"

namespace tb::books {

// Reports on run.out every record whose stored balance disagrees with the
// record before it, every record that cannot be read soundly and a partial
// record at the end, then a summary. Returns 0 when the book is
// consistent, 1 when it is not.
int CheckBook(BooksRun& run, std::string_view transact_name);

}  // namespace tb::books
