// The changes made to the book's records: an entry appended, a record
// changed with the balances carried onward, a check marked cleared. Each is
// one change under the file's exclusive lock, made from the file as it is
// then and synced before it returns. A carry of balances that an earlier
// run left unfinished is finished first. A change of a closed year's book
// brings the next year's book into agreement with it before it returns
// (book/closed_year_sync.h).
#pragma once

#include <optional>

#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb {

// Appends t as the record after the last in use now. Its balances are
// those it carries when the record before holds `started_from` (the
// balances it was worked out from; for an empty book, those given); after
// another desk's entries they are worked out again, and `started_from`
// becomes the balances they follow. The record is written whole. Answers
// its record number.
long append_transaction(RecordFile& file, TransactionRecord& t, BankBalances& started_from);

// Rewrites record n with the fields where `changed` differs from
// `as_read` (the record as the caller read it), the other fields as the
// file holds them now: another desk's change to a field this caller left
// alone stays. When that changes what the record does to a bank, the
// bank's running balance is carried again from the record before (for
// record 1 from `first_before` when given, else from the opening balance
// the record implies) through record n and every record in use after it.
// A record number outside the book fails with "BAD RECORD NUMBER ".
// Answers the balances record n holds then.
BankBalances change_transaction(RecordFile& file, long n, const TransactionRecord& changed,
                                const TransactionRecord& as_read,
                                const std::optional<BankBalances>& first_before = std::nullopt);

// What a check's record held when a mark came to write, against what the
// caller saw of it.
enum class MarkResult {
  kMarked,
  kAlreadyMarked,     // nothing to write
  kNoSuchRecord,      // the book ends before it
  kOtherBank,         // the record is now of another bank
  kOtherCheckNumber,  // ... or has another check number
  kOtherAmount,       // ... or another amount
};
inline bool mark_written_or_found(MarkResult result) {
  return result == MarkResult::kMarked || result == MarkResult::kAlreadyMarked;
}

// Sets TRANSACT record n's cleared flag to "Y" when it is still the check
// the caller saw (bank, check number and amount); otherwise writes nothing
// and says what differs. Only the flag byte changes.
MarkResult mark_check_cleared(RecordFile& transact, long n, int bank, int check_number, double amount);

// Stores Payck record n's check number negated when it still holds the
// check the caller saw (its number, negated or not, and its amount).
MarkResult mark_payroll_cleared(RecordFile& payck, long n, int check_number, double amount);

// Finishes a carry of balances left unfinished beside the book (a run
// ended by a kill or a power cut), under the caller's exclusive lock or a
// lock of its own. True when there was one to finish.
bool finish_balance_carry(RecordFile& transact);

}  // namespace tb
