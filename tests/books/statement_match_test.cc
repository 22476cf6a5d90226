// The matching rules, one table of cases: bank lines against book items.
#include "books/statement/statement_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::books {
namespace {

using Kind = BookItem::Kind;

StatementLine Line(int year, int month, int day, long long cents, std::optional<long> check = std::nullopt) {
  return {0, {year, month, day}, cents, check, ""};
}

BookItem Check(int number, int month, int day, long long cents, bool cleared = false) {
  return {Kind::kCheck, number, month, day, cents, cleared};
}
BookItem Deposit(int month, int day, long long cents) {
  return {Kind::kDeposit, 0, month, day, cents, false};
}
BookItem Payroll(int number, int month, int day, long long cents, bool cleared = false) {
  return {Kind::kPayroll, number, month, day, cents, cleared};
}

struct Expected {
  Outcome outcome;
  std::vector<size_t> items;
};

struct Case {
  const char* name;
  StatementDate end;
  std::vector<StatementLine> lines;
  std::vector<BookItem> items;
  std::vector<Expected> expected;  // one per line
};

const StatementDate kJan31{2026, 1, 31};

TEST(StatementMatchTest, Rules) {
  const Case cases[] = {
      {"exact match by number and amount",
       kJan31,
       {Line(2026, 1, 9, -10319, 3001)},
       {Check(3001, 1, 5, 10319)},
       {{Outcome::kMatched, {0}}}},
      {"number only: the amount differs, never matched",
       kJan31,
       {Line(2026, 1, 9, -10391, 3001)},
       {Check(3001, 1, 5, 10319)},
       {{Outcome::kAmountDiffers, {0}}}},
      {"a number the book does not have",
       kJan31,
       {Line(2026, 1, 9, -10319, 3999)},
       {Check(3001, 1, 5, 10319)},
       {{Outcome::kStatementOnly, {}}}},
      {"a number matches whatever the date",
       kJan31,
       {Line(2026, 1, 30, -10319, 3001)},
       {Check(3001, 1, 2, 10319)},
       {{Outcome::kMatched, {0}}}},
      {"a five-digit bank check number compares modulo 10000",
       kJan31,
       {Line(2026, 1, 9, -10319, 13001)},
       {Check(3001, 1, 5, 10319)},
       {{Outcome::kMatched, {0}}}},
      {"check number 10000 is 0000 at the bank",
       kJan31,
       {Line(2026, 1, 9, -500, 20000)},
       {Check(10000, 1, 5, 500)},
       {{Outcome::kMatched, {0}}}},
      {"already cleared",
       kJan31,
       {Line(2026, 1, 9, -10319, 3001)},
       {Check(3001, 1, 5, 10319, true)},
       {{Outcome::kAlreadyCleared, {0}}}},
      {"the same check in TRANSACT (cleared) and open in Payck",
       kJan31,
       {Line(2026, 1, 16, -60164, 5001)},
       {Check(5001, 1, 15, 60164, true), Payroll(5001, 1, 15, 60164)},
       {{Outcome::kMatched, {1, 0}}}},
      {"a payroll check by its number",
       kJan31,
       {Line(2026, 1, 16, -60164, 5001)},
       {Payroll(5001, 1, 15, 60164)},
       {{Outcome::kMatched, {0}}}},
      {"two open checks of one number and amount need a choice",
       kJan31,
       {Line(2026, 1, 9, -500, 44)},
       {Check(44, 1, 5, 500), Check(10044, 1, 6, 500)},
       {{Outcome::kNeedsChoice, {0, 1}}}},
      {"a deposit by amount within the window",
       kJan31,
       {Line(2026, 1, 12, 34900)},
       {Deposit(1, 8, 34900)},
       {{Outcome::kMatched, {0}}}},
      {"4 days after is inside the window",
       kJan31,
       {Line(2026, 1, 12, 100)},
       {Deposit(1, 8, 100)},
       {{Outcome::kMatched, {0}}}},
      {"4 days before is inside the window",
       kJan31,
       {Line(2026, 1, 4, 100)},
       {Deposit(1, 8, 100)},
       {{Outcome::kMatched, {0}}}},
      {"5 days after is outside",
       kJan31,
       {Line(2026, 1, 13, 100)},
       {Deposit(1, 8, 100)},
       {{Outcome::kStatementOnly, {}}}},
      {"5 days before is outside",
       kJan31,
       {Line(2026, 1, 3, 100)},
       {Deposit(1, 8, 100)},
       {{Outcome::kStatementOnly, {}}}},
      {"amounts compare in cents",
       kJan31,
       {Line(2026, 1, 8, 101)},
       {Deposit(1, 8, 100)},
       {{Outcome::kStatementOnly, {}}}},
      {"a check without its number on the statement, by amount",
       kJan31,
       {Line(2026, 1, 7, -65000)},
       {Check(3006, 1, 5, 65000)},
       {{Outcome::kMatched, {0}}}},
      {"a debit never matches a deposit of its size",
       kJan31,
       {Line(2026, 1, 8, -100)},
       {Deposit(1, 8, 100)},
       {{Outcome::kStatementOnly, {}}}},
      {"an adjusting deposit below zero matches a debit",
       kJan31,
       {Line(2026, 1, 31, -3600)},
       {Deposit(1, 31, -3600)},
       {{Outcome::kMatched, {0}}}},
      {"two records of one amount in the window need a choice",
       kJan31,
       {Line(2026, 1, 10, 5000)},
       {Deposit(1, 8, 5000), Deposit(1, 11, 5000)},
       {{Outcome::kNeedsChoice, {0, 1}}}},
      {"two lines and one record: neither is decided",
       kJan31,
       {Line(2026, 1, 8, 5000), Line(2026, 1, 9, 5000)},
       {Deposit(1, 8, 5000)},
       {{Outcome::kNeedsChoice, {0}}, {Outcome::kNeedsChoice, {0}}}},
      {"two lines and two records apart: each its own",
       kJan31,
       {Line(2026, 1, 2, 5000), Line(2026, 1, 20, 5000)},
       {Deposit(1, 2, 5000), Deposit(1, 20, 5000)},
       {{Outcome::kMatched, {0}}, {Outcome::kMatched, {1}}}},
      {"a record used by number is not used again by amount",
       kJan31,
       {Line(2026, 1, 9, -500, 77), Line(2026, 1, 9, -500)},
       {Check(77, 1, 8, 500)},
       {{Outcome::kMatched, {0}}, {Outcome::kStatementOnly, {}}}},
      {"the same check number twice on the statement",
       kJan31,
       {Line(2026, 1, 9, -500, 77), Line(2026, 1, 10, -500, 77)},
       {Check(77, 1, 8, 500)},
       {{Outcome::kMatched, {0}}, {Outcome::kStatementOnly, {}}}},
      {"a corrected check: the net of its two records",
       kJan31,
       {Line(2026, 2, 24, -124850, 3014)},
       {Check(3014, 2, 21, 124850 - 3600)},
       {{Outcome::kAmountDiffers, {0}}}},
      {"a number on a credit is a reference, not a check",
       kJan31,
       {Line(2026, 1, 8, 100, 3001)},
       {Check(3001, 1, 5, 100), Deposit(1, 8, 100)},
       {{Outcome::kMatched, {1}}}},
      {"December's deposit on January's statement",
       StatementDate{2027, 1, 31},
       {Line(2027, 1, 2, 52975)},
       {Deposit(12, 30, 52975)},
       {{Outcome::kMatched, {0}}}},
      {"January's book record on January's statement of the next year",
       StatementDate{2027, 1, 31},
       {Line(2027, 1, 2, 700)},
       {Deposit(1, 2, 700)},
       {{Outcome::kMatched, {0}}}},
      {"a record from the book's spring is no match for a line of the next winter",
       StatementDate{2027, 1, 31},
       {Line(2027, 1, 2, 700)},
       {Deposit(3, 1, 700)},
       {{Outcome::kStatementOnly, {}}}},
      {"December's check paid in January by number",
       StatementDate{2027, 1, 31},
       {Line(2027, 1, 4, -140000, 3080)},
       {Check(3080, 12, 28, 140000)},
       {{Outcome::kMatched, {0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Matching m = MatchStatement(c.lines, c.items, c.end);
    ASSERT_EQ(m.lines.size(), c.expected.size());
    for (size_t l = 0; l < c.expected.size(); ++l) {
      EXPECT_EQ(m.lines[l].outcome, c.expected[l].outcome) << "line " << l;
      EXPECT_EQ(m.lines[l].items, c.expected[l].items) << "line " << l;
    }
  }
}

TEST(StatementMatchTest, CorrectedCheckMatchesItsNet) {
  // The book's two records of check 3014 come to 1248.50 together.
  const Matching m = MatchStatement({Line(2026, 2, 24, -124850, 3014)}, {Check(3014, 2, 21, 124850)}, kJan31);
  EXPECT_EQ(m.lines[0].outcome, Outcome::kMatched);
}

TEST(StatementMatchTest, BookDatesTakeTheStatementsYear) {
  EXPECT_EQ(BookDayNumber(12, 28, {2027, 1, 31}), DayNumber({2026, 12, 28}));
  EXPECT_EQ(BookDayNumber(1, 5, {2027, 1, 31}), DayNumber({2027, 1, 5}));
  EXPECT_EQ(BookDayNumber(3, 1, {2026, 12, 31}), DayNumber({2026, 3, 1}));
  EXPECT_EQ(BookDayNumber(1, 5, {2026, 12, 31}), DayNumber({2027, 1, 5}));
  EXPECT_EQ(BookDayNumber(6, 30, {2026, 12, 31}), DayNumber({2026, 6, 30}));
}

}  // namespace
}  // namespace tb::books
