// The book a desk has open: TRANSACT (formats/transact.h) with the
// transaction in hand, and the save protocol that keeps another desk's
// changes when this one stores its own.
#pragma once

#include <array>
#include <optional>

#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb {

// Where current_transaction stands with the file.
enum class InFile {
  kRecord,       // record record_number, read from the book
  kNewEntry,     // an entry not yet stored
  kStoredEntry,  // an entry appended already, as record record_number
};

// The shared in-memory transaction and the open book.
struct Book {
  TransactionRecord current_transaction;
  // current_transaction as this desk last read or stored it. A rewrite
  // takes from current_transaction only the fields that differ from it:
  // the fields this desk's screens changed, never another desk's change
  // undone from a stale copy.
  TransactionRecord as_read;
  long record_number = 0;
  long max_record = 0;
  std::array<double, 2> balance_before{};  // banks 1 and 2
  InFile current_in_file = InFile::kRecord;
  std::optional<RecordFile> file;  // TRANSACT while open
  // The file's Replacements() when the stored entry was written: a lock
  // that found another file under the name since may find the entry gone.
  int stored_in_replacement = 0;
};

// Makes `file` (TRANSACT, just opened) the open book in place of any
// before: a carry of balances an earlier run left unfinished is finished
// first (when the file may be written), a closed year's book and the next
// book of one are brought into agreement (book/closed_year_sync.h),
// max_record is counted, and
// balance_before starts from zero, so that nothing of another book is
// carried into this one.
void open_book(Book& book, RecordFile file);
// Sets max_record from the file as it is now (other desks may have added
// records) and returns it.
long count_transactions(Book& book);
// Decodes record n into out and returns it (out as it was for n below 1).
// out keeps its texts' storage, so a walk that reads every record into one
// record allocates nothing per record.
const TransactionRecord& read_transaction(Book& book, long n, TransactionRecord& out);
// Makes record n the transaction in hand, as read from the book (nothing
// for n below 1).
void load_transaction(Book& book, long n);
// Rewrites record n (one in the book) with the fields of current_transaction
// that this desk changed since it read or stored it, from the record as it
// is in the file now. When that changes what the record does to a bank's
// balance, the running balances of record n and of every record after it
// are worked out again in the same step. Synced before it returns; the
// balances of current_transaction are then those stored.
void write_transaction(Book& book, long n);
// Stores current_transaction: a record read from the book is rewritten in
// place; a new entry is appended at the end of the book as it is now, with
// its balances worked out from the last record then, and record_number set
// to it; an entry appended before is rewritten there as write_transaction
// does (or appended afresh to a file renamed over the book that does not
// hold it). Synced before it returns.
void store_transaction(Book& book);

}  // namespace tb
