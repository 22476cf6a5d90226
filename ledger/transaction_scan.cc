/*
 * Walks the transaction book forward from a chosen record, shows the records that match a filter
 * on screen and optionally on paper, and sums them as it goes. The start dialogue fills one
 * ScanState, which the walk, the totals and the pause menu then share; the position itself lives
 * in the book's record_number. Control alternates between the walk, which runs until a key or the
 * end of the book, and the pause, which decides whether to go on, stop or open the record in the
 * view. Passing the end closes a pass, and continuing from there starts again at record 1.
 */
#include "ledger/transaction_scan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "book/class_subtotals.h"
#include "console/field_editor.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "ledger/transaction_view.h"

namespace tb {
namespace {

constexpr const char* kLinePicture = "$$######.##";

// The values equal the menu keys of the filter question (0, A = 1, B = 2, C = 3), because
// start_scan stores the key unchanged in filter_kind. Renumbering one means changing the other.
enum FilterKind { kAll = 0, kOneBank = 1, kOneClass = 2, kOneContractor = 3 };

struct ScanState {
  int filter_kind = kAll;
  // The bank, class or contractor number to match; 0 is a real choice that selects records
  // carrying number 0. Unused with kAll.
  long filter_value = 0;
  bool show_balances = false;
  bool on_paper = false;
  // Sum of the amounts whatever their direction: a check of 100 and a deposit of 40 give 140 here,
  // while the change line of show_subtotals gives 40 - 100 = -60.
  double running_total = 0;
  double deposits_total = 0;
  double checks_total = 0;
  // Indexed directly by class number, hence the extra element for class 0, which is collected but
  // not listed.
  std::array<double, kLargestTableNumber + 1> class_subtotals{};
  // The last pause came after the end of the book.
  bool pass_ended = false;
  // The record the walk has just read.
  TransactionRecord record;
};

// Classes that can be listed: the table never holds more than kLargestTableNumber.
int listed_classes(const ReferenceTables& tables) {
  // Callers use the result as the upper bound of loops over class_subtotals, so the clamp also
  // keeps them inside the array. A negative count becomes 0 and lists nothing.
  return std::clamp(tables.class_count, 0, kLargestTableNumber);
}

// The two to four lines of one transaction, the same on screen and paper.
void show_scan_block(const Ledger& ledger, const ScanState& scan, PrintTarget& out) {
  const TransactionRecord& t = scan.record;
  const ReferenceTables& tables = ledger.tables;
  Out(out)
      .Text(MonthName(t.month))
      .Plain(t.day)
      .Tab(8)
      .Text(t.description)
      .Text(" Paid To: ")
      .Text(t.payee)
      .Picture(kLinePicture, t.amount)
      .End();

  Out line2(out);
  line2.Plain(t.class_number).Tab(5).Text(tables.ClassName(t.class_number)).Tab(28).Text(" ");
  if (t.bank_number == 0) {
    line2.Text("NON BANK TRANSACTION ");
  } else {
    line2.Plain(t.bank_number).Text(tables.BankName(t.bank_number));
    if (t.check_number == 0) line2.Text(" Deposit");
    if (t.check_number > 0) {
      line2.Text(" Check no.").Plain(t.check_number).Text(t.cleared == "Y" ? "Cleared" : "Not Cleared");
    }
  }
  line2.End();

  if (t.contractor_number > 0) {
    Out(out)
        .Text(" Contractor")
        .Plain(t.contractor_number)
        .Text(" ")
        .Text(tables.ContractorName(t.contractor_number))
        .End();
  }
  if (scan.show_balances) {
    Out(out)
        .Text(" Bank Balances ")
        .Picture(kMoneyPicture, t.bank1_balance)
        .Picture(kMoneyPicture, t.bank2_balance)
        .End();
  }
}

bool passes_filter(const ScanState& scan, const TransactionRecord& t) {
  switch (scan.filter_kind) {
    case kOneBank: return t.bank_number == scan.filter_value;
    case kOneClass: return t.class_number == scan.filter_value;
    case kOneContractor: return t.contractor_number == scan.filter_value;
    default: return true;
  }
}

void add_to_totals(ScanState& scan, const TransactionRecord& t, const ReferenceTables& tables) {
  scan.running_total += t.amount;
  // The class number comes from the stored record, so it is checked before it serves as an index.
  // A record outside the range still counts in the other totals.
  if (t.class_number >= 0 && t.class_number <= kLargestTableNumber) {
    scan.class_subtotals[static_cast<size_t>(t.class_number)] +=
        class_subtotal_amount(t.amount, tables.ClassType(t.class_number), t.bank_number, t.check_number);
  }
  if (t.check_number > 0) {
    scan.checks_total += t.amount;
  } else {
    scan.deposits_total += t.amount;
  }
}

void ask_filter_value(Ledger& ledger, ScanState& scan) {
  Console& con = ledger.con;
  const ReferenceTables& tables = ledger.tables;
  switch (scan.filter_kind) {
    case kOneBank:
      ShowLine(con, " Enter The Number of the Bank.   0 for Non Bank Transactions ");
      Out(con.screen).Text(" 1 ").Text(tables.BankName(1)).Text(" 2 ").Text(tables.BankName(2)).End();
      scan.filter_value = static_cast<long>(InputFieldInRange(con, 2, 0, 2));
      break;
    case kOneClass:
      for (size_t line = 1; line <= 12; ++line) ShowLine(con, tables.class_menu_text[line]);
      ShowLine(con, " Enter the number of the class you want to look for ");
      // The upper limit follows the same clamped count as the subtotal lists, so a class that can
      // be chosen also has a subtotal line.
      scan.filter_value = static_cast<long>(InputFieldInRange(con, 2, 0, listed_classes(tables)));
      break;
    case kOneContractor:
      list_contractors(tables, con.screen);
      ShowLine(con, " Enter the number of the contractor you want to look for ");
      scan.filter_value =
          static_cast<long>(InputFieldInRange(con, 2, 0, static_cast<double>(tables.contractor_count)));
      break;
    default: break;
  }
}

// The start dialogue. False when the user leaves with 0.
bool start_scan(Ledger& ledger, ScanState& scan) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  for (;;) {
    scan = ScanState{};
    con.screen.ClearScreen();
    Out(con.screen).Text("Maximum Record ").Plain(count_transactions(book)).End();
    ShowLine(con, " Enter the record number you want to start at.   0 - return ");
    double typed = InputField(con, 8);
    // The fraction is dropped before the checks: 3.7 starts at record 3, and 0.5 counts as 0 and
    // returns. With max_record 0, nothing from 1 up is accepted, so leaving is the one way out of
    // the loop.
    double whole = std::trunc(typed);
    if (typed < 0 || whole > static_cast<double>(book.max_record)) continue;
    if (whole == 0) return false;
    book.record_number = static_cast<long>(whole);
    break;
  }
  ShowLine(con, "Do you want to see bank balance after each transaction  Y/N ");
  scan.show_balances = YesNoKey(con);
  ShowLine(con, "Do You Want To Scan  0 - All Records   A - Only one bank   B - Only one Class");
  ShowLine(con, "                     C - Only one Contractor ");
  scan.filter_kind = MenuKeyInRange(con, 0, 3);
  ask_filter_value(ledger, scan);
  ShowLine(con, "Options: A - Show on Screen Only   B - Print on Paper and on screen");
  // Anything but B means screen only.
  scan.on_paper = MenuKey(con) == 2;
  return true;
}

void show_subtotals(Ledger& ledger, const ScanState& scan) {
  Console& con = ledger.con;
  const ReferenceTables& tables = ledger.tables;
  int count = listed_classes(tables);
  Out out(con.screen);
  for (int i = 1; i <= count; ++i) {
    out.Text(tables.ClassName(i)).Picture(kMoneyPicture, scan.class_subtotals[static_cast<size_t>(i)]);
    // Two classes share a line: odd numbers tab to column 40 and even ones end the line. With 3
    // classes, 1 and 2 fill a line and 3 is left open, which the check after the loop closes.
    if (i % 2 == 1) {
      out.Tab(40);
    } else {
      out.End();
    }
  }
  if (count % 2 == 1) out.End();
  Out(con.screen)
      .Text("Total Deposits, Withdraws, Change ")
      .Picture(kMoneyPicture, scan.deposits_total)
      .Picture(kMoneyPicture, scan.checks_total)
      .Picture(kMoneyPicture, scan.deposits_total - scan.checks_total)
      .End();
  con.screen.EndLine();
}

void print_subtotals(Ledger& ledger, const ScanState& scan) {
  Console& con = ledger.con;
  const ReferenceTables& tables = ledger.tables;
  PrinterReadyPrompt(con);
  // The sums are local and rebuilt from the subtotals on every call, so printing twice from the
  // same pause gives the same figures.
  double revenue_total = 0;
  double deductions_total = 0;
  double neither_total = 0;
  Printer& printer = con.printer;
  int count = listed_classes(tables);
  for (int i = 1; i <= count; ++i) {
    double subtotal = scan.class_subtotals[static_cast<size_t>(i)];
    Out line(printer);
    line.Plain(i).Tab(5).Text(tables.ClassName(i)).Tab(25).Picture(kMoneyPicture, subtotal).Tab(50);
    switch (tables.ClassType(i)) {
      case kExpense:
        line.Text("Expense");
        deductions_total += subtotal;
        break;
      case kRevenue:
        line.Text("Revenue");
        revenue_total += subtotal;
        break;
      case kNeitherExpenseNorRevenue:
        line.Text("Not Expense or Revenue");
        neither_total += subtotal;
        break;
      // The subtotal is printed without a type word and enters none of the three sums.
      case kNoClassKind: break;
    }
    line.End();
  }
  printer.EndLine();
  Out(printer).Text(" Total Revenue    ").Picture(kMoneyPicture, revenue_total).End();
  Out(printer).Text(" Total Deductions ").Picture(kMoneyPicture, deductions_total).End();
  // Classes of the neither kind stay out of this figure: revenue 500, deductions 300 and neither
  // 50 print 200 here and 50 further down.
  Out(printer).Text(" Profit or Loss   ").Picture(kMoneyPicture, revenue_total - deductions_total).End();
  printer.EndLine();
  Out(printer).Text(" Neither Revenue or Expense ").Picture(kMoneyPicture, neither_total).End();
  printer.EndLine();
  Out(printer).Text(" Total Deposits  ").Picture(kMoneyPicture, scan.deposits_total).End();
  Out(printer).Text(" Total Checks    ").Picture(kMoneyPicture, scan.checks_total).End();
  printer.EndLine();
}

// Walks the book from record_number until a key is pressed after a shown
// record (record_number stays on it) or the end is passed (record_number
// is max_record + 1). With step_first it first moves on one record.
void scan_records(Ledger& ledger, ScanState& scan, bool step_first) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  for (;;) {
    // The increment runs only when stepping, so the first call reads the start record itself.
    // Starting at 5 of 7, the walk reads 5, 6 and 7, then moves to 8 and returns. The unstepped
    // read has no bounds check here; it relies on start_scan having accepted only 1 to max_record.
    if (step_first && ++book.record_number > book.max_record) return;
    step_first = true;
    // show_scan_block takes its data from scan.record, so the read must come before it. The book's
    // current_transaction is not the target here, which is why the view choice loads the record
    // separately.
    const TransactionRecord& t = read_transaction(book, book.record_number, scan.record);
    // A skipped record is neither added to the totals nor followed by a look at the keyboard.
    if (!passes_filter(scan, t)) continue;
    show_scan_block(ledger, scan, con.screen);
    add_to_totals(scan, t, ledger.tables);
    if (scan.on_paper) show_scan_block(ledger, scan, con.printer);
    if (con.PollKey()) return;
  }
}

void start_next_pass(ScanState& scan) {
  scan.deposits_total = 0;
  scan.checks_total = 0;
  scan.class_subtotals.fill(0);
  scan.pass_ended = false;
}

enum class PauseChoice { kStop, kContinue, kView };

// Prints the running total, closes the pass if the end was passed, then repeats the menu until a
// choice leaves it. Showing or printing subtotals comes back to the menu.
PauseChoice pause(Ledger& ledger, ScanState& scan) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  Out(con.screen).Text("total ").Picture(kMoneyPicture, scan.running_total).End();
  if (scan.on_paper) Out(con.printer).Text("Total: ").Picture(kMoneyPicture, scan.running_total).End();
  if (book.record_number > book.max_record) {
    // A pass is over: its subtotals can still be shown here, and the next
    // pass counts every record afresh rather than a second time.
    scan.running_total = 0;
    // Only the running total is cleared at once. The other sums wait for start_next_pass, which
    // runs when the user continues, so B and C still have figures at this pause.
    scan.pass_ended = true;
    // The next walk steps before it reads, so 0 makes it begin at record 1.
    book.record_number = 0;
  }
  for (;;) {
    ShowLine(con, "A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last ");
    switch (MenuKey(con, MenuWait::kPauseInPrintout)) {
      case 0: con.EndPrintout(); return PauseChoice::kStop;
      case 2: show_subtotals(ledger, scan); break;
      case 3: print_subtotals(ledger, scan); break;
      case 4: con.EndPrintout(); return PauseChoice::kView;
      // Continuing leaves the printout open for the lines still to come; stopping and viewing end
      // it.
      default:
        con.PollKey();
        if (scan.pass_ended) start_next_pass(scan);
        return PauseChoice::kContinue;
    }
  }
}

}  // namespace

void scan_transactions(Ledger& ledger) {
  Book& book = ledger.book;
  ScanState scan;
  if (!start_scan(ledger, scan)) return;
  // False for the first walk only, so that the chosen start record is included; later walks must
  // step past the record they paused on or it would be counted twice.
  bool step_first = false;
  for (;;) {
    scan_records(ledger, scan, step_first);
    step_first = true;
    switch (pause(ledger, scan)) {
      case PauseChoice::kStop: return;
      case PauseChoice::kView:
        // The pause sets 0 after the end of the book, where the last record stands in. After a key
        // press the number is still that of the record last shown.
        if (book.record_number == 0) book.record_number = book.max_record;
        load_transaction(book, book.record_number);
        show_transaction(ledger);
        view_options(ledger);
        return;
      case PauseChoice::kContinue: break;
    }
  }
}

}  // namespace tb
