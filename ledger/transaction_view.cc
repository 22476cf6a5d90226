#include "ledger/transaction_view.h"

namespace tb {

void view_transactions(Ledger&) {}

}  // namespace tb
