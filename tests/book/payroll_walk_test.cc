// The payroll checks' walk: Payck's years told by the months wrapping back,
// the last year anchored on today, and each record placed against the
// statement's last day by its year, month and day.
#include "book/payroll_walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

// 2026 month by month (the 15th, $100 times the month, check 5000 + the
// month), cleared but for June, November and December; then, in
// `with_january`, 2027's first check, open.
std::vector<PayrollCheckRecord> Payck(bool with_january) {
  std::vector<PayrollCheckRecord> checks;
  for (int month = 1; month <= 12; ++month) {
    const bool open = month == 6 || month >= 11;
    checks.push_back({month, 15, 100.0 * month, open ? 5000 + month : -(5000 + month)});
  }
  if (with_january) checks.push_back({1, 10, 77, 5013});
  return checks;
}

struct Walked {
  std::vector<int> open;
  double after = 0;
  std::vector<int> years;
};

Walked Walk(const std::vector<PayrollCheckRecord>& payck, YearDay statement, YearDay today) {
  Walked w;
  const PayrollWalk walk = walk_payroll_checks(
      [&payck](long n) { return payck[static_cast<size_t>(n - 1)]; }, static_cast<long>(payck.size()),
      statement, today, [&w](const WalkedPayrollCheck& r) { w.years.push_back(r.year); });
  for (const OpenPayrollItem& item : walk.open_checks) w.open.push_back(item.check.check_number);
  w.after = walk.payroll_after;
  return w;
}

TEST(PayrollWalkTest, EachRecordInItsYear) {
  struct Case {
    const char* what;
    bool with_january;
    YearDay statement;
    YearDay today;
    std::vector<int> open;
    double after;
  };
  const YearDay jan2027{2027, 1, 31};
  const YearDay dec2026{2026, 12, 31};
  const YearDay jun2026{2026, 6, 30};
  const Case cases[] = {
      {"January's statement, on 4 January", true, jan2027, {2027, 1, 4}, {5006, 5011, 5012, 5013}, 0},
      {"January's statement, on 15 June", true, jan2027, {2027, 6, 15}, {5006, 5011, 5012, 5013}, 0},
      {"January's statement, on 31 December", true, jan2027, {2027, 12, 31}, {5006, 5011, 5012, 5013}, 0},
      {"no 2027 check yet, on 4 January", false, jan2027, {2027, 1, 4}, {5006, 5011, 5012}, 0},
      {"no 2027 check yet, on 15 June", false, jan2027, {2027, 6, 15}, {5006, 5011, 5012}, 0},
      {"December's statement, on 4 January", true, dec2026, {2027, 1, 4}, {5006, 5011, 5012}, 77},
      {"December's statement, on 15 June", true, dec2026, {2027, 6, 15}, {5006, 5011, 5012}, 77},
      {"December's statement, on 31 December", true, dec2026, {2027, 12, 31}, {5006, 5011, 5012}, 77},
      {"December's statement before the year's close", false, dec2026, {2026, 12, 31}, {5006, 5011, 5012}, 0},
      {"June's statement ends the walk at July", true, jun2026, {2027, 1, 4}, {5006}, 5777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PayrollCheckRecord> payck = Payck(c.with_january);
    const Walked w = Walk(payck, c.statement, c.today);
    EXPECT_EQ(w.open, c.open);
    EXPECT_DOUBLE_EQ(w.after, c.after);
    std::vector<int> years(12, 2026);
    if (c.with_january) years.push_back(2027);
    EXPECT_EQ(w.years, years);
  }
}

TEST(PayrollWalkTest, YearsToldByTheMonthsWrappingBack) {
  struct Case {
    const char* what;
    std::vector<int> months;
    YearDay today;
    std::vector<int> years;
  };
  const Case cases[] = {
      {"three years, the last one today's",
       {11, 12, 1, 6, 12, 2, 3},
       {2027, 3, 1},
       {2025, 2025, 2026, 2026, 2026, 2027, 2027}},
      {"the last year's highest month two after today's is last year", {3, 5}, {2027, 3, 20}, {2026, 2026}},
      {"a check dated into next month is this year's", {2, 3}, {2027, 2, 20}, {2027, 2027}},
      {"a month back within six months is no new year",
       {8, 9, 3, 10},
       {2026, 10, 1},
       {2026, 2026, 2026, 2026}},
      {"an unsound month tells nothing", {12, 0, 200, 1}, {2027, 1, 4}, {2026, 2026, 2026, 2027}},
      {"no sound month at all is today's year", {0, 0}, {2027, 6, 15}, {2027, 2027}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PayrollCheckRecord> payck;
    for (const int month : c.months) payck.push_back({month, 1, 1, 1});
    EXPECT_EQ(Walk(payck, {1, 1, 1}, c.today).years, c.years);
  }
}

// A closed year's folder keeps the copy of Payck made at its close: its
// last year is the closed year's, whenever December is reconciled there.
TEST(PayrollWalkTest, AClosedYearsPayckEndsInThatYear) {
  struct Case {
    const char* what;
    std::optional<BookYear> book_year;
    YearDay today;
    YearDay anchor;
  };
  const Case cases[] = {
      {"no YEAR", std::nullopt, {2027, 12, 31}, {2027, 12, 31}},
      {"the open book", BookYear{2027, false}, {2027, 12, 31}, {2027, 12, 31}},
      {"a closed year, on 4 January", BookYear{2026, true}, {2027, 1, 4}, {2026, 12, 31}},
      {"a closed year, on 31 December", BookYear{2026, true}, {2027, 12, 31}, {2026, 12, 31}},
      {"a closed year, today in it", BookYear{2026, true}, {2026, 12, 31}, {2026, 12, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const YearDay anchor = payroll_anchor(c.book_year, c.today);
    EXPECT_EQ(anchor.year, c.anchor.year);
    EXPECT_EQ(anchor.month, c.anchor.month);
    EXPECT_EQ(anchor.day, c.anchor.day);
  }
  // December's statement in the closed folder on 31 December of the next
  // year asks about December's open checks, none of them after it.
  const Walked w = Walk(Payck(false), {2026, 12, 31}, payroll_anchor(BookYear{2026, true}, {2027, 12, 31}));
  EXPECT_EQ(w.open, (std::vector<int>{5006, 5011, 5012}));
  EXPECT_DOUBLE_EQ(w.after, 0);
}

}  // namespace
}  // namespace tb
