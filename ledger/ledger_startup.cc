#include "ledger/ledger_startup.h"

#include <array>
#include <string_view>

#include "console/date_entry.h"
#include "console/readers.h"
#include "formats/book_year.h"
#include "ledger/ledger_date_screen.h"
#include "ledger/reference_tables.h"
#include "storage/failure.h"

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

// A book without YEAR (one made before the year was kept) is taken as
// this year's, the year of the date just confirmed. Written quietly: a
// folder the ledger cannot write to simply stays without one.
void record_book_year(Console& con, int year) {
  if (year < kFirstBookYear || year > kLastBookYear) return;
  try {
    WriteBookYearIfNone(con.files, con.settings, year);
  } catch (const Failure&) {
    // The readers go on with the year of today's date.
  }
}

}  // namespace

void run_ledger_startup(Ledger& ledger) {
  Console& con = ledger.con;
  // The cursor-left code needs no setting: the screen always takes 29.
  show_banner(con);
  WaitAnyKey(con);
  load_reference_data(con, ledger.tables);
  ledger.today = EnterTodaysDate(con, kLedgerDateScreen);
  record_book_year(con, ledger.today.year);
}

}  // namespace tb
