/*
 * Shows one saved transaction at a time and lets the user step to its neighbours, correct it or
 * print it. The book's record_number and current_transaction are the shared state: show_record
 * sets the number and loads the record, and the drawing, printing and option code then work from
 * the book without being passed a record. view_transactions picks the first record and hands over
 * to view_options, whose loop runs until the user leaves.
 */
#include "ledger/transaction_view.h"

#include <cmath>

#include "console/field_editor.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "ledger/check_printing.h"

namespace tb {
namespace {

bool is_check(const TransactionRecord& t) { return t.check_number > 0; }

// The record's rows, written once for the screen and the printer. The
// printout differs only in the words for an uncleared check.
void transaction_rows(Ledger& ledger, PrintTarget& out, bool on_paper) {
  const TransactionRecord& t = ledger.book.current_transaction;
  const ReferenceTables& tables = ledger.tables;

  Out(out)
      .Text(t.description)
      .Tab(50)
      .Text(MonthName(t.month))
      .Plain(t.day)
      .Text("Record Number")
      .Plain(ledger.book.record_number)
      .End();
  Out(out).Text("Paid To:  ").Text(t.payee).End();
  Out(out).Text("      ").Picture(kMoneyPicture, t.amount).End();
  Out(out).Text("Class: ").Plain(t.class_number).Text(tables.ClassName(t.class_number)).Text(" ");
  show_class_type(tables, t.class_number, out);
  out.EndLine();

  // Bank number 0 marks a record outside the banks, so no check state and no balances are written.
  // The empty line stands in for row 6, which keeps the contractor on the same row in both cases.
  if (t.bank_number == 0) {
    Out(out).Text("Non Bank Transaction ").End();
    out.EndLine();
  } else {
    Out(out).Text(tables.BankName(t.bank_number)).End();
    Out row6(out);
    if (t.check_number == 0) row6.Text("DEPOSIT");
    if (is_check(t)) {
      row6.Text("Check Number ").Plain(t.check_number);
      // Only an exact "Y" counts as cleared; a blank or any other text reads as not cleared.
      if (t.cleared == "Y") {
        row6.Text("Check Cleared");
      } else {
        row6.Text(on_paper ? "Not Cleared Yet" : "Not Cleared ");
      }
    }
    row6.Text(" Bank Balances")
        .Picture(kMoneyPicture, t.bank1_balance)
        .Picture(kMoneyPicture, t.bank2_balance);
    row6.End();
  }

  if (t.contractor_number > 0) {
    Out(out)
        .Text("Contractor:")
        .Plain(t.contractor_number)
        .Text(tables.ContractorName(t.contractor_number))
        .End();
  }
}

void draw_options(Console& con) {
  ClearPromptRows(con);
  con.screen.EndLine();
  ShowLine(con, " Options :     0 -  Return to Transaction Menu  C - Make Corrections ");
  ShowLine(con, "  A -  Read Next Record  B - Back D - Print on Paper  E- Print Check");
}

// n must already be a record of the book, since nothing here checks it. The number is set before
// drawing because transaction_rows prints it from the book.
void show_record(Ledger& ledger, long n) {
  ledger.book.record_number = n;
  load_transaction(ledger.book, n);
  show_transaction(ledger);
}

}  // namespace

void view_transactions(Ledger& ledger) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  con.screen.ClearScreen();
  ShowLine(con, "View Transaction ");
  ShowLine(con, "Enter the number of the Transaction you want ");
  Out(con.screen).Text("Maximum Record is ").Plain(count_transactions(book)).End();
  // 0 leads back to the sub menu, so an empty book is not a dead end.
  long wanted = 0;
  for (;;) {
    // The fraction is cut before the tests: 3.7 asks for record 3, and 0.4 becomes 0 and leaves.
    // The range is tested on the double, so a number too large for a long is asked again and never
    // reaches the cast.
    double whole = std::trunc(InputField(con, 8));
    if (whole == 0) return;
    if (whole >= 1 && whole <= static_cast<double>(book.max_record)) {
      wanted = static_cast<long>(whole);
      break;
    }
  }
  show_record(ledger, wanted);
  view_options(ledger);
}

void show_transaction(Ledger& ledger) {
  ledger.con.screen.ClearScreen();
  transaction_rows(ledger, ledger.con.screen, false);
}

void print_transaction(Ledger& ledger) {
  transaction_rows(ledger, ledger.con.printer, true);
  ledger.con.EndPrintout();
}

void view_options(Ledger& ledger) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  // Check printing comes back here, not to an entry's changes prompt.
  for (;;) {
    draw_options(con);
    int choice = MenuKey(con);
    const TransactionRecord& t = book.current_transaction;
    if (choice > 5) continue;
    // A check can be printed only from a record with both a bank and a check number; for a deposit
    // or a non bank record the key is ignored and the options are drawn again.
    if (choice == 5 && (t.bank_number == 0 || t.check_number == 0)) continue;
    switch (choice) {
      case 0: return;
      case 1:  // A: next record
        // Stepping past the last record leaves the view, as does stepping back from record 1. The
        // records are counted anew at each step.
        if (book.record_number >= count_transactions(book)) return;
        show_record(ledger, book.record_number + 1);
        break;
      case 2:  // B: back
        if (book.record_number <= 1) return;
        show_record(ledger, book.record_number - 1);
        break;
      case 3: correct_transaction(ledger); break;
      case 4:
        ClearPromptRows(con);
        ShowLine(con, "Do want to print this record on paper Y/N");
        if (YesNoKey(con)) print_transaction(ledger);
        break;
      case 5:
        // The record is drawn again only when print_check returns true; otherwise just the options
        // are redrawn.
        if (print_check(ledger)) show_transaction(ledger);
        break;
    }
  }
}

}  // namespace tb
