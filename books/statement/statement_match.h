// Bank lines matched to the book: pure functions over plain lists, so
// every rule has its table of cases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "books/statement/bank_statement.h"

namespace tb::books {

// One thing of the book a bank line can be: a check of TRANSACT (all its
// records of one check number, a correction sharing its check's number), a
// deposit of TRANSACT, or a payroll check of Payck.
// Sixteen bytes: a statement of a large book has tens of thousands.
struct BookItem {
  enum class Kind : uint8_t { kCheck, kDeposit, kPayroll };
  Kind kind = Kind::kCheck;
  // A check whose every record is marked cleared; a payroll check stored
  // negated.
  bool cleared = false;
  uint8_t month = 0;
  uint8_t day = 0;
  // The check number as stored (a payroll check's without its sign); 0 for
  // a deposit.
  int number = 0;
  // A check's net amount, a deposit's amount, in cents.
  long long cents = 0;
};

// What a check or deposit does to the bank balance, in cents: the sign a
// bank line of it has.
inline long long Effect(const BookItem& item) {
  return item.kind == BookItem::Kind::kDeposit ? item.cents : -item.cents;
}

enum class Outcome {
  kMatched,
  kAmountDiffers,
  kAlreadyCleared,
  kNeedsChoice,
  kStatementOnly,
};

struct LineMatch {
  Outcome outcome = Outcome::kStatementOnly;
  // The items: the matched (a check kept both in TRANSACT and in Payck
  // gives two), the cleared one, those of a differing amount, or those a
  // choice is between.
  std::vector<size_t> items;
};

struct Matching {
  std::vector<LineMatch> lines;  // one per statement line
  std::vector<bool> item_used;   // one per book item: on some line's MATCHED or ALREADY CLEARED
};

// A book date has no year: the book's order gives it. A book is one year,
// and its records before the statement's end in it are of the statement's
// year, so that a 3 January record is never taken for the January after a
// December statement. (A book that holds next year's first entries after
// its December's is the year's end's to place; the reconciliation walk in
// book/ marks where.)
long BookDayNumber(int month, int day, const StatementDate& statement_end);

// The rules, in order:
// - A line with a check number: the items of that number (compared modulo
//   10000, the book keeping four digits) whose amount is the line's. An
//   open one matches (at most one each of TRANSACT and Payck, else a
//   choice); only cleared ones: already cleared; none of the amount:
//   amount differs; no item of the number: on the statement only.
// - A line without one: the deposits and checks of exactly its amount
//   dated within 4 days of it, checks only when the line is not plainly
//   something else (a purchase, a transfer, a fee: by the file's type or by
//   its text). It matches only when exactly one item fits it, that item
//   fits no other such line and it is a deposit; else it needs a choice,
//   a check above all, which is never marked on its amount alone.
// Each line and each item is used once. Items are looked up through
// indexes by check number and by amount, never line by item.
Matching MatchStatement(const std::vector<StatementLine>& lines, const std::vector<BookItem>& items,
                        const StatementDate& statement_end);

inline constexpr int kDateWindowDays = 4;

}  // namespace tb::books
