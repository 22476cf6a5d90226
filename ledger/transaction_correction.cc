// The correction menu of the view: only the fields that leave the amount and
// bank alone.
#include <string>

#include "console/field_editor.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "formats/transact.h"
#include "ledger/transaction_entry.h"
#include "ledger/transaction_view.h"

namespace tb {
namespace {

// Row 1 from column 50 after a new day or month. Writing only the changed
// item would leave a two-digit day over the first letter of "Record".
void redraw_date(Ledger& ledger) {
  Console& con = ledger.con;
  const TransactionRecord& t = ledger.book.current_transaction;
  con.screen.MoveCursor(1, 50);
  Out(con.screen)
      .Text(MonthName(t.month))
      .Plain(t.day)
      .Text("Record Number")
      .Plain(ledger.book.record_number);
  // Blank the rest of the row, should the text have become shorter.
  if (con.screen.Row() == 1) {
    con.screen.PrintText(std::string(static_cast<size_t>(kColumns + 1 - con.screen.Column()), ' '));
  }
}

// Correction 1 or 2: Enter alone keeps the stored text; the item step
// would otherwise have put a blank or an empty text in its place.
void keep_text_on_enter(Console& con, const std::string& typed, std::string& field, const std::string& stored,
                        int row, const char* label, int tab) {
  if (!typed.empty()) return;
  field = stored;
  con.screen.MoveCursor(row, 1);
  Out(con.screen).Text(label).Text(field).Tab(tab);
}

}  // namespace

void correct_transaction(Ledger& ledger) {
  Console& con = ledger.con;
  TransactionRecord& t = ledger.book.current_transaction;
  ClearPromptRows(con);
  ShowLine(con, " 0-no change 1-description 2-pay to 3-class 4-Check 5-contractor 6-day 7-month");
  ShowLine(con, " 8-check cleared    AMOUNT and BANK may only be changed by an adjusting entry");
  auto choice = static_cast<long>(InputFieldInRange(con, 2, 0, 8));
  if (choice == 0) return;

  switch (choice) {
    case 1: {
      std::string stored = t.description;
      const std::string typed = ask_description(ledger);
      keep_text_on_enter(con, typed, t.description, stored, 1, "1 ", 30);
      break;
    }
    case 2: {
      std::string stored = t.payee;
      const std::string typed = ask_payee(ledger);
      keep_text_on_enter(con, typed, t.payee, stored, 2, "2 Paid To: ", 35);
      break;
    }
    case 3: ask_class(ledger); break;
    case 4:
      if (t.check_number == 0) break;
      ClearPromptRows(con);
      ShowLine(con, "Enter Check Number.  May not be changed to a deposit.  Last 4 digits only ");
      // Negative numbers pass; the lower limit is what the 2-byte field holds.
      for (;;) {
        auto number = static_cast<long>(InputFieldInRange(con, 8, kLowestCheckNumber, kHighestCheckNumber));
        if (number != 0) {
          t.check_number = static_cast<int>(number);
          break;
        }
      }
      // Shown once stored: across zero the balances change with it.
      write_transaction(ledger.book, ledger.book.record_number);
      show_transaction(ledger);
      return;
    case 5: ask_contractor(ledger); break;
    case 6:
      ClearPromptRows(con);
      ShowLine(con, " Enter the new day for this transaction ");
      t.day = static_cast<int>(InputFieldInRange(con, 2, 1, 31));
      redraw_date(ledger);
      break;
    case 7:
      ClearPromptRows(con);
      ShowLine(con, " Enter the new month for this transaction ");
      t.month = static_cast<int>(InputFieldInRange(con, 2, 1, 12));
      redraw_date(ledger);
      break;
    case 8:
      if (t.check_number == 0) break;
      ClearPromptRows(con);
      ShowLine(con, "Enter Y for check cashed or N for not cashed ");
      t.cleared = YesNoKey(con) ? "Y" : "N";
      show_transaction(ledger);
      break;
  }
  // Only the corrected field goes to the file (the one that differs from
  // the record as read), into the record as it is there now; the amount,
  // bank and balances keep their stored bytes unless a check number moved
  // across zero.
  write_transaction(ledger.book, ledger.book.record_number);
}

}  // namespace tb
