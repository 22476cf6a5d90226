// The opening balances a new company's book starts from.
#pragma once

#include "storage/record_file.h"

namespace tb {

// The opening balances of banks 1 and 2 and their day, in the book's year.
struct OpeningBalances {
  double bank1 = 0;
  double bank2 = 0;
  int month = 0;
  int day = 0;
  int year = 0;
};

// Writes them (each bank's, when other than 0) as the book's first records,
// deposits dated the opening day, so that the running balances start from
// them as from any other record; only a book without records in use gets
// them. Under the record lock, synced. Answers the number written.
int append_opening_balances(RecordFile& transact, const OpeningBalances& opening);

}  // namespace tb
