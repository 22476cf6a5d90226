/*
 * Sorts the old TRANSACT's records between two years and writes a book for each. walk_old_book
 * goes first, copying the old year's records when given a writer and gathering the totals, the
 * last check to carry and the first record to move. write_next_book then reads the same file again
 * with that result as its guide, so the records must not change between the two calls. Its
 * balances run as one chain through openings, carried checks and moved entries.
 */
#include "book/year_close_books.h"

#include <cstring>

#include "book/year_end_records.h"
#include "storage/mbf.h"

namespace tb {
namespace {

namespace f = transaction_layout;
constexpr size_t kRecordBytes = f::kLength;

// Only a capital Y counts as cleared; with another byte here the check is still outstanding.
bool cleared_at(const uint8_t* bytes) { return bytes[f::cleared.offset] == 'Y'; }

// A check of bank 1 or 2 still to be cleared at the bank.
bool is_outstanding_check(const TransactionFigures& t, const uint8_t* bytes) {
  // The number must be above 0, so neither a deposit (0) nor a negated check, which moves no bank,
  // is carried.
  return t.month != 0 && t.check_number > 0 && kept_bank(t.bank_number) != 0 && !cleared_at(bytes);
}

void put_balances(uint8_t* bytes, const BankBalances& balances) {
  const auto one = EncodeMbfDouble(balances[0]);
  const auto two = EncodeMbfDouble(balances[1]);
  std::memcpy(bytes + f::bank1_balance.offset, one.data(), one.size());
  std::memcpy(bytes + f::bank2_balance.offset, two.data(), two.size());
}

// Each record of first..last in order, straight from the read-ahead block.
template <typename Visit>
void walk_records(RecordFile& transact, long first, long last, Visit visit) {
  long count = 0;
  const uint8_t* bytes = nullptr;
  for (long n = first; n <= last; ++n, bytes += kRecordBytes, --count) {
    // A new run is fetched once the last is used up: a run of 3 counts down 3, 2, 1, and at 0 the
    // next is asked for. The bytes hold only until then, so visit must not keep the pointer.
    if (count == 0) bytes = transact.PeekRun(n, last - n + 1, count);
    visit(n, bytes);
  }
}

std::string trimmed_text(const uint8_t* bytes, const Field& field) {
  std::string text(reinterpret_cast<const char*>(bytes + field.offset), static_cast<size_t>(field.width));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

void add_record(BlockWriter& out, const TransactionRecord& t) {
  Record record(f::kLength);
  encode_transaction(t, record);
  out.Add(record.Bytes());
}

}  // namespace

OldBookWalk walk_old_book(RecordFile& transact, BlockWriter* old_book, bool list_checks) {
  OldBookWalk walk;
  walk.whole_records = transact.RecordCount();
  RecordYear years;
  // Until a record of the next year moves out of a bank, that bank's
  // balances stay as stored; after it each is carried from the one before.
  std::array<bool, 2> carrying{};
  BankBalances before{};
  std::array<uint8_t, kRecordBytes> copy{};
  walk_records(transact, 1, walk.whole_records, [&](long n, const uint8_t* bytes) {
    const TransactionFigures t = decode_transaction_figures(bytes);
    if (n == 1) {
      // The opening the first record implies, for a first record that moves.
      const BankBalances stored{t.bank1_balance, t.bank2_balance};
      // Starting from zero gives the record's own movement: a first deposit of 500 stored with a
      // balance of 1500 means the bank stood at 1000 before it.
      const BankBalances moved = balances_after({0, 0}, t.check_number, t.bank_number, t.amount);
      before = {stored[0] - moved[0], stored[1] - moved[1]};
    }
    // Copied before place() sees this record, so that write_next_book can start at the first moved
    // record and judge it the same way.
    const RecordYear year_before = years;
    const int place = t.month == 0 ? 0 : years.place(t.month);
    if (place == 1) {
      if (walk.first_moved == 0) {
        walk.first_moved = n;
        walk.year_before_first_moved = year_before;
      }
      ++walk.moved_entries;
      const int bank = kept_bank(t.bank_number);
      // A record that moves neither bank leaves the stored balances after it right, so it does not
      // start the carrying.
      if (bank != 0 && balance_direction(t.check_number) != 0) carrying[static_cast<size_t>(bank - 1)] = true;
      return;
    }
    // A moved record returns before changing `before`, so its amount drops out here: at 1000, with
    // a deposit of 200 moved out, a check of 50 stored with 1150 now gets 950.
    const BankBalances carried = balances_after(before, t.check_number, t.bank_number, t.amount);
    const BankBalances after{carrying[0] ? carried[0] : t.bank1_balance,
                             carrying[1] ? carried[1] : t.bank2_balance};
    before = after;
    if (old_book != nullptr) {
      if (carrying[0] || carrying[1]) {
        std::memcpy(copy.data(), bytes, kRecordBytes);
        put_balances(copy.data(), after);
        old_book->Add(copy);
      } else {
        old_book->Add(std::span(bytes, kRecordBytes));
      }
    }
    if (is_outstanding_check(t, bytes)) {
      const int bank = kept_bank(t.bank_number);
      walk.outstanding[static_cast<size_t>(bank - 1)] += t.amount;
      ++walk.carried_checks[static_cast<size_t>(bank - 1)];
      walk.last_carried = n;
      if (list_checks) {
        walk.listed.push_back(
            {n, bank, t.check_number, t.month, t.day, trimmed_text(bytes, f::payee), t.amount});
      }
    }
  });
  walk.closing = before;
  return walk;
}

void write_next_book(RecordFile& transact, const OldBookWalk& walk, int year, NewFile& new_book) {
  BankBalances balances{};
  long written = 0;
  BlockWriter head(new_book, 0);
  for (int bank = 1; bank <= 2; ++bank) {
    // A closing balance of 1000 with a check of 200 outstanding opens at 1200, and the carried
    // check brings it back to 1000. An opening of 0 needs no record, as the balances start at 0.
    const double opening = opening_of(walk, bank);
    if (opening == 0) continue;
    TransactionRecord t;
    t.month = 1;
    t.day = 1;
    t.description = std::string(kOpeningDescription);
    t.amount = opening;
    t.cleared = "Y";
    t.bank_number = bank;
    balances = balances_after(balances, t);
    t.bank1_balance = balances[0];
    t.bank2_balance = balances[1];
    add_record(head, t);
    ++written;
  }

  // The checks not cleared, as they stand in the old book.
  if (walk.last_carried > 0) {
    RecordYear years;
    TransactionRecord t;
    walk_records(transact, 1, walk.last_carried, [&](long, const uint8_t* bytes) {
      const TransactionFigures figures = decode_transaction_figures(bytes);
      // The year is judged before the outstanding test, so that place() sees each dated record in
      // order, just as in walk_old_book.
      if (figures.month == 0 || years.place(figures.month) != 0) return;
      if (!is_outstanding_check(figures, bytes)) return;
      t.month = 1;
      t.day = 1;
      t.description = carried_check_description(figures.month, figures.day, year);
      t.payee = trimmed_text(bytes, f::payee);
      t.amount = figures.amount;
      t.check_number = figures.check_number;
      t.cleared = "N";
      t.bank_number = figures.bank_number;
      balances = balances_after(balances, t);
      t.bank1_balance = balances[0];
      t.bank2_balance = balances[1];
      add_record(head, t);
      ++written;
    });
  }
  // The head is written out before a second writer starts right behind it: after two openings and
  // three carried checks, the first moved entry becomes record 6.
  head.Flush();

  // The next year's entries, whole but for their balances.
  if (walk.first_moved > 0) {
    BlockWriter tail(new_book, written * static_cast<long long>(kRecordBytes));
    RecordYear years = walk.year_before_first_moved;
    std::array<uint8_t, kRecordBytes> copy{};
    walk_records(transact, walk.first_moved, walk.whole_records, [&](long, const uint8_t* bytes) {
      const TransactionFigures t = decode_transaction_figures(bytes);
      if (t.month == 0 || years.place(t.month) != 1) return;
      // The openings less the carried checks have left the balances at the old year's closing, and
      // the moved entries go on from there.
      balances = balances_after(balances, t.check_number, t.bank_number, t.amount);
      std::memcpy(copy.data(), bytes, kRecordBytes);
      put_balances(copy.data(), balances);
      tail.Add(copy);
    });
    tail.Flush();
  }
}

}  // namespace tb
