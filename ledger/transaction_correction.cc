// The correction menu of the view: only the fields that move no balance.
#include <algorithm>
#include <string>

#include "console/field_editor.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "ledger/transaction_entry.h"
#include "ledger/transaction_view.h"

namespace tb {
namespace {

// Rewrites the record in place with only the corrected field taken from
// current_transaction. The amount, bank and balances keep their stored
// bytes exactly: a double read from the file and encoded again could lose
// the low bits of an MBF mantissa.
void rewrite_field(Ledger& ledger, const Field* corrected) {
  Book& book = ledger.book;
  RecordFile& file = *book.file;
  FileLock lock(file, LockKind::kExclusive);
  // The record as it is in the file now, with another desk's changes.
  Record& stored = file.Read(book.record_number);
  if (corrected != nullptr) {
    Record fresh(transaction_layout::kLength);
    encode_transaction(book.current_transaction, fresh);
    auto from =
        fresh.Bytes().subspan(static_cast<size_t>(corrected->offset), static_cast<size_t>(corrected->width));
    std::copy(from.begin(), from.end(), stored.Bytes().begin() + corrected->offset);
  }
  file.Write(book.record_number);
  file.Sync();
}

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

  const Field* corrected = nullptr;
  switch (choice) {
    case 1: {
      std::string stored = t.description;
      const std::string typed = ask_description(ledger);
      keep_text_on_enter(con, typed, t.description, stored, 1, "1 ", 30);
      corrected = &transaction_layout::description;
      break;
    }
    case 2: {
      std::string stored = t.payee;
      const std::string typed = ask_payee(ledger);
      keep_text_on_enter(con, typed, t.payee, stored, 2, "2 Paid To: ", 35);
      corrected = &transaction_layout::payee;
      break;
    }
    case 3:
      ask_class(ledger);
      corrected = &transaction_layout::class_number;
      break;
    case 4:
      if (t.check_number == 0) break;
      ClearPromptRows(con);
      ShowLine(con, "Enter Check Number.  May not be changed to a deposit.  Last 4 digits only ");
      // Negative numbers pass; the lower limit is what the 2-byte field holds.
      for (;;) {
        auto number = static_cast<long>(InputFieldInRange(con, 8, -32768, 10000));
        if (number != 0) {
          t.check_number = static_cast<int>(number);
          break;
        }
      }
      corrected = &transaction_layout::check_number;
      show_transaction(ledger);
      break;
    case 5:
      ask_contractor(ledger);
      corrected = &transaction_layout::contractor_number;
      break;
    case 6:
      ClearPromptRows(con);
      ShowLine(con, " Enter the new day for this transaction ");
      t.day = static_cast<int>(InputFieldInRange(con, 2, 1, 31));
      redraw_date(ledger);
      corrected = &transaction_layout::day;
      break;
    case 7:
      ClearPromptRows(con);
      ShowLine(con, " Enter the new month for this transaction ");
      t.month = static_cast<int>(InputFieldInRange(con, 2, 1, 12));
      redraw_date(ledger);
      corrected = &transaction_layout::month;
      break;
    case 8:
      if (t.check_number == 0) break;
      ClearPromptRows(con);
      ShowLine(con, "Enter Y for check cashed or N for not cashed ");
      t.cleared = YesNoKey(con) ? "Y" : "N";
      corrected = &transaction_layout::cleared;
      show_transaction(ledger);
      break;
  }
  rewrite_field(ledger, corrected);
}

}  // namespace tb
