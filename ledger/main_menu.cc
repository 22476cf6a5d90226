/*
 * Loops between drawing the menu and running the function picked from kChoices, which supplies
 * both the lines shown and the actions. The functions share one Ledger, and its files are closed
 * before each drawing. Only a confirmed exit leaves the loop.
 */
#include "ledger/main_menu.h"

#include <array>

#include "console/menu_table.h"
#include "console/readers.h"
#include "ledger/car_log.h"
#include "ledger/contractors.h"
#include "ledger/reconciliation.h"
#include "ledger/transaction_menu.h"

namespace tb {
namespace {

constexpr std::array<MenuChoice<void (*)(Ledger&)>, 4> kChoices{{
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
  ShowChoices(con, kChoices);
  ShowLine(con, "");
}

// True when the user confirms. The cursor stays hidden.
bool confirm_exit(Console& con) {
  con.screen.PrintText("                Do you want to exit? Y/N ");
  return YesNoKey(con, YesNoCursor::kHidden);
}

}  // namespace

void main_menu(Ledger& ledger) {
  Console& con = ledger.con;
  for (;;) {
    // A function may return with files open: compare_bank_statement leaves Payck open once payroll
    // checks are included.
    ledger.close_all();
    draw_main_menu(con);
    // A null choice stands for 0, the exit line, and falls through to the confirmation; answering
    // N there redraws the menu.
    if (const auto* choice = AskChoice(con, kChoices)) {
      choice->action(ledger);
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
