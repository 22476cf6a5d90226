#include "book/open_book.h"

#include <algorithm>
#include <span>
#include <utility>

#include "book/carry_mark.h"
#include "book/closed_year_sync.h"
#include "book/record_changes.h"
#include "book/year_close_mark.h"
#include "storage/failure.h"

namespace tb {
namespace {

namespace f = transaction_layout;

RecordFile& open_file(Book& book, SourceLocation where = SourceLocation::current()) {
  if (!book.file || !book.file->IsOpen()) Fail(kBadFileNumber, where);
  return *book.file;
}

// Makes the record the transaction in hand, as this desk now knows it.
void load_record(Book& book, const Record& record) {
  decode_transaction_into(record, book.current_transaction);
  book.current_in_file = InFile::kRecord;
  book.as_read = book.current_transaction;
}

// After a store: the balances as stored, and the record as this desk now
// knows it.
void note_stored(Book& book, const BankBalances& balances) {
  book.current_transaction.bank1_balance = balances[0];
  book.current_transaction.bank2_balance = balances[1];
  book.as_read = book.current_transaction;
}

std::span<const uint8_t> field_bytes(const Record& record, const Field& field) {
  return record.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
}

// Whether record n holds the entry this desk stored there: every field but
// the balances as this desk last wrote it.
bool holds_stored_entry(Book& book, RecordFile& file, long n) {
  if (n < 1 || n > file.RecordCount()) return false;
  Record mine(f::kLength);
  encode_transaction(book.as_read, mine);
  const Record& stored = file.Read(n);
  for (const Field& field : f::kFields) {
    if (field.offset == f::bank1_balance.offset || field.offset == f::bank2_balance.offset) continue;
    const auto a = field_bytes(stored, field);
    const auto b = field_bytes(mine, field);
    if (!std::equal(a.begin(), a.end(), b.begin())) return false;
  }
  return true;
}

void append_entry(Book& book, RecordFile& file) {
  const long n = append_transaction(file, book.current_transaction, book.balance_before);
  book.record_number = n;
  book.max_record = n;
  book.current_in_file = InFile::kStoredEntry;
  book.stored_in_replacement = file.Replacements();
  note_stored(book, {book.current_transaction.bank1_balance, book.current_transaction.bank2_balance});
}

// A year's close cut short in the book's folder is finished (or its
// leftovers taken away) under the book's lock, which a close that is still
// at work holds to its end; the book open is then the one under the name.
void finish_cut_close(RecordFile& file) {
  FileSystem& system = file.System();
  const auto slash = file.Path().find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : file.Path().substr(0, slash);
  if (!close_left_files(system, folder)) return;
  {
    FileLock lock(file, LockKind::kExclusive);
    recover_year_close(system, folder);
  }
  FileLock follow(file, LockKind::kShared);
}

}  // namespace

void open_book(Book& book, RecordFile file) {
  // Whatever book was open before is closed first, so its count and its
  // balances never outlive it.
  book.file.reset();
  book.max_record = 0;
  book.balance_before = {0, 0};
  book.file.emplace(std::move(file));
  if (!book.file->ReadOnly()) finish_cut_close(*book.file);
  if (!book.file->ReadOnly() && read_carry_mark(*book.file).present) finish_balance_carry(*book.file);
  // A run that ended between a change of a closed year's book and the
  // next book's agreement with it left the agreement to be made now.
  agree_with_closed_year_at_open(*book.file);
  count_transactions(book);
}

long count_transactions(Book& book) {
  book.max_record = RecordsInUse(open_file(book));
  return book.max_record;
}

const TransactionRecord& read_transaction(Book& book, long n, TransactionRecord& out) {
  if (n < 1) return out;
  decode_transaction_into(open_file(book).Read(n), out);
  return out;
}

void load_transaction(Book& book, long n) {
  if (n < 1) return;
  load_record(book, open_file(book).Read(n));
}

void write_transaction(Book& book, long n) {
  RecordFile& file = open_file(book);
  {
    FileLock lock(file, LockKind::kExclusive);
    change_transaction(file, n, book.current_transaction, book.as_read);
    // The record as stored, other desks' changes and the balances included,
    // is what the view shows from now on.
    load_record(book, file.Read(n));
  }
  if (n > book.max_record) book.max_record = n;
}

void store_transaction(Book& book) {
  RecordFile& file = open_file(book);
  switch (book.current_in_file) {
    case InFile::kRecord: write_transaction(book, book.record_number); return;
    case InFile::kNewEntry: append_entry(book, file); return;
    case InFile::kStoredEntry: {
      FileLock lock(file, LockKind::kExclusive);
      const long n = book.record_number;
      // Another file under the name (a restore, a sync tool) that does not
      // hold the entry where it was stored gets it at its end.
      if (book.stored_in_replacement != file.Replacements() && !holds_stored_entry(book, file, n)) {
        append_entry(book, file);
        return;
      }
      book.stored_in_replacement = file.Replacements();
      // Record 1 follows the balances the entry started from.
      const BankBalances stored =
          change_transaction(file, n, book.current_transaction, book.as_read,
                             n == 1 ? std::optional(book.balance_before) : std::nullopt);
      if (n > 1) {
        const Record& before = file.Read(n - 1);
        book.balance_before = {before.GetDouble(f::bank1_balance), before.GetDouble(f::bank2_balance)};
      }
      note_stored(book, stored);
      return;
    }
  }
}

}  // namespace tb
