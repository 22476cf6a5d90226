/*
 * Shows the program menu and acts on the answer until the user leaves or another program takes
 * over. One table serves both drawing and choosing, and its action string decides what follows: an
 * empty one runs the journal here and comes back to the menu, a name starts that suite program. A
 * Failure raised on the way is not caught here but goes up to run_launcher, which starts over.
 */
#include "launcher/launcher_menu.h"

#include <array>
#include <string_view>

#include "console/menu_table.h"
#include "console/readers.h"
#include "launcher/journal.h"
#include "launcher/program_start.h"

namespace tb {
namespace {

// The menu's head, then one entry a letter: its lines (the first names the
// key) and the suite program it starts; the journal's entry starts none.
constexpr std::array<std::string_view, 5> kMenuHead{
    " Which Program Do You Want To Use?",
    " Program Files Must Be In the Default Disk Drive. ",
    "",
    "    0 - EXIT TO OPERATING SYSTEM",
    "",
};

// The action strings are file names that start_suite_program joins to the data directory, so they
// must match the program files exactly.
constexpr std::array<MenuChoice<std::string_view>, 6> kChoices{{
    {"    A - Entry Program - Enter / Change Transactions \n"
     "             Invoices, Purchase Orders, Checks, Packing Slips \n",
     "ENTRY"},
    {"    B - Initialization Program \n"
     "             Enter or Change Products, Accounts, AR/AP \n"
     "             Balance Sheets, Inventory Back Orders, Accounts Late\n",
     "INITIAL"},
    {"    C - Summary Program         \n"
     "             Statements, End of Year, Post, 1099 forms, Print General Ledger\n",
     "SUMMARY"},
    {"    D - Payroll Program \n", "PAY"},
    {"    E - Secondary Program \n"
     "             Initialize/Change Contractors, Company Name, Employees\n"
     "             Tax Tables, Depreciation Calculations, Etc.\n",
     "SECOND"},
    {"    F - Print Journal, Transactions (Part of Start Program)", ""},
}};

void draw_program_menu(Console& con) {
  con.screen.ClearScreen();
  // The note is written first, at row 25; the cursor then goes home so that the menu's lines run
  // down from the top.
  con.screen.MoveCursor(25, 1);
  con.screen.PrintText("Note: All Programs can be run directly from DOS.  ");
  con.screen.MoveCursor(1, 1);
  for (std::string_view row : kMenuHead) ShowLine(con, row);
  ShowChoices(con, kChoices);
}

}  // namespace

void show_program_menu(LauncherSession& session) {
  Console& con = session.con;
  for (;;) {
    draw_program_menu(con);
    const auto* choice = AskChoice(con, kChoices);
    // Null stands for the exit entry, which appears in kMenuHead and not in kChoices.
    if (choice == nullptr) {
      if (confirm_exit(session)) return;
      continue;
    }
    if (choice->action.empty()) {
      print_journal(session);
    } else {
      start_suite_program(session, choice->action);
      // Reached only when the starter reported success, since a start that fails leaves through
      // Fail.
      return;
    }
  }
}

bool confirm_exit(LauncherSession& session) {
  Console& con = session.con;
  con.screen.ClearScreen();
  con.screen.PrintText("Do you want to exit? Y/N ");
  // On N the files stay open and the data loaded, so a later journal need not read them again.
  if (!YesNoKey(con)) return false;
  con.screen.ClearScreen();
  session.close_all();
  ShowLine(con, " -BYE, Have a nice day");
  return true;
}

}  // namespace tb
