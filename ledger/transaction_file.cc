#include "ledger/transaction_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/readers.h"
#include "storage/failure.h"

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

namespace {

// Makes the record the transaction in hand, as this desk now knows it.
void load_record(Book& book, const Record& record) {
  decode_transaction_into(record, book.current_transaction);
  book.current_in_file = InFile::kRecord;
  book.as_read = book.current_transaction;
}

}  // namespace

const TransactionRecord& read_transaction(Book& book, long n, TransactionRecord& out) {
  if (n < 1) return out;
  decode_transaction_into(open_file(book).Read(n), out);
  return out;
}

void load_transaction(Book& book, long n) {
  if (n < 1) return;
  load_record(book, open_file(book).Read(n));
}

namespace {

namespace f = transaction_layout;

bool is_balance(const Field& field) {
  return field.offset == f::bank1_balance.offset || field.offset == f::bank2_balance.offset;
}

std::span<const uint8_t> field_bytes(const Record& record, const Field& field) {
  return record.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
}

// The fields other than the balances where `fresh` differs from `base`
// (both encoded from values, so an unchanged field compares equal) go into
// `stored`; the rest keep the bytes the file holds. A double read and
// encoded again would lose the low bits of a 56-bit MBF mantissa, and a
// class or contractor number above 100 (read as 0) would be lost.
void take_changed_fields(Record& stored, const Record& fresh, const Record& base) {
  for (const Field& field : f::kFields) {
    if (is_balance(field)) continue;
    const auto from = field_bytes(fresh, field);
    const auto was = field_bytes(base, field);
    if (std::equal(from.begin(), from.end(), was.begin())) continue;
    std::copy(from.begin(), from.end(), stored.Bytes().begin() + field.offset);
  }
}

BankBalances stored_balances(const Record& record) {
  return {record.GetDouble(f::bank1_balance), record.GetDouble(f::bank2_balance)};
}

// The balances after the record, from those before it.
BankBalances carried_past(const BankBalances& before, const Record& record) {
  const TransactionFigures t = decode_transaction_figures(record.Bytes().data());
  return balances_after(before, t.check_number, t.bank_number, t.amount);
}

// What the record adds to each bank's balance.
BankBalances effect_of(const Record& record) { return carried_past({0, 0}, record); }

// The balances stored in record n, or those carried in the run when the
// book has no record before.
BankBalances balances_of(Book& book, RecordFile& file, long n) {
  if (n < 1) return book.balance_before;
  return stored_balances(file.Read(n));
}

// Writes the record of a new entry as record n with its balances following
// those of record n - 1. When that record holds the balances the entry
// started from, they stay as the entry worked them out; after another
// desk's entries they are worked out again. The record is written whole:
// nothing of what its place held before (an unused last record) stays.
void write_new_entry(Book& book, RecordFile& file, long n) {
  TransactionRecord& t = book.current_transaction;
  const BankBalances before = balances_of(book, file, n - 1);
  if (before != book.balance_before) {
    const BankBalances after = balances_after(before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    book.balance_before = before;
  }
  encode_transaction(t, file.Buffer());
  file.Write(n);
  file.Sync();
}

// Record n with this desk's changed fields, written under the caller's
// lock and synced. When its effect on a bank changed, that bank's running
// balance is carried again from the record before (or, for record 1, from
// the opening balance the record implies, or `first_before` when given)
// through record n and every record in use after it; the other bank's
// bytes stay as stored. All the records are written before the one sync,
// record n first, so a cut before the sync is seen by `tallybook check` as
// the first record whose balance does not follow the one before.
// Answers the balances record n holds then.
BankBalances change_record(Book& book, RecordFile& file, long n, const Record& base,
                           const std::optional<BankBalances>& first_before) {
  Record fresh(f::kLength);
  encode_transaction(book.current_transaction, fresh);
  Record changed = file.Read(n);
  const BankBalances old_effect = effect_of(changed);
  take_changed_fields(changed, fresh, base);
  const BankBalances new_effect = effect_of(changed);
  const std::array<bool, 2> moved{old_effect[0] != new_effect[0], old_effect[1] != new_effect[1]};
  const std::array<const Field*, 2> balance_field{&f::bank1_balance, &f::bank2_balance};

  if (moved[0] || moved[1]) {
    BankBalances running{};
    if (n > 1) {
      running = stored_balances(file.Read(n - 1));
    } else if (first_before) {
      running = *first_before;
    } else {
      const BankBalances after = stored_balances(changed);
      running = {after[0] - old_effect[0], after[1] - old_effect[1]};
    }
    // Record n itself even where it is the unused last record.
    const long last = std::max(RecordsInUse(file), n);
    // Every carried balance is encoded once before any record is written,
    // so a balance that MBF cannot hold (OVERFLOW) leaves the book as it was
    // instead of rewritten up to that record.
    {
      BankBalances trial = running;
      Record probe = changed;
      for (long k = n; k <= last; ++k) {
        if (k > n) probe = file.Read(k);
        trial = carried_past(trial, probe);
        for (size_t b = 0; b < 2; ++b) {
          if (moved[b]) probe.SetDouble(*balance_field[b], trial[b]);
        }
      }
    }
    for (long k = n; k <= last; ++k) {
      if (k > n) changed = file.Read(k);
      running = carried_past(running, changed);
      for (size_t b = 0; b < 2; ++b) {
        if (moved[b]) changed.SetDouble(*balance_field[b], running[b]);
      }
      std::copy(changed.Bytes().begin(), changed.Bytes().end(), file.Buffer().Bytes().begin());
      file.Write(k);
      if (k == n) {
        // What record n holds, for the caller; `changed` moves on.
        book.current_transaction.bank1_balance = file.Buffer().GetDouble(f::bank1_balance);
        book.current_transaction.bank2_balance = file.Buffer().GetDouble(f::bank2_balance);
      }
    }
    file.Sync();
    return {book.current_transaction.bank1_balance, book.current_transaction.bank2_balance};
  }
  std::copy(changed.Bytes().begin(), changed.Bytes().end(), file.Buffer().Bytes().begin());
  file.Write(n);
  file.Sync();
  return stored_balances(changed);
}

// After a store: the balances as stored, and the record as this desk now
// knows it.
void note_stored(Book& book, const BankBalances& balances) {
  book.current_transaction.bank1_balance = balances[0];
  book.current_transaction.bank2_balance = balances[1];
  book.as_read = book.current_transaction;
}

// Whether record n holds the entry this desk stored there: every field but
// the balances as this desk last wrote it.
bool holds_stored_entry(Book& book, RecordFile& file, long n) {
  if (n < 1 || n > file.RecordCount()) return false;
  Record mine(f::kLength);
  encode_transaction(book.as_read, mine);
  const Record& stored = file.Read(n);
  for (const Field& field : f::kFields) {
    if (is_balance(field)) continue;
    const auto a = field_bytes(stored, field);
    const auto b = field_bytes(mine, field);
    if (!std::equal(a.begin(), a.end(), b.begin())) return false;
  }
  return true;
}

void append_entry(Book& book, RecordFile& file) {
  // The entry takes its place now: the end of the book as other desks
  // have left it.
  const long n = RecordsInUse(file) + 1;
  write_new_entry(book, file, n);
  book.record_number = n;
  book.max_record = n;
  book.current_in_file = InFile::kStoredEntry;
  book.stored_in_replacement = file.Replacements();
  note_stored(book, {book.current_transaction.bank1_balance, book.current_transaction.bank2_balance});
}

}  // namespace

void write_transaction(Book& book, long n) {
  RecordFile& file = open_file(book);
  Record base(f::kLength);
  encode_transaction(book.as_read, base);
  {
    FileLock lock(file, LockKind::kExclusive);
    // A rewrite past the end would make a record no one entered.
    if (n < 1 || n > file.RecordCount()) Fail(kBadRecordNumber);
    // From the record as it is in the file now: another desk's change to a
    // field this one leaves alone stays.
    change_record(book, file, n, base, std::nullopt);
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
    case InFile::kNewEntry: {
      FileLock lock(file, LockKind::kExclusive);
      append_entry(book, file);
      return;
    }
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
      if (n < 1 || n > file.RecordCount()) Fail(kBadRecordNumber);
      Record base(f::kLength);
      encode_transaction(book.as_read, base);
      // Record 1 follows the balances the entry started from.
      const BankBalances stored =
          change_record(book, file, n, base, n == 1 ? std::optional(book.balance_before) : std::nullopt);
      if (n > 1) book.balance_before = stored_balances(file.Read(n - 1));
      note_stored(book, stored);
      return;
    }
  }
}

}  // namespace tb
