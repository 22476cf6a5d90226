// TRANSACT as the books tool reads it: the ledger's record count, each
// record with what makes it unsound, and the balance rules by kind.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/book_files.h"
#include "console/settings.h"
#include "ledger/transaction_file.h"

namespace tb::books {

// One record of the book.
struct BookEntry {
  long number = 0;
  // As read_transaction holds it: a class or contractor above 100 is 0.
  TransactionRecord t;
  // The amount and the stored balances of banks 1 and 2 in millionths;
  // nothing when out of range.
  std::optional<long long> amount;
  std::array<std::optional<long long>, 2> balance;
  // Why the record cannot be read soundly; empty when it can.
  std::vector<std::string> problems;
};

class TransactBook {
 public:
  // name: "TRANSACT", "B:TRANSACT" or "C:TRANSACT".
  TransactBook(const Settings& settings, std::string_view name);

  // The ledger's max_record: the whole records, less a last one whose month
  // is 0 (a record not in use).
  long Records() const { return records_; }
  bool LastRecordUnused() const { return last_unused_; }
  // Bytes of a partial record after the whole ones.
  long TrailingBytes() const { return file_.TrailingBytes(); }
  long WholeRecords() const { return file_.RecordCount(); }

  BookEntry Entry(long n);

 private:
  RecordReader file_;
  long records_ = 0;
  bool last_unused_ = false;
};

// What a record does to the balance of bank 1 or 2, in millionths: plus the
// amount for a deposit (check number 0), minus it for a check (above 0),
// nothing otherwise. Needs the amount in range.
long long BalanceEffect(const BookEntry& entry, int bank);

// The balances before record 1: its stored balances less its own effect
// (zero when record 1 cannot give them). A book begun while the ledger held
// the balances of another file starts from those.
std::array<long long, 2> OpeningBalances(const BookEntry& first);

}  // namespace tb::books
