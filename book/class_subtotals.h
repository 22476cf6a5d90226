// How a transaction counts in its class, by the way its money moved: the
// rule the scan's class subtotals and the journal export share, so that a
// profit or loss comes out the same in both.
#pragma once

#include "formats/class_file.h"

namespace tb {

// Whether the record moves money through a bank: a bank named and a check
// number of 0 (money paid in) or above (paid out). Banks past the two kept
// ones count as well; only their balances are not kept.
constexpr bool moves_bank_money(int bank_number, int check_number) {
  return bank_number > 0 && check_number >= 0;
}

// +1 when the record charges its class (a debit: money paid out of a bank
// to it), -1 when it credits it (money paid in). A record that moves no
// bank charges an expense and credits a revenue; a class of neither kind
// is charged when the record carries a check number.
constexpr int class_charge_sign(ClassKind kind, int bank_number, int check_number) {
  if (moves_bank_money(bank_number, check_number)) return check_number > 0 ? 1 : -1;
  const bool cost = kind == kExpense || (kind != kRevenue && check_number > 0);
  return cost ? 1 : -1;
}

// The sign of the record's amount in its class's subtotal: an expense
// counts its charges, a revenue its credits (a check adds to an expense
// and subtracts from a revenue, a deposit the other way round), and a
// class of neither kind keeps the amount's own sign.
constexpr int class_subtotal_sign(ClassKind kind, int bank_number, int check_number) {
  switch (kind) {
    case kExpense: return class_charge_sign(kind, bank_number, check_number);
    case kRevenue: return -class_charge_sign(kind, bank_number, check_number);
    default: return 1;
  }
}

// What the record adds to its class's subtotal.
constexpr double class_subtotal_amount(double amount, ClassKind kind, int bank_number, int check_number) {
  return class_subtotal_sign(kind, bank_number, check_number) * amount;
}

}  // namespace tb
