// What each contractor was paid over a book: the figure main menu D, A
// stores in CONTRACT and the books tool's 1099 report reads.
#pragma once

#include <array>
#include <cstdint>

#include "book/record_year.h"
#include "formats/contract.h"
#include "formats/transact.h"

namespace tb {

// What one TRANSACT record (kLength bytes) adds to its contractor's total:
// a check or an entry that moves no bank pays its amount; a deposit into a
// bank that names a contractor is money coming back (a refund) and lowers
// the total, as the journal export books it.
double contractor_payment(const uint8_t* record);

// Totals by contractor number 0..100; 0 collects the records that name no
// contractor (a number above 100 names none).
struct ContractorTotals {
  std::array<double, kLargestTableNumber + 1> totals{};

  void add(const uint8_t* record) {
    totals[static_cast<size_t>(transaction_bytes::contractor_of(record))] += contractor_payment(record);
  }
  // Contractor n's total; 0 for a number no record can name.
  double of(long n) const { return n >= 0 && n <= kLargestTableNumber ? totals[static_cast<size_t>(n)] : 0; }
};

// Records 1 to `records` of a book file that gives its records' bytes a run
// at a time (RecordFile and the books tool's files, by PeekRun). Every
// record of the book's year counts, whatever its bank, class or date; the
// next year's first entries, typed in before the year is closed, are that
// year's payments and count in none of this year's totals.
template <class BookFile>
ContractorTotals total_contractor_payments(BookFile& file, long records) {
  ContractorTotals totals;
  RecordYear year;
  for (long n = 1; n <= records;) {
    long count = 0;
    const uint8_t* record = file.PeekRun(n, records - n + 1, count);
    for (long i = 0; i < count; ++i, record += transaction_layout::kLength) {
      if (year.place(record[transaction_layout::month.offset]) == 0) totals.add(record);
    }
    n += count;
  }
  return totals;
}

}  // namespace tb
