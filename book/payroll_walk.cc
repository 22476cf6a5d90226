/*
 * Dates the payroll checks, which carry no year, and splits them at the first one after the
 * statement into checks to ask about and a later total.
 */
#include "book/payroll_walk.h"

#include "book/reconciliation_walk.h"

namespace tb {
namespace {

bool after_statement(const YearDay& end, int year, int month, int day) {
  if (year != end.year) return year > end.year;
  return after_statement_day({end.month, end.day}, month, day);
}

}  // namespace

YearDay payroll_anchor(const std::optional<BookYear>& book_year, const YearDay& today) {
  if (book_year && book_year->closed && today.year > book_year->year) return {book_year->year, 12, 31};
  return today;
}

PayrollWalk walk_payroll_checks(const PayrollReader& read, long count, const YearDay& statement_end,
                                const YearDay& today,
                                const std::function<void(const WalkedPayrollCheck&)>& each) {
  PayrollYears told;
  // The first year follows from the last year's highest month, known only after all records:
  // months 11, 12, 1 read in January 2024 wrap once, so place 0 is 2023.
  for (long n = 1; n <= count; ++n) told.place(read(n).month);
  const int first_year = told.first_year(today);

  PayrollWalk walk;
  PayrollYears years;
  bool ended = false;
  WalkedPayrollCheck walked;
  for (long n = 1; n <= count; ++n) {
    walked.number = n;
    walked.check = read(n);
    const PayrollCheckRecord& check = walked.check;
    walked.year = first_year + years.place(check.month);
    // Once set it stays set, so a later record with an earlier date still counts as after.
    if (!ended && after_statement(statement_end, walked.year, check.month, check.day)) ended = true;
    walked.in_walk = !ended;
    walked.open = walked.in_walk && check.check_number >= 1;
    if (ended) walk.payroll_after += check.check_amount;
    if (walked.open) walk.open_checks.push_back({n, check});
    if (each) each(walked);
  }
  return walk;
}

}  // namespace tb
