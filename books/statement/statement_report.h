// The statement's report: its lines section by section with the book's
// items each matched to, what only the book has, and the reconciliation's
// summary with the matched checks counted as cleared.
#pragma once

#include "books/book_files.h"
#include "books/statement/bank_statement.h"
#include "books/statement/statement.h"
#include "books/statement/statement_book.h"
#include "books/statement/statement_mark.h"
#include "books/statement/statement_match.h"

namespace tb::books {

struct StatementReport {
  const StatementOptions& options;
  const BankStatement& statement;
  const StatementBook& book;
  const Matching& matching;
  bool payroll = false;                   // payroll checks counted
  long period_start = 0;                  // DayNumber of the period's first day
  const StatementMarks* marks = nullptr;  // with --mark
  bool profile_unchecked = false;         // something for the user to look at
};

// Writes the report; the exit status: 0 when every line matched and the
// difference is zero, else 1.
int WriteStatementReport(BooksRun& run, const StatementReport& report);

}  // namespace tb::books
