/*
 * Gives one record's signed amount: 50.00 with bank 2 and check number 0 counts as -50.00.
 */
#include "book/contractor_totals.h"

namespace tb {

double contractor_payment(const uint8_t* record) {
  const double amount = transaction_bytes::number_at(record, transaction_layout::amount);
  const bool deposit =
      record[transaction_layout::bank_number.offset] >= 1 && transaction_bytes::check_number_of(record) == 0;
  return deposit ? -amount : amount;
}

}  // namespace tb
