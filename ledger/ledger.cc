#include "ledger/ledger.h"

#include "console/error_report.h"
#include "ledger/ledger_startup.h"
#include "ledger/main_menu.h"
#include "ledger/source_files.h"

namespace tb {

int run_ledger(Console& con) {
  con.number_fields = NumberFieldForm{};
  con.source_files = kLedgerSourceFiles;
  Ledger ledger(con);
  // The restart point: after a failure is reported the start-up runs again.
  for (;;) {
    try {
      run_ledger_startup(ledger);
      main_menu(ledger);
      return 0;
    } catch (const Failure& failure) {
      ErrorReport(con, failure, [&ledger] { ledger.close_all(); });
    }
  }
}

}  // namespace tb
