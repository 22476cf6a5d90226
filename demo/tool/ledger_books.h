// The demo company's ledger with the current year's history so far: TRANSACT
// with its running balances, the payroll checks (Payck), the car log
// (CARLOG), CONTRACT with the contractor totals written, the table files,
// and statements.txt, the bank statements the past reconciliations used.
#pragma once

#include <string>
#include <vector>

#include "console/calendar.h"
#include "demo/tool/description.h"

namespace tb::demo {

struct LedgerBooks {
  long transactions = 0;
  long payroll_checks = 0;
  long trips = 0;
  // The statements taken as reconciled: the ends of the two months before
  // today's, oldest first (fewer early in the year).
  std::vector<MonthDay> statements;
};

// Reads demo_dir/books.txt and writes the files into out_dir, keeping only
// what is dated on or before today's month and day.
LedgerBooks MakeLedgerBooks(const std::string& demo_dir, const std::string& out_dir,
                            const CalendarDate& today);

}  // namespace tb::demo
