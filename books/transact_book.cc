/*
 * Settles at opening how many records count, then works out the book's precision when an entry
 * first needs it.
 */
#include "books/transact_book.h"

#include <algorithm>

namespace tb::books {

TransactBook::TransactBook(const FileAccess& files, const Settings& settings, std::string_view name)
    : file_(files, DataFilePath(settings, name), transaction_layout::kLength) {
  records_ = file_.RecordCount();
  // At most one record is dropped: with 5 whole records and the last unused, records_ is 4.
  if (records_ > 0 && !transaction_in_use(file_.Read(records_))) {
    --records_;
    last_unused_ = true;
  }
}

int TransactBook::Places() {
  if (places_ < 0) places_ = BookPlaces(file_.File(), records_);
  return places_;
}

BookEntry TransactBook::Entry(long n) { return EntryOf(n, file_.Peek(n), Places()); }

}  // namespace tb::books
