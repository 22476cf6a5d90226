#include "ledger/main_menu.h"

#include <array>

#include "console/readers.h"
#include "ledger/car_log.h"
#include "ledger/contractors.h"
#include "ledger/menu_choice.h"
#include "ledger/reconciliation.h"
#include "ledger/transaction_menu.h"

namespace tb {
namespace {

constexpr std::array<MenuChoice, 4> kChoices{{
    {"    A - Transactions ", transactions},
    {"    B - Compare Bank Statement", compare_bank_statement},
    {"    C - Car Log ", car_log_menu},
    {"    D - Contractor End of Year Summary ", contractor_menu},
}};

void draw_main_menu(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " TALLYBOOK-PRO ");
  ShowLine(con, "");
  ShowLine(con, " DO YOU WANT TO : ");
  ShowLine(con, "");
  ShowLine(con, "    0 - EXIT TO OPERATING SYSTEM");
  ShowLine(con, "");
  show_choices(con, kChoices);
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
    if (const MenuChoice* choice = ask_choice(con, kChoices)) {
      choice->run(ledger);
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
