// Closing a year: the old year's whole company folder goes to a folder of
// its own inside the company folder, named after the year and marked
// closed, and the company folder goes on with the next year's book: each
// bank's opening at the balance the bank will show, the checks not
// cleared at the year's end carried, the next year's entries moved from
// the old book, every contractor with its total at zero and an empty car
// log. The books tool's close-year and the set-up program's "Close the
// year" are this one function.
//
// The close holds the exclusive locks of TRANSACT, CONTRACT, CARLOG and
// Payck, in that order, from its first reading to its last rename. Both
// books are written under names of their own and synced, then a mark
// (book/year_close_mark.h) records the renames that put them in place; a
// run cut short before the mark leaves the old book as it was (the next
// close takes the leftovers away), one cut after it is finished by the
// next close or book opening. A desk waiting for TRANSACT's lock meanwhile
// finds the new book under the name once the lock is free, and its record
// lands there.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "book/year_close_books.h"
#include "formats/transact.h"
#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

struct ZeroedContractor {
  long number = 0;
  std::string name;  // padding cut
  double total_paid = 0;
};

// What a close carries, as a dry run shows it.
struct YearClosePlan {
  int year = 0;
  BankBalances closing{};                     // each bank's balance at the year's end
  BankBalances outstanding{};                 // its checks not cleared
  BankBalances opening{};                     // the balance the bank will show: both together
  std::array<long, 2> carried_count{};        // each bank's checks not cleared
  std::vector<CarriedCheck> carried_checks;   // listed by a dry run only
  long moved_entries = 0;                     // next year's entries typed into the old book
  std::vector<ZeroedContractor> contractors;  // whose totals go to zero
};

enum class YearCloseRefusal {
  kNone,
  kNoBook,               // no TRANSACT in the folder
  kAlreadyClosed,        // YEAR says closed, or the year's folder is there
  kNotTheBooksYear,      // YEAR holds another year
  kStoredBalancesWrong,  // the balance check's finding is in `finding`
  kCloseMarkUnreadable,  // a close mark that cannot be read is in the way
};

struct YearCloseOutcome {
  YearCloseRefusal refusal = YearCloseRefusal::kNone;
  int book_year = 0;    // YEAR's year, 0 without one
  std::string finding;  // what the balance check reported
  YearClosePlan plan;   // filled unless refused
  bool closed = false;  // the close was made (never on a dry run)
};

// Closes `year` in the company folder settings.data_dir, or with dry_run
// only works out what it would carry and changes nothing (under shared
// locks, finishing nothing). Files that cannot be read or written fail as
// the file layer's calls do.
YearCloseOutcome close_year(const FileAccess& files, const Settings& settings, int year, bool dry_run);

// The refusal in one line, as both front ends say it.
std::string year_close_refusal_text(const YearCloseOutcome& outcome);
// What the close carries, a line each: both banks' figures and carried
// checks, the entries moved, the contractors set to zero.
std::vector<std::string> year_close_plan_lines(const YearClosePlan& plan);

}  // namespace tb
