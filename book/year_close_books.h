// The two books a year's close writes from the old TRANSACT, each walked a
// block at a time: the old year's book, its own year's records in their
// places with the running balances carried again where a record of the
// next year moved out, and the next year's book, its openings, the checks
// not cleared carried at the year's end, then the next year's entries
// moved from the old book, their balances carried.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "book/folder_files.h"
#include "book/record_year.h"
#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb {

// A check not cleared at the year's end, as the next book carries it.
struct CarriedCheck {
  long record = 0;  // in the old book
  int bank = 0;
  int check_number = 0;
  int month = 0;
  int day = 0;
  std::string payee;  // as stored, padding cut
  double amount = 0;
};

// What the walk of the old book found.
struct OldBookWalk {
  long whole_records = 0;
  BankBalances closing{};                // each bank's balance after the old year's last record
  BankBalances outstanding{};            // the amounts of its checks not cleared
  std::array<long, 2> carried_checks{};  // how many of each bank's
  long last_carried = 0;                 // the record of the last check carried; 0 for none
  long moved_entries = 0;
  long first_moved = 0;  // the first record of the next year; 0 for none
  RecordYear year_before_first_moved;
  std::vector<CarriedCheck> listed;  // when asked for
};

// Walks the whole book (held under the caller's lock); writes the old
// year's book to `old_book` when given, and lists the carried checks when
// asked.
OldBookWalk walk_old_book(RecordFile& transact, BlockWriter* old_book, bool list_checks);

// The opening of bank b (1 or 2): the balance the bank will show.
inline double opening_of(const OldBookWalk& walk, int bank) {
  const auto b = static_cast<size_t>(bank - 1);
  return walk.closing[b] + walk.outstanding[b];
}

// Writes the next year's book to `new_book` from offset 0: an opening for
// each bank whose figure is not 0, the carried checks, the moved entries.
void write_next_book(RecordFile& transact, const OldBookWalk& walk, int year, NewFile& new_book);

}  // namespace tb
