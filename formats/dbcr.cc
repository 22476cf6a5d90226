/*
 * Copies a line's account and amount between a record and a DebitCreditLine. The transaction
 * number is passed separately on encoding, and line_transaction reads it back.
 */
#include "formats/dbcr.h"

namespace tb {

DebitCreditLine decode_debit_credit_line(const Record& record) {
  return DebitCreditLine{record.GetByte(dbcr_layout::account), record.GetDouble(dbcr_layout::amount)};
}

void encode_debit_credit_line(const DebitCreditLine& line, long transaction, Record& record) {
  record.SetByte(dbcr_layout::account, line.account);
  record.SetDouble(dbcr_layout::amount, line.amount);
  record.SetSingle(dbcr_layout::transaction, static_cast<double>(transaction));
}

}  // namespace tb
