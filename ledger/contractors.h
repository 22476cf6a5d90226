// Main menu D: contractor totals and 1099 forms.
#pragma once

#include "ledger/ledger.h"

namespace tb {

void contractor_menu(Ledger& ledger);

}  // namespace tb
