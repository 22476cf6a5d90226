// A CSV statement's amounts checked against its running balance column:
// a decimal mark read wrongly, a line lost or a line read twice shows as a
// balance that does not follow, and the file is refused there rather than
// matched.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tb::books {

// One row in the file's order: a bank line's amount, or a row of a
// balance alone (an opening or closing balance); its balance when the
// bank gave one.
struct BalanceRow {
  long line = 0;
  std::optional<long long> cents;
  std::optional<long long> balance;
};

struct BalanceWalk {
  // The balance after the newest row: the last given balance with the
  // amounts after it. Nothing when no row gives one.
  std::optional<long long> ending;
  // The first row whose balance is not the one before it with the amounts
  // since; 0 when every balance follows.
  long disagreeing_line = 0;
  std::string problem;
};

// Walks the rows oldest first (the file's order, or reversed when the
// file lists newest first).
BalanceWalk WalkBalances(const std::vector<BalanceRow>& rows, bool newest_first);

}  // namespace tb::books
