#include "ledger/main_menu.h"

#include <array>

#include "console/readers.h"
#include "ledger/car_log.h"
#include "ledger/contractors.h"
#include "ledger/reconciliation.h"
#include "ledger/transaction_menu.h"

namespace tb {
namespace {

// Menu key (A = 1 ...) to function.
constexpr std::array<void (*)(Ledger&), 4> kFunctions{
    transactions,            // A
    compare_bank_statement,  // B
    car_log_menu,            // C
    contractor_menu,         // D
};

void draw_main_menu(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " TALLYBOOK-PRO ");
  ShowLine(con, "");
  ShowLine(con, " DO YOU WANT TO : ");
  ShowLine(con, "");
  ShowLine(con, "    0 - EXIT TO OPERATING SYSTEM");
  ShowLine(con, "");
  ShowLine(con, "    A - Transactions ");
  ShowLine(con, "    B - Compare Bank Statement");
  ShowLine(con, "    C - Car Log ");
  ShowLine(con, "    D - Contractor End of Year Summary ");
  ShowLine(con, "");
}

// True when the user confirms; keys other than y/n are ignored.
bool confirm_exit(Console& con) {
  con.screen.PrintText("                Do you want to exit? Y/N ");
  for (;;) {
    Key key = con.WaitKey();
    if (key.code == 'y' || key.code == 'Y') return true;
    if (key.code == 'n' || key.code == 'N') return false;
  }
}

}  // namespace

void main_menu(Ledger& ledger) {
  Console& con = ledger.con;
  for (;;) {
    ledger.close_all();
    draw_main_menu(con);
    int choice = MenuKeyInRange(con, 0, static_cast<int>(kFunctions.size()));
    if (choice > 0) {
      kFunctions[static_cast<size_t>(choice - 1)](ledger);
      continue;
    }
    if (confirm_exit(con)) {
      con.screen.ClearScreen();
      ledger.close_all();
      con.screen.PrintText(" -BYE, Have a nice day");
      con.screen.EndLine();
      return;
    }
  }
}

}  // namespace tb
