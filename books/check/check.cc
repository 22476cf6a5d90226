/*
 * Opens the named book and returns the stored-balance comparison's status; run.file is set first,
 * so a failure names the book.
 */
#include "books/check/check.h"

#include "book/stored_balance_check.h"
#include "books/transact_book.h"

namespace tb::books {

int CheckBook(BooksRun& run, std::string_view transact_name) {
  run.file = std::string(transact_name);
  TransactBook book(run.access, run.settings, transact_name);
  return check_stored_balances(book.File(), transact_name, run.out);
}

}  // namespace tb::books
