// TRANSACT's records as whole-book work reads them: each record's figures
// in millionths at the book's precision, with what makes it unsound, and
// the balance rules by kind.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "book/decimal_amounts.h"
#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb {

// What can make a record unsound, one bit each.
enum Problem : unsigned {
  kMonthOutOfRange = 1,
  kDayOutOfRange = 2,
  kAmountOutOfRange = 4,
  kBank1BalanceOutOfRange = 8,
  kBank2BalanceOutOfRange = 16,
};

// The figures of one record, decoded without its texts.
struct BookEntry {
  long number = 0;
  int month = 0;
  int day = 0;
  // As read_transaction holds them: a class or contractor above 100 is 0.
  int class_number = 0;
  int contractor_number = 0;
  int check_number = 0;
  int bank_number = 0;
  // The amount and the stored balances of banks 1 and 2 in millionths,
  // rounded to the book's precision; nothing when out of range.
  std::optional<long long> amount;
  std::array<std::optional<long long>, 2> balance;
  // Problem bits; 0 when the record can be read soundly.
  unsigned problems = 0;
  // Every byte zero: never written.
  bool all_zero = false;
};

// Record n's figures from its kLength bytes, amounts at `places`.
BookEntry EntryOf(long n, const uint8_t* bytes, int places);

// The book's precision in decimal places: the most any amount of records
// 1 to `records` has, at least kFewestPlaces, at most kMostPlaces.
int BookPlaces(RecordFile& transact, long records);

// What a record does to the balance of bank 1 or 2, in millionths: plus the
// amount for a deposit (check number 0), minus it for a check (above 0),
// nothing otherwise. Needs the amount in range.
// Inline: the check calls it twice for every record of the book.
inline long long BalanceEffect(const BookEntry& entry, int bank) {
  if (kept_bank(entry.bank_number) != bank || !entry.amount) return 0;
  return balance_direction(entry.check_number) * *entry.amount;
}

// The balances before record 1: its stored balances less its own effect
// (zero when record 1 cannot give them). A book begun while the ledger held
// the balances of another file starts from those.
std::array<long long, 2> OpeningBalances(const BookEntry& first);

// The problems of one record, each with its value: "month 13 out of range".
void WriteProblems(std::ostream& out, const BookEntry& entry, std::string_view separator);
// The kinds of problem a run of records had: "month out of range, day out
// of range".
void WriteProblemKinds(std::ostream& out, unsigned problems);

// Consecutive unsound records, so that a run of them is said once however
// long it is. Add every record in order; a run ends at the first sound
// record, or at Finish.
class UnsoundRun {
 public:
  // Told the first record of a run, its last and the problem kinds of all.
  using Report = std::function<void(const BookEntry& first, long last, unsigned problems)>;
  explicit UnsoundRun(Report report) : report_(std::move(report)) {}
  void Add(const BookEntry& entry) {
    if (entry.problems == 0) {
      Finish();
      return;
    }
    if (last_ == 0) first_ = entry;
    last_ = entry.number;
    problems_ |= entry.problems;
  }
  void Finish() {
    if (last_ != 0) report_(first_, last_, problems_);
    last_ = 0;
    problems_ = 0;
  }

 private:
  Report report_;
  BookEntry first_;
  long last_ = 0;
  unsigned problems_ = 0;
};

}  // namespace tb
