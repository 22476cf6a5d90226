#include "ledger/transaction_menu.h"

namespace tb {

void transactions(Ledger&) {}

}  // namespace tb
