#include "ledger/transaction_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/failure.h"
#include "console/readers.h"

namespace tb {
namespace {

// Drive menu key (A = 1) to file name.
constexpr std::array<std::string_view, 3> kFileNames{"TRANSACT", "B:TRANSACT", "C:TRANSACT"};

RecordFile& open_file(Book& book, SourceLocation where = SourceLocation::current()) {
  if (!book.file || !book.file->IsOpen()) Fail(kBadFileNumber, where);
  return *book.file;
}

}  // namespace

void open_transaction_file(Console& con, Book& book) {
  con.screen.ClearScreen();
  ShowLine(con, " Which Disk Drive is the TRANSACT file on ");
  ShowLine(con, "");
  ShowLine(con, "     A - Default Disk Drive ");
  ShowLine(con, "     B - Drive B ");
  ShowLine(con, "     C - Drive C ");
  int drive = MenuKeyInRange(con, 1, 3);

  // Whatever book was open before is closed first, so its count never
  // outlives it.
  book.file.reset();
  book.max_record = 0;
  book.file = RecordFile::Open(con.files, con.settings, kFileNames[static_cast<size_t>(drive - 1)],
                               transaction_layout::kLength);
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
  read_transaction(book, n, book.current_transaction);
  book.current_in_file = InFile::kRecord;
}

namespace {

// Whether a field of the record in the file already holds the value about
// to be written, as read_transaction would read it.
bool holds_same_value(const Field& field, const Record& stored, const Record& fresh) {
  if (field.encoding == Encoding::kDouble) return stored.GetDouble(field) == fresh.GetDouble(field);
  if (field.name == transaction_layout::class_number.name ||
      field.name == transaction_layout::contractor_number.name) {
    return table_number_read_as(stored.GetByte(field)) == fresh.GetByte(field);
  }
  auto a = stored.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
  auto b = fresh.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
  return std::equal(a.begin(), a.end(), b.begin());
}

// The fields of `fresh` whose value differs from what `stored` holds go
// into `stored`; the rest keep their bytes. A double read and encoded again
// would lose the low bits of a 56-bit MBF mantissa, and a class or
// contractor number above 100 (read as 0) would be lost.
void take_changed_fields(Record& stored, const Record& fresh) {
  for (const Field& field : transaction_layout::kFields) {
    if (holds_same_value(field, stored, fresh)) continue;
    auto from = fresh.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
    std::copy(from.begin(), from.end(), stored.Bytes().begin() + field.offset);
  }
}

// The balances stored in record n, or those carried in the run when the
// book has no record before.
BankBalances balances_of(Book& book, RecordFile& file, long n) {
  if (n < 1) return book.balance_before;
  const Record& record = file.Read(n);
  return {record.GetDouble(transaction_layout::bank1_balance),
          record.GetDouble(transaction_layout::bank2_balance)};
}

// Writes the record of an entry as record n with its balances following
// those of record n - 1. When that record holds the balances the entry
// started from, they stay as the entry worked them out; after another
// desk's entries they are worked out again. A new record is written whole:
// nothing of what its place held before (an unused last record) stays.
void write_entry(Book& book, RecordFile& file, long n, bool whole) {
  TransactionRecord& t = book.current_transaction;
  const BankBalances before = balances_of(book, file, n - 1);
  if (before != book.balance_before) {
    const BankBalances after = balances_after(before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
  }
  if (whole) {
    encode_transaction(t, file.Buffer());
  } else {
    Record fresh(transaction_layout::kLength);
    encode_transaction(t, fresh);
    take_changed_fields(file.Read(n), fresh);
  }
  file.Write(n);
  file.Sync();
}

}  // namespace

void write_transaction(Book& book, long n) {
  RecordFile& file = open_file(book);
  Record fresh(transaction_layout::kLength);
  encode_transaction(book.current_transaction, fresh);
  {
    FileLock lock(file, LockKind::kExclusive);
    // A rewrite past the end would make a record no one entered.
    if (n < 1 || n > file.RecordCount()) Fail(kBadRecordNumber);
    // From the record as it is in the file now: another desk's change to a
    // field this one leaves alone stays.
    Record& stored = file.Read(n);
    take_changed_fields(stored, fresh);
    file.Write(n);
    file.Sync();
  }
  if (n > book.max_record) book.max_record = n;
}

void store_transaction(Book& book) {
  RecordFile& file = open_file(book);
  switch (book.current_in_file) {
    case InFile::kRecord: write_transaction(book, book.record_number); return;
    case InFile::kNewEntry: {
      FileLock lock(file, LockKind::kExclusive);
      // The entry takes its place now: the end of the book as other desks
      // have left it.
      const long n = RecordsInUse(file) + 1;
      write_entry(book, file, n, /*whole=*/true);
      book.record_number = n;
      book.max_record = n;
      book.current_in_file = InFile::kStoredEntry;
      return;
    }
    case InFile::kStoredEntry: {
      FileLock lock(file, LockKind::kExclusive);
      if (book.record_number < 1 || book.record_number > file.RecordCount()) Fail(kBadRecordNumber);
      write_entry(book, file, book.record_number, /*whole=*/false);
      return;
    }
  }
}

}  // namespace tb
