#include "launcher/launcher_menu.h"

#include <array>
#include <string_view>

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

struct ProgramChoice {
  std::string_view lines;  // rows separated by newlines
  std::string_view program;
};

constexpr std::array<ProgramChoice, 6> kChoices{{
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

// Each row of the text, a final newline giving a blank row after it.
void show_rows(Console& con, std::string_view rows) {
  for (;;) {
    const size_t end = rows.find('\n');
    ShowLine(con, rows.substr(0, end));
    if (end == std::string_view::npos) return;
    rows.remove_prefix(end + 1);
  }
}

void draw_program_menu(Console& con) {
  con.screen.ClearScreen();
  con.screen.MoveCursor(25, 1);
  con.screen.PrintText("Note: All Programs can be run directly from DOS.  ");
  con.screen.MoveCursor(1, 1);
  for (std::string_view row : kMenuHead) ShowLine(con, row);
  for (const ProgramChoice& choice : kChoices) show_rows(con, choice.lines);
}

}  // namespace

void show_program_menu(LauncherSession& session) {
  Console& con = session.con;
  for (;;) {
    draw_program_menu(con);
    int key = MenuKey(con);
    while (key > static_cast<int>(kChoices.size())) key = MenuKey(con);
    if (key == 0) {
      if (confirm_exit(session)) return;
      continue;
    }
    const ProgramChoice& choice = kChoices[static_cast<size_t>(key - 1)];
    if (choice.program.empty()) {
      print_journal(session);
    } else {
      start_suite_program(session, choice.program);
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
