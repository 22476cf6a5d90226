#include "books/statement/statement_match.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace tb::books {
namespace {

constexpr long kCheckNumberModulus = 10000;

bool IsCheck(const BookItem& item) { return item.kind != BookItem::Kind::kDeposit; }

// A check number counts on money out only: a bank's reference number on a
// deposit is no check.
bool HasCheckNumber(const StatementLine& line) { return line.check_number && line.cents < 0; }

bool PlainlyNotACheck(const StatementLine& line) {
  return line.not_a_check || TextSaysNotACheck(line.description);
}

// The lines with a check number, each against the items of its number:
// a number is surer than an amount, so these go first. The index is of
// the lines: the book is passed once, its items looked up there.
void MatchByNumber(const std::vector<StatementLine>& lines, const std::vector<BookItem>& items, Matching& m) {
  std::unordered_map<long, std::vector<size_t>> lines_by_number;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (HasCheckNumber(lines[l])) lines_by_number[*lines[l].check_number % kCheckNumberModulus].push_back(l);
  }
  if (lines_by_number.empty()) return;
  std::vector<std::vector<size_t>> candidates(lines.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsCheck(items[i])) continue;
    const auto found = lines_by_number.find(items[i].number % kCheckNumberModulus);
    if (found == lines_by_number.end()) continue;
    for (const size_t l : found->second) candidates[l].push_back(i);
  }

  for (size_t l = 0; l < lines.size(); ++l) {
    const StatementLine& line = lines[l];
    if (!HasCheckNumber(line)) continue;
    LineMatch& match = m.lines[l];
    std::vector<size_t> open_checks;
    std::vector<size_t> open_payroll;
    std::vector<size_t> cleared;
    std::vector<size_t> differing;
    for (const size_t i : candidates[l]) {
      if (m.item_used[i]) continue;
      if (Effect(items[i]) != line.cents) {
        differing.push_back(i);
      } else if (items[i].cleared) {
        cleared.push_back(i);
      } else {
        (items[i].kind == BookItem::Kind::kPayroll ? open_payroll : open_checks).push_back(i);
      }
    }
    if (open_checks.size() > 1 || open_payroll.size() > 1) {
      match.outcome = Outcome::kNeedsChoice;
      match.items = open_checks;
      match.items.insert(match.items.end(), open_payroll.begin(), open_payroll.end());
    } else if (!open_checks.empty() || !open_payroll.empty()) {
      match.outcome = Outcome::kMatched;
      match.items = open_checks;
      match.items.insert(match.items.end(), open_payroll.begin(), open_payroll.end());
      // The same check's cleared twin in the other file is this line's too.
      for (const size_t i : cleared) {
        const bool twin =
            items[i].kind == BookItem::Kind::kPayroll ? open_payroll.empty() : open_checks.empty();
        if (twin) match.items.push_back(i);
      }
    } else if (!cleared.empty()) {
      match.outcome = Outcome::kAlreadyCleared;
      match.items = cleared;
    } else if (!differing.empty()) {
      match.outcome = Outcome::kAmountDiffers;
      match.items = differing;
    }
    if (match.outcome == Outcome::kMatched || match.outcome == Outcome::kAlreadyCleared) {
      for (const size_t i : match.items) m.item_used[i] = true;
    }
  }
}

// Then the lines without one, by amount and date: first what fits each
// line, then how many lines each item fits.
void MatchByAmount(const std::vector<StatementLine>& lines, const std::vector<BookItem>& items,
                   const StatementDate& statement_end, Matching& m) {
  std::unordered_map<long long, std::vector<size_t>> lines_by_amount;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (!HasCheckNumber(lines[l])) lines_by_amount[lines[l].cents].push_back(l);
  }
  if (lines_by_amount.empty()) return;
  // What fits each line goes straight into its match; the count is of
  // lines, and an item fitting more than two is as good as two.
  std::vector<uint8_t> lines_fitted(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    if (m.item_used[i]) continue;
    const auto found = lines_by_amount.find(Effect(items[i]));
    if (found == lines_by_amount.end()) continue;
    const long item_day = BookDayNumber(items[i].month, items[i].day, statement_end);
    for (const size_t l : found->second) {
      if (IsCheck(items[i]) && PlainlyNotACheck(lines[l])) continue;
      if (std::labs(item_day - DayNumber(lines[l].date)) > kDateWindowDays) continue;
      m.lines[l].items.push_back(i);
      if (lines_fitted[i] < 2) ++lines_fitted[i];
    }
  }
  for (size_t l = 0; l < lines.size(); ++l) {
    LineMatch& match = m.lines[l];
    if (HasCheckNumber(lines[l]) || match.items.empty()) continue;
    // Only a deposit is matched by its amount alone: a check the bank pays
    // is known by its number, and a purchase of the same sum is no check.
    const size_t i = match.items[0];
    if (match.items.size() == 1 && lines_fitted[i] == 1 && !IsCheck(items[i])) {
      match.outcome = items[i].cleared ? Outcome::kAlreadyCleared : Outcome::kMatched;
      m.item_used[i] = true;
    } else {
      match.outcome = Outcome::kNeedsChoice;
    }
  }
}

}  // namespace

long BookDayNumber(int month, int day, const StatementDate& statement_end) {
  return DayNumber({statement_end.year, month, day});
}

Matching MatchStatement(const std::vector<StatementLine>& lines, const std::vector<BookItem>& items,
                        const StatementDate& statement_end) {
  Matching m;
  m.lines.resize(lines.size());
  m.item_used.assign(items.size(), false);
  MatchByNumber(lines, items, m);
  MatchByAmount(lines, items, statement_end, m);
  return m;
}

}  // namespace tb::books
