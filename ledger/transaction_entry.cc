#include "ledger/transaction_entry.h"

#include <algorithm>
#include <string>

#include "console/field_editor.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "formats/transact.h"
#include "ledger/check_printing.h"

namespace tb {
namespace {

constexpr const char* kSavedAmountPicture = "$$######.##";

TransactionRecord& current(Ledger& ledger) { return ledger.book.current_transaction; }

// Clears the prompt rows and prints the prompt on row 8; the field then
// goes on row 9.
void prompt(Ledger& ledger, std::string_view text) {
  ClearPromptRows(ledger.con);
  ShowLine(ledger.con, text);
}

void show_balances_row(Ledger& ledger) {
  Screen& screen = ledger.con.screen;
  screen.MoveCursor(25, 1);
  // No end of line: on the bottom row it would scroll the screen.
  Out(screen)
      .Picture(kMoneyPicture, ledger.book.balance_before[0])
      .Picture(kMoneyPicture, ledger.book.balance_before[1]);
}

void show_class_menu(Ledger& ledger) {
  Screen& screen = ledger.con.screen;
  for (int line = 1; line <= 12; ++line) {
    screen.MoveCursor(11 + line, 1);
    // A line longer than the screen would spill onto the next menu line.
    const std::string& text = ledger.tables.class_menu_text[static_cast<size_t>(line)];
    screen.PrintText(std::string_view(text).substr(0, kColumns));
  }
}

void show_last_entry(Ledger& ledger) {
  Book& book = ledger.book;
  // The last record is taken into hand; each entry's fields replace it.
  load_transaction(book, book.max_record);
  const TransactionRecord& last = book.current_transaction;
  book.balance_before = {last.bank1_balance, last.bank2_balance};
  Screen& screen = ledger.con.screen;
  screen.MoveCursor(1, 30);
  Out(screen).Text("Last Entry ").Text(MonthName(last.month)).Plain(last.day).Text(last.description).End();
  show_balances_row(ledger);
}

void show_contractor_row(Ledger& ledger, int number) {
  Screen& screen = ledger.con.screen;
  screen.MoveCursor(7, 1);
  Out(screen).Text("7 Contractor:").Plain(number).Text(ledger.tables.ContractorName(number)).Tab(70).End();
}

// Letters step through the contractors, 0 or Enter keeps the one shown.
int browse_contractors(Ledger& ledger) {
  const long last = std::max(ledger.tables.NamedContractors(), 1L);
  int number = 1;
  for (;;) {
    show_contractor_row(ledger, number);
    if (MenuKey(ledger.con) == 0) return number;
    number = number >= last ? 1 : number + 1;
  }
}

enum class EntryEnd { kSaved, kAborted };

void save_transaction(Ledger& ledger) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  // The entry takes its place and its balances from the book as it is now,
  // so the screen then shows what was stored.
  store_transaction(book);
  book.balance_before = {current(ledger).bank1_balance, current(ledger).bank2_balance};
  show_balances_row(ledger);
  ClearTopRows(con);
  con.screen.MoveCursor(1, 40);
  Out(con.screen).Text("Last entry: ").Text(current(ledger).description).End();
  con.screen.MoveCursor(2, 50);
  Out(con.screen).Picture(kSavedAmountPicture, current(ledger).amount).End();
}

// The next entry's record number and the balances before it, from the book
// as it is now: another desk may have added records since the last look.
void start_next_entry(Ledger& ledger) {
  Book& book = ledger.book;
  book.record_number = count_transactions(book) + 1;
  book.current_in_file = InFile::kNewEntry;
  if (book.max_record == 0) return;
  const Record& last = book.file->Read(book.max_record);
  const BankBalances now{last.GetDouble(transaction_layout::bank1_balance),
                         last.GetDouble(transaction_layout::bank2_balance)};
  if (now == book.balance_before) return;
  book.balance_before = now;
  show_balances_row(ledger);
}

// The changes prompt of the transaction being entered; a loop, which the
// check printing comes back to.
EntryEnd changes_prompt(Ledger& ledger) {
  Console& con = ledger.con;
  for (;;) {
    int choice = 0;
    for (;;) {
      prompt(ledger, "Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check");
      double value = InputField(con, 8);
      if (value >= -2 && value <= 7) {
        choice = static_cast<int>(value);
        break;
      }
    }
    switch (choice) {
      case -1: return EntryEnd::kAborted;
      case -2:
        // A new check number was stored with the check: row 6 shows it.
        if (print_check(ledger)) show_check_line(ledger);
        continue;
      case 0: save_transaction(ledger); return EntryEnd::kSaved;
      case 1: {
        std::string text = current(ledger).description;
        ask_description(ledger, text);
        break;
      }
      case 2: {
        std::string text = current(ledger).payee;
        ask_payee(ledger, text);
        break;
      }
      case 3: ask_amount(ledger); break;
      case 4: ask_class(ledger); break;
      case 5: ask_bank(ledger); break;
      case 6: ask_check_number(ledger); break;
      case 7: ask_contractor(ledger); break;
    }
    // The balances after depend on the amount, the bank and the check number.
    if (choice == 3 || choice == 5 || choice == 6) {
      work_out_balances(ledger);
      show_bank_line(ledger);
      show_check_line(ledger);
    }
  }
}

}  // namespace

void enter_transactions(Ledger& ledger) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  con.screen.ClearScreen();
  // With no records the balances carried from earlier in the run stay.
  if (count_transactions(book) > 0) show_last_entry(ledger);
  show_class_menu(ledger);

  for (;;) {
    start_next_entry(ledger);
    TransactionRecord& t = current(ledger);
    t.check_number = 0;
    ask_description(ledger);
    if (t.description.empty() || t.description.front() == ' ') return;
    ask_payee(ledger);
    ask_amount(ledger);
    ask_class(ledger);
    ask_bank(ledger);
    if (t.bank_number > 0) ask_check_number(ledger);
    ask_contractor(ledger);
    t.month = ledger.today.month;
    t.day = ledger.today.day;
    t.cleared = "N";
    if (changes_prompt(ledger) == EntryEnd::kAborted) return;
  }
}

std::string ask_description(Ledger& ledger, std::optional<std::string_view> initial_text) {
  Console& con = ledger.con;
  ClearPromptRows(con);
  Out(con.screen)
      .Text(" Enter Description.  Just Press Return To Exit.    Record#")
      .Plain(ledger.book.record_number)
      .End();
  std::string typed = TextField(con, 25, initial_text);
  const std::string text = typed.empty() ? " " : typed;
  current(ledger).description = text;
  con.screen.MoveCursor(1, 1);
  Out(con.screen).Text("1 ").Text(text).Tab(30).End();
  return typed;
}

std::string ask_payee(Ledger& ledger, std::optional<std::string_view> initial_text) {
  Console& con = ledger.con;
  prompt(ledger, "Enter the Name of the Person or Company Paid.");
  current(ledger).payee = TextField(con, 23, initial_text);
  con.screen.MoveCursor(2, 1);
  Out(con.screen).Text("2 Paid To: ").Text(current(ledger).payee).Tab(35).End();
  return current(ledger).payee;
}

void ask_amount(Ledger& ledger) {
  Console& con = ledger.con;
  prompt(ledger, "Enter the Dollar Amount of the Transaction ");
  current(ledger).amount = InputField(con, 20);
  con.screen.MoveCursor(3, 1);
  Out(con.screen).Text("3     ").Picture(kMoneyPicture, current(ledger).amount).End();
}

void ask_class(Ledger& ledger) {
  Console& con = ledger.con;
  prompt(ledger, "Enter The Class of Transaction.  See menu below");
  int number = static_cast<int>(InputField(con, 2));
  current(ledger).class_number = number;
  con.screen.MoveCursor(4, 1);
  Out(con.screen).Text("4 Class:").Plain(number).Text(ledger.tables.ClassName(number)).Text("  ");
  show_class_type(ledger.tables, number, con.screen);
  Out(con.screen).Tab(70).End();
}

void ask_bank(Ledger& ledger) {
  Console& con = ledger.con;
  double value = 0;
  do {
    prompt(ledger, "Enter Bank Number.  Enter Zero if a Non Bank Transaction ");
    value = InputField(con, 2);
  } while (value < 0 || value > ledger.tables.bank_count);
  current(ledger).bank_number = static_cast<int>(value);
  work_out_balances(ledger);
  show_bank_line(ledger);
}

void ask_check_number(Ledger& ledger) {
  Console& con = ledger.con;
  double value = 0;
  do {
    prompt(ledger, "Enter Check Number.  Enter Zero for a Deposit .  last 4 numbers only");
    value = InputField(con, 8);
  } while (check_number_out_of_range(value));
  current(ledger).check_number = static_cast<int>(value);
  work_out_balances(ledger);
  show_check_line(ledger);
}

void ask_contractor(Ledger& ledger) {
  Console& con = ledger.con;
  double value = 0;
  do {
    prompt(ledger, "Enter Contractor Number For 1099 Forms.  Enter Zero for No Contractor  -1 Scan");
    value = InputField(con, 8);
  } while (value > kLargestTableNumber);
  int number = static_cast<int>(value);
  if (number > 0) {
    show_contractor_row(ledger, number);
  } else {
    con.screen.MoveCursor(7, 1);
    Out(con.screen).Tab(70).End();
  }
  if (number < 0) number = browse_contractors(ledger);
  current(ledger).contractor_number = number;
}

void show_bank_line(Ledger& ledger) {
  Screen& screen = ledger.con.screen;
  const TransactionRecord& t = current(ledger);
  screen.MoveCursor(5, 1);
  if (t.bank_number == 0) {
    Out(screen).Text("5 Non Bank Transaction ").Tab(70).End();
  } else {
    Out(screen).Text("5 ").Text(ledger.tables.BankName(t.bank_number)).Tab(70).End();
  }
}

void work_out_balances(Ledger& ledger) {
  TransactionRecord& t = current(ledger);
  const BankBalances after = balances_after(ledger.book.balance_before, t);
  t.bank1_balance = after[0];
  t.bank2_balance = after[1];
}

void show_check_line(Ledger& ledger) {
  Screen& screen = ledger.con.screen;
  const TransactionRecord& t = current(ledger);
  const auto& before = ledger.book.balance_before;
  screen.MoveCursor(6, 1);
  Out row(screen);
  if (t.check_number == 0) row.Text("6 Deposit ");
  if (t.check_number > 0) row.Text("6 Check Number ").Plain(t.check_number);

  // The balances the record holds: a number changed at check printing
  // keeps those worked out before it.
  if (t.bank_number == 1) {
    row.Text("Old balance ").Picture(kMoneyPicture, before[0]);
    row.Text(" New Balance ").Picture(kMoneyPicture, t.bank1_balance);
  }
  if (t.bank_number == 2) {
    row.Text("Old Balance ").Picture(kMoneyPicture, before[1]);
    row.Text(" New Balance ").Picture(kMoneyPicture, t.bank2_balance);
  }
  row.Tab(75).End();
}

}  // namespace tb
