#include "ledger/ledger_startup.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "book/record_year.h"
#include "console/date_entry.h"
#include "console/readers.h"
#include "formats/book_year.h"
#include "formats/transact.h"
#include "ledger/ledger_date_screen.h"
#include "ledger/reference_tables.h"
#include "storage/failure.h"
#include "storage/record_file.h"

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
// this year's, the year of the date just confirmed, unless it holds a
// record of its own year dated in a later month than today's: a book kept
// January to December, first opened so on 4 January, is last year's. A
// check dated a few days on, within this month, leaves it this year's, and
// so does an opening dated the eve of the year.
int year_of_unmarked_book(Console& con, const CalendarDate& today) {
  namespace t = transaction_layout;
  try {
    FileInfo info;
    const std::string path = HostPath(con.settings, "TRANSACT");
    if (con.files.system->StatPath(path, info) != 0) return today.year;
    RecordFile book = RecordFile::OpenReadOnly(con.files, path, t::kLength);
    RecordYear year;
    const long records = book.RecordCount();
    for (long n = 1; n <= records;) {
      long count = 0;
      const uint8_t* record = book.PeekRun(n, records - n + 1, count);
      for (long i = 0; i < count; ++i, record += t::kLength) {
        const int month = record[t::month.offset];
        // A first record dated December is the opening dated the eve of
        // the book's year.
        const bool opening = n + i == 1 && month == 12;
        if (year.place(month) == 0 && !opening && month <= 12 && month > today.month) return today.year - 1;
      }
      n += count;
    }
  } catch (const Failure&) {
    // A book that cannot be read tells nothing: this year's.
  }
  return today.year;
}

// Written quietly: a folder the ledger cannot write to simply stays
// without one.
void record_book_year(Console& con, const CalendarDate& today) {
  if (today.year < kFirstBookYear || today.year > kLastBookYear) return;
  try {
    if (read_book_year(con.files, con.settings)) return;
    const int year = year_of_unmarked_book(con, today);
    if (year >= kFirstBookYear) WriteBookYearIfNone(con.files, con.settings, year);
  } catch (const Failure&) {
    // The readers go on with the year of today's date.
  }
}

// A book of an earlier year not yet closed, on the first start in a later
// year of this run of the program: what the year is and how to close it.
// Any key goes on to the menu; entry is not held up.
void notice_earlier_year(Ledger& ledger) {
  Console& con = ledger.con;
  const int today = ledger.today.year;
  if (ledger.year_notice_shown_for == today) return;
  const std::optional<BookYear> book = read_book_year(con.files, con.settings);
  if (!book || book->closed || book->year >= today) return;
  ledger.year_notice_shown_for = today;
  const std::string year = std::to_string(book->year);
  con.screen.ClearScreen();
  ShowLine(con, " This book is of " + year + ", and today is in " + std::to_string(today) + ".");
  ShowLine(con, " Once " + year + "'s last statements are reconciled, close the year:");
  ShowLine(con, "    tallybook close-year " + year);
  ShowLine(con, " or \"Close the year\" in the set-up program. Entries go on meanwhile.");
  ShowLine(con, "");
  ShowLine(con, " PRESS ANY KEY TO CONTINUE");
  WaitAnyKey(con);
}

}  // namespace

void run_ledger_startup(Ledger& ledger) {
  Console& con = ledger.con;
  // The cursor-left code needs no setting: the screen always takes 29.
  show_banner(con);
  WaitAnyKey(con);
  load_reference_data(con, ledger.tables);
  ledger.today = EnterTodaysDate(con, kLedgerDateScreen);
  record_book_year(con, ledger.today);
  notice_earlier_year(ledger);
}

}  // namespace tb
