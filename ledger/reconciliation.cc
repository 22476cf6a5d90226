#include "ledger/reconciliation.h"

namespace tb {

void compare_bank_statement(Ledger&) {}

}  // namespace tb
