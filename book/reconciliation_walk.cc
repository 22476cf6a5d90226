/*
 * Reduces one pass over the book to one bank's figures and its open items. take() sorts each
 * record to before or after the statement and keeps running sums, figures() derives the computer
 * balance from them once the pass is done, and the two walk functions drive both.
 */
#include "book/reconciliation_walk.h"

#include <cstring>

#include "storage/mbf.h"
#include "storage/record.h"

namespace tb {

namespace t = transaction_layout;

bool after_statement_day(const StatementDay& end, int month, int day) {
  return month > end.month || (month == end.month && day > end.day);
}

bool ReconciliationWalk::take(long n, const uint8_t* bytes, WalkedRecord& walked) {
  const bool next_year = year_.place(bytes[t::month.offset]) == 1;
  if (bytes[t::bank_number.offset] != bank_) return false;
  walked.number = n;
  walked.bytes = bytes;
  walked.month = bytes[t::month.offset];
  walked.day = bytes[t::day.offset];
  walked.check_number = transaction_bytes::check_number_of(bytes);
  walked.cleared = bytes[t::cleared.offset] == 'Y';
  walked.next_year = next_year;
  walked.after = next_year || after_statement_day(end_, walked.month, walked.day);
  if (!walked.after) {
    const Field& balance = bank_ == 1 ? t::bank1_balance : t::bank2_balance;
    // Overwritten by each such record, so the last in record order wins. A deposit of 50 dated
    // after the statement, then a check of 30 dated before it that stores 120, leaves 120 - 50 =
    // 70.
    std::memcpy(last_balance_.data(), bytes + balance.offset, last_balance_.size());
    moved_after_at_last_ = moved_after_;
    any_on_or_before_ = true;
    return true;
  }
  if (walked.check_number < 0) return true;  // moves no bank, counts nowhere
  const double amount = walked.amount();
  if (walked.check_number == 0) {
    sums_.deposits_after += amount;
    moved_after_ += amount;
  } else {
    sums_.checks_after += amount;
    moved_after_ -= amount;
  }
  return true;
}

// With no record on or before the statement the computer balance stays 0.
WalkFigures ReconciliationWalk::figures() const {
  WalkFigures f = sums_;
  // Less nothing for a book in date order: the stored balance as it is.
  if (any_on_or_before_) f.computer_balance = DecodeMbfDouble(last_balance_) - moved_after_at_last_;
  return f;
}

WalkFigures walk_reconciliation(const RecordRuns& runs, long records, int bank, StatementDay end,
                                const std::function<void(const WalkedRecord&)>& each) {
  ReconciliationWalk walk(bank, end);
  WalkedRecord walked;
  for (long first = 1; first <= records;) {
    long count = 0;
    // The run must hold at least one record, as `first` advances by its count.
    const uint8_t* bytes = runs(first, records - first + 1, count);
    for (long n = first; n < first + count; ++n, bytes += t::kLength) {
      if (walk.take(n, bytes, walked) && each) each(walked);
    }
    first += count;
  }
  return walk.figures();
}

ReconciliationBook walk_reconciliation_book(const RecordRuns& runs, long records, int bank,
                                            StatementDay end) {
  ReconciliationBook book;
  Record record(t::kLength);
  book.figures = walk_reconciliation(runs, records, bank, end, [&](const WalkedRecord& r) {
    if (r.after) return;
    OpenItem::Kind kind = OpenItem::Kind::kCheckToAsk;
    // take() has already put the next year's records after the statement, so month and day are
    // enough here.
    if (r.check_number == 0 && r.month == end.month && r.day == end.day) {
      kind = OpenItem::Kind::kDepositOnLastDay;
    } else if (r.check_number == 0 || r.cleared) {
      return;
    }
    // decode_transaction takes a Record, so the bytes are copied into one that is reused for each
    // item.
    std::memcpy(record.Bytes().data(), r.bytes, static_cast<size_t>(t::kLength));
    book.open_items.push_back({kind, r.number, decode_transaction(record)});
  });
  return book;
}

}  // namespace tb
