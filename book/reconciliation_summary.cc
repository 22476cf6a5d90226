/*
 * Three plain sums over the same figures, with no rounding.
 */
#include "book/reconciliation_summary.h"

namespace tb {

double adjusted_balance(const ReconciliationFigures& f) {
  return (f.computer_balance + f.checks_not_cashed) + f.payroll_not_cashed;
}

// 900 in the computer plus 80 and 20 not cashed, against a statement of 1000, gives 0.
double reconciliation_difference(const ReconciliationFigures& f) {
  return ((f.computer_balance + f.checks_not_cashed) - f.statement_balance) + f.payroll_not_cashed;
}

double current_balance(const ReconciliationFigures& f) {
  return ((((f.statement_balance - f.payroll_after) - f.payroll_not_cashed) - f.checks_not_cashed) -
          f.checks_after) +
         f.deposits_after;
}

}  // namespace tb
