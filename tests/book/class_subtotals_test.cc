#include "book/class_subtotals.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// Every kind of record against every kind of class: the sign the class's
// posting takes in the journal (+1 charged, -1 credited) and the sign of
// its amount in the class's subtotal.
TEST(ClassSubtotalsTest, EachKindOfRecordByKindOfClass) {
  struct Case {
    const char* what;
    int bank_number;
    int check_number;
    // Indexed by ClassKind: none, expense, revenue, neither.
    int charge[4];
    int subtotal[4];
  };
  const Case cases[] = {
      {"check of bank 1", 1, 101, {1, 1, 1, 1}, {1, 1, -1, 1}},
      {"check of bank 2", 2, 9999, {1, 1, 1, 1}, {1, 1, -1, 1}},
      {"check of a bank past the kept two", 3, 5, {1, 1, 1, 1}, {1, 1, -1, 1}},
      {"deposit into bank 1", 1, 0, {-1, -1, -1, -1}, {1, -1, 1, 1}},
      {"deposit into a bank past the kept two", 5, 0, {-1, -1, -1, -1}, {1, -1, 1, 1}},
      {"non-bank entry", 0, 0, {-1, 1, -1, -1}, {1, 1, 1, 1}},
      {"non-bank entry with a check number", 0, 104, {1, 1, -1, 1}, {1, 1, 1, 1}},
      {"bank entry with a negative check number", 1, -5, {-1, 1, -1, -1}, {1, 1, 1, 1}},
      {"non-bank entry with a negative check number", 0, -32768, {-1, 1, -1, -1}, {1, 1, 1, 1}},
  };
  const ClassKind kinds[] = {kNoClassKind, kExpense, kRevenue, kNeitherExpenseNorRevenue};
  for (const Case& c : cases) {
    for (ClassKind kind : kinds) {
      EXPECT_EQ(class_charge_sign(kind, c.bank_number, c.check_number), c.charge[kind])
          << c.what << ", kind " << kind;
      EXPECT_EQ(class_subtotal_sign(kind, c.bank_number, c.check_number), c.subtotal[kind])
          << c.what << ", kind " << kind;
    }
  }
}

TEST(ClassSubtotalsTest, OnlyABankAndACheckNumberOfZeroOrMoreMoveMoney) {
  EXPECT_TRUE(moves_bank_money(1, 0));
  EXPECT_TRUE(moves_bank_money(2, 1));
  EXPECT_TRUE(moves_bank_money(255, 10000));
  EXPECT_FALSE(moves_bank_money(0, 0));
  EXPECT_FALSE(moves_bank_money(0, 12));
  EXPECT_FALSE(moves_bank_money(1, -1));
}

// A subtotal is the amount with that sign, to the bit: a charge entered as
// a negative deposit raises an expense, a refund by check lowers a revenue.
TEST(ClassSubtotalsTest, AmountTakesTheSignUnchangedOtherwise) {
  EXPECT_EQ(class_subtotal_amount(-36.0, kExpense, 2, 0), 36.0);
  EXPECT_EQ(class_subtotal_amount(50.0, kRevenue, 1, 103), -50.0);
  EXPECT_EQ(class_subtotal_amount(0.1, kRevenue, 1, 0), 0.1);
  EXPECT_EQ(class_subtotal_amount(-12.0, kExpense, 1, 102), -12.0);
  EXPECT_EQ(class_subtotal_amount(40.0, kNeitherExpenseNorRevenue, 1, 0), 40.0);
}

}  // namespace
}  // namespace tb
