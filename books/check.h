// tallybook check: the running balances of banks 1 and 2 recomputed from
// the first record and compared with the stored ones.
#pragma once

#include <string_view>

#include "books/book_files.h"

namespace tb::books {

// Reports on run.out every record whose stored balance differs from the
// recomputed one, every record that cannot be read soundly and a partial
// record at the end, then a summary. Returns 0 when the book is
// consistent, 1 when it is not.
int check_book(BooksRun& run, std::string_view transact_name);

}  // namespace tb::books
