/*
 * Opens the TRANSACT book and loops over a sub menu of entry, view and scan until 0 is chosen. One
 * table holds the text of a choice beside its handler, and both the drawing and the key lookup
 * read it, so the two cannot drift apart.
 */
#include "ledger/transaction_menu.h"

#include <array>

#include "console/menu_table.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "ledger/transaction_entry.h"
#include "ledger/transaction_scan.h"
#include "ledger/transaction_view.h"

namespace tb {
namespace {

constexpr std::array<MenuChoice<void (*)(Ledger&)>, 3> kChoices{{
    {" A - Enter New Transaction ", enter_transactions},
    {" B - View Already Entered Transaction ", view_transactions},
    {" C - Scan Transactions ", scan_transactions},
}};

void draw_transaction_menu(Ledger& ledger) {
  Console& con = ledger.con;
  con.screen.ClearScreen();
  // Counted anew at each redraw, so records that other desks added meanwhile show up; the book
  // must already be open, or count_transactions fails.
  Out(con.screen)
      .Text("Transaction Sub Menu                       Maximum Record Number")
      .Plain(count_transactions(ledger.book))
      .End();
  ShowLine(con, " ");
  ShowLine(con, " 0 - return to main menu ");
  ShowLine(con, "");
  ShowChoices(con, kChoices);
}

}  // namespace

void transactions(Ledger& ledger) {
  open_transaction_file(ledger.con, ledger.book);
  // Entry, view and scan all come back here; 0 returns to the main menu,
  // which closes the book.
  for (;;) {
    draw_transaction_menu(ledger);
    const auto* choice = AskChoice(ledger.con, kChoices);
    if (choice == nullptr) return;
    choice->action(ledger);
  }
}

}  // namespace tb
