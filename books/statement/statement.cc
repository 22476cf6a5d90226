#include "books/statement/statement.h"

#include "books/statement/statement_book.h"
#include "books/statement/statement_input.h"
#include "books/statement/statement_mark.h"
#include "books/statement/statement_match.h"
#include "books/statement/statement_report.h"

namespace tb::books {
namespace {

// Matches the statement against the book. Payroll checks count when asked,
// or else when the statement pays one of them (Payck does not say which
// bank they are drawn on); when they do not count they are no items.
bool MatchBook(const BankStatement& statement, const StatementOptions& options, StatementBook& book,
               Matching& matching) {
  const StatementDate end = *statement.end;
  matching = MatchStatement(statement.lines, book.items, end);
  bool payroll = book.has_payroll && options.payroll.value_or(true);
  if (book.has_payroll && !options.payroll) {
    payroll = false;
    for (size_t i = book.first_payroll_item; i < book.items.size(); ++i)
      payroll = payroll || matching.item_used[i];
  }
  if (book.has_payroll && !payroll) {
    book.items.resize(book.first_payroll_item);
    book.item_record.resize(book.first_payroll_item);
    book.item_in_walk.resize(book.first_payroll_item);
    book.open_payroll.clear();
    matching = MatchStatement(statement.lines, book.items, end);
  }
  return payroll;
}

}  // namespace

std::string DefaultProfileName(int bank) { return "bank" + std::to_string(bank) + ".profile"; }

int RunStatement(BooksRun& run, const StatementOptions& options) {
  int status = 0;
  const std::optional<StatementInput> input = ReadStatementInput(run, options, status);
  if (!input) return status;
  const BankStatement* const statement = &input->statement;
  const StatementDate end = *statement->end;
  // Deposits of the period that the statement does not show are in transit.
  const long period_start = statement->start ? DayNumber(*statement->start) : DayNumber(end) - 31;
  StatementBook book = ReadStatementBook(run, options.transact, options.bank, period_start, end,
                                         options.payroll.value_or(true), statement->lines);
  Matching matching;
  const bool payroll = MatchBook(*statement, options, book, matching);
  StatementMarks marks;
  if (options.mark) marks = MarkMatched(run, options, book, matching);
  return WriteStatementReport(
      run, {options, *statement, book, matching, payroll, period_start, options.mark ? &marks : nullptr});
}

}  // namespace tb::books
