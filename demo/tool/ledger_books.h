// The demo company's ledger: last year's whole book, reconciled to
// December's statement and closed into its own folder inside the company
// folder, and this year's book opened by that close, with this year's
// entries so far. Each year's folder holds TRANSACT with its running
// balances, the car log (CARLOG), CONTRACT with the contractor totals,
// YEAR, the table files, statements.txt (the bank statements the year's
// reconciliations used) and the bank's own files of those statements;
// the payroll checks (Payck), which cross the year, are the company
// folder's, a copy of them as at the close in last year's.
#pragma once

#include <string>
#include <vector>

#include "console/calendar.h"
#include "demo/tool/description.h"

namespace tb::demo {

struct LedgerBooks {
  // This year's book in the company folder, the close's records included.
  long transactions = 0;
  long payroll_checks = 0;  // Payck: last year's and this year's
  long trips = 0;           // this year's
  // This year's reconciled statements: the ends of the two months before
  // today's, oldest first (fewer early in the year).
  std::vector<MonthDay> statements;
  // Last year's closed book, in the folder named after its year.
  std::string last_year_dir;
  long last_year_transactions = 0;
  std::vector<MonthDay> last_year_statements;  // 30 November, 31 December
};

// Reads demo_dir/books.txt and writes both years into out_dir, this year's
// entries only those dated on or before today's month and day.
LedgerBooks MakeLedgerBooks(const std::string& demo_dir, const std::string& out_dir,
                            const CalendarDate& today);

}  // namespace tb::demo
