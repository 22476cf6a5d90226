#include "ledger/ledger_startup.h"

#include "console/readers.h"

namespace tb {

void run_ledger_startup(Ledger& ledger) { FillMonthNames(ledger.con); }

}  // namespace tb
