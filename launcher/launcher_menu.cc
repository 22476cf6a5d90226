#include "launcher/launcher_menu.h"

#include <array>
#include <string_view>

#include "console/readers.h"
#include "launcher/journal.h"
#include "launcher/program_start.h"

namespace tb {
namespace {

// Menu keys A-E (choices 1-5) start these programs; F (6) is the journal.
constexpr std::array<std::string_view, 5> kSuitePrograms{"ENTRY", "INITIAL", "SUMMARY", "PAY", "SECOND"};
constexpr int kJournalChoice = 6;

constexpr std::array<std::string_view, 22> kMenuRows{
    " Which Program Do You Want To Use?",
    " Program Files Must Be In the Default Disk Drive. ",
    "",
    "    0 - EXIT TO OPERATING SYSTEM",
    "",
    "    A - Entry Program - Enter / Change Transactions ",
    "             Invoices, Purchase Orders, Checks, Packing Slips ",
    "",
    "    B - Initialization Program ",
    "             Enter or Change Products, Accounts, AR/AP ",
    "             Balance Sheets, Inventory Back Orders, Accounts Late",
    "",
    "    C - Summary Program         ",
    "             Statements, End of Year, Post, 1099 forms, Print General Ledger",
    "",
    "    D - Payroll Program ",
    "",
    "    E - Secondary Program ",
    "             Initialize/Change Contractors, Company Name, Employees",
    "             Tax Tables, Depreciation Calculations, Etc.",
    "",
    "    F - Print Journal, Transactions (Part of Start Program)",
};

void draw_program_menu(Console& con) {
  con.screen.ClearScreen();
  con.screen.MoveCursor(25, 1);
  con.screen.PrintText("Note: All Programs can be run directly from DOS.  ");
  con.screen.MoveCursor(1, 1);
  for (std::string_view row : kMenuRows) ShowLine(con, row);
}

}  // namespace

void show_program_menu(LauncherSession& session) {
  Console& con = session.con;
  for (;;) {
    draw_program_menu(con);
    int choice = MenuKey(con);
    while (choice > kJournalChoice) choice = MenuKey(con);
    if (choice == 0) {
      if (confirm_exit(session)) return;
    } else if (choice == kJournalChoice) {
      print_journal(session);
    } else {
      start_suite_program(session, kSuitePrograms[static_cast<size_t>(choice - 1)]);
      return;
    }
  }
}

bool confirm_exit(LauncherSession& session) {
  Console& con = session.con;
  con.screen.ClearScreen();
  con.screen.PrintText("Do you want to exit? Y/N ");
  if (!YesNoKey(con)) return false;
  con.screen.ClearScreen();
  session.close_all();
  ShowLine(con, " -BYE, Have a nice day");
  return true;
}

}  // namespace tb
