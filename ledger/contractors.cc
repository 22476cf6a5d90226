#include "ledger/contractors.h"

namespace tb {

void contractor_menu(Ledger&) {}

}  // namespace tb
