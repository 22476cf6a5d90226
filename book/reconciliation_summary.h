// The figures of the reconciliation's summary: main menu B shows them and
// the books tool's statement writes them. Both work the three sums out here,
// with one bracketing, so that they come out the same to the last bit.
#pragma once

namespace tb {

struct ReconciliationFigures {
  double computer_balance = 0;
  double checks_not_cashed = 0;
  double payroll_not_cashed = 0;
  double statement_balance = 0;
  double deposits_after = 0;
  double checks_after = 0;
  double payroll_after = 0;
};

// The computer's balance with the checks and payroll checks not cashed
// added.
double adjusted_balance(const ReconciliationFigures& figures);
// The adjusted balance less the statement's; zero when the two agree.
double reconciliation_difference(const ReconciliationFigures& figures);
// The summary's last line, "Current Balance if no difference".
double current_balance(const ReconciliationFigures& figures);

}  // namespace tb
