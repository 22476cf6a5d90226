// The matching rules, one table of cases: bank lines against book items.
#include "books/statement/statement_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::books {
namespace {

using Kind = BookItem::Kind;

// Cents carry the bank's sign, so money out is negative: check 3001 for 103.19 is -10319 here. The
// text stays blank and not_a_check is not set, so a case built with this rests on date, amount and
// number alone.
StatementLine Line(int year, int month, int day, long long cents, std::optional<long> check = std::nullopt) {
  return {0, {year, month, day}, cents, check, ""};
}

// A card purchase, by its text or by its file's type.
StatementLine Purchase(int year, int month, int day, long long cents, const char* text = "POS PURCHASE") {
  // The number is left out because a purchase carries none; what should keep it off a check is its
  // text or the flag set below.
  StatementLine line{0, {year, month, day}, cents, std::nullopt, text};
  // The flag goes up only for an empty text, so a case tests one source at a time: with words the
  // matcher has to read them, without words it has to heed the flag. The first character is read
  // directly, so text must not be null.
  line.not_a_check = *text == '\0';
  return line;
}

// Month and day come in as int and need the casts, since braces refuse to narrow a run-time int to
// uint8_t. There is no year: an item has only month and day, and the statement's end date supplies
// the rest.
BookItem Item(Kind kind, int number, int month, int day, long long cents, bool cleared) {
  return {.kind = kind,
          .cleared = cleared,
          .month = static_cast<uint8_t>(month),
          .day = static_cast<uint8_t>(day),
          .number = number,
          .cents = cents};
}
// A check's cents are positive although the bank's line for it is negative, so Line(..., -10319,
// 3001) and Check(3001, ..., 10319) are the same payment.
BookItem Check(int number, int month, int day, long long cents, bool cleared = false) {
  return Item(Kind::kCheck, number, month, day, cents, cleared);
}
// Number 0 stands for no check number. Cents keep their sign here, unlike a check's: an adjusting
// deposit of -3600 is to pair with a bank line of -3600, while a deposit of 100 must not pair with
// a line of -100.
BookItem Deposit(int month, int day, long long cents) {
  return Item(Kind::kDeposit, 0, month, day, cents, false);
}
// Payroll checks differ from the others in kind only. The table holds one number, 5001, as both a
// cleared check and an open payroll check, and one bank line has to take the two together.
BookItem Payroll(int number, int month, int day, long long cents, bool cleared = false) {
  return Item(Kind::kPayroll, number, month, day, cents, cleared);
}

// The items are indexes into the case's own items, and their order counts because whole vectors
// are compared. Check 5001 expects {1, 0}: the open payroll record comes before the one already
// cleared.
struct Expected {
  Outcome outcome;
  std::vector<size_t> items;
};

// Lines and expected run in parallel, so a line added to a case needs its outcome at the same
// position. The end date gives the items their year, which is why the cases around New Year set
// their own.
struct Case {
  const char* name;
  StatementDate end;
  std::vector<StatementLine> lines;
  std::vector<BookItem> items;
  std::vector<Expected> expected;  // one per line
};

// Items dated in January become January 2026 under this end date, the same year as most of the
// table's lines.
const StatementDate kJan31{2026, 1, 31};

// Numbers compare by their last four digits: 13001 gives 3001, and both 20000 and 10000 give 0.
// Without a number the date counts, up to four days either way: a deposit of 1/8 fits lines of 1/4
// and 1/12 but not of 1/3 or 1/13. An amount alone can settle a deposit, but for a check or
// payroll check it only asks for a choice.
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
      {"a check without its number on the statement fits by amount, never matched",
       kJan31,
       {Line(2026, 1, 7, -65000)},
       {Check(3006, 1, 5, 65000)},
       {{Outcome::kNeedsChoice, {0}}}},
      {"a cleared check without its number on the statement is not taken as cleared",
       kJan31,
       {Line(2026, 1, 7, -65000)},
       {Check(3006, 1, 5, 65000, true)},
       {{Outcome::kNeedsChoice, {0}}}},
      {"a payroll check by amount alone needs a choice",
       kJan31,
       {Line(2026, 1, 16, -60164)},
       {Payroll(5001, 1, 15, 60164)},
       {{Outcome::kNeedsChoice, {0}}}},
      {"a purchase of a check's amount never takes the check",
       kJan31,
       {Purchase(2026, 1, 7, -42900)},
       {Check(3075, 1, 5, 42900)},
       {{Outcome::kStatementOnly, {}}}},
      {"the file's type says it is a purchase",
       kJan31,
       {Purchase(2026, 1, 7, -42900, "")},
       {Check(3075, 1, 5, 42900)},
       {{Outcome::kStatementOnly, {}}}},
      {"a purchase beside the check it could be taken for: each its own",
       kJan31,
       {Purchase(2026, 1, 7, -42900, "DEBIT CARD HOME DEPOT"), Line(2026, 1, 12, -42900, 3075)},
       {Check(3075, 1, 5, 42900)},
       {{Outcome::kStatementOnly, {}}, {Outcome::kMatched, {0}}}},
      {"a fee still matches an adjusting deposit below zero",
       kJan31,
       {Purchase(2026, 1, 31, -3600, "MONTHLY SERVICE CHARGE")},
       {Deposit(1, 31, -3600), Check(3090, 1, 30, 3600)},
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
      {"a record of 3 January is no match for a line of 30 December",
       StatementDate{2026, 12, 31},
       {Line(2026, 12, 30, 52975)},
       {Deposit(1, 3, 52975)},
       {{Outcome::kStatementOnly, {}}}},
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
    // All lines of a case go in with one call because they compete for the items. A check taken by
    // number is gone for a later line of the same amount, and two lines that fit one deposit both
    // end as kNeedsChoice.
    const Matching m = MatchStatement(c.lines, c.items, c.end);
    // The count has to stop the test when it is wrong, since the loop below indexes m.lines by the
    // length of expected.
    ASSERT_EQ(m.lines.size(), c.expected.size());
    for (size_t l = 0; l < c.expected.size(); ++l) {
      EXPECT_EQ(m.lines[l].outcome, c.expected[l].outcome) << "line " << l;
      EXPECT_EQ(m.lines[l].items, c.expected[l].items) << "line " << l;
    }
  }
}

// Leading zeros drop out, so 00017 is 17, and a long run keeps its last nine digits: 123456789012
// gives 456789012. Zeros alone are no number. A word between CHECK and the digits, as in CHECK
// CARD 1234, or digits that run on into a date, an amount or a letter give none either.
TEST(CheckNumberInTextTest, AsBanksWriteIt) {
  const struct {
    const char* text;
    std::optional<long> number;
  } cases[] = {
      {"CHECK 1234", 1234},
      {"CHECK # 1234", 1234},
      {"CHECK#1234", 1234},
      {"CHK 1234", 1234},
      {"chk 3075 paid", 3075},
      {"CHQ#01234", 1234},
      {"CHECK NO. 1234", 1234},
      {"Check No 88", 88},
      {"Cheque 1234", 1234},
      {"CHECK NUMBER 00017", 17},
      {"DEPOSITED ITEM, CHK 42", 42},
      {"CHECK 123456789012", 456789012},
      {"CHK1234", 1234},
      {"CHECK", std::nullopt},
      {"CHECK 0000", std::nullopt},
      {"CHECK CARD 1234 HOME DEPOT", std::nullopt},
      {"CHECKCARD 0312 SHELL", std::nullopt},
      {"PAYCHECK 1234", std::nullopt},
      {"RECHECK 55", std::nullopt},
      {"CHECK 12/05 DEPOSIT", std::nullopt},
      {"CHECK 12.50", std::nullopt},
      {"CHECK 2B", std::nullopt},
      {"POS PURCHASE 429.00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckNumberInText(c.text), c.number) << c.text;
  // Here the whole field has to be digits. Blanks around them are dropped, so " 007 " is 7, but a
  // blank inside refuses the field, and 000 counts as no number.
  EXPECT_EQ(CheckNumberFromDigits(" 007 "), 7);
  EXPECT_EQ(CheckNumberFromDigits("12 34"), std::nullopt);
  EXPECT_EQ(CheckNumberFromDigits("000"), std::nullopt);
}

// A wrong yes would keep a real check from being offered for its amount, and a wrong no would let
// a card purchase be offered one. Case does not matter, as "pos 1234 shell" shows.
TEST(TextSaysNotACheckTest, Words) {
  for (const char* text :
       {"POS PURCHASE HARDWARE", "pos 1234 shell", "DEBIT CARD PURCHASE", "CHECKCARD 0312", "ATM WITHDRAWAL",
        "ONLINE TRANSFER TO SAVINGS", "XFER", "OVERDRAFT FEE", "Point of Sale Debit", "SERVICE CHARGE"}) {
    EXPECT_TRUE(TextSaysNotACheck(text)) << text;
  }
  // These are near misses of the words above. POSTAGE, FEEDSTORE and CARDINAL only begin like POS,
  // FEE and CARD, so words have to match whole, and CHARGE or WITHDRAWAL alone says too little
  // without SERVICE or ATM.
  for (const char* text : {"CHECK 1234", "CHK 3075", "WITHDRAWAL", "DEPOSIT", "POSTAGE", "FEEDSTORE INC",
                           "CARDINAL SUPPLY", "SALE OF TRUCK", "CHARGE"}) {
    EXPECT_FALSE(TextSaysNotACheck(text)) << text;
  }
}

// The counterpart in the table is 3600 cents lower in the book and gives kAmountDiffers; equal
// cents give kMatched. The end date of January does not disturb this line of February, because a
// number matches whatever the date.
TEST(StatementMatchTest, CorrectedCheckMatchesItsNet) {
  // The book's two records of check 3014 come to 1248.50 together.
  const Matching m = MatchStatement({Line(2026, 2, 24, -124850, 3014)}, {Check(3014, 2, 21, 124850)}, kJan31);
  EXPECT_EQ(m.lines[0].outcome, Outcome::kMatched);
}

// The end date's year is used even when that puts a record far from the statement: 12/28 with an
// end in January 2027 becomes December 2027. So a deposit of 1/3 lies 361 days before a line of
// 12/30/2026, not four days after it, and cannot match. December's check 3080, paid in January, is
// still found, since it goes by number.
TEST(StatementMatchTest, BookDatesTakeTheStatementsYear) {
  EXPECT_EQ(BookDayNumber(12, 28, {2027, 1, 31}), DayNumber({2027, 12, 28}));
  EXPECT_EQ(BookDayNumber(1, 5, {2027, 1, 31}), DayNumber({2027, 1, 5}));
  EXPECT_EQ(BookDayNumber(3, 1, {2026, 12, 31}), DayNumber({2026, 3, 1}));
  EXPECT_EQ(BookDayNumber(1, 2, {2026, 12, 30}), DayNumber({2026, 1, 2}));
  EXPECT_EQ(BookDayNumber(1, 3, {2026, 12, 30}), DayNumber({2026, 1, 3}));
  EXPECT_EQ(BookDayNumber(6, 30, {2026, 12, 31}), DayNumber({2026, 6, 30}));
}

}  // namespace
}  // namespace tb::books
