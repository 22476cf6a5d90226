// The ledger's start-up: banner, reference tables, today's date.
#pragma once

#include "ledger/ledger.h"

namespace tb {

// Runs from the restart point: cursor-left code, month names, the banner and
// its key, the reference data, the date screen.
void run_ledger_startup(Ledger& ledger);

}  // namespace tb
