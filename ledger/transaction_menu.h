// Main menu A: the drive of TRANSACT, then the transaction sub menu.
#pragma once

#include "ledger/ledger.h"

namespace tb {

void transactions(Ledger& ledger);

}  // namespace tb
