/*
 * Applies one transaction to a copy of the balances.
 */
#include "ledger/balances.h"

namespace tb {

BankBalances balances_after(const BankBalances& before, const TransactionRecord& t) {
  BankBalances after = before;
  if (t.check_number < 0) return after;
  // Check 12 for 30 gives -30, so 100 becomes 70.
  const double change = t.check_number == 0 ? t.amount : -t.amount;
  if (t.bank_number == 1) after[0] = before[0] + change;
  if (t.bank_number == 2) after[1] = before[1] + change;
  return after;
}

}  // namespace tb
