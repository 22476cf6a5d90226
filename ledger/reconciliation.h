// Main menu B: compare a bank statement with the book.
#pragma once

#include "ledger/ledger.h"

namespace tb {

void compare_bank_statement(Ledger& ledger);

}  // namespace tb
