#include "book/record_changes.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "book/carry_mark.h"
#include "book/closed_year_sync.h"
#include "book/ending_signals.h"
#include "formats/payck.h"
#include "storage/failure.h"

namespace tb {
namespace {

namespace f = transaction_layout;

constexpr std::array<const Field*, 2> kBalanceFields{&f::bank1_balance, &f::bank2_balance};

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

void write_from(RecordFile& file, const Record& record, long n) {
  std::copy(record.Bytes().begin(), record.Bytes().end(), file.Buffer().Bytes().begin());
  file.Write(n);
}

// The carried banks' running balances of record `first` (as `record`) and
// of every later record to `last`, from `running`; the other bank's bytes
// stay as stored. Written unless `write` is false, not synced. Throws
// OVERFLOW for a balance MBF cannot hold, so that a pass that writes
// nothing first shows the carry fits: every balance is then encoded before
// anything is written, mark included, and a refused carry leaves the book
// and its folder as they were.
void carry_balances(RecordFile& file, long first, Record record, const CarryBanks& banks,
                    BankBalances running, long last, bool write) {
  for (long k = first; k <= last; ++k) {
    if (k > first) record = file.Read(k);
    running = carried_past(running, record);
    for (size_t b = 0; b < 2; ++b) {
      if (banks[b]) record.SetDouble(*kBalanceFields[b], running[b]);
    }
    if (write) write_from(file, record, k);
  }
}

// The carry from `carry.first_record` as one step that cannot be left half
// done: its mark is on stable storage before the first record is written
// and taken away once they all are, and the ending signals wait meanwhile.
void carry_with_mark(RecordFile& file, const BalanceCarry& carry, Record first) {
  // Record `first` itself even where it is the unused last record.
  const long last = std::max(RecordsInUse(file), carry.first_record);
  carry_balances(file, carry.first_record, first, carry.banks, carry.before, last, /*write=*/false);
  const EndingSignalsHeld held;
  write_carry_mark(file, carry);
  carry_balances(file, carry.first_record, std::move(first), carry.banks, carry.before, last, /*write=*/true);
  file.Sync();
  remove_carry_mark(file);
}

// Whether the mark belongs to the book now under the name: a restore put
// in its place since would not end where the carry starts, or would not
// hold the balances it starts from in the record before.
bool mark_fits(RecordFile& file, const BalanceCarry& carry) {
  if (carry.first_record > file.RecordCount()) return false;
  if (carry.first_record == 1) return true;
  const BankBalances before = stored_balances(file.Read(carry.first_record - 1));
  for (size_t b = 0; b < 2; ++b) {
    if (carry.banks[b] && before[b] != carry.before[b]) return false;
  }
  return true;
}

// The exclusive lock of one change, with any carry left unfinished
// finished first.
class ChangeLock {
 public:
  explicit ChangeLock(RecordFile& file, SourceLocation where = SourceLocation::current())
      : lock_(file, LockKind::kExclusive, where) {
    finish_balance_carry(file);
  }

 private:
  FileLock lock_;
};

}  // namespace

bool finish_balance_carry(RecordFile& transact) {
  FileLock lock(transact, LockKind::kExclusive);
  const FoundCarryMark found = read_carry_mark(transact);
  if (!found.present) return false;
  if (!found.carry || !mark_fits(transact, *found.carry)) {
    // A mark cut before it was synced (no record was written after it),
    // or one of another book: nothing to finish.
    const EndingSignalsHeld held;
    remove_carry_mark(transact);
    return false;
  }
  // A copy: the file's buffer moves on as the carry reads.
  Record first = transact.Read(found.carry->first_record);
  carry_with_mark(transact, *found.carry, std::move(first));
  return true;
}

long append_transaction(RecordFile& file, TransactionRecord& t, BankBalances& started_from) {
  const ChangeLock lock(file);
  // The entry takes its place now: the end of the book as other desks
  // have left it.
  const long n = RecordsInUse(file) + 1;
  const BankBalances before = n > 1 ? stored_balances(file.Read(n - 1)) : started_from;
  if (before != started_from) {
    const BankBalances after = balances_after(before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    started_from = before;
  }
  // Written whole: nothing of what its place held before (an unused last
  // record) stays.
  encode_transaction(t, file.Buffer());
  file.Write(n);
  file.Sync();
  follow_closed_year_change(file);
  return n;
}

BankBalances change_transaction(RecordFile& file, long n, const TransactionRecord& changed,
                                const TransactionRecord& as_read,
                                const std::optional<BankBalances>& first_before) {
  Record fresh(f::kLength);
  encode_transaction(changed, fresh);
  Record base(f::kLength);
  encode_transaction(as_read, base);
  const ChangeLock lock(file);
  // A rewrite past the end would make a record no one entered.
  if (n < 1 || n > file.RecordCount()) Fail(kBadRecordNumber);
  Record record = file.Read(n);
  const BankBalances old_effect = effect_of(record);
  take_changed_fields(record, fresh, base);
  const BankBalances new_effect = effect_of(record);
  const CarryBanks moved{old_effect[0] != new_effect[0], old_effect[1] != new_effect[1]};
  if (!moved[0] && !moved[1]) {
    write_from(file, record, n);
    file.Sync();
    const BankBalances stored = stored_balances(record);
    follow_closed_year_change(file);
    return stored;
  }
  BankBalances running{};
  if (n > 1) {
    running = stored_balances(file.Read(n - 1));
  } else if (first_before) {
    running = *first_before;
  } else {
    const BankBalances after = stored_balances(record);
    running = {after[0] - old_effect[0], after[1] - old_effect[1]};
  }
  carry_with_mark(file, BalanceCarry{n, moved, running}, record);
  follow_closed_year_change(file);
  return stored_balances(file.Read(n));
}

MarkResult mark_check_cleared(RecordFile& transact, long n, int bank, int check_number, double amount) {
  const ChangeLock lock(transact);
  if (n < 1 || n > transact.RecordCount()) return MarkResult::kNoSuchRecord;
  Record& record = transact.Read(n);
  if (record.GetByte(f::bank_number) != bank) return MarkResult::kOtherBank;
  if (record.GetInt16(f::check_number) != check_number) return MarkResult::kOtherCheckNumber;
  if (record.GetDouble(f::amount) != amount) return MarkResult::kOtherAmount;
  if (record.GetText(f::cleared) == "Y") return MarkResult::kAlreadyMarked;
  // Only the flag byte changes; every other byte goes back as read, so
  // amounts and balances keep every bit of their MBF form and a stray class
  // or contractor byte is not reset.
  record.SetText(f::cleared, "Y");
  transact.Write(n);
  transact.Sync();
  follow_closed_year_change(transact);
  return MarkResult::kMarked;
}

MarkResult mark_payroll_cleared(RecordFile& payck, long n, int check_number, double amount) {
  namespace p = payroll_layout;
  FileLock lock(payck, LockKind::kExclusive);
  // A rewrite past the end would append a record the payroll program
  // never wrote.
  if (n < 1 || n > payck.RecordCount()) return MarkResult::kNoSuchRecord;
  Record& record = payck.Read(n);
  const int stored = record.GetInt16(p::check_number);
  if (stored != check_number && stored != -check_number) return MarkResult::kOtherCheckNumber;
  if (record.GetDouble(p::check_amount) != amount) return MarkResult::kOtherAmount;
  if (stored < 0) return MarkResult::kAlreadyMarked;
  // Only the two bytes of the check number change.
  record.SetInt16(p::check_number, -check_number);
  payck.Write(n);
  payck.Sync();
  return MarkResult::kMarked;
}

}  // namespace tb
