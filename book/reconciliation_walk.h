// The reconciliation's walk over the book: from TRANSACT, one bank and a
// statement's last day, the figures that do not depend on the user's
// answers and the records the reconciliation asks about or notes. Main menu
// B asks its questions over them; the books tool's statement matches its
// lines against them. One pass in record order, each record placed by its
// own date, so that a record out of date order ends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "book/record_year.h"
#include "formats/transact.h"

namespace tb {

// The statement's last day, in the book's year. Dates compare by month
// and day within that year; the next year's first entries, typed in before
// the year is closed, are after every statement of it.
struct StatementDay {
  int month = 0;
  int day = 0;
};

bool after_statement_day(const StatementDay& end, int month, int day);

// Records n, n + 1, ... (at most `most`, their number in `count`) as whole
// records of transaction_layout::kLength bytes, valid until the next call:
// RecordFile::PeekRun, or the books tool's locked copy of it.
using RecordRuns = std::function<const uint8_t*(long n, long most, long& count)>;

// One record of the balanced bank as the walk meets it.
struct WalkedRecord {
  long number = 0;
  const uint8_t* bytes = nullptr;  // valid only while it is handed on
  int month = 0;
  int day = 0;
  int check_number = 0;
  bool cleared = false;
  bool next_year = false;  // of the year after the book's
  bool after = false;      // dated after the statement's last day
  double amount() const { return transaction_bytes::number_at(bytes, transaction_layout::amount); }
};

// The figures of the walk. The computer balance is the bank's balance on
// the statement's last day: the running balance stored in the last record
// (in record order) dated on or before it, less what the records dated
// after it but stored before that one moved. For a book in date order that
// is the stored balance itself, to the last bit.
struct WalkFigures {
  double computer_balance = 0;
  double deposits_after = 0;  // deposits (check number 0) dated after
  double checks_after = 0;    // checks (check number above 0) dated after
};

// The walk's rules, one record at a time in record order. Every record of
// the book is handed to it, since each one's year is told from the months
// before it; records of the other banks are then passed over on their bank
// byte.
class ReconciliationWalk {
 public:
  ReconciliationWalk(int bank, StatementDay end) : bank_(bank), end_(end) {}
  // False for a record of another bank; else what the record is, with its
  // figures counted.
  bool take(long n, const uint8_t* bytes, WalkedRecord& walked);
  WalkFigures figures() const;

 private:
  int bank_;
  StatementDay end_;
  RecordYear year_;
  WalkFigures sums_;
  // What the records dated after the statement moved so far, and at the
  // last record dated on or before it.
  double moved_after_ = 0;
  double moved_after_at_last_ = 0;
  bool any_on_or_before_ = false;
  // Only the last record on or before the statement has its balance
  // decoded.
  std::array<uint8_t, 8> last_balance_{};
};

// Walks records 1 to `records` of the book, handing every record of the
// bank to `each` (when given) as it is met.
WalkFigures walk_reconciliation(const RecordRuns& runs, long records, int bank, StatementDay end,
                                const std::function<void(const WalkedRecord&)>& each = {});

// What the reconciliation asks about or notes, in record order: a check of
// the bank dated on or before the statement's last day and not marked
// cleared (any check number but 0, also a negative one), and a deposit
// dated on the last day itself, which gets the printed note.
struct OpenItem {
  enum class Kind { kCheckToAsk, kDepositOnLastDay };
  Kind kind = Kind::kCheckToAsk;
  long record = 0;
  TransactionRecord transaction;  // as stored, texts padded
};

struct ReconciliationBook {
  WalkFigures figures;
  std::vector<OpenItem> open_items;
};

ReconciliationBook walk_reconciliation_book(const RecordRuns& runs, long records, int bank, StatementDay end);

}  // namespace tb
