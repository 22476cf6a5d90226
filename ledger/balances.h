// The running balances of the two kept banks, carried from record to record.
#pragma once

#include <array>

#include "ledger/transaction_file.h"

namespace tb {

// Bank 1 and bank 2.
using BankBalances = std::array<double, 2>;

// The balances after transaction t, from the balances before it: a deposit
// adds to its bank, a check takes from it; a negative check number, a
// non-bank entry and banks without a kept balance move nothing.
BankBalances balances_after(const BankBalances& before, const TransactionRecord& t);

}  // namespace tb
