/*
 * Carries a statement's amounts from one given balance to the next and stops at the first that
 * does not match. Amounts before the first balance go unchecked, as there is nothing yet to
 * compare them with.
 */
#include "books/statement/csv_balances.h"

#include "books/statement/bank_statement.h"

namespace tb::books {
namespace {

// Sums past any balance stay there rather than wrap: they can equal no
// balance a file gives.
constexpr long long kFarPast = 4'000'000'000'000'000'000;

void Add(long long& sum, long long cents) {
  sum += cents;
  // Held after the addition, which leaves room: a sum at the bound plus an amount below 5e18 still
  // fits a long long.
  if (sum > kFarPast) sum = kFarPast;
  if (sum < -kFarPast) sum = -kFarPast;
}

}  // namespace

BalanceWalk WalkBalances(const std::vector<BalanceRow>& rows, bool newest_first) {
  BalanceWalk walk;
  std::optional<long long> known;
  long known_line = 0;
  long long since = 0;
  const size_t count = rows.size();
  for (size_t k = 0; k < count; ++k) {
    const BalanceRow& row = rows[newest_first ? count - 1 - k : k];
    if (row.cents) {
      // The row's amount goes in before its balance is compared: 100.00 known and -25.00 here must
      // give 75.00.
      Add(since, *row.cents);
      if (known) Add(*known, *row.cents);
    }
    if (!row.balance) continue;
    if (known && *known != *row.balance) {
      walk.disagreeing_line = row.line;
      walk.problem = "the balance " + CentsText(*row.balance) + " is not " + CentsText(*known) +
                     ", the balance of line " + std::to_string(known_line) + " with the amounts since (" +
                     CentsText(since) + "): the amounts do not add up to the balances";
      // The ending stays empty here.
      return walk;
    }
    known = row.balance;
    known_line = row.line;
    since = 0;
  }
  walk.ending = known;
  return walk;
}

}  // namespace tb::books
