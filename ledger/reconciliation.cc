#include "ledger/reconciliation.h"

#include <optional>
#include <string>

#include "book/payroll_walk.h"
#include "book/reconciliation_summary.h"
#include "book/reconciliation_walk.h"
#include "book/record_changes.h"
#include "console/field_editor.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "formats/book_year.h"
#include "ledger/payroll_checks.h"

namespace tb {
namespace {

constexpr const char* kPayrollLinePicture = "$$######.##";
// Said when the record of a check answered Y is no longer the check shown.
constexpr const char* kBookChangedNotice =
    " The book changed while this check was shown - nothing was marked ";
constexpr const char* kPayckChangedNotice = " Payck changed while this check was shown - nothing was marked ";

// The figures of one reconciliation; nothing carries over to the next.
struct ReconciliationState : ReconciliationFigures {
  int statement_month = 0;
  int statement_day = 0;
  int balanced_bank = 0;
};

// The statement asks for month and day: it is of the book's year, or of
// today's for a book that has no YEAR.
int statement_year(const std::optional<BookYear>& book, const CalendarDate& today) {
  return book ? book->year : today.year;
}

// The statement's figures. False when the user leaves with 0.
bool set_up(Ledger& ledger, ReconciliationState& r) {
  Console& con = ledger.con;
  open_transaction_file(con, ledger.book);
  con.screen.ClearScreen();
  ShowLine(con, " Do you want to compare your Bank Statement with your Bank Balance?");
  ShowLine(con, "");
  ShowLine(con, " You need your bank statement.");
  ShowLine(con, "");
  ShowLine(con, " First you need to enter all the Service Charges, Intrest Earned and ");
  ShowLine(con, " Bounced checks the bank deducted from your account.");
  ShowLine(con, " Enter these as Transactions first.");
  ShowLine(con, " ");
  ShowLine(con, " 1-January   2-February   3-March     4-April      5-May        6-June");
  ShowLine(con, " 7-July      8-August     9-September 10-October  11-November  12-December");
  ShowLine(con, " Enter the Month of the bank statement. Enter 0 to return.");
  r.statement_month = static_cast<int>(InputFieldInRange(con, 2, 0, 12));
  if (r.statement_month == 0) return false;

  ShowLine(con, " Enter the number of the last day of the bank statement.");
  r.statement_day = static_cast<int>(InputFieldInRange(con, 2, 0, 31));
  if (r.statement_day == 0) return false;

  ShowLine(con, " Enter the end of statement balance on your bank statement.");
  r.statement_balance = InputField(con, 20);

  Out(con.screen)
      .Text("1-")
      .Text(ledger.tables.BankName(1))
      .Text("  2-")
      .Text(ledger.tables.BankName(2))
      .End();
  ShowLine(con, "Enter the number of the bank account you are balancing.");
  r.balanced_bank = static_cast<int>(InputFieldInRange(con, 2, 1, 2));

  PrinterReadyPrompt(con);
  return true;
}

// The file was replaced, or changed at another desk, since the check was
// shown: nothing is marked, and the reconciliation ends as after a failure.
void book_changed(Console& con, const char* notice) {
  ShowLine(con, notice);
  ShowLine(con, " PRESS ANY KEY TO CONTINUE");
  WaitAnyKey(con);
}

// The records of the bank, each by its own date: the checks on or before
// the statement's last day are asked about in record order, with the note
// for a deposit of the last day among them; then the sums of the records
// dated after it. False when the book changed under it.
bool checks_not_cleared(Ledger& ledger, ReconciliationState& r) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  r.checks_not_cashed = 0;
  con.screen.ClearScreen();
  Out(con.printer).Text("Checks Not Cleared:").End();

  RecordFile& file = *book.file;
  const ReconciliationBook walked = walk_reconciliation_book(
      [&file](long n, long most, long& count) { return file.PeekRun(n, most, count); }, book.max_record,
      r.balanced_bank, {r.statement_month, r.statement_day});
  r.computer_balance = walked.figures.computer_balance;
  r.deposits_after = walked.figures.deposits_after;
  r.checks_after = walked.figures.checks_after;

  for (const OpenItem& item : walked.open_items) {
    const TransactionRecord& t = item.transaction;
    if (item.kind == OpenItem::Kind::kDepositOnLastDay) {
      Out(con.printer)
          .Text(" Deposit last day of period. Is it on bank statement? ")
          .Picture(kMoneyPicture, t.amount)
          .End();
      continue;
    }
    Out(con.screen)
        .Plain(t.day)
        .Text(MonthName(t.month))
        .Text(" ")
        .Text(t.description)
        .Text(t.payee)
        .Picture(kMoneyPicture, t.amount)
        .End();
    ShowLine(con, " Has check cleared  Y/N  Y-Cleared  N-Not Cleared ");
    if (YesNoKey(con)) {
      // Only when it is still the check shown: the book may have been
      // replaced, or changed at another desk, while the question waited.
      if (!mark_written_or_found(
              mark_check_cleared(*book.file, item.record, r.balanced_bank, t.check_number, t.amount))) {
        book_changed(con, kBookChangedNotice);
        return false;
      }
      continue;
    }
    Out(con.printer)
        .Plain(t.check_number)
        .Plain(t.day)
        .Text(MonthName(t.month))
        .Text(t.description)
        .Text(t.payee)
        .Picture(kMoneyPicture, t.amount)
        .End();
    r.checks_not_cashed += t.amount;
  }
  Out(con.screen).Text(" Deposits after statement date ").Picture(kMoneyPicture, r.deposits_after).End();
  Out(con.screen).Text(" Checks after statement date   ").Picture(kMoneyPicture, r.checks_after).End();
  return true;
}

// The payroll checks in Payck, when the user includes them. False when
// Payck changed under it.
bool payroll_checks(Ledger& ledger, ReconciliationState& r) {
  Console& con = ledger.con;
  r.payroll_not_cashed = 0;
  r.payroll_after = 0;
  ShowLine(con, "  Are payroll checks written on this bank account Y/N");
  ShowLine(con, "  Put the payroll disk in the default disk drive then press Y else press N ");
  if (!YesNoKey(con)) return true;

  const long count = open_payroll_checks(ledger);
  const CalendarDate& today = ledger.today;
  const std::optional<BookYear> book = read_book_year(con.files, con.settings);
  const PayrollWalk walk =
      walk_payroll_checks([&ledger](long n) { return read_payroll_check(ledger, n); }, count,
                          {statement_year(book, today), r.statement_month, r.statement_day},
                          payroll_anchor(book, {today.year, today.month, today.day}));
  for (const OpenPayrollItem& item : walk.open_checks) {
    const PayrollCheckRecord& check = item.check;
    Out(con.screen)
        .Text("Check Number ")
        .Plain(check.check_number)
        .Plain(check.day)
        .Text(MonthName(check.month))
        .Picture(kMoneyPicture, check.check_amount)
        .End();
    ShowLine(con, " Has Check Cleared  Y/N   Y - Cleared  N - Not Cleared");
    if (YesNoKey(con)) {
      if (!mark_written_or_found(
              mark_payroll_cleared(*ledger.payck, item.record, check.check_number, check.check_amount))) {
        book_changed(con, kPayckChangedNotice);
        return false;
      }
      continue;
    }
    Out(con.printer)
        .Text("Payroll Check Number ")
        .Plain(check.check_number)
        .Plain(check.day)
        .Text(MonthName(check.month))
        .Picture(kPayrollLinePicture, check.check_amount)
        .End();
    r.payroll_not_cashed += check.check_amount;
  }
  Out(con.screen).Text("Payroll Checks Not Cashed ").Picture(kMoneyPicture, r.payroll_not_cashed).End();
  r.payroll_after = walk.payroll_after;
  return true;
}

void summary_line(PrintTarget& out, const char* label, double amount) {
  Out(out).Text(label).Picture(kMoneyPicture, amount).End();
}

// The twelve summary lines.
void show_summary(const ReconciliationState& r, PrintTarget& out) {
  summary_line(out, " Bank Balance on Computer Statement Date", r.computer_balance);
  summary_line(out, " + Checks not cashed                    ", r.checks_not_cashed);
  summary_line(out, " + Payroll Checks not cashed            ", r.payroll_not_cashed);
  summary_line(out, " Adjusted Balance                       ", adjusted_balance(r));
  Out(out).Text(" ").End();
  summary_line(out, " Bank Statement                         ", r.statement_balance);
  summary_line(out, " Difference, Should be Zero             ", reconciliation_difference(r));
  out.EndLine();
  summary_line(out, " Deposits after statement date          ", r.deposits_after);
  summary_line(out, " Checks withdrawn after statement date  ", r.checks_after);
  summary_line(out, " Payroll Checks after statement date    ", r.payroll_after);
  summary_line(out, " Current Balance if no difference       ", current_balance(r));
}

}  // namespace

void compare_bank_statement(Ledger& ledger) {
  ReconciliationState r;
  if (!set_up(ledger, r)) return;
  if (!checks_not_cleared(ledger, r)) return;
  if (!payroll_checks(ledger, r)) return;
  show_summary(r, ledger.con.screen);
  ledger.con.printer.EndLine();
  show_summary(r, ledger.con.printer);
  ledger.con.EndPrintout();
  // The menu would clear the summary before it could be read.
  WaitAnyKey(ledger.con);
}

}  // namespace tb
