#include "ledger/transaction_menu.h"

#include "console/print_target.h"
#include "console/readers.h"
#include "ledger/transaction_entry.h"
#include "ledger/transaction_scan.h"
#include "ledger/transaction_view.h"

namespace tb {
namespace {

void draw_transaction_menu(Ledger& ledger) {
  Console& con = ledger.con;
  con.screen.ClearScreen();
  Out(con.screen)
      .Text("Transaction Sub Menu                       Maximum Record Number")
      .Plain(count_transactions(ledger.book))
      .End();
  ShowLine(con, " ");
  ShowLine(con, " 0 - return to main menu ");
  ShowLine(con, "");
  ShowLine(con, " A - Enter New Transaction ");
  ShowLine(con, " B - View Already Entered Transaction ");
  ShowLine(con, " C - Scan Transactions ");
}

}  // namespace

void transactions(Ledger& ledger) {
  open_transaction_file(ledger.con, ledger.book);
  // Entry, view and scan all come back here; 0 returns to the main menu,
  // which closes the book.
  for (;;) {
    draw_transaction_menu(ledger);
    switch (MenuKeyInRange(ledger.con, 0, 3)) {
      case 0:
        return;
      case 1:
        enter_transactions(ledger);
        break;
      case 2:
        view_transactions(ledger);
        break;
      case 3:
        scan_transactions(ledger);
        break;
    }
  }
}

}  // namespace tb
