#include "ledger/transaction_scan.h"

namespace tb {

void scan_transactions(Ledger&) {}

}  // namespace tb
