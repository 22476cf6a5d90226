// Scanning the book with filters, running totals and class subtotals.
#pragma once

#include "ledger/ledger.h"

namespace tb {

// Sub menu C: the whole scan dialogue; returns to the transaction sub menu
// (after handing over to the view when asked).
void scan_transactions(Ledger& ledger);

}  // namespace tb
