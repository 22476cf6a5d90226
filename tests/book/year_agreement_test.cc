/*
 * Tests the steps that bring the next year's book into line with a closed year's figures. Small
 * helpers build the two inputs: the closing balances with the open checks, and the next book's
 * openings with its carried records. steps_to_agree compares them and answers with rewrites of
 * records already there and with records to append. The tests look only at those steps, so no book
 * is read or written.
 */
#include "book/year_agreement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/book/closed_year_fixture.h"

namespace tb {
namespace {

using test::Carried;
using test::Opening;

// The check is on bank 1, the bank whose balance the cases work with. The empty last field is the
// earlier carry date, which only the test of a check carried twice fills in.
OutstandingCheck Open(int number, double amount, int month, int day, std::string payee = "Landlord") {
  return {1, number, amount, std::move(payee), month, day, std::nullopt};
}

NumberedRecord At(long number, TransactionRecord t) { return {number, std::move(t)}; }

// Bank 1 closes at 800.00; bank 2 at 0 with its opening at 0.
NextYearRecords NextWith(double opening, std::vector<NumberedRecord> carried) {
  // The openings take record numbers 1 and 2, so carried records start at 3. The two sides agree
  // when bank 1's opening is 800 plus its open checks: 1000 with one check of 200, 1030 with
  // checks of 200 and 30.
  NextYearRecords next;
  next.openings[0] = At(1, Opening(1, opening));
  next.openings[1] = At(2, Opening(2, 0));
  next.carried = std::move(carried);
  return next;
}

// A negative number takes the record out of effect while it stays in the book. The rewrites are
// expected in this same form: 101 becomes -101 with the mark Y.
TransactionRecord Retired(TransactionRecord t) {
  t.check_number = -t.check_number;
  t.cleared = "Y";
  return t;
}

// Unlike in Retired, the number stays positive, so the record still stands for its check.
TransactionRecord Cleared(TransactionRecord t) {
  t.cleared = "Y";
  return t;
}

struct Expected {
  long number;
  int check_number;
  double amount;
  const char* cleared;
  const char* payee;
};

TEST(YearAgreement, CarriedChecksFollowTheirChecks) {
  // Records pair with checks by number and original date, those in effect before retired ones, and
  // a record serves one check. A carried record left over is retired, and a check left over is
  // appended. The last case shows both: the check is of 12/11 and the record of 12/10, so record 3
  // is retired and one record appended, though number and amount are equal.
  const struct {
    const char* name;
    std::vector<OutstandingCheck> checks;
    NextYearRecords next;
    std::vector<Expected> rewrites;
    size_t appends;
  } cases[] = {
      {"agreeing: nothing to do",
       {Open(101, 200, 12, 10)},
       NextWith(1000, {At(3, Carried(1, 101, 200, "Landlord", 12, 10))}),
       {},
       0},
      {"an opening a few bits off its figure agrees",
       {Open(101, 200, 12, 10)},
       NextWith(1000.0000000001, {At(3, Carried(1, 101, 200, "Landlord", 12, 10))}),
       {},
       0},
      {"two checks of one number and day: the first carried record stands for the first check",
       {Open(101, 200, 12, 10), Open(101, 30, 12, 10)},
       NextWith(1030, {At(3, Carried(1, 101, 200, "Landlord", 12, 10)),
                       At(4, Carried(1, 101, 25, "Landlord", 12, 10))}),
       {{4, 101, 30, "N", "Landlord"}},
       0},
      {"of two carried checks of one number and day the one left over is retired",
       {Open(101, 30, 12, 10)},
       NextWith(830, {At(3, Carried(1, 101, 30, "Landlord", 12, 10)),
                      At(4, Carried(1, 101, 30, "Landlord", 12, 10))}),
       {{4, -101, 30, "Y", "Landlord"}},
       0},
      {"a retired carried check whose check is open again moves its bank again",
       {Open(101, 200, 12, 10)},
       NextWith(1000, {At(3, Retired(Carried(1, 101, 200, "Landlord", 12, 10)))}),
       {{3, 101, 200, "N", "Landlord"}},
       0},
      {"one in effect is kept before one retired",
       {Open(101, 200, 12, 10)},
       NextWith(1000, {At(3, Retired(Carried(1, 101, 200, "Landlord", 12, 10))),
                       At(4, Carried(1, 101, 200, "Landlord", 12, 10))}),
       {},
       0},
      {"a carried check cleared by January's statement keeps its mark and takes the new amount and payee",
       {Open(101, 210, 12, 10, "Landlady")},
       NextWith(1010, {At(3, Cleared(Carried(1, 101, 200, "Landlord", 12, 10)))}),
       {{3, 101, 210, "Y", "Landlady"}},
       0},
      {"a check of another day is not the carried one",
       {Open(101, 200, 12, 11)},
       NextWith(1000, {At(3, Carried(1, 101, 200, "Landlord", 12, 10))}),
       {{3, -101, 200, "Y", "Landlord"}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClosedYearFigures closed{2026, {800, 0}, c.checks};
    const AgreementSteps steps = steps_to_agree(closed, c.next);
    // This must hold before the loop, which indexes both lists with one counter.
    ASSERT_EQ(steps.rewrites.size(), c.rewrites.size());
    for (size_t i = 0; i < c.rewrites.size(); ++i) {
      const RecordRewrite& r = steps.rewrites[i];
      EXPECT_EQ(r.number, c.rewrites[i].number);
      EXPECT_EQ(r.changed.check_number, c.rewrites[i].check_number);
      EXPECT_EQ(r.changed.amount, c.rewrites[i].amount);
      EXPECT_EQ(r.changed.cleared, c.rewrites[i].cleared);
      EXPECT_EQ(r.changed.payee, c.rewrites[i].payee);
    }
    EXPECT_EQ(steps.appends.size(), c.appends);
  }
}

// A check the closed book carried itself from the year before is matched
// by either date its carried record may hold.
TEST(YearAgreement, ACheckCarriedTwiceIsMatchedByEitherDate) {
  OutstandingCheck twice = Open(99, 40, 1, 1);
  twice.carried_from = CarriedFromDate{11, 30, 2025};
  const ClosedYearFigures closed{2026, {800, 0}, {twice}};
  TransactionRecord from_first_year = Carried(1, 99, 40, "Landlord", 11, 30);
  from_first_year.description = carried_check_description(11, 30, 2025);
  // The record may name 11/30/2025 or the closed year's own 1/1. If either failed to pair, the
  // record would be retired and the same check carried a second time.
  for (const TransactionRecord& carried : {from_first_year, Carried(1, 99, 40, "Landlord", 1, 1)}) {
    SCOPED_TRACE(carried.description);
    EXPECT_TRUE(steps_to_agree(closed, NextWith(840, {At(3, carried)})).empty());
  }
}

// A late check is carried at the end as the close carries one: dated 1/1,
// its old date in its description, not cleared, no class.
TEST(YearAgreement, ALateCheckIsCarriedAtTheEnd) {
  const ClosedYearFigures closed{2026, {800, 0}, {Open(105, 12.5, 12, 31, "Printer")}};
  // The opening is already 800 + 12.50, so the absent carried record is the only difference to
  // settle.
  const AgreementSteps steps = steps_to_agree(closed, NextWith(812.5, {}));
  EXPECT_TRUE(steps.rewrites.empty());
  ASSERT_EQ(steps.appends.size(), 1u);
  const TransactionRecord& t = steps.appends[0];
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.description, "Carried from 12/31/2026");
  EXPECT_EQ(t.payee, "Printer");
  EXPECT_EQ(t.amount, 12.5);
  EXPECT_EQ(t.check_number, 105);
  EXPECT_EQ(t.cleared, "N");
  EXPECT_EQ(t.bank_number, 1);
  EXPECT_EQ(t.class_number, 0);
  EXPECT_EQ(t.contractor_number, 0);
  EXPECT_TRUE(is_carried_check(t));
}

}  // namespace
}  // namespace tb
