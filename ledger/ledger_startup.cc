/*
 * Shows the banner, waits for a key, fills the reference tables and stores the entered date in
 * ledger.today. New transactions copy their month and day from that date, so this has to finish
 * before any are entered.
 */
#include "ledger/ledger_startup.h"

#include <array>
#include <string_view>

#include "console/date_entry.h"
#include "console/readers.h"
#include "ledger/ledger_date_screen.h"
#include "ledger/reference_tables.h"

namespace tb {
namespace {

constexpr std::array<std::string_view, 6> kBanner{
    "                  TALLYBOOK-PRO  MAIN PROGRAM ",
    "                  (C) TallyBook Software.  All rights reserved.",
    "",
    "       Make sure the program disk is in the default disk drive ",
    "",
    "                 Then press any key to continue ",
};

void show_banner(Console& con) {
  con.screen.ClearScreen();
  for (std::string_view row : kBanner) ShowLine(con, row);
}

}  // namespace

void run_ledger_startup(Ledger& ledger) {
  Console& con = ledger.con;
  // The cursor-left code needs no setting: the screen always takes 29.
  show_banner(con);
  WaitAnyKey(con);
  // Replaces whatever an earlier run left in the tables. A failed read throws, so the date is then
  // not asked for.
  load_reference_data(con, ledger.tables);
  ledger.today = EnterTodaysDate(con, kLedgerDateScreen);
}

}  // namespace tb
