/*
 * Starts an empty book with up to two deposits, one for each bank whose opening balance is not 0,
 * and leaves a used book alone.
 */
#include "book/opening_balances.h"

#include "formats/transact.h"

namespace tb {

int append_opening_balances(RecordFile& transact, const OpeningBalances& opening) {
  int written = 0;
  BankBalances balances{};
  FileLock lock(transact, LockKind::kExclusive);
  // Counted under the lock, so no other desk's entry can come between this test and the writes.
  if (RecordsInUse(transact) > 0) return 0;
  for (int bank = 1; bank <= 2; ++bank) {
    const double amount = bank == 1 ? opening.bank1 : opening.bank2;
    if (amount == 0) continue;
    TransactionRecord deposit{.month = opening.month,
                              .day = opening.day,
                              .description = "Opening balance",
                              .payee = "",
                              .amount = amount,
                              .class_number = 0,
                              .contractor_number = 0,
                              .check_number = 0,
                              .cleared = "N",
                              .bank_number = bank,
                              .bank1_balance = 0,
                              .bank2_balance = 0};
    // Both banks' balances go into each record: openings of 100 and 50 store 100 and 0, then 100
    // and 50.
    balances = balances_after(balances, deposit);
    deposit.bank1_balance = balances[0];
    deposit.bank2_balance = balances[1];
    Record& record = transact.Buffer();
    record.Clear();
    encode_transaction(deposit, record);
    transact.Write(++written);
  }
  transact.Sync();
  return written;
}

}  // namespace tb
